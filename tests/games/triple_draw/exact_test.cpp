// Exact mode of the triple draw engine with one draw against every deal written out by plain
// nested loops and valued by the ladder evaluator: every counter the same, the final hands
// included.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../shared/every_deal.h"
#include "../../shared/final_hand_checks.h"
#include "eval/evaluators.h"
#include "eval/rank_tables.h"
#include "games/triple_draw/engine.h"
#include "games/triple_draw/final_hands.h"
#include "test_cards.h"

namespace oddsmill {
namespace {

    // The plain counts of every deal: outcomes, and per final-hands row the deals, the lone
    // wins and the pot units.
    struct BruteForce {
        // Must be set before the first deal, since it bounds each loop below; entries past it are
        // left untouched.
        int handCount = 0;
        uint64_t deals = 0;
        OutcomeCounts counts[kTripleDrawMaxHands];
        FinalHandCounts finals[kTripleDrawMaxHands];

        // Takes one finished deal, with cards[h] the card mask of hand h. The lowest value wins,
        // so the first pass finds the minimum, the second counts the hands that hold it, and the
        // third books each hand's result. The passes can't be merged, because how many share the
        // pot is known only once every hand has been valued.
        void operator()(const uint64_t* cards)
        {
            ++deals;
            HandValue values[kTripleDrawMaxHands];
            // Starts at the largest 32-bit value so that the first hand replaces it.
            HandValue best = UINT32_MAX;
            for (int h = 0; h < handCount; ++h) {
                values[h] = EvaluateDeuceToSevenLadder(test::MasksOfCards(cards[h]));
                if (values[h] < best)
                    best = values[h];
            }
            int sharing = 0;
            for (int h = 0; h < handCount; ++h)
                sharing += values[h] == best ? 1 : 0;
            for (int h = 0; h < handCount; ++h) {
                // The index into bySharers: 0 for a losing hand, 1 for a lone win, n for a pot
                // split n ways. With values 50, 40, 40 the hands get 0, 2, 2.
                const int way = values[h] == best ? sharing : 0;
                ++counts[h].bySharers[way];
                finals[h].Count(TripleDrawFinalRowOf(values[h]), way == 1, PotUnits(way));
                // The number one hand is counted a second time in a row of its own, on top of the
                // row its value already gave it. The rows of a hand can therefore add up to more
                // than the deals.
                if (values[h] == kNumberOne)
                    finals[h].Count(kFinalLow75432, way == 1, PotUnits(way));
            }
        }
    };

    struct ExactCase {
        const char* name;
        std::vector<std::string> hands;
        const char* dead;
    };

    TEST(TripleDrawExact, EveryCounterEqualsTheBruteForceEnumeration)
    {
        BuildRankTables(); // the ladder reads them
        const ExactCase cases[] = {
            { "one card against two", { "7c 5d 4h 3s", "8h 6c 2d" }, "Kd" },
            { "a pat hand first, then two that tie",
                { "8c 6d 4s 3h 2h", "7s 5s 4d 3c", "7h 5h 4c 3d" }, "2c 2d" },
            { "two cards each, many dead", { "2s 3s 4s", "9h Th Jh" },
                "2c 3c 4c 5c 6c 7c 8c 9c Tc Jc Qc Kc Ac 2d 3d 4d 5d 6d 7d 8d 9d Td Jd Qd Kd" },
        };
        for (const ExactCase& c : cases) {
            SCOPED_TRACE(c.name);
            TripleDrawSim sim {};
            sim.handCount = int(c.hands.size());
            // Exact mode does not run this many trials: the first case has 44 cards left, so 44 *
            // C(43,2) = 39732 deals, and that is the count expected below.
            sim.trials = 5000;
            sim.draws = 1;
            BruteForce brute;
            brute.handCount = sim.handCount;
            for (int h = 0; h < sim.handCount; ++h)
                test::SetHand(sim.hands[h], c.hands[h], {}, {});
            test::SetDead(sim, c.dead);
            std::vector<std::vector<std::pair<int, int>>> typed;
            for (const std::string& hand : c.hands)
                typed.push_back(test::CardsOf(hand));
            // Fills each typed hand up to five cards in every possible way and hands each deal to
            // brute, whose totals are the reference for both thread counts.
            test::DealEvery(typed, test::CardsOf(c.dead), kTripleDrawHandSize, brute);

            // Both passes reuse the same sim, so the second also shows that a run starts its
            // counters afresh instead of adding to the last run's.
            for (int threads : { 1, 3 }) {
                Rng launch;
                // A copy taken before the run, to compare the generator's state with afterwards.
                const Rng before = launch;
                RunControl control;
                control.threads = threads;
                control.exact = true;
                control.finalHands = true;
                Trace trace;
                ASSERT_EQ(RunTripleDrawEngine(sim, launch, control, trace), EngineStatus::Ok);
                EXPECT_TRUE(launch.SameState(before)) << "exact mode draws no random number";
                EXPECT_EQ(sim.exactDeals, brute.deals);
                EXPECT_EQ(TrialsRun(sim), brute.deals);
                EXPECT_EQ(sim.shuffledTrials, 0u);
                EXPECT_TRUE(sim.countedFinalHands);
                double evs = 0;
                for (int h = 0; h < sim.handCount; ++h) {
                    SCOPED_TRACE(h);
                    evs += sim.hands[h].pct.ev;
                    for (int k = 0; k <= kMaxSharers; ++k)
                        EXPECT_EQ(sim.hands[h].counts.bySharers[k], brute.counts[h].bySharers[k]);
                    testing::ExpectSameFinalHandCounts(
                        sim.hands[h].finalHands, brute.finals[h], kTripleDrawFinalRows);
                }
                // Shares of the pot are floating point, so the sum is compared with a tolerance,
                // while the counters above must match exactly.
                EXPECT_NEAR(evs, 100.0, 1e-9);
            }
        }
    }

    TEST(TripleDrawExact, RefusesLaterDrawsAndTablesTooLargeOrShort)
    {
        TripleDrawSim sim {};
        sim.handCount = 2;
        sim.trials = 5000;
        test::SetHand(sim.hands[0], "7c 5d 4h 3s", { 0, 12, 0x2F, 0 }, { 0, 12, 0x2F, 0 });
        test::SetHand(sim.hands[1], "8h 6c 2d", { 0, 12, 0x2F, 0 }, { 0, 12, 0x2F, 0 });
        RunControl control;
        control.exact = true;
        Trace trace;
        Rng launch;
        // The same hands with more than one draw are refused by status, whatever the number of
        // deals.
        for (int draws : { 2, 3 }) {
            sim.draws = draws;
            EXPECT_EQ(RunTripleDrawEngine(sim, launch, control, trace), EngineStatus::NoExactMode);
        }
        sim.draws = 1;
        test::SetHand(sim.hands[0], "", {}, {});
        test::SetHand(sim.hands[1], "", {}, {});
        EXPECT_EQ(RunTripleDrawEngine(sim, launch, control, trace), EngineStatus::TooManyDeals);
        // C(52,5) * C(47,5), two blank hands dealt from a full deck. The count is reported even
        // though the run is refused, and the ull suffix keeps the product from overflowing int.
        EXPECT_EQ(sim.exactDeals, 2598960ull * 1533939);
        // 43 dead cards leave 9, one short of the 10 that two blank hands need.
        test::SetDead(sim,
            "2c 3c 4c 5c 6c 7c 8c 9c Tc Jc Qc Kc Ac 2d 3d 4d 5d 6d 7d 8d 9d Td Jd Qd Kd Ad 2h 3h "
            "4h "
            "5h 6h 7h 8h 9h Th Jh Qh Kh Ah 2s 3s 4s 5s");
        EXPECT_EQ(RunTripleDrawEngine(sim, launch, control, trace), EngineStatus::DeckRanOut);
    }

} // namespace
} // namespace oddsmill
