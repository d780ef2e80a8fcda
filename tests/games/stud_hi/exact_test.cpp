// Exact mode of the stud high engine against every deal written out by plain nested loops
// and valued by the ladder evaluator: every counter the same.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../shared/every_deal.h"
#include "eval/evaluators.h"
#include "games/stud_hi/engine.h"
#include "stud_hi_test_util.h"

namespace oddsmill {
namespace {

    using test::Cards;
    using test::EveryDeal;
    using test::ExpectInvariants;
    using test::MakeRangeHand;
    using test::MakeSim;

    // Suit times 13 plus rank gives each card its own bit from 0 to 51: rank 3 of suit 2 is bit
    // 29. Every mask here, the free cards included, uses this layout, so OR joins card sets and
    // AND with a complement removes them.
    uint64_t Bit(const test::TypedCard& card)
    {
        return uint64_t(1) << (card.suit * 13 + card.rank);
    }

    // The deals of a table: each hand's typed cards and how many it is dealt; the cards
    // left; the community card when the table is short.
    struct BruteForce {
        int handCount = 0;
        uint64_t known[8] = {};
        // Counts only the cards dealt to one hand alone. A community card and a range hand's two
        // hole cards are left out, because Run and Enumerate put those into `known` instead.
        int open[8] = {};
        uint64_t communityHands = 0; // hands whose seventh card is the community card
        OutcomeCounts counts[8];
        OutcomeCounts byCombo[8][8]; // [combination][hand]
        int combo = 0;
        uint64_t deals = 0;

        // Without a community card this is one pass of Deal. With one, each free card in turn
        // joins every flagged hand and leaves the free set before the other cards are dealt, so
        // five free cards and one open position give 5 * 4 = 20 deals.
        void Run(uint64_t free, bool community)
        {
            if (!community) {
                Deal(free);
                return;
            }
            for (int c = 0; c < 52; ++c) {
                if (((free >> c) & 1) == 0)
                    continue;
                // Put back after each community card; otherwise the next one would be added on top
                // of it and the flagged hands would hold too many cards.
                const uint64_t saved[8] = { known[0], known[1], known[2], known[3], known[4],
                    known[5], known[6], known[7] };
                for (int h = 0; h < handCount; ++h)
                    if ((communityHands >> h) & 1)
                        known[h] |= uint64_t(1) << c;
                Deal(free & ~(uint64_t(1) << c));
                for (int h = 0; h < 8; ++h)
                    known[h] = saved[h];
            }
        }
        void Deal(uint64_t free)
        {
            EveryDeal<BruteForce> every(handCount, known, open, *this);
            every.Run(free);
        }
        // Scores one complete deal. The best value has to be final before the sharers are counted,
        // and that count final before a counter is touched, hence the three passes.
        void operator()(const uint64_t* cards)
        {
            ++deals;
            HandValue values[8];
            HandValue best = 0;
            for (int h = 0; h < handCount; ++h) {
                values[h] = EvaluateHighLadder(test::MasksOfCards(cards[h]));
                if (values[h] > best)
                    best = values[h];
            }
            int sharing = 0;
            for (int h = 0; h < handCount; ++h)
                if (values[h] == best)
                    ++sharing;
            for (int h = 0; h < handCount; ++h) {
                // Index 0 is a loss, 1 a win alone, and 2 or more a pot shared that many ways. If
                // two of three hands tie for best, the indices are 2, 2 and 0.
                const int way = values[h] == best ? sharing : 0;
                ++counts[h].bySharers[way];
                ++byCombo[combo][h].bySharers[way];
            }
        }
    };

    // The brute force of a record's table: typed cards from its slots; a range hand's
    // combinations one after another.
    BruteForce Enumerate(const StudHiSim& sim, bool community)
    {
        BruteForce brute;
        brute.handCount = sim.handCount;
        uint64_t typed = 0;
        for (int h = 0; h < sim.handCount; ++h) {
            for (int s = 0; s < 7; ++s) {
                const CardSlot& slot = sim.hands[h].slots[s];
                // A known slot goes into the hand's mask. An open one is the community card if it
                // is the seventh slot of a community table, and otherwise one more card to deal;
                // the first two slots of a range hand are skipped, as its combinations fill them.
                if (slot.known) {
                    brute.known[h] |= Bit({ slot.rank, slot.suit });
                } else if (!(sim.rangeHand && h == 0 && s < 2)) {
                    if (community && s == 6)
                        brute.communityHands |= uint64_t(1) << h;
                    else
                        ++brute.open[h];
                }
            }
            typed |= brute.known[h];
        }
        for (int d = 0; d < sim.deadCount; ++d)
            typed |= Bit({ sim.dead[d].rank, sim.dead[d].suit });
        const uint64_t all = (uint64_t(1) << 52) - 1;
        if (!sim.rangeHand) {
            brute.Run(all & ~typed, community);
            return brute;
        }
        // Kept apart so that each combination replaces the previous hole cards rather than adding
        // to them.
        const uint64_t board = brute.known[0];
        for (int c = 0; c < sim.range.comboCount; ++c) {
            const HolePair& pair = sim.range.combos[c];
            const uint64_t hole = Bit({ pair.rank1, pair.suit1 }) | Bit({ pair.rank2, pair.suit2 });
            brute.combo = c;
            brute.known[0] = board | hole;
            // `typed` was gathered before any hole cards were set, so they are taken out of the
            // free cards here. This relies on no combination repeating a typed card.
            brute.Run(all & ~typed & ~hole, community);
        }
        return brute;
    }

    void RunExact(StudHiSim& sim, int threads)
    {
        Rng launch;
        const Rng before = launch;
        RunControl control;
        control.threads = threads;
        control.exact = true;
        Trace trace;
        RunStudHiEngine(sim, launch, control, trace);
        EXPECT_TRUE(launch.SameState(before)) << "exact mode draws no random number";
    }

    // Goes through every index up to kMaxSharers, so a count the engine puts beyond the number of
    // hands also fails, the brute force having 0 there.
    void ExpectSameCounts(const OutcomeCounts& exact, const OutcomeCounts& brute, int hand)
    {
        for (int k = 0; k <= kMaxSharers; ++k)
            EXPECT_EQ(exact.bySharers[k], brute.bySharers[k]) << "hand " << hand << ", " << k;
    }

    struct ExactCase {
        const char* name;
        std::vector<std::string> hands;
        const char* dead;
        // Enumerate takes this as given and does not work it out from the cards, so it must agree
        // with how the engine deals the table.
        bool community;
    };

    TEST(StudHiExact, EveryCounterEqualsTheBruteForceEnumeration)
    {
        const ExactCase cases[] = {
            { "two hands, two cards each", { "Ah Kh Qd 9s 9c", "7c 7d 8h 8s 2c" }, "3d", false },
            { "three hands with ties",
                { "2c 3d 4h 5s 9c", "2d 3h 4s 5c 9d Kc", "Ts Js Qs Ks 8d 8h" }, "", false },
            // 47 typed cards: five left for seven seventh-street cards and one sixth.
            { "a short table's community card",
                { "2c 2d 2h 2s 3c 3d", "4c 4d 4h 4s 5c 5d", "6c 6d 6h 6s 7c 7d",
                    "8c 8d 8h 8s 9c 9d", "Tc Td Th Ts Jc Jd", "Qc Qd Qh Qs Kc Kd",
                    "Ac Ad Ah As 3h 3s", "5h 5s 7h 7s 9h" },
                "", true },
        };
        for (const ExactCase& c : cases) {
            SCOPED_TRACE(c.name);
            auto sim = MakeSim(c.hands, c.dead, 10000);
            // The second pass reuses the same record, so it also shows that a run replaces the
            // earlier counts instead of adding to them.
            for (int threads : { 1, 3 }) {
                RunExact(*sim, threads);
                ExpectInvariants(*sim);
                const BruteForce brute = Enumerate(*sim, c.community);
                EXPECT_EQ(sim->exactDeals, brute.deals);
                // The 10000 trials asked for play no part: an exact run reports its deals as the
                // trials run.
                EXPECT_EQ(sim->trialsRun, brute.deals);
                EXPECT_EQ(sim->communityTrials, c.community ? brute.deals : 0);
                for (int h = 0; h < sim->handCount; ++h)
                    ExpectSameCounts(sim->hands[h].counts, brute.counts[h], h);
            }
        }
    }

    TEST(StudHiExact, ARangeHandPlaysEveryDealOfEveryCombinationIntoItsCategory)
    {
        auto sim = MakeSim({ "", "Js Jc 9h 3d 3h" }, "As 4c", 10000);
        MakeRangeHand(*sim, "7c 7s Tc", { "7d 7h", "Kd Qd", "8s 9s" });
        // MakeRangeHand sets no categories, so they are assigned here, two combinations sharing
        // one.
        sim->range.comboCategory[0] = kRolledUpCategory;
        sim->range.comboCategory[1] = kHiCardsCategory;
        sim->range.comboCategory[2] = kHiCardsCategory;
        RunExact(*sim, 0);
        ExpectInvariants(*sim);
        const BruteForce brute = Enumerate(*sim, false);
        // Twelve cards are out: eight typed, two dead and two hole cards. The range hand draws 2
        // of 40, which is 780 ways, and the other hand 2 of 38, which is 703, for each of three
        // combinations.
        ASSERT_EQ(brute.deals, 3u * 780 * 703);
        EXPECT_EQ(sim->exactDeals, brute.deals);
        EXPECT_EQ(sim->perCombo, 780u * 703);
        for (int h = 0; h < 2; ++h) {
            ExpectSameCounts(sim->hands[h].counts, brute.counts[h], h);
            ExpectSameCounts(sim->categories.counts[kRolledUpCategory][h], brute.byCombo[0][h], h);
            // Combinations 1 and 2 share a category, so their brute-force counters are summed, in
            // a copy that leaves `brute` unchanged.
            OutcomeCounts hiCards = brute.byCombo[1][h];
            hiCards.Add(brute.byCombo[2][h]);
            ExpectSameCounts(sim->categories.counts[kHiCardsCategory][h], hiCards, h);
        }
    }

    TEST(StudHiExact, RefusesMoreDealsThanFinishInAMinute)
    {
        // Four hands of one card each: about 10^26 deals.
        auto sim = MakeSim({ "Ah", "Kd", "Qs", "Jc" }, "", 10000);
        RunExact(*sim, 1);
        EXPECT_EQ(sim->status, EngineStatus::TooManyDeals);
        // The deal count is reported even on refusal. The real number is beyond 64 bits, which end
        // near 1.8 * 10^19, so only a lower bound is checked.
        EXPECT_GT(sim->exactDeals, uint64_t(1) << 40);
    }

} // namespace
} // namespace oddsmill
