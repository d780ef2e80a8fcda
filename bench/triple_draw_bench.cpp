// Triple draw: the discard rule alone, and the form's Example run through START on one thread
// and on every thread (trials per second).
#include <benchmark/benchmark.h>

#include <string>

#include "app/dialog.h"
#include "app/shell.h"
#include "cards/card.h"
#include "cards/rng.h"
#include "eval/rank_tables.h"
#include "games/triple_draw/triple_draw.h"
#include "resources/templates.h"

namespace oddsmill {
namespace {

    constexpr int kBenchHands = 4096;
    constexpr int kExampleTrials = 10000000; // as `oddsmill bench` runs it

    void ChooseDiscardsRandom(benchmark::State& state)
    {
        BuildRankTables();
        static Deck deck;
        static const Card* hands[kBenchHands][kTripleDrawHandSize];
        BuildDeck(deck);
        Rng rng(11, 0);
        for (auto& hand : hands) {
            Card* dealt[kTripleDrawHandSize];
            for (int i = 0; i < kTripleDrawHandSize; ++i)
                hand[i] = dealt[i] = DealCard(deck, rng);
            for (Card* card : dealt)
                ReturnCard(deck, card);
        }
        // Pat on ten-high, keeping eights, breaking nine-high straights high.
        const TripleDrawStandard standard = { 0, 8, RankMask(kWheelKeep | 0x0040), 0x0080 };
        uint32_t sum = 0;
        for (auto _ : state) {
            for (const auto& hand : hands)
                sum += ChooseDiscards(hand, standard);
            benchmark::DoNotOptimize(sum);
        }
        state.SetItemsProcessed(int64_t(state.iterations()) * kBenchHands);
    }
    BENCHMARK(ChooseDiscardsRandom);

    // The Example (three hands, three draws) as START runs it; Arg is the thread count, 0
    // for every hardware thread.
    void TripleDrawExample(benchmark::State& state)
    {
        Shell shell;
        Dialog dialog(*FindTemplate(kTripleDrawTemplate));
        shell.options.threads = int(state.range(0));
        TripleDrawFormProc(shell, dialog, Message { MessageKind::Init, 0 });
        TripleDrawFormProc(
            shell, dialog, Message { MessageKind::Command, triple_draw_ids::kExample });
        dialog.SetText(triple_draw_ids::kTrials, std::to_string(kExampleTrials));
        for (auto _ : state) {
            TripleDrawFormProc(
                shell, dialog, Message { MessageKind::Command, triple_draw_ids::kStart });
            if (!shell.figures.valid) {
                state.SkipWithError("the Example run failed");
                break;
            }
        }
        state.SetItemsProcessed(int64_t(state.iterations()) * kExampleTrials);
    }
    BENCHMARK(TripleDrawExample)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
} // namespace oddsmill
