// The shared tally of outcomes: its sums, its merge, and the equity taken from it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "sim/outcomes.h"

namespace oddsmill {
namespace {

    OutcomeCounts Counts(std::initializer_list<uint64_t> bySharers)
    {
        OutcomeCounts counts;
        int k = 0;
        for (uint64_t n : bySharers)
            counts.bySharers[k++] = n;
        return counts;
    }

    TEST(OutcomeCounts, SumsAndMergeKeepEveryCounter)
    {
        OutcomeCounts a = Counts({ 5, 7, 3, 0, 2 });
        EXPECT_EQ(a.Losses(), 5u);
        EXPECT_EQ(a.Wins(), 7u);
        EXPECT_EQ(a.Ties(), 5u);
        EXPECT_EQ(a.Trials(), 17u);
        a.Add(Counts({ 1, 0, 0, 0, 0, 0, 0, 0, 4 }));
        EXPECT_EQ(a.bySharers[0], 6u);
        EXPECT_EQ(a.bySharers[4], 2u);
        EXPECT_EQ(a.bySharers[8], 4u);
        EXPECT_EQ(a.Trials(), 22u);
    }

    TEST(OutcomeCounts, EquityIsTheWinsPlusEachTiesShare)
    {
        struct Case {
            OutcomeCounts counts;
            uint64_t trials;
            double ev, win, lose, tie;
        };
        const Case cases[] = {
            { Counts({ 0, 10 }), 10, 100, 100, 0, 0 },
            { Counts({ 10 }), 10, 0, 0, 100, 0 },
            { Counts({ 0, 0, 10 }), 10, 50, 0, 0, 100 },
            // A quarter lost, a quarter won, a quarter split 2 ways, a quarter 4 ways.
            { Counts({ 25, 25, 25, 0, 25 }), 100, 25 + 12.5 + 6.25, 25, 25, 50 },
            { Counts({ 0, 0, 0, 3 }), 3, 100.0 / 3, 0, 0, 100 },
            { Counts({ 0, 0, 0, 0, 0, 0, 0, 0, 8 }), 8, 12.5, 0, 0, 100 },
            { Counts({}), 0, 0, 0, 0, 0 },
        };
        for (const Case& c : cases) {
            const OutcomePercentages p = Percentages(c.counts, c.trials);
            EXPECT_DOUBLE_EQ(p.ev, c.ev);
            EXPECT_DOUBLE_EQ(p.win, c.win);
            EXPECT_DOUBLE_EQ(p.lose, c.lose);
            EXPECT_DOUBLE_EQ(p.tie, c.tie);
            // Half a pot is worth exactly half as much.
            EXPECT_EQ(EquityPercent(c.counts, c.trials, 50), p.ev / 2);
        }
    }

    TEST(PotShares, EachOfKHandsTakesItsShareOfOneHundred)
    {
        for (int k = 1; k <= kMaxSharers; ++k)
            EXPECT_EQ(kPotShares.percent[k], 100.0 / k) << k;
    }

    // The standard error of the mean, in percent, of every trial's value written out one by
    // one: the textbook sum over trials.
    double PlainStandardError(const std::vector<double>& values)
    {
        const double n = double(values.size());
        double mean = 0;
        for (double v : values)
            mean += v / n;
        double squares = 0;
        for (double v : values)
            squares += (v - mean) * (v - mean);
        return 100 * std::sqrt(squares / (n - 1) / n);
    }

    std::vector<double> ShareOfEachTrial(const OutcomeCounts& counts)
    {
        std::vector<double> values;
        for (int k = 0; k <= kMaxSharers; ++k)
            values.insert(values.end(), counts.bySharers[k], k == 0 ? 0.0 : 1.0 / k);
        return values;
    }

    // `hits` trials worth 1 and the rest of n worth 0.
    std::vector<double> Indicators(uint64_t hits, uint64_t n)
    {
        std::vector<double> values(n, 0.0);
        std::fill(values.begin(), values.begin() + long(hits), 1.0);
        return values;
    }

    TEST(StandardErrors, AreThoseOfEveryTrialsShareWrittenOut)
    {
        const OutcomeCounts cases[] = {
            Counts({ 1, 1 }),
            Counts({ 3, 5, 2 }),
            Counts({ 25, 25, 25, 0, 25 }),
            Counts({ 10, 7, 4, 3, 2, 1, 1, 1, 9 }),
            Counts({ 0, 0, 40, 60 }),
        };
        for (const OutcomeCounts& counts : cases) {
            const uint64_t n = counts.Trials();
            const OutcomeErrors e = StandardErrors(counts, n);
            EXPECT_NEAR(e.ev, PlainStandardError(ShareOfEachTrial(counts)), 1e-9);
            EXPECT_NEAR(e.win, PlainStandardError(Indicators(counts.Wins(), n)), 1e-9);
            EXPECT_NEAR(e.lose, PlainStandardError(Indicators(counts.Losses(), n)), 1e-9);
            EXPECT_NEAR(e.tie, PlainStandardError(Indicators(counts.Ties(), n)), 1e-9);
        }
        // Two trials, one won and one lost: shares 1 and 0, a spread of 0.5 over sqrt 2.
        EXPECT_DOUBLE_EQ(StandardErrors(Counts({ 1, 1 }), 2).ev, 50);
    }

    TEST(StandardErrors, AreExactlyZeroWhenEveryTrialEndedAlike)
    {
        // Up to the most trials a form allows, where the sums need more than 64 bits.
        for (uint64_t n : { uint64_t(2), uint64_t(5000), uint64_t(2000000000) }) {
            for (int k = 0; k <= kMaxSharers; ++k) {
                OutcomeCounts counts;
                counts.bySharers[k] = n;
                const OutcomeErrors e = StandardErrors(counts, n);
                EXPECT_EQ(e.ev, 0.0) << n << " trials, " << k;
                EXPECT_EQ(e.win, 0.0);
                EXPECT_EQ(e.lose, 0.0);
                EXPECT_EQ(e.tie, 0.0);
            }
        }
        EXPECT_EQ(StandardErrors(Counts({ 0, 1 }), 1).ev, 0.0);
        EXPECT_EQ(StandardErrors(Counts({}), 0).ev, 0.0);
    }

    TEST(ShareMoments, HalfPotsAndWholePotsAddUpInOneUnit)
    {
        // Shares 1/2 + 1/6 (the high half alone, a third of the low half), a whole pot split
        // 7 ways, nothing: every one a whole number of units.
        ShareMoments m;
        m.AddTrials(kShareUnits / 2 + kShareUnits / 6, 3);
        m.AddTrials(kShareUnits / 7, 2);
        m.AddTrials(0, 5);
        const std::vector<double> values
            = { 2.0 / 3, 2.0 / 3, 2.0 / 3, 1.0 / 7, 1.0 / 7, 0, 0, 0, 0, 0 };
        EXPECT_NEAR(ShareError(m, 10), PlainStandardError(values), 1e-9);
        EXPECT_EQ(kShareUnits % 840, 0u);
        for (uint64_t k = 1; k <= 8; ++k)
            EXPECT_EQ(kShareUnits / 2 % k, 0u) << k;
        EXPECT_NEAR(ProportionError(30, 100), PlainStandardError(Indicators(30, 100)), 1e-9);
    }

} // namespace
} // namespace oddsmill
