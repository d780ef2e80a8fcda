// Exact mode on the stud Examples, one thread and every thread: deals enumerated per second
// (the rate exact mode's refusal of long enumerations counts on, games/exact_mode.cpp).
#include <benchmark/benchmark.h>

#include <memory>
#include <string_view>

#include "app/dialog.h"
#include "app/games.h"
#include "app/shell.h"
#include "registry/games.h"
#include "resources/templates.h"

namespace oddsmill {
namespace {

    void ExactExample(benchmark::State& state, std::string_view name)
    {
        const GameInfo& game = *FindGame(name);
        auto shell = std::make_unique<Shell>(AllGames());
        Dialog dialog(*FindTemplate(game.templateId));
        shell->gameChoice = &game;
        game.formProc(*shell, dialog, Message { MessageKind::Init, 0 });
        game.formProc(*shell, dialog, Message { MessageKind::Command, game.exampleId });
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

    void ExactStudHiExample(benchmark::State& state) { ExactExample(state, "stud-hi"); }
    void ExactStudHiLoExample(benchmark::State& state) { ExactExample(state, "stud-hilo"); }
    // 1: one thread; 0: every hardware thread.
    BENCHMARK(ExactStudHiExample)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
    BENCHMARK(ExactStudHiLoExample)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
} // namespace oddsmill
