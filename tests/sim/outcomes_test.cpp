// The shared tally of outcomes: its sums, its merge, and the equity taken from it.
#include <gtest/gtest.h>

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

} // namespace
} // namespace oddsmill
