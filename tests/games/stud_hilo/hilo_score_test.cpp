// Sharing one pot from given values: every way the halves can split, with the equity each
// hand is owed.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "games/stud_hilo/hilo_score.h"

namespace oddsmill {
namespace {

    // Feeds made-up high and low values to ScoreHiLoTrial, which adds one trial to a row of
    // per-hand counters, and reads the result back through HiLoResults and HiLoStandardErrors.
    // Each table entry is one pot, its vectors lined up by hand; the larger high value wins, while
    // among lows the smaller nonzero one does. The second test sends the same pots down two
    // routes, direct scoring and a HiLoTally drained into counters, and holds both against errors
    // worked out from the plain list of shares.
    struct ShareCase {
        const char* what;
        std::vector<HandValue> highs;
        std::vector<uint16_t> lows; // 0: no low
        std::vector<double> ev;
        std::vector<bool> scoops;
    };

    TEST(ScoreHiLoTrial, SharesEachHalfAmongItsBestHands)
    {
        // A third of the high half. Where three hands share the high and two the low, hands 0 and
        // 1 are owed 16.67 + 25 = 41.67 and hand 3, without a low, just 16.67.
        const double third = 50.0 / 3;
        const ShareCase cases[] = {
            { "high alone, no low: the whole pot", { 7, 5 }, { 0, 0 }, { 100, 0 },
                { true, false } },
            { "high and low apart", { 7, 5 }, { 0, 0x2F }, { 50, 50 }, { false, false } },
            { "high and low together", { 7, 5 }, { 0x1F, 0x2F }, { 100, 0 }, { true, false } },
            { "high alone, low shared", { 7, 5, 5 }, { 0x1F, 0x1F, 0 }, { 75, 25, 0 },
                { false, false, false } },
            { "three share the high, two the low", { 5, 5, 3, 5 }, { 0x1F, 0x1F, 0x2F, 0 },
                { third + 25, third + 25, 0, third }, { false, false, false, false } },
            { "everything shared by eight", { 9, 9, 9, 9, 9, 9, 9, 9 },
                { 0xF8, 0xF8, 0xF8, 0xF8, 0xF8, 0xF8, 0xF8, 0xF8 },
                { 12.5, 12.5, 12.5, 12.5, 12.5, 12.5, 12.5, 12.5 },
                { false, false, false, false, false, false, false, false } },
            { "the worst qualifying low still takes its half", { 3, 9 }, { 0xF8, 0 }, { 50, 50 },
                { false, false } },
        };
        for (const ShareCase& c : cases) {
            const int n = int(c.highs.size());
            // Scoring adds to what the counters hold, so they start afresh for each case; the
            // trial count of 1 passed to HiLoResults depends on it.
            HiLoCounters counters[kHiLoMaxHands];
            ScoreHiLoTrial(c.highs.data(), c.lows.data(), n, counters);
            double total = 0;
            for (int h = 0; h < n; ++h) {
                const HiLoPercentages p = HiLoResults(counters[h], 1);
                EXPECT_NEAR(p.ev, c.ev[size_t(h)], 1e-9) << c.what << ", hand " << h;
                EXPECT_EQ(counters[h].scoops, c.scoops[size_t(h)] ? 1u : 0u)
                    << c.what << ", hand " << h;
                EXPECT_EQ(
                    counters[h].high.Wins() + counters[h].high.Losses() + counters[h].high.Ties(),
                    1u);
                // A hand without a low gets no low entry, not a loss, even when another hand takes
                // the low half: in "high and low apart" hand 0 sums to 0 and hand 1 to 1.
                EXPECT_EQ(
                    counters[h].low.Wins() + counters[h].low.Losses() + counters[h].low.Ties(),
                    c.lows[size_t(h)] != 0 ? 1u : 0u);
                total += p.ev;
                // The pot's moments hold the same share, as a whole number of units.
                const ShareMoments& pot = counters[h].pot;
                EXPECT_NEAR(double(pot.sum) * 100 / double(kShareUnits), c.ev[size_t(h)], 1e-9)
                    << c.what << ", hand " << h;
                // Holds only because a single trial was scored: over several, the sum of squares
                // and the square of the sum part ways.
                EXPECT_EQ(pot.squares, pot.sum * pot.sum) << c.what << ", hand " << h;
            }
            EXPECT_NEAR(total, 100, 1e-9) << c.what;
        }
    }

    TEST(HiLoStandardErrors, AreThoseOfEachTrialsShareWhicheverWayTheTrialsWereCounted)
    {
        // Three hands over trials of every kind: a scoop, the halves apart, a shared low, a
        // trial without any low, and both halves shared three ways.
        const std::vector<std::vector<HandValue>> highs
            = { { 7, 5, 3 }, { 7, 5, 3 }, { 5, 7, 7 }, { 5, 7, 3 }, { 9, 9, 9 } };
        const std::vector<std::vector<uint16_t>> lows = { { 0x1F, 0x2F, 0 }, { 0, 0x2F, 0 },
            { 0x1F, 0x1F, 0 }, { 0, 0, 0 }, { 0x1F, 0x1F, 0x1F } };
        // Repeats per kind of pot, 18 trials together. Hand 0 scoops the first kind and hand 1 the
        // fourth, which gives them 3 and 7 scoops.
        const std::vector<int> times = { 3, 5, 2, 7, 1 };
        HiLoCounters scored[kHiLoMaxHands];
        HiLoTally tally;
        std::vector<double> shares[3];
        for (size_t t = 0; t < highs.size(); ++t) {
            // Scored once, apart from the running totals, to read off what one trial of this kind
            // pays each hand.
            HiLoCounters one[kHiLoMaxHands];
            ScoreHiLoTrial(highs[t].data(), lows[t].data(), 3, one);
            for (int i = 0; i < times[t]; ++i) {
                ScoreHiLoTrial(highs[t].data(), lows[t].data(), 3, scored);
                ++tally.trials[HiLoOutcome(highs[t].data(), lows[t].data(), 3)];
                for (int h = 0; h < 3; ++h)
                    shares[h].push_back(HiLoResults(one[h], 1).ev / 100);
            }
        }
        HiLoCounters drained[kHiLoMaxHands];
        tally.Drain(3, drained);
        const uint64_t n = shares[0].size();
        for (int h = 0; h < 3; ++h) {
            SCOPED_TRACE(h);
            EXPECT_EQ(drained[h].pot.sum, scored[h].pot.sum);
            EXPECT_EQ(drained[h].pot.squares, scored[h].pot.squares);
            double mean = 0, spread = 0;
            for (double x : shares[h])
                mean += x / double(n);
            for (double x : shares[h])
                spread += (x - mean) * (x - mean);
            const HiLoErrors e = HiLoStandardErrors(drained[h], n);
            // Dividing by n - 1 gives the sample variance of one trial, and by n again the
            // variance of the mean.
            EXPECT_NEAR(e.ev, 100 * std::sqrt(spread / double(n - 1) / double(n)), 1e-9);
            const double p = double(drained[h].scoops) / double(n);
            // The same formula for a value of 0 or 1, whose n cancels. Hand 0 has p = 3/18, so the
            // error is 100 * sqrt(0.1389 / 17), about 9.04.
            EXPECT_NEAR(e.scoop, 100 * std::sqrt(p * (1 - p) / double(n - 1)), 1e-9);
        }
    }

    TEST(HiLoResults, NoTrialsGiveNoFigures)
    {
        HiLoCounters counters;
        // A nonzero count, so that a plain division by the zero trials would show up as infinity
        // instead of 0.
        counters.high.bySharers[1] = 3;
        const HiLoPercentages p = HiLoResults(counters, 0);
        EXPECT_EQ(p.ev, 0);
        EXPECT_EQ(p.hiWin, 0);
    }

} // namespace
} // namespace oddsmill
