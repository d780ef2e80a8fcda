// The stud high engine on positions with known answers: fixed hands, ties, duplicates, a
// Deck too small, and the range hand's walk through its combinations.
#include <gtest/gtest.h>

#include <atomic>

#include "games/stud_hi/engine.h"
#include "stud_hi_test_util.h"

namespace oddsmill {
namespace {

    using test::Cards;
    using test::ExpectInvariants;
    using test::MakeRangeHand;
    using test::MakeSim;
    using test::Simulate;

    constexpr int kTrials = 40000; // several blocks, the last one partial

    TEST(StudHiEngine, SevenKnownCardsEachGiveExactFigures)
    {
        // Aces full against queens full: the better hand wins every trial.
        auto sim = MakeSim({ "Qs Qh Qd Js Jh 4c 5d", "As Ah Ad Ks Kh 2c 3d" }, "", kTrials);
        Simulate(*sim);
        ExpectInvariants(*sim);
        EXPECT_EQ(sim->trialsRun, uint64_t(kTrials));
        EXPECT_EQ(sim->hands[0].counts.Losses(), uint32_t(kTrials));
        EXPECT_EQ(sim->hands[1].counts.Wins(), uint32_t(kTrials));
        EXPECT_EQ(sim->hands[1].pct.ev, 100.0);
        EXPECT_EQ(sim->hands[1].pct.win, 100.0);
        EXPECT_EQ(sim->hands[0].pct.ev, 0.0);
        EXPECT_EQ(sim->hands[0].pct.lose, 100.0);

        // The same king-high straight in both: every trial is a two-way tie.
        auto tie = MakeSim({ "9c Td Jh Qs Kc 2d 3h", "9d Th Js Qc Kd 2h 3s" }, "", kTrials);
        Simulate(*tie);
        ExpectInvariants(*tie);
        for (int h = 0; h < 2; ++h) {
            EXPECT_EQ(tie->hands[h].counts.bySharers[1 + 1], uint32_t(kTrials));
            EXPECT_EQ(tie->hands[h].pct.tie, 100.0);
            EXPECT_EQ(tie->hands[h].pct.ev, 50.0);
            EXPECT_EQ(tie->hands[h].pct.win, 0.0);
        }
    }

    TEST(StudHiEngine, ThreeEqualHandsShareEveryPotThreeWays)
    {
        auto fixed
            = MakeSim({ "9c Td Jh Qs Kc 2d 3h", "9d Th Js Qc Kd 2h 3s", "9h Ts Jc Qd Kh 2s 4c" },
                "", kTrials);
        Simulate(*fixed);
        ExpectInvariants(*fixed);
        for (int h = 0; h < 3; ++h) {
            EXPECT_EQ(fixed->hands[h].counts.bySharers[2 + 1], uint32_t(kTrials));
            EXPECT_EQ(fixed->hands[h].counts.Ties(), uint32_t(kTrials));
            EXPECT_EQ(fixed->hands[h].pct.tie, 100.0);
            EXPECT_DOUBLE_EQ(fixed->hands[h].pct.ev, 33.333333333333336);
        }
    }

    TEST(StudHiEngine, ADuplicateCardIsReportedInClaimOrder)
    {
        struct Case {
            std::vector<std::string> hands;
            std::string dead;
            const char* card; // the later copy of the first card claimed twice
        };
        const Case cases[] = {
            { { "Js Jc 9h", "As Js" }, "", "Js" },
            { { "Ah Kd", "Kd Ah" }, "", "Kd" }, // Kd is the first repeat in claim order
            { { "Js Jc 9h", "As Kd" }, "4c 9h", "9h" },
            { { "Js Jc", "As Kd" }, "2c 2c", "2c" },
        };
        for (const Case& c : cases) {
            auto sim = MakeSim(c.hands, c.dead, kTrials);
            Simulate(*sim);
            EXPECT_EQ(sim->status, EngineStatus::DuplicateCard) << c.card;
            const auto expected = Cards(c.card)[0];
            EXPECT_EQ(sim->dupRank, expected.rank) << c.card;
            EXPECT_EQ(sim->dupSuit, expected.suit) << c.card;
        }
    }

    TEST(StudHiEngine, AShortTableDealsACommunityCardUnlessItRunsOutBeforeSeventhStreet)
    {
        struct Case {
            const char* what;
            std::vector<std::string> hands;
            const char* dead;
            bool community; // otherwise every hand gets its own seventh card
            EngineStatus status;
        };
        const std::vector<std::string> seven
            = { "2c 2d", "3c 3d", "4c 4d", "5c 5d", "6c 6d", "7c 7d", "8c 8d" };
        const std::vector<std::string> eight = { "2c", "3c", "4c", "5c", "6c", "7c", "8c", "9c" };
        const Case cases[] = {
            { "exactly 52 cards", seven, "9c 9d 9h", false, EngineStatus::Ok },
            { "53 cards: 7 x 7 + 4 dead", seven, "9c 9d 9h 9s", true, EngineStatus::Ok },
            { "eight hands", eight, "", true, EngineStatus::Ok },
            // 8 x 6 cards to sixth street and the dead leave no card for seventh street.
            { "no card left for the community card", eight, "Tc Td Th Ts", true,
                EngineStatus::DeckRanOut },
            { "out on an earlier street", eight, "Tc Td Th Ts Jc", true, EngineStatus::DeckRanOut },
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            auto sim = MakeSim(c.hands, c.dead, kTrials);
            Simulate(*sim, 3);
            ASSERT_EQ(sim->status, c.status);
            if (c.status != EngineStatus::Ok)
                continue;
            ExpectInvariants(*sim);
            EXPECT_EQ(sim->communityTrials, c.community ? sim->trialsRun : 0u);
        }
    }

    TEST(StudHiEngine, TheCommunityCardIsTheSeventhCardOfEveryHandThatNeedsOne)
    {
        // One live card, 6h: the seventh card of hands 0 and 1, which makes hand 0's straight
        // and hand 1's sixes full. Hand 2, typed whole, holds quad jacks.
        std::string dead;
        const std::string typed = "7s 8d 9c Tc 2d 3c 6c 6d Ks Kd 4h 4c Qs Qh Qc Jd Jc Jh Js 6h";
        for (int index = 0; index < kDeckSize; ++index) {
            const std::string card
                = { kRankChars[index % kRankCount], kSuitChars[index / kRankCount] };
            if (typed.find(card) == std::string::npos)
                dead += card + " ";
        }
        auto sim = MakeSim(
            { "7s 8d 9c Tc 2d 3c", "6c 6d Ks Kd 4h 4c", "Qs Qh Qc Jd Jc Jh Js" }, dead, kTrials);
        Simulate(*sim);
        ExpectInvariants(*sim);
        EXPECT_EQ(sim->communityTrials, uint64_t(kTrials));
        EXPECT_EQ(sim->hands[2].pct.win, 100.0); // quad jacks beat the straight and the boat
        // Hand 2's cards dead instead: the full house takes every pot.
        auto fewer = MakeSim(
            { "7s 8d 9c Tc 2d 3c", "6c 6d Ks Kd 4h 4c" }, dead + "Qs Qh Qc Jd Jc Jh Js", kTrials);
        Simulate(*fewer);
        ExpectInvariants(*fewer);
        EXPECT_EQ(fewer->hands[1].pct.win, 100.0);
        EXPECT_EQ(fewer->communityTrials, uint64_t(kTrials));
    }

    TEST(StudHiEngine, ARangeHandGivesEveryCombinationTheSameTrials)
    {
        // The first 300 combinations of the table that no typed card holds.
        auto sim = MakeSim({ "", "Js Jc 9h 3d 3h" }, "As 4c", 100000);
        MakeRangeHand(*sim, "7c 7s Tc", {});
        ComboTable table;
        BuildComboTable(5, 0, table);
        ExcludeKnownCards(table, *sim);
        for (ComboEntry& e : table.entries)
            if (e.available && sim->range.comboCount < 300) {
                sim->range.combos[sim->range.comboCount++]
                    = HolePair { e.rank1, e.rank2, e.suit1, e.suit2 };
            }
        ASSERT_EQ(sim->range.comboCount, 300);
        Simulate(*sim);
        ExpectInvariants(*sim);
        EXPECT_EQ(sim->perCombo, 333u);
        EXPECT_EQ(sim->trialsRun, 99900u);
        EXPECT_STREQ(sim->hands[0].slots[0].shortText, "xx");
        EXPECT_STREQ(sim->hands[0].slots[1].forumText, "xx-");
        EXPECT_STREQ(sim->hands[0].slots[5].shortText, "--");
        EXPECT_STREQ(sim->hands[0].slots[2].forumText, "7:club:");

        // Without combinations the engine refuses to run.
        auto empty = MakeSim({ "", "Js Jc" }, "", 100000);
        MakeRangeHand(*empty, "7c", {});
        Simulate(*empty);
        EXPECT_EQ(empty->status, EngineStatus::EmptyRange);
    }

    TEST(StudHiEngine, ACancelledRunWritesNoFigures)
    {
        auto sim = MakeSim({ "Ah Kh", "Qs Qd" }, "", 100000);
        std::atomic<bool> cancel { true };
        RunControl control;
        control.cancel = &cancel;
        Rng launch;
        Trace trace;
        RunStudHiEngine(*sim, launch, control, trace);
        EXPECT_EQ(sim->status, EngineStatus::Cancelled);
        EXPECT_EQ(sim->trialsRun, 0u);
        EXPECT_EQ(sim->hands[0].pct.ev, 0.0);
    }

    TEST(StudHiEngine, ResultsDependOnTheRunKeyNotOnTheThreads)
    {
        auto one = MakeSim({ "Ah Kh", "Qs Qd 2c" }, "Jh", 70000);
        auto many = MakeSim({ "Ah Kh", "Qs Qd 2c" }, "Jh", 70000);
        Simulate(*one, 1);
        Simulate(*many, 7);
        ExpectInvariants(*one);
        for (int h = 0; h < 2; ++h) {
            EXPECT_EQ(one->hands[h].counts.Wins(), many->hands[h].counts.Wins());
            EXPECT_EQ(one->hands[h].counts.Losses(), many->hands[h].counts.Losses());
            EXPECT_EQ(one->hands[h].counts.Ties(), many->hands[h].counts.Ties());
        }
        // A later run of the launch continues its sequence: other deals, other counts.
        auto later = MakeSim({ "Ah Kh", "Qs Qd 2c" }, "Jh", 70000);
        Simulate(*later, 1, 4);
        EXPECT_NE(later->hands[0].counts.Wins(), one->hands[0].counts.Wins());
    }

} // namespace
} // namespace oddsmill
