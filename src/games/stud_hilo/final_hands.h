// The kinds of hand a stud/8 hand ends its trials with, for the final-hands figures
// (sim/final_hands.h): no low, or its low by top card; and apart from them, its scoops.
// Their names and labels are the report's (hilo_report.cpp), in this order.
#pragma once

#include <bit>
#include <cassert>
#include <cstdint>
#include <vector>

#include "sim/final_hands.h"

namespace oddsmill {

// Tally rows: the lows split the trials, the scoops stand apart.
enum HiLoFinalRow : uint8_t {
    kFinalNoLow = 0,
    kFinalLow8,
    kFinalLow7,
    kFinalLow6,
    kFinalLow5,
    // Apart: the trials the hand took the whole pot alone, both halves or, with no low on
    // the table, the high that took it all; its win share, then, is 100 %.
    kFinalScoop,
    kHiLoFinalRows
};

constexpr int kHiLoLowRows = kFinalScoop; // the rows that split the trials

// The splitting row of an eight-or-better low (bit 0 the ace .. bit 7 the eight; 0 for
// none), by its bit width: its top card, the 5 (width 5) at the lowest.
inline constexpr uint8_t kHiLoRowOfWidth[9] = { kFinalNoLow, kFinalNoLow, kFinalNoLow, kFinalNoLow,
    kFinalNoLow, kFinalLow5, kFinalLow6, kFinalLow7, kFinalLow8 };
// The rows of every low (eight bits), so that a trial finds a row with one load.
struct HiLoRowsOfLows {
    uint8_t rows[256];
};
constexpr HiLoRowsOfLows MakeHiLoRowsOfLows()
{
    HiLoRowsOfLows table {};
    for (unsigned low = 0; low < 256; ++low)
        table.rows[low] = kHiLoRowOfWidth[std::bit_width(low)];
    return table;
}
inline constexpr HiLoRowsOfLows kHiLoRowsOfLows = MakeHiLoRowsOfLows();

constexpr int HiLoFinalRowOf(uint16_t low)
{
    assert(low < 256);
    return kHiLoRowsOfLows.rows[low];
}

// Counts `times` trials of one outcome (HiLoOutcome) into a hand's final hands, the hand
// ending with a low of `row`: its pot share as AddHiLoOutcome gives it, the high half (or
// the whole pot with no low) and the low half shared among their best hands.
inline void CountHiLoFinalHand(
    uint32_t outcome, int hand, int handCount, int row, uint64_t times, FinalHandCounts& finals)
{
    const uint32_t hands = (1u << handCount) - 1;
    const uint32_t highMask = outcome & hands;
    const uint32_t lowMask = (outcome >> handCount) & hands;
    uint64_t units = 0;
    if ((highMask >> hand) & 1u)
        units += PotUnits(std::popcount(highMask)) >> (lowMask != 0 ? 1 : 0);
    if ((lowMask >> hand) & 1u)
        units += PotUnits(std::popcount(lowMask)) / 2;
    const bool scooped = units == kShareUnits;
    FinalHandTally& tally = finals.rows[row];
    tally.trials += times;
    tally.wins += scooped ? times : 0;
    tally.units += units * times;
    if (scooped) {
        FinalHandTally& scoops = finals.rows[kFinalScoop];
        scoops.trials += times;
        scoops.wins += times;
        scoops.units += kShareUnits * times;
    }
}

// With up to kHiLoTallyMaxHands hands, the trials tallied per hand by its low's row and the
// outcome, as HiLoTally does for the pots: a trial bumps one counter per hand, and the
// shares are worked out once at the end.
class HiLoFinalTally {
public:
    void Size(int handCount)
    {
        handCount_ = handCount;
        trials_.assign(size_t(handCount * kHiLoLowRows) << (3 * handCount), 0);
    }
    // handCount: the tally's, passed in so that a caller that knows it at compile time
    // gets the loop unrolled.
    void Count(uint32_t outcome, const uint16_t* lows, int handCount)
    {
        assert(handCount == handCount_);
        const int bits = 3 * handCount;
        for (int h = 0; h < handCount; ++h)
            ++trials_[(size_t(h * kHiLoLowRows + HiLoFinalRowOf(lows[h])) << bits) | outcome];
    }
    void Add(const HiLoFinalTally& other)
    {
        for (size_t i = 0; i < trials_.size(); ++i)
            trials_[i] += other.trials_[i];
    }
    // Adds every tallied trial to the hands' final hands and empties the tally.
    void Drain(FinalHandCounts* finals)
    {
        const size_t outcomes = size_t(1) << (3 * handCount_);
        for (size_t i = 0; i < trials_.size(); ++i) {
            if (trials_[i] == 0)
                continue;
            const size_t hand = i / outcomes / kHiLoLowRows;
            const int row = int(i / outcomes % kHiLoLowRows);
            CountHiLoFinalHand(
                uint32_t(i % outcomes), int(hand), handCount_, row, trials_[i], finals[hand]);
            trials_[i] = 0;
        }
    }

private:
    int handCount_ = 0;
    std::vector<uint64_t> trials_; // [hand][row][outcome]
};

} // namespace oddsmill
