// Dealing and hand evaluation, one thread: the two costs every trial of every engine pays.
#include <benchmark/benchmark.h>

#include "cards/card.h"
#include "cards/rng.h"
#include "eval/evaluators.h"

namespace oddsmill {
namespace {

    // Measures dealing cards and returning them, then three evaluators over prepared random hands.
    // Each evaluator benchmark builds its tables and a static set of hands before the timed loop,
    // so only evaluation is timed. Every hand is stored both as card pointers and as suit masks,
    // which lets the two high evaluators run on identical hands. The sums exist only to keep the
    // calls from being optimised away.
    constexpr int kBenchHands = 4096;

    // Deals `cards` cards and returns them, as an engine's trial does.
    void DealAndReturn(benchmark::State& state)
    {
        const int count = int(state.range(0));
        Deck deck;
        BuildDeck(deck);
        Rng rng(42, 0);
        Card* dealt[kDeckSize];
        for (auto _ : state) {
            for (int i = 0; i < count; ++i)
                dealt[i] = DealCard(deck, rng);
            benchmark::DoNotOptimize(dealt);
            // All the cards are out before the first goes back, so the deck really shrinks by
            // count within an iteration; count must not exceed kDeckSize.
            for (int i = 0; i < count; ++i)
                ReturnCard(deck, dealt[i]);
        }
        const double cards = double(state.iterations()) * count;
        state.SetItemsProcessed(int64_t(cards));
        // Seconds per card, printed with its unit prefix ("3.1n" is 3.1 ns).
        state.counters["per_card"]
            = benchmark::Counter(cards, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    }
    BENCHMARK(DealAndReturn)->Arg(7)->Arg(45);

    // kBenchHands random hands of `size` cards, dealt from one Deck that outlives them.
    struct RandomHands {
        // The cards array points into this member, so a copied RandomHands would still refer to
        // the original's deck.
        Deck deck;
        const Card* cards[kBenchHands][7];
        SuitMasks masks[kBenchHands];

        // size may be at most 7. With 5, the last two slots of each row are not filled, so only an
        // evaluator that reads five cards may be given them.
        explicit RandomHands(int size)
        {
            BuildDeck(deck);
            Rng rng(7, 7);
            for (int h = 0; h < kBenchHands; ++h) {
                Card* hand[7];
                masks[h] = SuitMasks { { 0, 0, 0, 0 } };
                for (int i = 0; i < size; ++i) {
                    hand[i] = DealCard(deck, rng);
                    cards[h][i] = hand[i];
                    // One bit per rank in the card's suit: rank 5 of suit 2 sets 0x20 in suits[2].
                    // Bits accumulate, hence the clearing above.
                    masks[h].suits[hand[i]->suit] |= uint16_t(1u << hand[i]->rank);
                }
                for (int i = 0; i < size; ++i)
                    ReturnCard(deck, hand[i]);
            }
        }
    };

    void EvaluateHighRandom(benchmark::State& state)
    {
        // Repeated in each evaluator benchmark because a filter may run any one of them alone.
        BuildRankTables();
        static const RandomHands hands(7);
        HandValue sum = 0;
        for (auto _ : state) {
            for (int h = 0; h < kBenchHands; ++h)
                sum += EvaluateHigh(hands.cards[h]);
            benchmark::DoNotOptimize(sum);
        }
        state.SetItemsProcessed(int64_t(state.iterations()) * kBenchHands);
    }
    BENCHMARK(EvaluateHighRandom);

    void EvaluateHighMasksRandom(benchmark::State& state)
    {
        BuildRankTables();
        static const RandomHands hands(7);
        HandValue sum = 0;
        for (auto _ : state) {
            for (int h = 0; h < kBenchHands; ++h)
                sum += EvaluateHighMasks(hands.masks[h]);
            benchmark::DoNotOptimize(sum);
        }
        state.SetItemsProcessed(int64_t(state.iterations()) * kBenchHands);
    }
    BENCHMARK(EvaluateHighMasksRandom);

    void EvaluateDeuceToSevenRandom(benchmark::State& state)
    {
        BuildRankTables();
        static const RandomHands hands(5);
        HandValue sum = 0;
        for (auto _ : state) {
            for (int h = 0; h < kBenchHands; ++h)
                sum += EvaluateDeuceToSeven(hands.cards[h]);
            benchmark::DoNotOptimize(sum);
        }
        state.SetItemsProcessed(int64_t(state.iterations()) * kBenchHands);
    }
    BENCHMARK(EvaluateDeuceToSevenRandom);

} // namespace
} // namespace oddsmill
