#include "games/stud_hilo/hilo_score.h"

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
