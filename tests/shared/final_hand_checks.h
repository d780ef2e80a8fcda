// Checks every game's final-hands figures must pass: the rows that split the trials cover
// each of them once, and the rows give back the hand's own figures.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "app/figures.h"

namespace oddsmill::testing {

// For every hand: the splitting rows' trials sum to the trials run and their shares to 100;
// every row apart lies within them; the share-weighted mean of the rows' EVs is the hand's
// EV. With `winIsAlone` (games whose win is a win alone) the same holds for the wins.
inline void ExpectFinalHandsAddUp(const RunFigures& figures, bool winIsAlone)
{
    ASSERT_TRUE(figures.finalHands);
    for (const HandFigures& hand : figures.hands) {
        SCOPED_TRACE("hand " + std::to_string(hand.index));
        ASSERT_FALSE(hand.finalHands.empty());
        uint64_t trials = 0;
        double share = 0, ev = 0, win = 0;
        for (const FinalHandRow& row : hand.finalHands) {
            SCOPED_TRACE(row.name);
            EXPECT_GT(row.trials, 0u);
            EXPECT_NEAR(row.share, 100.0 * double(row.trials) / double(figures.trialsRun), 1e-9);
            EXPECT_GE(row.win, 0);
            EXPECT_LE(row.win, row.ev + 1e-9); // a win alone takes the whole pot
            EXPECT_LE(row.ev, 100 + 1e-9);
            if (row.apart)
                continue;
            trials += row.trials;
            share += row.share;
            ev += row.share * row.ev / 100;
            win += row.share * row.win / 100;
        }
        EXPECT_EQ(trials, figures.trialsRun);
        EXPECT_NEAR(share, 100, 1e-9);
        EXPECT_NEAR(ev, hand.ev, 1e-9);
        if (winIsAlone) {
            EXPECT_NEAR(win, hand.win, 1e-9);
        }
    }
}

// The row of `name` in a hand's final hands, or nullptr.
inline const FinalHandRow* FindFinalHand(const HandFigures& hand, const std::string& name)
{
    for (const FinalHandRow& row : hand.finalHands) {
        if (row.name == name)
            return &row;
    }
    return nullptr;
}

} // namespace oddsmill::testing
