// Exact mode of the Badugi engine with one draw against every deal written out by plain
// nested loops, each hand valued by trying every sub-hand (SlowBadugi): every counter the
// same, the split by size and the final hands included.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../shared/every_deal.h"
#include "../../shared/final_hand_checks.h"
#include "badugi_test_util.h"
#include "games/badugi/engine.h"
#include "games/badugi/final_hands.h"

namespace oddsmill {
namespace {

    // These values index the first dimension of bySize, and the test reads the same table back
    // through them, so the order may change but the values must stay 0 to 2.
    enum { kWin, kLose, kTie };

    // Reference tally handed to DealEvery, which calls it with each complete deal. handCount must
    // be set before the first call, since it bounds every loop; the counters only ever add up, so
    // one object serves one enumeration.
    struct BruteForce {
        int handCount = 0;
        uint64_t deals = 0;
        OutcomeCounts counts[kBadugiMaxHands];
        uint64_t bySize[kBadugiMaxHands][3][3] = {}; // [outcome][size 4, 3, 2 or 1]
        FinalHandCounts finals[kBadugiMaxHands];

        // Takes one 52-bit card mask per hand. All hands are valued before any is credited,
        // because the winner and the number of sharers are known only once the last value is in.
        void operator()(const uint64_t* cards)
        {
            ++deals;
            BadugiValue values[kBadugiMaxHands];
            // Lower values are better, so the search starts at the worst one and keeps the
            // minimum.
            BadugiValue best = kBadugiWorst;
            for (int h = 0; h < handCount; ++h) {
                uint8_t four[4];
                int n = 0;
                // Unpacks the mask into card indexes, lowest first. Each mask must hold exactly
                // four bits: a fifth would write past the array, and fewer would leave entries
                // unset.
                for (int c = 0; c < 52; ++c)
                    if ((cards[h] >> c) & 1)
                        four[n++] = uint8_t(c);
                values[h] = test::SlowBadugi(four);
                best = values[h] < best ? values[h] : best;
            }
            int sharing = 0;
            for (int h = 0; h < handCount; ++h)
                sharing += values[h] == best ? 1 : 0;
            for (int h = 0; h < handCount; ++h) {
                // 0 is a loss, 1 an outright win, and 2 or more the number of hands splitting the
                // pot. With values 0x1000F, 0x1000F and 0x20007, the first two get 2 and the third
                // gets 0.
                const int way = values[h] == best ? sharing : 0;
                const int size = BadugiSize(values[h]);
                ++counts[h].bySharers[way];
                ++bySize[h][way == 0 ? kLose
                        : way == 1   ? kWin
                                     : kTie][size == 4 ? 0
                        : size == 3                  ? 1
                                                     : 2];
                const int row = size == 4 ? kFinalFourCards
                    : size == 3           ? kFinalThreeCards
                    : size == 2           ? kFinalTwoCards
                                          : kFinalOneCard;
                // A tie is passed as no win; its part of the pot is carried by the units alone.
                finals[h].Count(row, way == 1, PotUnits(way));
                if (size == 4) {
                    // The highest set rank bit is the top card. 4-3-2-A has rank bits 0xF, giving
                    // 31 - 28 = 3 and so the first Badugi row; a king sets bit 12 and lands nine
                    // rows further on. Four different ranks can't top out below 3, so the offset
                    // never goes negative.
                    const int top = 31 - __builtin_clz(values[h] & 0x1FFF); // ace-low, 3 the four
                    // A four-card hand is thus counted twice, under its size and under its top
                    // card.
                    finals[h].Count(kFinalBadugiFour + top - 3, way == 1, PotUnits(way));
                }
            }
        }
    };

    struct ExactCase {
        const char* name;
        std::vector<std::string> hands;
        const char* dead;
    };

    TEST(BadugiExact, EveryCounterEqualsTheBruteForceEnumeration)
    {
        // The open positions are few enough to enumerate: 46 * 990 = 45540 deals, 42 * 41 = 1722,
        // and, with 22 cards left, 231 * 190 = 43890.
        const ExactCase cases[] = {
            { "three cards against two", { "As 2h 3d", "4c 5s" }, "Kd" },
            { "three hands with ties and a pat hand", { "Ac 2d 3h", "As 2c 3d", "Ah 2s 3c 4d" },
                "" },
            { "two cards each, many dead", { "Ks Qh", "5d 6d" },
                "2c 3c 4c 5c 6c 7c 8c 9c Tc Jc Qc Kc Ac 2d 3d 4d 7d 8d 9d Td Jd Qd Kd Ad 2h 3h" },
        };
        for (const ExactCase& c : cases) {
            SCOPED_TRACE(c.name);
            std::vector<test::HandInput> inputs;
            for (const std::string& hand : c.hands)
                inputs.push_back({ hand, "", "" });
            BadugiSim sim;
            test::FillSim(sim, inputs, c.dead, 5000, 1);
            BruteForce brute;
            brute.handCount = sim.handCount;
            std::vector<std::vector<std::pair<int, int>>> typed;
            for (const std::string& hand : c.hands)
                typed.push_back(test::CardsOf(hand));
            test::DealEvery(typed, test::CardsOf(c.dead), kBadugiHandSize, brute);

            // Both passes reuse one sim and one brute-force tally, so the second also fails if
            // counts from the first carry over or if splitting the work changes a total.
            for (int threads : { 1, 3 }) {
                Rng launch;
                const Rng before = launch;
                RunControl control;
                control.threads = threads;
                control.exact = true;
                control.finalHands = true;
                Trace trace;
                ASSERT_EQ(RunBadugiEngine(sim, launch, control, trace), EngineStatus::Ok);
                EXPECT_TRUE(launch.SameState(before)) << "exact mode draws no random number";
                EXPECT_EQ(sim.exactDeals, brute.deals);
                // The trial count must be the number of deals, not the 5000 trials the form asked
                // for.
                EXPECT_EQ(TrialsRun(sim), brute.deals);
                EXPECT_TRUE(sim.countedFinalHands);
                for (int h = 0; h < sim.handCount; ++h) {
                    SCOPED_TRACE(h);
                    const BadugiHand& hand = sim.hands[h];
                    for (int k = 0; k <= kMaxSharers; ++k)
                        EXPECT_EQ(hand.counts.bySharers[k], brute.counts[h].bySharers[k]);
                    const uint64_t(&s)[3][3] = brute.bySize[h];
                    EXPECT_EQ(hand.winsBadugi, s[kWin][0]);
                    EXPECT_EQ(hand.winsThree, s[kWin][1]);
                    EXPECT_EQ(hand.winsShort, s[kWin][2]);
                    EXPECT_EQ(hand.lossesBadugi, s[kLose][0]);
                    EXPECT_EQ(hand.lossesThree, s[kLose][1]);
                    EXPECT_EQ(hand.lossesShort, s[kLose][2]);
                    EXPECT_EQ(hand.tiesBadugi, s[kTie][0]);
                    EXPECT_EQ(hand.tiesThree, s[kTie][1]);
                    EXPECT_EQ(hand.tiesShort, s[kTie][2]);
                    testing::ExpectSameFinalHandCounts(
                        hand.finalHands, brute.finals[h], kBadugiFinalRows);
                }
            }
        }
    }

    TEST(BadugiExact, RefusesLaterDrawsAndTablesTooLargeOrShort)
    {
        BadugiSim sim;
        RunControl control;
        control.exact = true;
        Trace trace;
        Rng launch;
        // These hands leave few cards open, so it is the number of draws that gets them refused.
        for (int draws : { 2, 3 }) {
            test::FillSim(
                sim, { { "As 2h 3d", "K", "K" }, { "4c 5s", "KK", "KK" } }, "", 5000, draws);
            EXPECT_EQ(RunBadugiEngine(sim, launch, control, trace), EngineStatus::NoExactMode);
        }
        test::FillSim(sim, { { "", "", "" }, { "", "", "" }, { "", "", "" } }, "", 5000, 1);
        EXPECT_EQ(RunBadugiEngine(sim, launch, control, trace), EngineStatus::TooManyDeals);
        // The deal count is still reported on refusal: C(52,4) * C(48,4) * C(44,4). The ull suffix
        // keeps the product in 64 bits, as the first two factors alone overflow 32.
        EXPECT_EQ(sim.exactDeals, 270725ull * 194580 * 135751);
        test::FillSim(sim, { { "As 2h 3d", "", "" }, { "4c 5s", "", "" } },
            // Two cards left (Kh Ks) for three open positions.
            "2c 3c 5c 6c 7c 8c 9c Tc Jc Qc Kc Ac 2d 4d 5d 6d 7d 8d 9d Td Jd Qd Kd Ad 3h 4h 5h 6h "
            "7h 8h 9h Th Jh Qh Ah 2s 3s 4s 6s 7s 8s 9s Ts Js Qs",
            5000, 1);
        EXPECT_EQ(RunBadugiEngine(sim, launch, control, trace), EngineStatus::DeckRanOut);
    }

} // namespace
} // namespace oddsmill
