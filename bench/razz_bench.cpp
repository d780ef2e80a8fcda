// The razz evaluator on random seven-card hands, one thread: the cost each hand pays in every
// trial of a razz run. Beside EvaluateHighRandom of cards_eval_bench.cpp for comparison.
#include <benchmark/benchmark.h>

#include "cards/card.h"
#include "cards/rng.h"
#include "games/razz/evaluator.h"

namespace oddsmill {
namespace {

    constexpr int kBenchHands = 4096;

    // kBenchHands random seven-card hands, dealt from one Deck that outlives them.
    struct RandomRazzHands {
        Deck deck;
        const Card* cards[kBenchHands][kRazzMaxCards];

        RandomRazzHands()
        {
            BuildDeck(deck);
            Rng rng(7, 9);
            for (auto& hand : cards) {
                Card* dealt[kRazzMaxCards];
                for (int i = 0; i < kRazzMaxCards; ++i)
                    hand[i] = dealt[i] = DealCard(deck, rng);
                for (Card* card : dealt)
                    ReturnCard(deck, card);
            }
        }
    };

    void EvaluateRazzRandom(benchmark::State& state)
    {
        BuildRazzTables();
        static const RandomRazzHands hands;
        uint32_t sum = 0;
        for (auto _ : state) {
            for (const auto& hand : hands.cards)
                sum += EvaluateRazz(hand);
            benchmark::DoNotOptimize(sum);
        }
        state.SetItemsProcessed(int64_t(state.iterations()) * kBenchHands);
    }
    BENCHMARK(EvaluateRazzRandom);

} // namespace
} // namespace oddsmill
