// What stud high hands end their trials with: the rows add up on the Example and leave its
// run as it was, a deal with one outcome has one row, and a hand with one card to come
// against every card it can get, valued by the ladder evaluator.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "../../shared/every_deal.h"
#include "../../shared/example_run.h"
#include "../../shared/final_hand_checks.h"
#include "app/games.h"
#include "eval/evaluators.h"
#include "eval/rank_tables.h"
#include "games/stud_hi/stud_hi.h"
#include "stud_hi_test_util.h"

namespace oddsmill {
namespace {

    using test::Cards;
    using test::MakeSim;
    using testing::ExpectFinalHandsAddUp;
    using testing::ExpectOneFinalHand;
    using testing::ExpectRowsNear;
    using testing::ExpectSameFinalHands;
    using testing::RowWays;

    // The Example run on the form, with or without the final hands.
    test::ExampleRun Example(bool finalHands, int threads)
    {
        return test::ExampleRun(kStudHiTemplate, StudHiFormProc, stud_hi_ids::kExample,
            stud_hi_ids::kStart, finalHands, threads);
    }

    // The engine on a record, counting final hands (or enumerating, with `exact`).
    RunFigures RunCounting(StudHiSim& sim, bool exact = false)
    {
        Rng launch;
        RunControl control;
        control.finalHands = true;
        control.exact = exact;
        Trace trace;
        EXPECT_EQ(RunStudHiEngine(sim, launch, control, trace), EngineStatus::Ok);
        RunFigures figures;
        FillStudHiFigures(sim, figures);
        return figures;
    }

    TEST(StudHiFinalHands, ExampleRowsAddUpAndTheRunStaysAsItWas)
    {
        const test::ExampleRun plain = Example(false, 1);
        EXPECT_FALSE(plain.shell.figures.finalHands);
        for (const HandFigures& hand : plain.shell.figures.hands)
            EXPECT_TRUE(hand.finalHands.empty());

        const test::ExampleRun counted = Example(true, 1);
        EXPECT_EQ(counted.Plain(), plain.Plain());
        EXPECT_EQ(counted.Forum(), plain.Forum());
        const RunFigures& figures = counted.shell.figures;
        ASSERT_EQ(figures.hands.size(), 2u);
        // The range hand's rows cover every trial of every combination.
        ExpectFinalHandsAddUp(figures, true);
        for (size_t h = 0; h < 2; ++h)
            EXPECT_EQ(figures.hands[h].ev, plain.shell.figures.hands[h].ev);
        ExpectSameFinalHands(figures, Example(true, 3).shell.figures);
    }

    // The plain run tallies three or more hands by the set holding the best value; the
    // counting run scores hand by hand. Every hand's counts must agree, for each hand count
    // a full deal fits (eight hands always take the community card), with hands of every
    // known-card count, and with two royal flushes that share every pot with or without a third.
    TEST(StudHiFinalHands, CountingLeavesEveryHandsCountsAsThePlainRunHasThem)
    {
        const std::vector<std::vector<std::string>> tables = {
            { "As Ks Qs Js Ts 2c", "Ah Kh Qh Jh Th", "Ad Kd Qd Jd" },
            { "Ah Kd Qs", "2c 2d 9h", "7s 8s 9s", "Tc Jd 4h" },
            { "Ah Kd Qs", "2c 2d 9h 9d 5c", "7s 8s 9s 6s", "", "3c 3h Kc Kh 5s 5h" },
            { "Ah", "2c 2d", "7s 8s 9s", "Tc Jd 4h 4d", "3c 3h Kc Ks 6h", "5d 6d Ad Ac Qc 8c" },
            { "Ah Kd Qs", "2c 2d 9h", "7s 8s 9s", "Tc Jd 4h", "3c 3h Kc", "5d 6d Ad", "" },
        };
        for (const std::vector<std::string>& hands : tables) {
            auto plain = MakeSim(hands, "", 60000);
            Rng launch;
            Trace trace;
            ASSERT_EQ(RunStudHiEngine(*plain, launch, RunControl {}, trace), EngineStatus::Ok);
            auto counted = MakeSim(hands, "", 60000);
            RunCounting(*counted);
            uint64_t shared = 0, threeWays = 0;
            for (size_t h = 0; h < hands.size(); ++h) {
                for (int k = 0; k <= kMaxSharers; ++k)
                    EXPECT_EQ(
                        plain->hands[h].counts.bySharers[k], counted->hands[h].counts.bySharers[k])
                        << hands.size() << " hands, hand " << h << ", sharers " << k;
                shared += plain->hands[h].counts.Ties();
                threeWays += plain->hands[h].counts.bySharers[3];
            }
            if (hands.size() == 3) {
                EXPECT_GE(shared, 2u * 60000); // the two royal flushes share every pot
                EXPECT_GT(threeWays, 0u); // and a third when it draws the ten of diamonds
            }
        }
    }

    // A range hand that plays enough trials a combination to get a table of its own: the
    // counting run keeps the plain run's counts, and its rows cover every trial.
    TEST(StudHiFinalHands, CountingKeepsTheCountsOfARangeHandsOwnTable)
    {
        const auto make = [] {
            auto sim = MakeSim({ "", "Js Jc 9h 3d 3h" }, "As 4c", 3 * 4000);
            test::MakeRangeHand(*sim, "7c 7s Tc", { "Ah Ad", "Kh Qh", "2s 5s" });
            return sim;
        };
        auto plain = make();
        test::Simulate(*plain, 1);
        ASSERT_EQ(plain->status, EngineStatus::Ok);
        auto counted = make();
        const RunFigures figures = RunCounting(*counted);
        for (int h = 0; h < 2; ++h)
            for (int k = 0; k <= kMaxSharers; ++k)
                EXPECT_EQ(
                    plain->hands[h].counts.bySharers[k], counted->hands[h].counts.bySharers[k])
                    << "hand " << h << ", sharers " << k;
        ExpectFinalHandsAddUp(figures, true);
    }

    TEST(StudHiFinalHands, EveryCardKnownGivesOneRowEach)
    {
        auto sim = MakeSim({ "Ts Js Qs Ks As 2c 3d", "2h 2d 2s 7c 8d 9h 4c" }, "", 20000);
        const RunFigures figures = RunCounting(*sim);
        ASSERT_EQ(figures.hands.size(), 2u);
        ExpectOneFinalHand(figures.hands[0], { "straight_flush" }, 100);
        ExpectOneFinalHand(figures.hands[1], { "three_of_a_kind" }, 0);
    }

    TEST(StudHiFinalHands, ExactModeLeavesThemOut)
    {
        auto sim = MakeSim({ "As Ad Ks Qs 7s 2d", "Kc Kd 9h 9c 3h 4h 5c" }, "", 20000);
        const RunFigures figures = RunCounting(*sim, true);
        EXPECT_FALSE(figures.finalHands);
        for (const HandFigures& hand : figures.hands)
            EXPECT_TRUE(hand.finalHands.empty());
    }

    TEST(StudHiFinalHands, OneCardToComeAgainstEveryCard)
    {
        BuildRankTables(); // the brute force values hands before any run builds them
        const char* hands[] = { "As Ad Ks Qs 7s 2d", "Kc Kd 9h 9c 3h 4h 5c" };
        uint64_t known[2] = {};
        for (int h = 0; h < 2; ++h)
            for (const test::TypedCard& card : Cards(hands[h]))
                known[h] |= uint64_t(1) << (card.suit * 13 + card.rank);
        // Hand 0 takes each card left in turn; hand 1 is complete.
        const char* kCategoryNames[] = { "high_card", "pair", "two_pair", "three_of_a_kind",
            "straight", "flush", "full_house", "four_of_a_kind", "straight_flush" };
        std::map<std::string, RowWays> ways;
        int outcomes = 0;
        const HandValue other = EvaluateHighLadder(test::MasksOfCards(known[1]));
        for (int c = 0; c < 52; ++c) {
            const uint64_t card = uint64_t(1) << c;
            if (((known[0] | known[1]) & card) != 0)
                continue;
            const HandValue value = EvaluateHighLadder(test::MasksOfCards(known[0] | card));
            RowWays& row = ways[kCategoryNames[CategoryOf(value) - kHighCard]];
            ++row.ways;
            row.wins += value > other ? 1 : 0;
            ++outcomes;
        }
        ASSERT_GE(ways.size(), 4u); // pair, two pair, trips, flush

        constexpr int kTrials = 200000;
        auto sim = MakeSim({ hands[0], hands[1] }, "", kTrials);
        const RunFigures figures = RunCounting(*sim);
        // Within a row the hand wins with some of its cards and loses with the others.
        ExpectRowsNear(figures.hands[0], ways, outcomes, kTrials);
        for (const FinalHandRow& row : figures.hands[0].finalHands)
            EXPECT_NEAR(row.ev, row.win, 1e-9) << row.name; // no ties against a complete hand
        ASSERT_EQ(figures.hands[1].finalHands.size(), 1u);
        EXPECT_EQ(figures.hands[1].finalHands[0].name, "two_pair");
        EXPECT_EQ(figures.hands[1].finalHands[0].share, 100);
    }

} // namespace
} // namespace oddsmill
