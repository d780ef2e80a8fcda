// Checks every game's final-hands figures must pass: the rows that split the trials cover
// each of them once, and the rows give back the hand's own figures.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "app/figures.h"
#include "sim/final_hands.h"

namespace oddsmill::testing {

// Every counter of the first `rows` rows equal, row by row.
inline void ExpectSameFinalHandCounts(
    const FinalHandCounts& got, const FinalHandCounts& want, int rows)
{
    for (int row = 0; row < rows; ++row) {
        EXPECT_EQ(got.rows[row].trials, want.rows[row].trials) << "row " << row;
        EXPECT_EQ(got.rows[row].wins, want.rows[row].wins) << "row " << row;
        EXPECT_EQ(got.rows[row].units, want.rows[row].units) << "row " << row;
    }
}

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

// Two runs of the same deal and sequence have the same final hands, row by row (the
// counters are exact, whatever the threads that ran them).
inline void ExpectSameFinalHands(const RunFigures& a, const RunFigures& b)
{
    ASSERT_EQ(a.hands.size(), b.hands.size());
    for (size_t h = 0; h < a.hands.size(); ++h) {
        const auto& rowsA = a.hands[h].finalHands;
        const auto& rowsB = b.hands[h].finalHands;
        ASSERT_EQ(rowsA.size(), rowsB.size()) << "hand " << h;
        for (size_t r = 0; r < rowsA.size(); ++r) {
            EXPECT_EQ(rowsA[r].name, rowsB[r].name);
            EXPECT_EQ(rowsA[r].trials, rowsB[r].trials) << rowsA[r].name;
            EXPECT_EQ(rowsA[r].win, rowsB[r].win) << rowsA[r].name;
            EXPECT_EQ(rowsA[r].ev, rowsB[r].ev) << rowsA[r].name;
        }
    }
}

// A hand that ends every trial with the same hand: its rows are `names` (the splitting one
// first, then the rows apart it also falls in), each at 100 %, and it wins alone either every
// time (`win` 100) or never (0), taking as much of the pot.
inline void ExpectOneFinalHand(
    const HandFigures& hand, const std::vector<std::string>& names, double win)
{
    SCOPED_TRACE("hand " + std::to_string(hand.index));
    ASSERT_EQ(hand.finalHands.size(), names.size());
    for (size_t r = 0; r < names.size(); ++r) {
        const FinalHandRow& row = hand.finalHands[r];
        EXPECT_EQ(row.name, names[r]);
        EXPECT_EQ(row.apart, r > 0);
        EXPECT_EQ(row.share, 100);
        EXPECT_EQ(row.win, win);
        EXPECT_EQ(row.ev, win);
    }
}

// A hand that ends each trial with one of `outcomes` equally likely ones (a card it draws),
// `ways[name]` of which make row `name`: it has exactly those rows, each share within four
// standard errors of its chance over `trials` trials.
inline void ExpectSharesNear(
    const HandFigures& hand, const std::map<std::string, int>& ways, int outcomes, uint64_t trials)
{
    EXPECT_EQ(hand.finalHands.size(), ways.size());
    for (const FinalHandRow& row : hand.finalHands) {
        SCOPED_TRACE(row.name);
        const auto found = ways.find(row.name);
        ASSERT_NE(found, ways.end());
        const double p = double(found->second) / outcomes;
        const double se = 100 * std::sqrt(p * (1 - p) / double(trials));
        EXPECT_NEAR(row.share, 100 * p, 4 * se);
    }
}

// What a brute force found for a row: of the equally likely outcomes, those ending in it,
// and how many of them the hand wins alone.
struct RowWays {
    int ways = 0, wins = 0;
};

// A hand against a brute force over `outcomes` equally likely outcomes: exactly the rows of
// `ways`, each share, and the win within it, within four standard errors of its chance over
// `trials` trials (exact where the chance is 0 or 1).
inline void ExpectRowsNear(const HandFigures& hand, const std::map<std::string, RowWays>& ways,
    int outcomes, uint64_t trials)
{
    ASSERT_EQ(hand.finalHands.size(), ways.size());
    for (const FinalHandRow& row : hand.finalHands) {
        SCOPED_TRACE(row.name);
        const auto found = ways.find(row.name);
        ASSERT_NE(found, ways.end());
        const double p = double(found->second.ways) / outcomes;
        EXPECT_NEAR(row.share, 100 * p, 4 * 100 * std::sqrt(p * (1 - p) / double(trials)));
        const double q = double(found->second.wins) / found->second.ways;
        EXPECT_NEAR(row.win, 100 * q, 4 * 100 * std::sqrt(q * (1 - q) / double(row.trials)) + 1e-9);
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
