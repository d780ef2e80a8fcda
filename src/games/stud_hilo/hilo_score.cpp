#include "games/stud_hilo/hilo_score.h"

#include <bit>

namespace oddsmill {

namespace {

    // A half pot is 50 percent; each of the k + 1 hands sharing it gets an equal part.
    constexpr double kHalfShare[kHiLoShareSizes] = { 50.0, 25.0, 16.666666666666668, 12.5, 10.0,
        8.333333333333334, 7.142857142857143, 6.25 };

} // namespace

void HiLoCounters::Add(const HiLoCounters& other)
{
    hiHalves += other.hiHalves;
    hiWins += other.hiWins;
    hiLosses += other.hiLosses;
    hiTies += other.hiTies;
    loWins += other.loWins;
    loLosses += other.loLosses;
    loTies += other.loTies;
    scoops += other.scoops;
    for (int k = 0; k < kHiLoShareSizes; ++k) {
        hiTieHalves[k] += other.hiTieHalves[k];
        loTiesBySize[k] += other.loTiesBySize[k];
    }
}

void AddHiLoOutcome(uint32_t outcome, int handCount, uint64_t times, HiLoCounters* counters)
{
    const uint32_t hands = (1u << handCount) - 1;
    const uint32_t highMask = outcome & hands;
    const uint32_t lowMask = (outcome >> handCount) & hands;
    const uint32_t hasLowMask = (outcome >> (2 * handCount)) & hands;
    const int hiShared = std::popcount(highMask) - 1;
    const int loShared = std::popcount(lowMask) - 1;
    // With no low anywhere the high takes both halves.
    const uint64_t halves = lowMask != 0 ? 1 : 2;
    for (int h = 0; h < handCount; ++h) {
        HiLoCounters& c = counters[h];
        const uint32_t bit = 1u << h;
        if ((highMask & bit) == 0) {
            c.hiLosses += times;
        } else if (hiShared == 0) {
            c.hiHalves += halves * times;
            c.hiWins += times;
            if (lowMask == 0 || lowMask == bit)
                c.scoops += times;
        } else {
            c.hiTies += times;
            c.hiTieHalves[hiShared] += halves * times;
        }
        if ((hasLowMask & bit) == 0)
            continue;
        if ((lowMask & bit) == 0) {
            c.loLosses += times;
        } else if (loShared == 0) {
            c.loWins += times;
        } else {
            c.loTies += times;
            c.loTiesBySize[loShared] += times;
        }
    }
}

void HiLoTally::Add(const HiLoTally& other)
{
    for (int i = 0; i < kHiLoTallySize; ++i)
        trials[i] += other.trials[i];
}

void HiLoTally::Drain(int handCount, HiLoCounters* counters)
{
    const int outcomes = 1 << (3 * handCount);
    for (int i = 0; i < outcomes; ++i) {
        if (trials[i] != 0)
            AddHiLoOutcome(uint32_t(i), handCount, trials[i], counters);
        trials[i] = 0;
    }
}

HiLoPercentages HiLoResults(const HiLoCounters& c, uint64_t trialsRun)
{
    HiLoPercentages p;
    if (trialsRun == 0)
        return p;
    const double n = double(trialsRun);
    p.hiWin = double(c.hiWins) * 100 / n;
    p.hiLose = double(c.hiLosses) * 100 / n;
    p.hiTie = double(c.hiTies) * 100 / n;
    p.loWin = double(c.loWins) * 100 / n;
    p.loLose = double(c.loLosses) * 100 / n;
    p.loTie = double(c.loTies) * 100 / n;
    p.scoop = double(c.scoops) * 100 / n;
    p.ev = double(c.hiHalves + c.loWins) * 50 / n;
    for (int k = 0; k < kHiLoShareSizes; ++k) {
        if (c.hiTieHalves[k] != 0)
            p.ev += double(c.hiTieHalves[k]) * kHalfShare[k] / n;
        if (c.loTiesBySize[k] != 0)
            p.ev += double(c.loTiesBySize[k]) * kHalfShare[k] / n;
    }
    return p;
}

} // namespace oddsmill
