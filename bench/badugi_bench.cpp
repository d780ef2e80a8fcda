// Badugi: the evaluator on random hands, with and without the KeepList, and the form's
// Example run through START on one thread and on every thread (trials per second).
#include <benchmark/benchmark.h>

#include <string>

#include "app/dialog.h"
#include "app/shell.h"
#include "cards/card.h"
#include "cards/rng.h"
#include "games/badugi/badugi.h"
#include "games/badugi/evaluator.h"
#include "resources/templates.h"

namespace oddsmill {
namespace {

    // Times badugi hand evaluation on a fixed set of random hands, then whole simulation runs
    // driven through the form procedure. The first two benchmarks each build their own static copy
    // of the same seeded hands outside the timed loop. The last one prepares the form with
    // messages, presses START once per iteration and reads success from the shell's figures.
    constexpr int kBenchHands = 4096;
    constexpr int kExampleTrials = 10000000; // as `oddsmill bench` runs it

    struct RandomHands {
        uint8_t cards[kBenchHands][kBadugiHandSize];
        RandomHands()
        {
            Deck deck;
            BuildDeck(deck);
            Rng rng(5, 0);
            for (auto& hand : cards) {
                Card* dealt[kBadugiHandSize];
                for (int i = 0; i < kBadugiHandSize; ++i) {
                    dealt[i] = DealCard(deck, rng);
                    // Indexes are kept instead of Card pointers because deck ends with the
                    // constructor while the hands live on.
                    hand[i] = uint8_t(CardIndex(deck, dealt[i]));
                }
                // Cards go back only once the hand is complete, so a hand cannot hold the same
                // card twice and the next one draws from the full deck.
                for (Card* card : dealt)
                    ReturnCard(deck, card);
            }
        }
    };

    void BadugiValueRandom(benchmark::State& state)
    {
        static const RandomHands hands;
        uint32_t sum = 0;
        for (auto _ : state) {
            for (const auto& hand : hands.cards)
                sum += EvaluateBadugiIndexes(hand);
            benchmark::DoNotOptimize(sum);
        }
        state.SetItemsProcessed(int64_t(state.iterations()) * kBenchHands);
    }
    BENCHMARK(BadugiValueRandom);

    void BadugiKeepListRandom(benchmark::State& state)
    {
        static const RandomHands hands;
        Rng rng(6, 0);
        uint32_t sum = 0;
        for (auto _ : state) {
            for (const auto& hand : hands.cards) {
                KeepList keep;
                sum += EvaluateBadugiIndexes(hand, keep, rng) + keep;
            }
            benchmark::DoNotOptimize(sum);
        }
        state.SetItemsProcessed(int64_t(state.iterations()) * kBenchHands);
    }
    BENCHMARK(BadugiKeepListRandom);

    // The Example (three hands, three draws) as START runs it; Arg is the thread count, 0
    // for every hardware thread.
    void BadugiExample(benchmark::State& state)
    {
        Shell shell;
        Dialog dialog(*FindTemplate(kBadugiTemplate));
        shell.options.threads = int(state.range(0));
        BadugiFormProc(shell, dialog, Message { MessageKind::Init, 0 });
        BadugiFormProc(shell, dialog, Message { MessageKind::Command, badugi_ids::kExample });
        // Set last, so that nothing Init or Example puts in the trials field replaces it.
        dialog.SetText(badugi_ids::kTrials, std::to_string(kExampleTrials));
        for (auto _ : state) {
            BadugiFormProc(shell, dialog, Message { MessageKind::Command, badugi_ids::kStart });
            // Without this check a run that stops early on an error would be timed as a very fast
            // one.
            if (!shell.figures.valid) {
                state.SkipWithError("the Example run failed");
                break;
            }
        }
        state.SetItemsProcessed(int64_t(state.iterations()) * kExampleTrials);
    }
    // Wall time is measured because the calling thread's CPU time would leave out work done on
    // other threads.
    BENCHMARK(BadugiExample)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
} // namespace oddsmill
