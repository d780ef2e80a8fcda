/*
 * Turns packed trial outcomes into each hand's counts, and those counts into percentages with
 * their standard errors. Outcomes reach AddHiLoOutcome one at a time, or in bulk when a HiLoTally
 * is drained, so both routes count by the same rules. Counters or tallies filled separately can be
 * merged with Add before the figures are worked out.
 */
#include "games/stud_hilo/hilo_score.h"

#include <bit>

namespace oddsmill {

void HiLoCounters::Add(const HiLoCounters& other)
{
    high.Add(other.high);
    highHalves.Add(other.highHalves);
    low.Add(other.low);
    scoops += other.scoops;
    pot.Add(other.pot);
}

// With three hands, outcome 331 unpacks to high mask 011, low mask 001 and has-low mask 101. Hand
// 0 gets half of the high half plus the whole low half, three quarters of the pot; hand 1 gets a
// quarter; hand 2 loses both ways.
void AddHiLoOutcome(uint32_t outcome, int handCount, uint64_t times, HiLoCounters* counters)
{
    const uint32_t hands = (1u << handCount) - 1;
    const uint32_t highMask = outcome & hands;
    const uint32_t lowMask = (outcome >> handCount) & hands;
    const uint32_t hasLowMask = (outcome >> (2 * handCount)) & hands;
    // The other hands in the share, so adding 1 gives both the bySharers index and the divisor.
    // Without a low loShared is -1 and stays unused, since both its uses need a bit in lowMask.
    const int hiShared = std::popcount(highMask) - 1;
    const int loShared = std::popcount(lowMask) - 1;
    // With no low anywhere the high takes both halves.
    const uint64_t halves = lowMask != 0 ? 1 : 2;
    constexpr uint64_t kHalfUnits = kShareUnits / 2;
    for (int h = 0; h < handCount; ++h) {
        HiLoCounters& c = counters[h];
        const uint32_t bit = 1u << h;
        uint64_t units = 0;
        if ((highMask & bit) == 0) {
            c.high.bySharers[0] += times;
        } else {
            c.high.bySharers[hiShared + 1] += times;
            c.highHalves.bySharers[hiShared + 1] += halves * times;
            units += halves * kHalfUnits / uint64_t(hiShared + 1);
            if (hiShared == 0 && (lowMask == 0 || lowMask == bit))
                c.scoops += times;
        }
        // A hand without a low records nothing here, not even a loss, so its low counts can sum to
        // less than the trials run.
        if ((hasLowMask & bit) != 0)
            c.low.bySharers[(lowMask & bit) != 0 ? loShared + 1 : 0] += times;
        if ((lowMask & bit) != 0)
            units += kHalfUnits / uint64_t(loShared + 1);
        // Trials that paid nothing are added too, with zero units, so the moments cover all
        // trials.
        c.pot.AddTrials(units, times);
    }
}

void HiLoTally::Add(const HiLoTally& other)
{
    for (int i = 0; i < kHiLoTallySize; ++i)
        trials[i] += other.trials[i];
}

void HiLoTally::Drain(int handCount, HiLoCounters* counters)
{
    // Three bits per hand: two hands use 64 slots, four use all 4096. The count must be the one
    // the outcomes were packed with, as it sets where each mask starts.
    const int outcomes = 1 << (3 * handCount);
    for (int i = 0; i < outcomes; ++i) {
        if (trials[i] != 0)
            AddHiLoOutcome(uint32_t(i), handCount, trials[i], counters);
        trials[i] = 0;
    }
}

HiLoErrors HiLoStandardErrors(const HiLoCounters& c, uint64_t trialsRun)
{
    HiLoErrors e;
    // The pot share takes fractional values, so its error comes from the recorded moments; the
    // other figures are yes-or-no counts.
    e.ev = ShareError(c.pot, trialsRun);
    e.hiWin = ProportionError(c.high.Wins(), trialsRun);
    e.hiLose = ProportionError(c.high.Losses(), trialsRun);
    e.hiTie = ProportionError(c.high.Ties(), trialsRun);
    e.loWin = ProportionError(c.low.Wins(), trialsRun);
    e.loLose = ProportionError(c.low.Losses(), trialsRun);
    e.loTie = ProportionError(c.low.Ties(), trialsRun);
    e.scoop = ProportionError(c.scoops, trialsRun);
    return e;
}

HiLoPercentages HiLoResults(const HiLoCounters& c, uint64_t trialsRun)
{
    HiLoPercentages p;
    if (trialsRun == 0)
        return p;
    const double n = double(trialsRun);
    p.hiWin = double(c.high.Wins()) * 100 / n;
    p.hiLose = double(c.high.Losses()) * 100 / n;
    p.hiTie = double(c.high.Ties()) * 100 / n;
    p.loWin = double(c.low.Wins()) * 100 / n;
    p.loLose = double(c.low.Losses()) * 100 / n;
    p.loTie = double(c.low.Ties()) * 100 / n;
    p.scoop = double(c.scoops) * 100 / n;
    // Each half is worth 50: the halves taken alone, then each shared half's part, high
    // and low of one size together (the order of the sums fixes the printed figures).
    p.ev = double(c.highHalves.Wins() + c.low.Wins()) * 50 / n;
    for (int k = 2; k <= kMaxSharers; ++k) {
        const double halfShare = kPotShares.percent[k] / 2;
        if (c.highHalves.bySharers[k] != 0)
            p.ev += double(c.highHalves.bySharers[k]) * halfShare / n;
        if (c.low.bySharers[k] != 0)
            p.ev += double(c.low.bySharers[k]) * halfShare / n;
    }
    return p;
}

} // namespace oddsmill
