// Exact mode on the stud Examples and on one-draw deals of the draw games, one thread and
// every thread: deals enumerated per second (the rate exact mode's refusal of long
// enumerations counts on, games/exact_mode.cpp).
#include <benchmark/benchmark.h>

#include <initializer_list>
#include <memory>
#include <string_view>
#include <utility>

#include "app/dialog.h"
#include "app/games.h"
#include "app/shell.h"
#include "registry/games.h"
#include "resources/templates.h"

namespace oddsmill {
namespace {

    using Fields = std::initializer_list<std::pair<std::string_view, std::string_view>>;

    // The game's Example, or with `fields` a cleared form with those fields set.
    void ExactRun(benchmark::State& state, std::string_view name, Fields fields)
    {
        const GameInfo& game = *FindGame(name);
        auto shell = std::make_unique<Shell>(AllGames());
        Dialog dialog(*FindTemplate(game.templateId));
        shell->gameChoice = &game;
        game.formProc(*shell, dialog, Message { MessageKind::Init, 0 });
        game.formProc(*shell, dialog,
            Message { MessageKind::Command, fields.size() == 0 ? game.exampleId : game.clearId });
        for (const auto& [field, text] : fields)
            dialog.SetText(dialog.FindByName(field)->control->id, text);
        shell->options.exact = true;
        shell->options.threads = int(state.range(0));
        uint64_t deals = 0;
        for (auto _ : state) {
            game.formProc(*shell, dialog, Message { MessageKind::Command, game.startId });
            if (!shell->figures.valid) {
                state.SkipWithError("the exact run failed");
                break;
            }
            deals += shell->figures.trialsRun;
        }
        state.SetItemsProcessed(int64_t(deals));
        game.formProc(*shell, dialog, Message { MessageKind::Destroy, 0 });
    }

    void ExactStudHiExample(benchmark::State& state) { ExactRun(state, "stud-hi", {}); }
    void ExactStudHiLoExample(benchmark::State& state) { ExactRun(state, "stud-hilo", {}); }
    void ExactTripleDrawOneDraw(benchmark::State& state)
    {
        ExactRun(state, "triple-draw",
            { { "draws", "1" }, { "hand1", "7c 5d 4h 3s" }, { "hand2", "8h 6c 2d" },
                { "dead", "Kd" } });
    }
    void ExactBadugiOneDraw(benchmark::State& state)
    {
        ExactRun(state, "badugi",
            { { "draws", "1" }, { "hand1", "As 2h 3d" }, { "hand2", "Kc 9d" },
                { "hand3", "5c 6s" } });
    }
    // 1: one thread; 0: every hardware thread.
    BENCHMARK(ExactStudHiExample)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
    BENCHMARK(ExactStudHiLoExample)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
    BENCHMARK(ExactTripleDrawOneDraw)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
    BENCHMARK(ExactBadugiOneDraw)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
} // namespace oddsmill
