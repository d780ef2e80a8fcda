// Exact mode of the stud high-low engine against every deal written out by plain nested
// loops, each pot shared out here by the rules: every counter the same, also by category.
#include <gtest/gtest.h>

#include <vector>

#include "../../shared/every_deal.h"
#include "eval/evaluators.h"
#include "games/stud_hilo/engine.h"
#include "test_records.h"

namespace oddsmill {
namespace {

    using namespace hilo_test;

    // Packs a card as one bit of a 52-bit set, thirteen bits to a suit, so a hand, the dead cards
    // and the undealt cards can all be combined with plain mask operations.
    uint64_t Bit(int rank, int suit) { return uint64_t(1) << (suit * 13 + rank); }

    // Acts as the visitor of its own enumeration: Deal hands `*this` to EveryDeal, and the call
    // operator scores one complete deal into the counters. Enumerate fills in the hands first.
    struct BruteForce {
        int handCount = 0;
        uint64_t known[8] = {};
        int open[8] = {};
        HiLoCounters counts[8];
        // Indexed by combination, then hand, with no bounds check, so a test's range may hold at
        // most four combinations. Without a range hand `combo` stays 0 and row 0 repeats `counts`.
        HiLoCounters byCombo[4][8];
        int combo = 0;
        uint64_t deals = 0;

        void Deal(uint64_t free)
        {
            test::EveryDeal<BruteForce> every(handCount, known, open, *this);
            every.Run(free);
        }
        // The high half to the best high, the low half to the best eight-or-better low (the
        // lowest value), the whole pot to the high when nobody has a low.
        void operator()(const uint64_t* cards)
        {
            ++deals;
            // Both arrays are written for every hand before any share is paid, because the sharer
            // counts need the final best high and best low.
            HandValue highs[8];
            uint16_t lows[8];
            HandValue bestHigh = 0;
            uint16_t bestLow = 0;
            for (int h = 0; h < handCount; ++h) {
                const SuitMasks m = test::MasksOfCards(cards[h]);
                highs[h] = EvaluateHighLadder(m);
                lows[h]
                    = EvaluateLowEight(RankMask(m.suits[0] | m.suits[1] | m.suits[2] | m.suits[3]));
                if (highs[h] > bestHigh)
                    bestHigh = highs[h];
                // Zero means no low, so it has to be tested apart from the comparison; otherwise
                // it would pass for the smallest and therefore best value.
                if (lows[h] != 0 && (bestLow == 0 || lows[h] < bestLow))
                    bestLow = lows[h];
            }
            int highSharers = 0, lowSharers = 0;
            for (int h = 0; h < handCount; ++h) {
                highSharers += highs[h] == bestHigh;
                lowSharers += bestLow != 0 && lows[h] == bestLow;
            }
            for (int h = 0; h < handCount; ++h) {
                for (HiLoCounters* c : { &counts[h], &byCombo[combo][h] }) {
                    const bool high = highs[h] == bestHigh;
                    const bool low = bestLow != 0 && lows[h] == bestLow;
                    // The index is how many hands split this half, and index 0 collects the deals
                    // where the hand did not win it.
                    ++c->high.bySharers[high ? highSharers : 0];
                    uint64_t units = 0;
                    if (high) {
                        const uint64_t halves = bestLow == 0 ? 2 : 1;
                        c->highHalves.bySharers[highSharers] += halves;
                        // A half pot is 840 units, which divides evenly by every count from 1 to
                        // 8, so the shares stay whole numbers. Three hands tying for high with no
                        // low get 2 * 840 / 3 = 560 each; with a low out, 280 each.
                        units += halves * 840 / uint64_t(highSharers);
                        if (highSharers == 1 && (bestLow == 0 || (low && lowSharers == 1)))
                            ++c->scoops;
                    }
                    // A hand without a low is not counted here at all; index 0 means it made a low
                    // that was beaten.
                    if (lows[h] != 0)
                        ++c->low.bySharers[low ? lowSharers : 0];
                    if (low)
                        units += 840 / uint64_t(lowSharers);
                    c->pot.AddTrials(units, 1);
                }
            }
        }
    };

    // Runs the reference over the same record the engine gets. With a range hand, `counts`
    // accumulates over all combinations while `byCombo` keeps them apart.
    BruteForce Enumerate(const StudHiLoSim& sim)
    {
        BruteForce brute;
        brute.handCount = sim.handCount;
        uint64_t typed = 0;
        for (int h = 0; h < sim.handCount; ++h) {
            for (int s = 0; s < 7; ++s) {
                const CardSlot& slot = sim.hands[h].slots[s];
                if (slot.known)
                    brute.known[h] |= Bit(slot.rank, slot.suit);
                else if (!(sim.rangeHand && h == 0 && s < 2))
                    ++brute.open[h];
            }
            typed |= brute.known[h];
        }
        for (int d = 0; d < sim.deadCount; ++d)
            typed |= Bit(sim.dead[d].rank, sim.dead[d].suit);
        const uint64_t free = ((uint64_t(1) << 52) - 1) & ~typed;
        if (!sim.rangeHand) {
            brute.Deal(free);
            return brute;
        }
        const uint64_t board = brute.known[0];
        for (int c = 0; c < sim.range.comboCount; ++c) {
            const HolePair& pair = sim.range.combos[c];
            const uint64_t hole = Bit(pair.rank1, pair.suit1) | Bit(pair.rank2, pair.suit2);
            brute.combo = c;
            // Rebuilt from the board each time, so the previous combination's hole cards do not
            // stay in the hand.
            brute.known[0] = board | hole;
            brute.Deal(free & ~hole);
        }
        return brute;
    }

    void RunExact(StudHiLoSim& sim, int threads)
    {
        Rng launch;
        RunControl control;
        control.threads = threads;
        control.exact = true;
        Trace trace;
        RunStudHiLoEngine(sim, launch, control, trace);
    }

    void ExpectSameOutcomes(const OutcomeCounts& a, const OutcomeCounts& b, const char* what)
    {
        for (int k = 0; k <= kMaxSharers; ++k)
            EXPECT_EQ(a.bySharers[k], b.bySharers[k]) << what << ", " << k;
    }

    // The pot sums and squares are compared as exact integers, without a tolerance, so a single
    // misplaced deal shows up.
    void ExpectSameCounters(const HiLoCounters& exact, const HiLoCounters& brute, int hand)
    {
        SCOPED_TRACE(hand);
        ExpectSameOutcomes(exact.high, brute.high, "high");
        ExpectSameOutcomes(exact.highHalves, brute.highHalves, "high halves");
        ExpectSameOutcomes(exact.low, brute.low, "low");
        EXPECT_EQ(exact.scoops, brute.scoops);
        EXPECT_EQ(exact.pot.sum, brute.pot.sum);
        EXPECT_EQ(exact.pot.squares, brute.pot.squares);
    }

    TEST(StudHiLoExact, ARangeHandsCountersEqualTheBruteForceEnumeration)
    {
        auto sim = NewSim(10000);
        AddRangeHand(*sim, "4c", "5s 6c");
        AddHand(*sim, "As Ac 9h 3d 2h");
        AddDead(*sim, "Ks Kc");
        AddCombo(*sim, "2c 3c"); // a three-card low
        AddCombo(*sim, "4d 4h"); // rolled up
        AddCombo(*sim, "Qd 7s"); // a three-card low again
        sim->range.comboCategory[0] = kThreeCardLowCategory;
        sim->range.comboCategory[1] = kRolledUpCategory;
        sim->range.comboCategory[2] = kThreeCardLowCategory;
        // The same record is run twice, and the second run must again match one enumeration, so
        // counters left over from the first would fail the test.
        for (int threads : { 1, 4 }) {
            RunExact(*sim, threads);
            ExpectConsistent(*sim);
            const BruteForce brute = Enumerate(*sim);
            // Twelve cards are out for each combination (three up, two in the hole, five opposite,
            // two dead), leaving 40. Each hand draws two: C(40,2) = 780, then C(38,2) = 703.
            ASSERT_EQ(brute.deals, 3u * 780 * 703);
            EXPECT_EQ(sim->exactDeals, brute.deals);
            EXPECT_EQ(sim->trialsRun, brute.deals);
            EXPECT_EQ(sim->perCombo, 780u * 703);
            for (int h = 0; h < 2; ++h) {
                ExpectSameCounters(sim->hands[h].counts, brute.counts[h], h);
                ExpectSameCounters(sim->categories[kRolledUpCategory][h], brute.byCombo[1][h], h);
                // Combinations 0 and 2 share a category, so their brute-force counters are added
                // together before the comparison.
                HiLoCounters low = brute.byCombo[0][h];
                low.Add(brute.byCombo[2][h]);
                ExpectSameCounters(sim->categories[kThreeCardLowCategory][h], low, h);
            }
        }
    }

    TEST(StudHiLoExact, ManyHandsSharingLowsEqualTheBruteForceEnumeration)
    {
        // Five hands (past the outcome tally), wheels to share, one card each to come.
        auto sim = NewSim(10000);
        // The first three hands each need a five for the wheel, and three fives are still undealt,
        // so lows can be shared two or three ways. The last two hold only three low ranks and
        // cannot make a low with one card to come.
        AddHand(*sim, "Ac 2c 3d 4h 9s 9d");
        AddHand(*sim, "Ad 2d 3h 4s Ts Tc");
        AddHand(*sim, "Ah 2h 3s 4c Jd Js");
        AddHand(*sim, "6c 6d 7h 8s Kd Kh");
        AddHand(*sim, "5c 7c 8c 9c Qh Qs");
        RunExact(*sim, 3);
        ExpectConsistent(*sim);
        const BruteForce brute = Enumerate(*sim);
        EXPECT_EQ(sim->exactDeals, brute.deals);
        for (int h = 0; h < sim->handCount; ++h)
            ExpectSameCounters(sim->hands[h].counts, brute.counts[h], h);
    }

} // namespace
} // namespace oddsmill
