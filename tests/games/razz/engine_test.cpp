// The razz engine through its entry point: deals with nothing to come give exact counts,
// deals with cards to come agree with enumeration, and the failures are reported as the
// other stud engines report them.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <string>
#include <vector>

#include "games/razz/evaluator.h"
#include "games/stud_range/stud_deal.h"
#include "razz_records.h"
#include "sim/driver.h"

namespace oddsmill {
namespace {

    using razz_test::ExactDeal;
    using razz_test::ExactHand;
    using razz_test::ExactRazz;
    using razz_test::ExactRazzOverCombos;
    using razz_test::ExpectInvariants;
    using razz_test::MakeRangeHand;
    using razz_test::MakeSim;
    using razz_test::Simulate;

    // With every card known each trial is the same showdown, so every counter is exact: the
    // sharers of the lowest value take bySharers[k] = trials each, the others lose them all.
    TEST(RazzEngine, KnownHandsGiveExactCounts)
    {
        struct Case {
            const char* what;
            std::vector<std::string> hands;
            std::vector<int> sharers; // per hand: 0 a loss, else the hands sharing the pot
        };
        const Case cases[] = {
            { "a seven low beats an eight low", { "7c 5d 4h 3s 2c Kd Kh", "8c 6d 4s 3d 2d Qc Qh" },
                { 1, 0 } },
            { "the ace plays low and a suited wheel is no flush",
                { "5h 4h 3h 2h Ah Kc Kd", "6c 4d 3s 2c Ac Qd Qs" }, { 1, 0 } },
            { "pairs are played around", { "As Ad 2c 3c 4c 5c 6c", "Kc Qc Jc Tc 9c 8d 7d" },
                { 1, 0 } },
            { "a pair loses to any five ranks", { "Kc Kd Kh 2c 2d 3c 3d", "Ks Qc Jc Tc 9c 8d 7d" },
                { 0, 1 } },
            { "the same ranks share", { "8c 6d 4s 3d 2d Qc Qh", "8h 6s 4c 3h 2h Qd Ks" },
                { 2, 2 } },
            { "three ways",
                { "7c 5d 4h 3s 2c Kc Kd", "7d 5h 4s 3c 2d Kh Ks", "7h 5s 4c 3d 2h Qc Qd" },
                { 3, 3, 3 } },
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            auto sim = MakeSim(c.hands, "", 20000);
            ASSERT_EQ(Simulate(*sim), EngineStatus::Ok);
            ExpectInvariants(*sim);
            EXPECT_EQ(sim->trialsRun, 20000u);
            for (size_t h = 0; h < c.hands.size(); ++h) {
                const OutcomeCounts& counts = sim->hands[h].counts;
                EXPECT_EQ(counts.bySharers[c.sharers[h]], 20000u) << "hand " << h;
                const double share = c.sharers[h] == 0 ? 0 : 100.0 / c.sharers[h];
                EXPECT_DOUBLE_EQ(sim->hands[h].pct.ev, share) << "hand " << h;
            }
        }
    }

    // The engine's figures against every deal enumerated, within four standard errors.
    void ExpectNearExact(const RazzSim& sim, const ExactDeal& exact)
    {
        ExpectInvariants(sim);
        ASSERT_EQ(exact.hands.size(), size_t(sim.handCount));
        const double n = double(sim.trialsRun);
        for (int h = 0; h < sim.handCount; ++h) {
            SCOPED_TRACE(testing::Message() << "hand " << h);
            const ExactHand& e = exact.hands[size_t(h)];
            const OutcomePercentages& p = sim.hands[h].pct;
            EXPECT_NEAR(p.ev, 100 * e.ev, e.EvTolerance(n));
            EXPECT_NEAR(p.win, 100 * e.win, ExactHand::RateTolerance(e.win, n));
            EXPECT_NEAR(p.tie, 100 * e.tie, ExactHand::RateTolerance(e.tie, n));
        }
    }

    TEST(RazzEngine, RegularHandsAgreeWithEnumeration)
    {
        struct Case {
            std::vector<std::string> hands;
            const char* dead;
        };
        const Case cases[] = {
            // One card and two to come: 41 x 780 deals, many of them ties on the wheel cards.
            { { "As 2s 3s 4s 6d Kc", "Ac 2c 3c 4c Qd" }, "" },
            // Three hands, one of them paired up, 34 x 528 x 31 deals.
            { { "Ah 2h 3h 4h 9c 9d", "5c 6c 7c 8c Tc", "Kd Qd Jd Td 9h Ks" }, "5d" },
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.hands[0]);
            auto sim = MakeSim(c.hands, c.dead, 200000);
            ASSERT_EQ(Simulate(*sim), EngineStatus::Ok);
            ExpectNearExact(*sim, ExactRazz(c.hands, c.dead));
        }
    }

    TEST(RazzEngine, RangeHandAgreesWithEnumerationOverItsCombinations)
    {
        // Door 2h, board 3h 4h 6d, seventh street to come, against 7-4-3-2-A with a card to
        // come: a made 6-low, draws of every strength and a dead hand.
        const std::vector<std::string> combos = { "Ac Kd", "Qh Kh", "5c 7s", "Ts Js", "8d 8s" };
        const std::vector<std::string> others = { "Ad 2d 3d 4d 7c Qs" };
        auto sim = MakeSim({ "", others[0] }, "", 200000);
        MakeRangeHand(*sim, "2h 3h 4h 6d", combos);
        ASSERT_EQ(Simulate(*sim), EngineStatus::Ok);
        EXPECT_EQ(sim->perCombo, 40000u);
        EXPECT_EQ(sim->trialsRun, 200000u);
        ExpectNearExact(*sim, ExactRazzOverCombos("2h 3h 4h 6d", combos, others));
    }

    TEST(RazzEngine, RangeHandRunsWholeTrialsPerCombinationAndTracesPlaceholders)
    {
        auto sim = MakeSim({ "", "As 2d 7c 4h Kd" }, "Kc", 100000);
        MakeRangeHand(*sim, "5s 6h", { "Ac 2c", "3d 4d", "7h 8h" });
        std::FILE* out = std::tmpfile();
        ASSERT_NE(out, nullptr);
        Rng launch;
        Trace trace(out);
        ASSERT_EQ(RunRazzEngine(*sim, launch, RunControl {}, trace), EngineStatus::Ok);
        ExpectInvariants(*sim);
        EXPECT_EQ(sim->perCombo, 33333u);
        EXPECT_EQ(sim->trialsRun, 99999u);
        EXPECT_STREQ(sim->hands[0].slots[0].shortText, "xx");
        EXPECT_STREQ(sim->hands[0].slots[1].forumText, "xx-");
        EXPECT_STREQ(sim->hands[0].slots[4].shortText, "--");
        EXPECT_STREQ(sim->hands[0].slots[3].forumText, "6:heart:");

        std::rewind(out);
        std::string text;
        for (int c; (c = std::fgetc(out)) != EOF;)
            text += char(c);
        std::fclose(out);
        EXPECT_EQ(text.rfind("----------\nRazz sim - 2 hands, 100000 sims\n\n"
                             "Hand 0: xx xx 5s 6h -- -- --\nHand 1: As 2d 7c 4h Kd -- --\n",
                      0),
            0u)
            << text;
        EXPECT_NE(text.find("Actual number of sims: 99999 (33333 per range hand combo, 3 combos)\n"
                            "Range breakdown:\n3 card low: 0\n"),
            std::string::npos)
            << text;
        EXPECT_NE(text.find("----------\nResults:\nHand 0: EV "), std::string::npos) << text;
    }

    TEST(RazzEngine, AShortTableSharesACommunityCard)
    {
        // Seven hands of two cards and four dead cards need 53 cards: they share the seventh.
        auto many = MakeSim({ "2c 2d", "3c 3d", "4c 4d", "5c 5d", "6c 6d", "7c 7d", "8c 8d" },
            "9c 9d 9h 9s", 20000);
        ASSERT_EQ(Simulate(*many, 3), EngineStatus::Ok);
        ExpectInvariants(*many);
        EXPECT_EQ(many->communityTrials, many->trialsRun);

        // One live card, 5s, completes both hands: the wheel beats 9-8-7-6-5 every trial.
        std::string dead;
        const std::string used = "As 2d 3c 4h Kd Kc 6s 7d 8c 9h Ts Jd 5s";
        for (int index = 0; index < kDeckSize; ++index) {
            const std::string card
                = { kRankChars[index % kRankCount], kSuitChars[index / kRankCount] };
            if (used.find(card) == std::string::npos)
                dead += card + " ";
        }
        auto fixed = MakeSim({ "As 2d 3c 4h Kd Kc", "6s 7d 8c 9h Ts Jd" }, dead, 20000);
        ASSERT_EQ(Simulate(*fixed), EngineStatus::Ok);
        ExpectInvariants(*fixed);
        EXPECT_EQ(fixed->communityTrials, 20000u);
        EXPECT_EQ(fixed->hands[0].counts.Wins(), 20000u);
        EXPECT_EQ(fixed->hands[1].counts.Losses(), 20000u);
    }

    TEST(RazzEngine, FailuresAreReportedAsStatuses)
    {
        // The later copy of a card typed twice, and a dead card claimed last.
        auto twice = MakeSim({ "Ah 2c", "3d Ah" }, "", 10000);
        EXPECT_EQ(Simulate(*twice), EngineStatus::DuplicateCard);
        EXPECT_EQ(twice->dupRank, 12);
        EXPECT_EQ(twice->dupSuit, 2);
        auto dead = MakeSim({ "Ah 2c", "3d 4d" }, "5s 2c", 10000);
        EXPECT_EQ(Simulate(*dead), EngineStatus::DuplicateCard);
        EXPECT_EQ(dead->dupRank, 0);
        EXPECT_EQ(dead->dupSuit, 0);

        // Eight hands of one card and four dead cards: 40 cards to sixth street leave none for
        // seventh street.
        auto many
            = MakeSim({ "2c", "3c", "4c", "5c", "6c", "7c", "8c", "9c" }, "Tc Td Th Ts", 10000);
        EXPECT_EQ(Simulate(*many), EngineStatus::DeckRanOut);
        EXPECT_EQ(many->trialsRun, 0u);

        auto empty = MakeSim({ "", "Js Jc" }, "", 10000);
        MakeRangeHand(*empty, "7c", {});
        EXPECT_EQ(Simulate(*empty), EngineStatus::EmptyRange);

        auto cancelled = MakeSim({ "Ah 2h", "3s 4d" }, "", 100000);
        std::atomic<bool> cancel { true };
        RunControl control;
        control.cancel = &cancel;
        Rng launch;
        Trace trace;
        EXPECT_EQ(RunRazzEngine(*cancelled, launch, control, trace), EngineStatus::Cancelled);
        EXPECT_EQ(cancelled->trialsRun, 0u);
        EXPECT_EQ(cancelled->hands[0].pct.ev, 0.0);
    }

    TEST(RazzEngine, ResultsDependOnTheRunKeyNotOnTheThreads)
    {
        auto one = MakeSim({ "Ah 2h 5c", "3s 4d 6c" }, "Jh", 70000);
        auto many = MakeSim({ "Ah 2h 5c", "3s 4d 6c" }, "Jh", 70000);
        Simulate(*one, 1);
        Simulate(*many, 7);
        ExpectInvariants(*one);
        for (int h = 0; h < 2; ++h)
            for (int k = 0; k <= kMaxSharers; ++k)
                EXPECT_EQ(one->hands[h].counts.bySharers[k], many->hands[h].counts.bySharers[k]);
        // A later run of the launch continues its sequence: other deals, other counts.
        auto later = MakeSim({ "Ah 2h 5c", "3s 4d 6c" }, "Jh", 70000);
        Simulate(*later, 1, 1);
        EXPECT_NE(later->hands[0].counts.Wins(), one->hands[0].counts.Wins());
    }

    // A run's counts dealt trial by trial as the plain deal deals them (StudDealer::DealTrial,
    // each block from its own generator) and valued by the evaluator, for the engine's fast
    // path (value tables, rank keys, fixed shapes) to match exactly.
    std::vector<OutcomeCounts> ReplayCounts(const RazzSim& input)
    {
        RazzSim sim = input;
        const SlotLayout layout = StudLayout(sim);
        StudDeal deal;
        Trace trace;
        uint64_t trials = 0;
        EXPECT_EQ(PrepareStudRun(layout, sim, deal, trace, trials), EngineStatus::Ok);
        Rng launch;
        const uint64_t runKey = launch.DrawRunKey();
        StudDealer dealer(deal, sim.rangeHand != 0 ? &sim.range : nullptr, sim.perCombo);
        std::vector<OutcomeCounts> counts(size_t(sim.handCount));
        for (uint64_t first = 0; first < trials; first += kBlockTrials) {
            Rng rng(runKey, first / kBlockTrials);
            dealer.BeginBlock(first);
            for (uint64_t t = first; t < std::min(trials, first + kBlockTrials); ++t) {
                uint64_t cards[kStudMaxHands];
                EXPECT_TRUE(dealer.DealTrial<false>(rng, t, cards));
                RazzValue values[kStudMaxHands];
                RazzValue best = UINT32_MAX;
                for (int h = 0; h < sim.handCount; ++h) {
                    values[h] = EvaluateRazzPacked(PackSuitMasks(SuitMasksOf(cards[h])));
                    best = std::min(best, values[h]);
                }
                int sharing = 0;
                for (int h = 0; h < sim.handCount; ++h)
                    sharing += values[h] == best ? 1 : 0;
                for (int h = 0; h < sim.handCount; ++h)
                    ++counts[size_t(h)].bySharers[values[h] == best ? sharing : 0];
            }
        }
        ForgetSlotCards(layout);
        return counts;
    }

    TEST(RazzEngine, TheFastPathCountsAsThePlainDeal)
    {
        struct Case {
            const char* what;
            std::vector<std::string> hands;
            const char* dead;
            int trials;
            std::vector<std::string> combos; // hand 0 a range hand on its first text when set
        };
        const std::vector<std::string> combos = { "Ac 2c", "3d 4d", "7h 8h", "Qc Qh", "2s 9d" };
        const Case cases[] = {
            { "five known against three", { "Js Jc 9h 3d 3h", "7c 7s Tc" }, "As 4c", 40000, {} },
            { "a range hand with its own table", { "5s 6h 8c", "As 2d 7c 4h Kd" }, "Kc", 20000,
                combos },
            { "a range hand by its key", { "5s 6h 8c", "As 2d 7c 4h Kd" }, "Kc", 10000, combos },
            { "three known each", { "Ah 2h 5c", "3s 4d 6c", "Kd 7s 8d" }, "Jh", 40000, {} },
            { "by table, by key and as dealt",
                { "Ah 2h", "3s 4d 6c 7c", "8d 9d Td Jd Qd", "Kc Ks 2c 3c 4c 5c" }, "", 40000, {} },
            { "tables only", { "Ah 2h 3h 4h 5h", "6c 7c 8c 9c Tc 2d" }, "", 40000, {} },
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            auto sim = MakeSim(c.hands, c.dead, c.trials);
            if (!c.combos.empty())
                MakeRangeHand(*sim, c.hands[0], c.combos);
            const RazzSim input = *sim;
            ASSERT_EQ(Simulate(*sim, 1), EngineStatus::Ok);
            const std::vector<OutcomeCounts> replay = ReplayCounts(input);
            for (int h = 0; h < sim->handCount; ++h)
                for (int k = 0; k <= kMaxSharers; ++k)
                    EXPECT_EQ(sim->hands[h].counts.bySharers[k], replay[size_t(h)].bySharers[k])
                        << "hand " << h << ", " << k << " sharing";
        }
    }

} // namespace
} // namespace oddsmill
