// The one tally of how trials ended for a hand, shared by every game, and the equity taken
// from it.
//
// A trial ends for a hand in one of three ways: another hand was better (a loss), the hand
// was best alone (a win), or k hands shared the best value (a tie of size k: each takes 1/k
// of the pot). OutcomeCounts keeps one exact counter per way, ties by their size, so that
// every figure (percentages, equity, its spread) is worked out from the counts after the
// trials. A kernel bumps bySharers[sharers] per hand and trial (0 for a loss), merges its
// workers with Add, and the engine turns the sums into percentages with Percentages.
// A game with two half pots (stud high-low) keeps one OutcomeCounts per half.
//
// How far a figure can be off is its standard error: the spread of a trial's value (a pot
// share, or 1 and 0 for a count such as the wins) over the square root of the trials. A
// pot share takes only a few values, so the exact counts give its second moment exactly.
#pragma once

#include <bit>
#include <cstdint>

#include "sim/trace.h"

namespace oddsmill {

constexpr int kMaxSharers = 8; // the most hands of any game, so the most that can share

// Percent of the pot each of k hands sharing it takes, k = 1..kMaxSharers (entry 0 unused).
struct PotShares {
    double percent[kMaxSharers + 1];
};
constexpr PotShares MakePotShares()
{
    PotShares shares {};
    for (int k = 1; k <= kMaxSharers; ++k)
        shares.percent[k] = 100.0 / double(k);
    return shares;
}
inline constexpr PotShares kPotShares = MakePotShares();

struct OutcomeCounts {
    // [0] trials lost, [1] won alone, [k] with the best value shared by k hands.
    uint64_t bySharers[kMaxSharers + 1] = {};

    uint64_t Losses() const { return bySharers[0]; }
    uint64_t Wins() const { return bySharers[1]; }
    uint64_t Ties() const
    {
        uint64_t ties = 0;
        for (int k = 2; k <= kMaxSharers; ++k)
            ties += bySharers[k];
        return ties;
    }
    uint64_t Trials() const { return Losses() + Wins() + Ties(); }
    void Add(const OutcomeCounts& other)
    {
        for (int k = 0; k <= kMaxSharers; ++k)
            bySharers[k] += other.bySharers[k];
    }
};

// Adds trials tallied by the set of hands on the best value (tally[s] for the set whose bit h
// is hand h, 1 <= s < 2^handCount) to the hands' counts: the set's size for the hands in it,
// a loss for the others.
inline void AddTalliesBySharing(const uint64_t* tally, int handCount, OutcomeCounts* counts)
{
    for (uint32_t sharing = 1; sharing < (1u << handCount); ++sharing) {
        const int sharers = std::popcount(sharing);
        for (int h = 0; h < handCount; ++h)
            counts[h].bySharers[(sharing >> h) & 1u ? sharers : 0] += tally[sharing];
    }
}

// A hand's figures in percent of the trials run; all zero when none ran.
struct OutcomePercentages {
    double ev = 0; // wins, plus each tie's share of the pot
    double win = 0, lose = 0, tie = 0;
};

OutcomePercentages Percentages(const OutcomeCounts& counts, uint64_t trials);

// The equity in percent of the counts, each trial worth `pot` percent (100 for a whole pot,
// 50 for a half): pot per win, pot / k per tie of size k.
double EquityPercent(const OutcomeCounts& counts, uint64_t trials, double pot = 100);

// Every share of a pot or of a half pot among up to kMaxSharers hands is a whole number of
// these units: 1680 = 2 * 840, and 840 is the least multiple of 1 to 8.
constexpr uint64_t kShareUnits = 1680;
static_assert(kMaxSharers <= 8, "kShareUnits must stay a multiple of every share");

// A hand's pot shares summed over trials, in kShareUnits per whole pot: the sum and the sum
// of squares, exact integers (2e9 trials of a whole pot square to about 5.6e15).
struct ShareMoments {
    uint64_t sum = 0;
    uint64_t squares = 0;

    // `times` trials in which the hand took `units` of the pot.
    void AddTrials(uint64_t units, uint64_t times)
    {
        sum += units * times;
        squares += units * units * times;
    }
    void Add(const ShareMoments& other)
    {
        sum += other.sum;
        squares += other.squares;
    }
};

// The moments of the shares the counts stand for: 1 pot a win, 1/k of it a tie of size k.
ShareMoments MomentsOf(const OutcomeCounts& counts);

// The standard error, in percentage points, of the mean share of `trials` trials (the
// sample variance over trials - 1); 0 with fewer than two trials and when every trial took
// the same share.
double ShareError(const ShareMoments& moments, uint64_t trials);

// The standard error, in percentage points, of the percentage count / trials.
double ProportionError(uint64_t count, uint64_t trials);

// The 95 % point of the normal distribution: a 95 % interval is a figure plus or minus this
// many standard errors.
constexpr double kNormal95 = 1.959963984540054;

// Standard errors, in percentage points, of a hand's OutcomePercentages.
struct OutcomeErrors {
    double ev = 0;
    double win = 0, lose = 0, tie = 0;
};

OutcomeErrors StandardErrors(const OutcomeCounts& counts, uint64_t trials);

// Traces a hand's line of the results: "Hand h: EV e% ---- win w%, lose l%, tie t%".
void TraceHandResult(Trace& trace, int hand, const OutcomePercentages& pct);

} // namespace oddsmill
