// Sharing out one stud high-low pot, and turning the counts into percentages.
//
// The pot is two halves. The best high value takes the high half, the best qualifying low
// (eight or better) the low half; with no low anywhere the high takes both. Hands that
// share a best value share its half equally.
#pragma once

#include <cstdint>

#include "eval/hand_value.h"
#include "sim/outcomes.h"

namespace oddsmill {

constexpr int kHiLoMaxHands = 8;
static_assert(kHiLoMaxHands <= kMaxSharers);

// The counts of one hand: each half pot on the shared tally of outcomes.
struct HiLoCounters {
    OutcomeCounts high; // trials, by how the hand's high did
    // Half pots the high took, by the number of hands sharing it: the high half, or both
    // halves in a trial without any low (no losses are counted here).
    OutcomeCounts highHalves;
    OutcomeCounts low; // the trials in which the hand had a low, by how it did
    uint64_t scoops = 0; // trials in which the hand took the whole pot alone
    // The hand's share of the whole pot in each trial, high and low halves together: the
    // two halves' counts alone cannot tell how often one hand took both.
    ShareMoments pot;

    void Add(const HiLoCounters& other);
};

// The outcome of one trial as three hand masks (bit h for hand h): the hands sharing the
// best high value, the hands sharing the best low (none when no hand has a low), and the
// hands that have a low at all. Packed as best high | best low << n | has low << 2n, where n
// is the number of hands, so that a trial can be tallied by one counter per outcome.
inline uint32_t HiLoOutcome(const HandValue* highs, const uint16_t* lows, int handCount)
{
    // A hand without a low ranks below every low: 0 becomes the largest key.
    auto lowKey = [](uint16_t low) { return uint32_t(low) - 1u; };
    HandValue bestHigh = highs[0];
    uint32_t bestLow = lowKey(lows[0]);
    for (int h = 1; h < handCount; ++h) {
        bestHigh = HighBeats(highs[h], bestHigh) ? highs[h] : bestHigh;
        const uint32_t key = lowKey(lows[h]);
        bestLow = LowBeats(key, bestLow) ? key : bestLow;
    }
    uint32_t highMask = 0, lowMask = 0, hasLowMask = 0;
    for (int h = 0; h < handCount; ++h) {
        const uint32_t hasLow = lows[h] != 0;
        highMask |= uint32_t(highs[h] == bestHigh) << h;
        lowMask |= (hasLow & uint32_t(lowKey(lows[h]) == bestLow)) << h;
        hasLowMask |= hasLow << h;
    }
    return highMask | lowMask << handCount | hasLowMask << (2 * handCount);
}

// Counts `times` trials of one outcome into the hands' counters.
void AddHiLoOutcome(uint32_t outcome, int handCount, uint64_t times, HiLoCounters* counters);

// Scores one trial from its values: per hand its high value and its eight-or-better low (0
// for none; otherwise lower is better).
inline void ScoreHiLoTrial(
    const HandValue* highs, const uint16_t* lows, int handCount, HiLoCounters* counters)
{
    AddHiLoOutcome(HiLoOutcome(highs, lows, handCount), handCount, 1, counters);
}

// Trials tallied by outcome, for up to kHiLoTallyMaxHands hands: the trial loop then bumps
// one counter and the hands' counts are worked out once at the end.
constexpr int kHiLoTallyMaxHands = 4;
constexpr int kHiLoTallySize = 1 << (3 * kHiLoTallyMaxHands);

struct HiLoTally {
    uint64_t trials[kHiLoTallySize] = {};

    void Add(const HiLoTally& other);
    // Adds every tallied outcome to the counters and empties the tally.
    void Drain(int handCount, HiLoCounters* counters);
};

// A hand's figures in percent of the trials run.
struct HiLoPercentages {
    double ev = 0;
    double hiWin = 0, hiLose = 0, hiTie = 0;
    double loWin = 0, loLose = 0, loTie = 0;
    double scoop = 0;
};

// All zero when no trial ran.
HiLoPercentages HiLoResults(const HiLoCounters& counters, uint64_t trialsRun);

// Standard errors of the percentages, in percentage points.
struct HiLoErrors {
    double ev = 0;
    double hiWin = 0, hiLose = 0, hiTie = 0;
    double loWin = 0, loLose = 0, loTie = 0;
    double scoop = 0;
};

HiLoErrors HiLoStandardErrors(const HiLoCounters& counters, uint64_t trialsRun);

} // namespace oddsmill
