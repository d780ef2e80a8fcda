// What stud/8 hands end their trials with: the rows add up on the Example, leave its run as
// it was and give back its scoops; a deal with one outcome has one row (and its scoop); a
// hand with two cards to come against every pair it can get, valued plainly in the test.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <iterator>
#include <map>
#include <set>
#include <string>

#include "../../shared/every_deal.h"
#include "../../shared/example_run.h"
#include "../../shared/final_hand_checks.h"
#include "app/games.h"
#include "eval/evaluators.h"
#include "eval/rank_tables.h"
#include "games/stud_hilo/final_hands.h"
#include "games/stud_hilo/hilo_report.h"
#include "games/stud_hilo/stud_hilo.h"
#include "test_records.h"

namespace oddsmill {
namespace {

    using hilo_test::AddHand;
    using hilo_test::NewSim;
    using testing::ExpectFinalHandsAddUp;
    using testing::ExpectOneFinalHand;
    using testing::ExpectRowsNear;
    using testing::ExpectSameFinalHands;
    using testing::FindFinalHand;
    using testing::RowWays;

    // The Example run on the form, with or without the final hands.
    test::ExampleRun Example(bool finalHands, int threads)
    {
        return test::ExampleRun(kStudHiLoTemplate, StudHiLoFormProc, stud_hilo_ids::kExample,
            stud_hilo_ids::kStart, finalHands, threads);
    }

    RunFigures RunCounting(StudHiLoSim& sim)
    {
        Rng launch;
        RunControl control;
        control.finalHands = true;
        Trace trace;
        EXPECT_EQ(RunStudHiLoEngine(sim, launch, control, trace), EngineStatus::Ok);
        RunFigures figures;
        FillStudHiLoFigures(sim, figures);
        return figures;
    }

    double Extra(const HandFigures& hand, const std::string& name)
    {
        for (const auto& [key, value] : hand.extra)
            if (key == name)
                return value;
        ADD_FAILURE() << "no figure " << name;
        return 0;
    }

    TEST(StudHiLoFinalHands, ExampleRowsAddUpAndGiveBackTheScoops)
    {
        const test::ExampleRun plain = Example(false, 1);
        EXPECT_FALSE(plain.shell.figures.finalHands);
        const test::ExampleRun counted = Example(true, 1);
        EXPECT_EQ(counted.Plain(), plain.Plain());
        EXPECT_EQ(counted.Forum(), plain.Forum());
        const RunFigures& figures = counted.shell.figures;
        ASSERT_EQ(figures.hands.size(), 2u);
        // The range hand's rows cover every trial of every combination; a stud/8 win is the
        // high half's, not a win alone.
        ExpectFinalHandsAddUp(figures, false);
        for (const HandFigures& hand : figures.hands) {
            SCOPED_TRACE("hand " + std::to_string(hand.index));
            const FinalHandRow* scoop = FindFinalHand(hand, "scoop");
            ASSERT_NE(scoop, nullptr);
            EXPECT_NEAR(scoop->share, Extra(hand, "scoop"), 1e-9);
            EXPECT_EQ(scoop->win, 100);
            EXPECT_EQ(scoop->ev, 100);
            double scooped = 0; // the splitting rows' wins are the scoops among them
            for (const FinalHandRow& row : hand.finalHands)
                scooped += row.apart ? 0 : row.share * row.win / 100;
            EXPECT_NEAR(scooped, scoop->share, 1e-9);
        }
        ExpectSameFinalHands(figures, Example(true, 3).shell.figures);
    }

    // A range hand that plays enough trials a combination to get a table of its own: the
    // counting run keeps the plain run's figures exactly, and its rows cover every trial.
    TEST(StudHiLoFinalHands, CountingKeepsTheFiguresOfARangeHandsOwnTable)
    {
        const auto make = [] {
            auto sim = NewSim(3 * 4000);
            hilo_test::AddRangeHand(*sim, "4c", "5s 6c");
            for (const char* combo : { "Kd 2c", "Kh Qh", "7s 8s" })
                hilo_test::AddCombo(*sim, combo);
            AddHand(*sim, "As Ac 9h 3d 2h");
            return sim;
        };
        auto plain = make();
        Rng launch;
        Trace trace;
        ASSERT_EQ(RunStudHiLoEngine(*plain, launch, RunControl {}, trace), EngineStatus::Ok);
        RunFigures plainFigures;
        FillStudHiLoFigures(*plain, plainFigures);
        auto counted = make();
        const RunFigures figures = RunCounting(*counted);
        ASSERT_EQ(figures.hands.size(), 2u);
        for (size_t h = 0; h < 2; ++h) {
            EXPECT_EQ(figures.hands[h].ev, plainFigures.hands[h].ev) << h;
            EXPECT_EQ(figures.hands[h].win, plainFigures.hands[h].win) << h;
            EXPECT_EQ(figures.hands[h].tie, plainFigures.hands[h].tie) << h;
            EXPECT_EQ(figures.hands[h].extra, plainFigures.hands[h].extra) << h;
        }
        ExpectFinalHandsAddUp(figures, false);
    }

    TEST(StudHiLoFinalHands, EveryCardKnownGivesOneRowEach)
    {
        auto sim = NewSim(20000);
        AddHand(*sim, "Ac 2d 3h 4s 5c Kd Kh"); // the wheel: the best high and low here
        AddHand(*sim, "Qs Qc Jd Jh 9s 9c 8d");
        const RunFigures figures = RunCounting(*sim);
        ASSERT_EQ(figures.hands.size(), 2u);
        ExpectOneFinalHand(figures.hands[0], { "low_5", "scoop" }, 100);
        ExpectOneFinalHand(figures.hands[1], { "no_low" }, 0);
    }

    TEST(StudHiLoFinalHands, FiveHandsRowsAddUp)
    {
        // More hands than the trials tally by outcome: each trial is shared out at once.
        auto sim = NewSim(20000);
        for (const char* hand : { "Ac 2d 3h", "Kh Kd 9h", "7c 6c 5c", "Qs Js Ts", "4d 4h 8s" })
            AddHand(*sim, hand);
        const RunFigures figures = RunCounting(*sim);
        ASSERT_EQ(figures.hands.size(), 5u);
        ExpectFinalHandsAddUp(figures, false);
    }

    // The test's own eight-or-better low of a set of cards (bits suit * 13 + rank): the top
    // of the five lowest ranks up to the eight, the ace low; 0 for none.
    int LowTop(uint64_t cards)
    {
        std::set<int> low; // ace 1 .. eight 8
        for (int c = 0; c < 52; ++c) {
            const int rank = c % 13; // 0 the deuce .. 12 the ace
            if ((cards >> c) & 1) {
                if (rank == 12)
                    low.insert(1);
                else if (rank <= 6)
                    low.insert(rank + 2);
            }
        }
        if (low.size() < 5)
            return 0;
        return *std::next(low.begin(), 4);
    }

    TEST(StudHiLoFinalHands, TwoCardsToComeAgainstEveryPair)
    {
        BuildRankTables(); // the brute force values hands before any run builds them
        const char* hands[] = { "Ac 2d 3h Kc Qd", "Kh Kd 9h 9c 3c 4c 5d" };
        uint64_t known[2] = {};
        for (int h = 0; h < 2; ++h)
            for (const auto& [rank, suit] : hilo_test::Cards(hands[h]))
                known[h] |= uint64_t(1) << (suit * 13 + rank);
        ASSERT_EQ(LowTop(known[1]), 0); // hand 1 never has a low: the low half is hand 0's
        const HandValue other = EvaluateHighLadder(test::MasksOfCards(known[1]));
        const char* kRowOfTop[9] = { "no_low", "", "", "", "", "low_5", "low_6", "low_7", "low_8" };

        std::map<std::string, RowWays> ways;
        int outcomes = 0, scoops = 0;
        const uint64_t free = ~(known[0] | known[1]) & ((uint64_t(1) << 52) - 1);
        for (int a = 0; a < 52; ++a) {
            for (int b = a + 1; b < 52; ++b) {
                const uint64_t pair = (uint64_t(1) << a) | (uint64_t(1) << b);
                if ((pair & free) != pair)
                    continue;
                const uint64_t cards = known[0] | pair;
                const HandValue high = EvaluateHighLadder(test::MasksOfCards(cards));
                // Hand 0 scoops when its high is best: with a low it has the low half too.
                const bool scooped = high > other;
                RowWays& row = ways[kRowOfTop[LowTop(cards)]];
                ++row.ways;
                row.wins += scooped ? 1 : 0;
                scoops += scooped ? 1 : 0;
                ++outcomes;
            }
        }
        ASSERT_EQ(ways.size(), 5u); // every row, from no low to the wheel
        ways["scoop"] = { scoops, scoops };

        constexpr int kTrials = 400000;
        auto sim = NewSim(kTrials);
        AddHand(*sim, hands[0]);
        AddHand(*sim, hands[1]);
        const RunFigures figures = RunCounting(*sim);
        ExpectRowsNear(figures.hands[0], ways, outcomes, kTrials);
        for (const FinalHandRow& row : figures.hands[0].finalHands) {
            // With a low, a lost high still leaves hand 0 the low half.
            const bool low = row.name != "no_low" && row.name != "scoop";
            EXPECT_NEAR(row.ev, low ? 50 + row.win / 2 : row.win, 1e-9) << row.name;
        }
    }

    TEST(StudHiLoFinalHands, EveryLowFallsInTheRowOfItsTopCard)
    {
        BuildRankTables();
        // Every low a hand can hold, from every set of ranks: its top card names its row.
        const uint8_t kRowOfTop[8] = { 0, 0, 0, 0, kFinalLow5, kFinalLow6, kFinalLow7, kFinalLow8 };
        for (int ranks = 0; ranks < kRankMaskCount; ++ranks) {
            const uint16_t low = EvaluateLowEight(RankMask(ranks));
            const int row
                = low == 0 ? int(kFinalNoLow) : int(kRowOfTop[std::bit_width(unsigned(low)) - 1]);
            ASSERT_EQ(HiLoFinalRowOf(low), row) << ranks;
        }
    }

} // namespace
} // namespace oddsmill
