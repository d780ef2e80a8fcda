// Every game's standard errors: against the spread of many independently seeded runs, and
// exactly 0 where every trial ends alike.
#include <cmath>

#include "launch.h"

namespace oddsmill {
namespace {

    using test::Deal;
    using test::Launch;

    constexpr int kRuns = 200;
    constexpr const char* kTrials = "5000";

    // The figures checked beside every hand's EV: a count and, where the game has them, its
    // own figures of another kind.
    std::vector<std::string> FiguresOf(const Deal& deal)
    {
        const std::string game = deal.game->name;
        if (game == "stud-hilo")
            return { "ev", "scoop", "lo_win" };
        if (game == "badugi")
            return { "ev", "win", "three_lose" };
        return { "ev", "win" };
    }

    TEST(StandardErrors, MatchTheSpreadOfManySeededRuns)
    {
        for (const Deal& deal : test::Deals()) {
            SCOPED_TRACE(deal.name);
            Launch launch(*deal.game);
            deal.Fill(launch);
            launch.Set("trials", kTrials);
            const std::vector<std::string> names = FiguresOf(deal);
            std::vector<RunFigures> runs;
            for (int seed = 1; seed <= kRuns; ++seed)
                runs.push_back(launch.Start(uint64_t(seed)));
            ASSERT_TRUE(runs[0].valid) << launch.Output();
            for (size_t h = 0; h < runs[0].hands.size(); ++h) {
                for (const std::string& name : names) {
                    SCOPED_TRACE("hand " + std::to_string(h) + " " + name);
                    double mean = 0, meanSquaredError = 0;
                    for (const RunFigures& run : runs) {
                        const auto [value, error] = test::Figure(run.hands[h], name);
                        mean += value / kRuns;
                        meanSquaredError += error * error / kRuns;
                    }
                    double spread = 0;
                    for (const RunFigures& run : runs) {
                        const double value = test::Figure(run.hands[h], name).first;
                        spread += (value - mean) * (value - mean) / (kRuns - 1);
                    }
                    const double empirical = std::sqrt(spread);
                    const double reported = std::sqrt(meanSquaredError);
                    if (empirical == 0) {
                        EXPECT_EQ(reported, 0);
                        continue;
                    }
                    // A range hand's trials are stratified, equally many per combination, so
                    // its figures spread less than the plain estimate says (on the Examples
                    // about 8 to 18 % less, most where the figure hangs on the combination).
                    if (deal.rangeHand) {
                        EXPECT_GT(reported / empirical, 0.85) << mean;
                        EXPECT_LT(reported / empirical, 1.3) << mean;
                    } else {
                        EXPECT_NEAR(reported / empirical, 1, 0.15) << mean;
                    }
                }
            }
        }
    }

    // Deals whose every card is known: each trial ends as the last one did.
    std::vector<Deal> DealsWithOneOutcome()
    {
        std::vector<Deal> deals;
        for (const GameInfo& game : AllGames()) {
            if (!GameAvailable(game))
                continue;
            const std::string name = game.name;
            if (name == "badugi")
                deals.push_back({ name, &game,
                    { { "hand1", "Ah 2c 3d 4s" }, { "hand2", "Kh Qc Jd Ts" },
                        { "hand3", "Ac 2d 3h 4c" }, { "draws", "1" } },
                    false });
            else if (name == "triple-draw")
                deals.push_back({ name, &game,
                    { { "hand1", "7c 5d 4h 3s 2c" }, { "hand2", "8c 6d 4d 3c 2d" },
                        { "draws", "1" } },
                    false });
            else // two hands share the high; in stud/8 the third takes the low half
                deals.push_back({ name, &game,
                    { { "hand1", "Ah Kd Qc Js 9h 2c 3d" }, { "hand2", "As Kc Qd Jh 9s 4c 5d" },
                        { "hand3", "2s 3s 4d 6c 7d 8h Tc" } },
                    false });
        }
        return deals;
    }

    TEST(StandardErrors, AreExactlyZeroForADealWithOneOutcome)
    {
        for (const Deal& deal : DealsWithOneOutcome()) {
            SCOPED_TRACE(deal.name);
            Launch launch(*deal.game);
            deal.Fill(launch);
            launch.Set("trials", "70000");
            const RunFigures& figures = launch.Start(std::nullopt);
            ASSERT_TRUE(figures.valid) << launch.Output();
            for (const HandFigures& hand : figures.hands) {
                EXPECT_TRUE(hand.ev == 0 || hand.ev == 25 || hand.ev == 50 || hand.ev == 100)
                    << hand.ev;
                EXPECT_EQ(hand.evSe, 0.0) << hand.ev;
                EXPECT_EQ(hand.winSe, 0.0);
                EXPECT_EQ(hand.loseSe, 0.0);
                EXPECT_EQ(hand.tieSe, 0.0);
                for (double error : hand.extraSe)
                    EXPECT_EQ(error, 0.0);
            }
        }
    }

} // namespace
} // namespace oddsmill
