// Sharing out one stud high-low pot, and turning the counts into percentages.
//
// The pot is two halves. The best high value takes the high half, the best qualifying low
// (eight or better) the low half; with no low anywhere the high takes both. Hands that
// share a best value share its half equally.
#pragma once

#include <cstdint>

#include "eval/hand_value.h"

namespace oddsmill {

constexpr int kHiLoMaxHands = 8;
constexpr int kHiLoShareSizes = 8; // index: the number of other hands sharing a half

// The counts of one hand. Half pots are counted in halves: a high taken alone in a trial
// without any low is two halves.
struct HiLoCounters {
    uint64_t hiHalves = 0; // half pots won by taking the high alone
    uint64_t hiWins = 0; // trials with the best high alone
    uint64_t hiLosses = 0; // trials where another hand had a better high
    uint64_t hiTieHalves[kHiLoShareSizes] = {}; // by number of other hands sharing it
    uint64_t hiTies = 0;
    uint64_t loWins = 0; // trials with the best low alone
    uint64_t loLosses = 0; // trials with a low beaten by another hand's
    uint64_t loTiesBySize[kHiLoShareSizes] = {};
    uint64_t loTies = 0;
    uint64_t scoops = 0; // trials in which the hand took the whole pot alone

    void Add(const HiLoCounters& other);
};

// One trial's values: per hand its high value and its eight-or-better low (0 for none;
// otherwise lower is better).
inline void ScoreHiLoTrial(
    const HandValue* highs, const uint16_t* lows, int handCount, HiLoCounters* counters)
{
    HandValue bestHigh = highs[0];
    int hiShared = 0;
    uint16_t bestLow = lows[0];
    int loShared = 0;
    for (int h = 1; h < handCount; ++h) {
        if (HighBeats(highs[h], bestHigh)) {
            bestHigh = highs[h];
            hiShared = 0;
        } else if (highs[h] == bestHigh) {
            ++hiShared;
        }
        const uint16_t low = lows[h];
        if (low == 0)
            continue;
        if (bestLow == 0 || LowBeats(low, bestLow)) {
            bestLow = low;
            loShared = 0;
        } else if (low == bestLow) {
            ++loShared;
        }
    }
    const uint64_t halves = bestLow != 0 ? 1 : 2;
    for (int h = 0; h < handCount; ++h) {
        HiLoCounters& c = counters[h];
        if (highs[h] != bestHigh) {
            ++c.hiLosses;
        } else if (hiShared == 0) {
            c.hiHalves += halves;
            ++c.hiWins;
            if (bestLow == 0 || (lows[h] == bestLow && loShared == 0))
                ++c.scoops;
        } else {
            ++c.hiTies;
            c.hiTieHalves[hiShared] += halves;
        }
        const uint16_t low = lows[h];
        if (low == 0)
            continue;
        if (low != bestLow)
            ++c.loLosses;
        else if (loShared == 0)
            ++c.loWins;
        else {
            ++c.loTies;
            ++c.loTiesBySize[loShared];
        }
    }
}

// A hand's figures in percent of the trials run.
struct HiLoPercentages {
    double ev = 0;
    double hiWin = 0, hiLose = 0, hiTie = 0;
    double loWin = 0, loLose = 0, loTie = 0;
    double scoop = 0;
};

// All zero when no trial ran.
HiLoPercentages HiLoResults(const HiLoCounters& counters, uint64_t trialsRun);

} // namespace oddsmill
