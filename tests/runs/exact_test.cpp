// Exact mode through a launch: the stud Examples and one-draw deals of the draw games against
// long Monte Carlo runs, the draw games' refusals, and a cancelled enumeration.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "launch.h"

namespace oddsmill {
namespace {

    using test::Figure;
    using test::Launch;

    // An unknown name and a game that is not available both give null. The tests take null as a
    // reason to pass over that game, not as a failure.
    const GameInfo* Game(std::string_view name)
    {
        const GameInfo* game = FindGame(name);
        return game != nullptr && GameAvailable(*game) ? game : nullptr;
    }

    // Exact mode against a Monte Carlo run of `trials` trials of the same form: every figure
    // within four of the run's standard errors, the exact ones 0, the EVs summing to 100.
    void ExpectWithinFourErrors(const GameInfo& game, const std::function<void(Launch&)>& fill,
        const std::string& heading, const char* trials)
    {
        Launch exact(game, 0);
        fill(exact);
        exact.shell().options.exact = true;
        // Start returns a reference to figures owned by the launch's shell; they are copied here.
        // A fatal check below leaves just this helper, and the calling test goes on with its next
        // game.
        const RunFigures enumerated = exact.Start(std::nullopt);
        ASSERT_TRUE(enumerated.valid) << exact.Output();
        EXPECT_TRUE(enumerated.exact);
        EXPECT_EQ(exact.Plain().rfind(heading, 0), 0u) << exact.Plain();
        EXPECT_EQ(exact.Forum().rfind(heading, 0), 0u);

        Launch sampled(game, 0);
        fill(sampled);
        // The trials are set after the fill, so nothing the fill writes into the form can replace
        // them.
        sampled.Set("trials", trials);
        const RunFigures estimated = sampled.Start(std::nullopt);
        ASSERT_TRUE(estimated.valid) << sampled.Output();
        EXPECT_FALSE(estimated.exact);
        ASSERT_EQ(enumerated.hands.size(), estimated.hands.size());
        double evs = 0;
        for (size_t h = 0; h < estimated.hands.size(); ++h) {
            const HandFigures& e = enumerated.hands[h];
            evs += e.ev;
            // The names of the game's own figures come from the exact run. If the sampled run
            // lacks one of them, Figure reports it as a failure.
            std::vector<std::string> names = { "ev", "win", "lose", "tie" };
            for (const auto& extra : e.extra)
                names.push_back(extra.first);
            for (const std::string& figure : names) {
                const auto [value, error] = Figure(e, figure);
                const auto [estimate, spread] = Figure(estimated.hands[h], figure);
                EXPECT_EQ(error, 0.0) << figure;
                // An estimate with a standard error of 0.005 may be off by 0.02. With normal
                // errors a figure falls outside four of them about once in 16,000 times. The small
                // constant covers rounding when a figure did not vary and its error is 0.
                EXPECT_LE(std::abs(value - estimate), 4 * spread + 1e-9)
                    << "hand " << h << " " << figure << ": " << value << " vs " << estimate;
            }
        }
        EXPECT_NEAR(evs, 100.0, 1e-9);
    }

    TEST(Exact, TheStudExamplesLieWithinFourErrorsOfAHundredMillionTrials)
    {
        // The headings include the number of deals, so a change in what is enumerated fails even
        // if the figures stay close.
        const std::pair<const char*, const char*> examples[] = {
            { "stud-hi", "7 card stud hi, exact: 116,796,420 deals\n" },
            { "stud-hilo", "7 card stud/8, exact: 166,695,360 deals\n" },
        };
        for (const auto& [name, heading] : examples) {
            const GameInfo* game = Game(name);
            if (game == nullptr)
                continue;
            SCOPED_TRACE(name);
            ExpectWithinFourErrors(
                *game, [&](Launch& launch) { launch.Press(game->exampleId); }, heading,
                "100000000");
        }
    }

    // A one-draw deal of each draw game: its hands and dead cards on a cleared form.
    struct DrawDeal {
        const char* game;
        // Names of form controls with the text for each, set in this order.
        std::vector<std::pair<const char*, const char*>> fields;
        const char* heading;
    };

    const std::vector<DrawDeal>& OneDrawDeals()
    {
        // The deal counts follow from the cards left. In triple draw 8 cards are known and 44
        // remain: 44 for the one-card draw times 903 pairs for the other hand is 39,732. In Badugi
        // it is 44 * 43 * 861 = 1,629,012. The list is static because it is returned by reference
        // and a later test keeps references to its entries.
        static const std::vector<DrawDeal> deals = {
            { "triple-draw",
                { { "hand1", "7c 5d 4h 3s" }, { "hand2", "8h 6c 2d" }, { "dead", "Kd" } },
                "2-7 triple draw, exact: 39,732 deals, 1 draw:\n" },
            { "badugi", { { "hand1", "As 2h 3d" }, { "hand2", "Ac 2d 4h" }, { "hand3", "5c 6s" } },
                "Badugi, exact: 1,629,012 deals, 1 draw:\n" },
        };
        return deals;
    }

    void FillDrawDeal(Launch& launch, const GameInfo& game, const DrawDeal& deal, const char* draws)
    {
        // Clear comes first, as pressing it after the fields are set would wipe them.
        launch.Press(game.clearId);
        launch.Set("draws", draws);
        for (const auto& [field, text] : deal.fields)
            launch.Set(field, text);
    }

    TEST(Exact, OneDrawDealsLieWithinFourErrorsOfAHundredMillionTrials)
    {
        for (const DrawDeal& deal : OneDrawDeals()) {
            const GameInfo* game = Game(deal.game);
            if (game == nullptr)
                continue;
            SCOPED_TRACE(deal.game);
            // One draw is the number exact mode takes for these games; the next test shows 2 and 3
            // being refused.
            ExpectWithinFourErrors(
                *game, [&](Launch& launch) { FillDrawDeal(launch, *game, deal, "1"); },
                deal.heading, "100000000");
        }
    }

    TEST(Exact, DrawGamesRefuseLaterDrawsAndTooManyDeals)
    {
        const std::pair<const char*, const char*> refusals[] = {
            { "triple-draw", "2-7 triple draw" },
            { "badugi", "Badugi" },
        };
        for (const auto& [name, label] : refusals) {
            const GameInfo* game = Game(name);
            if (game == nullptr)
                continue;
            SCOPED_TRACE(name);
            // Each count gets a launch of its own, so the output compared cannot be left over from
            // the run before.
            for (const char* draws : { "2", "3" }) {
                Launch launch(*game, 2);
                launch.Press(game->exampleId);
                launch.Set("draws", draws);
                launch.shell().options.exact = true;
                EXPECT_FALSE(launch.Start(std::nullopt).valid);
                EXPECT_EQ(launch.Output(),
                    std::string("Error: exact mode is not available for ") + label + " with "
                        + draws + " draws; use a precision (--precision) instead");
            }
        }
        const GameInfo* game = Game("triple-draw");
        if (game == nullptr)
            return;
        // With one card known in each of three hands, 49 remain and each hand draws four: 211,876
        // * 148,995 * 101,270 is the count in the message. One draw is allowed here, so the size
        // alone causes the refusal.
        Launch launch(*game, 2);
        launch.Press(game->clearId);
        launch.Set("draws", "1");
        launch.Set("hand1", "7c");
        launch.Set("hand2", "8h");
        launch.Set("hand3", "2c");
        launch.shell().options.exact = true;
        EXPECT_FALSE(launch.Start(std::nullopt).valid);
        EXPECT_EQ(launch.Output(),
            "Error: exact mode would enumerate 3,196,938,412,067,400 deals, too many to finish in "
            "about a minute; use a precision (--precision) instead");
    }

    TEST(Exact, ACancelledEnumerationKeepsNothing)
    {
        std::vector<std::pair<const GameInfo*, std::function<void(Launch&)>>> runs;
        for (const char* name : { "stud-hi", "stud-hilo" })
            if (const GameInfo* game = Game(name))
                runs.emplace_back(game, [game](Launch& launch) { launch.Press(game->exampleId); });
        // The lambda keeps the game pointer by value, as that variable ends with each pass, and
        // the deal by reference, which stays valid because the list is static.
        for (const DrawDeal& deal : OneDrawDeals())
            if (const GameInfo* game = Game(deal.game))
                runs.emplace_back(game,
                    [game, &deal](Launch& launch) { FillDrawDeal(launch, *game, deal, "1"); });
        for (const auto& [game, fill] : runs) {
            SCOPED_TRACE(game->name);
            Launch launch(*game, 2);
            fill(launch);
            Shell& shell = launch.shell();
            shell.options.exact = true;
            uint64_t seenDone = 0;
            // Cancelling from the callback makes the run stop after work has begun, without
            // depending on timing. The lambda refers to locals of this loop body, which outlive
            // the call to Start.
            shell.options.afterBlock = [&](uint64_t done) {
                seenDone = done;
                shell.options.cancel = true;
            };
            EXPECT_FALSE(launch.Start(std::nullopt).valid);
            EXPECT_EQ(launch.Output(), "Error: run cancelled");
            // A count above zero shows that the enumeration had started and was not refused
            // beforehand; progress below its total shows that it stopped before the end.
            EXPECT_GT(seenDone, 0u);
            EXPECT_LT(shell.options.progress.load(), shell.options.progressTotal.load());
        }
    }

} // namespace
} // namespace oddsmill
