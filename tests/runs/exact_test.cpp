// Exact mode through a launch: the stud Examples against a long Monte Carlo run, and a
// cancelled enumeration.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "launch.h"

namespace oddsmill {
namespace {

    using test::Figure;
    using test::Launch;

    const GameInfo* Game(std::string_view name)
    {
        const GameInfo* game = FindGame(name);
        return game != nullptr && GameAvailable(*game) ? game : nullptr;
    }

    TEST(Exact, TheStudExamplesLieWithinFourErrorsOfAHundredMillionTrials)
    {
        const std::pair<const char*, const char*> examples[] = {
            { "stud-hi", "7 card stud hi, exact: 116,796,420 deals\n" },
            { "stud-hilo", "7 card stud/8, exact: 166,695,360 deals\n" },
        };
        for (const auto& [name, heading] : examples) {
            const GameInfo* game = Game(name);
            if (game == nullptr)
                continue;
            SCOPED_TRACE(name);
            Launch exact(*game, 0);
            exact.Press(game->exampleId);
            exact.shell().options.exact = true;
            const RunFigures enumerated = exact.Start(std::nullopt);
            ASSERT_TRUE(enumerated.valid) << exact.Output();
            EXPECT_TRUE(enumerated.exact);
            EXPECT_EQ(exact.Plain().rfind(heading, 0), 0u) << exact.Plain();
            EXPECT_EQ(exact.Forum().rfind(heading, 0), 0u);

            Launch sampled(*game, 0);
            sampled.Press(game->exampleId);
            sampled.Set("trials", "100000000");
            const RunFigures trials = sampled.Start(std::nullopt);
            ASSERT_TRUE(trials.valid) << sampled.Output();
            EXPECT_FALSE(trials.exact);
            ASSERT_EQ(enumerated.hands.size(), trials.hands.size());
            double evs = 0;
            for (size_t h = 0; h < trials.hands.size(); ++h) {
                const HandFigures& e = enumerated.hands[h];
                evs += e.ev;
                std::vector<std::string> names = { "ev", "win", "lose", "tie" };
                for (const auto& extra : e.extra)
                    names.push_back(extra.first);
                for (const std::string& figure : names) {
                    const auto [value, error] = Figure(e, figure);
                    const auto [estimate, spread] = Figure(trials.hands[h], figure);
                    EXPECT_EQ(error, 0.0) << figure;
                    EXPECT_LE(std::abs(value - estimate), 4 * spread + 1e-9)
                        << "hand " << h << " " << figure << ": " << value << " vs " << estimate;
                }
            }
            EXPECT_NEAR(evs, 100.0, 1e-9);
        }
    }

    TEST(Exact, ACancelledEnumerationKeepsNothing)
    {
        for (const char* name : { "stud-hi", "stud-hilo" }) {
            const GameInfo* game = Game(name);
            if (game == nullptr)
                continue;
            SCOPED_TRACE(name);
            Launch launch(*game, 2);
            launch.Press(game->exampleId);
            Shell& shell = launch.shell();
            shell.options.exact = true;
            uint64_t seenDone = 0;
            shell.options.afterBlock = [&](uint64_t done) {
                seenDone = done;
                shell.options.cancel = true;
            };
            EXPECT_FALSE(launch.Start(std::nullopt).valid);
            EXPECT_EQ(launch.Output(), "Error: run cancelled");
            EXPECT_GT(seenDone, 0u);
            EXPECT_LT(shell.options.progress.load(), shell.options.progressTotal.load());
        }
    }

} // namespace
} // namespace oddsmill
