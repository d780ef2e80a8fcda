// The exact razz figures the engine's tests compare against: deals small enough to count by
// hand, and the invariants of every enumeration.
#include <gtest/gtest.h>

#include "razz_exact.h"

namespace oddsmill {
namespace {

    using razz_test::ExactDeal;
    using razz_test::ExactHand;
    using razz_test::ExactRazz;
    using razz_test::ExactRazzOverCombos;

    constexpr double kExact = 1e-12;

    void ExpectInvariants(const ExactDeal& exact)
    {
        double evSum = 0;
        for (const ExactHand& hand : exact.hands) {
            evSum += hand.ev;
            EXPECT_NEAR(hand.win + hand.tie + hand.lose, 1, kExact);
            EXPECT_GE(hand.lose, -kExact);
            EXPECT_LE(hand.ev, hand.win + hand.tie + kExact);
            EXPECT_GE(hand.ev, hand.win - kExact);
        }
        EXPECT_NEAR(evSum, 1, kExact);
    }

    // The second hand makes 5-4-3-2-A with any of the four fives and ties 6-4-3-2-A with any
    // of the three sixes left; everything else, pairs included, leaves it a queen low.
    TEST(ExactRazz, OneCardToComeCountsAsByHand)
    {
        const ExactDeal exact = ExactRazz({ "As 2s 3s 4s 6d Kc Kd", "Ac 2c 3c 4c Qd Qh" });
        ASSERT_EQ(exact.hands.size(), 2u);
        EXPECT_EQ(exact.deals, 39);
        EXPECT_NEAR(exact.hands[1].win, 4.0 / 39, kExact);
        EXPECT_NEAR(exact.hands[1].tie, 3.0 / 39, kExact);
        EXPECT_NEAR(exact.hands[1].ev, 5.5 / 39, kExact);
        EXPECT_NEAR(exact.hands[0].win, 32.0 / 39, kExact);
        EXPECT_NEAR(exact.hands[0].ev, 33.5 / 39, kExact);
        // Half a pot per tie.
        EXPECT_NEAR(exact.hands[0].evSquare, (32 + 3 * 0.25) / 39, kExact);
        ExpectInvariants(exact);
    }

    TEST(ExactRazz, EveryDealOfTheOpenPositionsIsCountedOnce)
    {
        // 34 cards left: one card of them, two of the 33 then left, one of the last 31.
        const ExactDeal exact
            = ExactRazz({ "Ah 2h 3h 4h 9c 9d", "5c 6c 7c 8c Tc", "Kd Qd Jd Td 9h Ks" }, "5d");
        EXPECT_EQ(exact.deals, 34.0 * (33 * 32 / 2) * 31);
        ExpectInvariants(exact);
        // Nothing to come: one deal, settled by the values alone (a seven low beats an eight).
        const ExactDeal made = ExactRazz({ "7c 5d 4h 3s 2c Kd Kh", "8c 6d 4s 3d 2d Qc Qh" });
        EXPECT_EQ(made.deals, 1);
        EXPECT_EQ(made.hands[0].win, 1);
        EXPECT_EQ(made.hands[1].lose, 1);
    }

    TEST(ExactRazz, HandsAlikeButForSuitsShareEvenly)
    {
        const ExactDeal exact = ExactRazz({ "7h 8h 9h Th Jh", "7c 8c 9c Tc Jc" }, "As");
        EXPECT_NEAR(exact.hands[0].ev, 0.5, kExact);
        EXPECT_NEAR(exact.hands[0].win, exact.hands[1].win, kExact);
        EXPECT_GT(exact.hands[0].tie, 0);
        ExpectInvariants(exact);
    }

    // Door 2h, board 3h 4h 6d, one card to come, against a made 7-4-3-2-A. With Ac Kd the
    // range hand already holds 6-4-3-2-A; with Qh Kh it needs one of the three aces or four
    // fives among the 39 cards left.
    TEST(ExactRazz, ARangeHandWeighsItsCombinationsAlike)
    {
        const ExactDeal exact
            = ExactRazzOverCombos("2h 3h 4h 6d", { "Ac Kd", "Qh Kh" }, { "Ad 2d 3d 4d 7c Qs Js" });
        ASSERT_EQ(exact.hands.size(), 2u);
        EXPECT_EQ(exact.deals, 2 * 39);
        EXPECT_NEAR(exact.hands[0].win, (1 + 7.0 / 39) / 2, kExact);
        EXPECT_NEAR(exact.hands[0].ev, (1 + 7.0 / 39) / 2, kExact);
        EXPECT_NEAR(exact.hands[1].lose, (1 + 7.0 / 39) / 2, kExact);
        // The spread within the combinations only: none for the first, p(1-p) for the second.
        const double p = 7.0 / 39;
        const double ev = exact.hands[0].ev;
        EXPECT_NEAR(exact.hands[0].evSquare - ev * ev, p * (1 - p) / 2, kExact);
        ExpectInvariants(exact);
    }

} // namespace
} // namespace oddsmill
