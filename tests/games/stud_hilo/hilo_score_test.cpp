// Sharing one pot from given values: every way the halves can split, with the equity each
// hand is owed.
#include <gtest/gtest.h>

#include <vector>

#include "games/stud_hilo/hilo_score.h"

namespace oddsmill {
namespace {

    struct ShareCase {
        const char* what;
        std::vector<HandValue> highs;
        std::vector<uint16_t> lows; // 0: no low
        std::vector<double> ev;
        std::vector<bool> scoops;
    };

    TEST(ScoreHiLoTrial, SharesEachHalfAmongItsBestHands)
    {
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
            HiLoCounters counters[kHiLoMaxHands];
            ScoreHiLoTrial(c.highs.data(), c.lows.data(), n, counters);
            double total = 0;
            for (int h = 0; h < n; ++h) {
                const HiLoPercentages p = HiLoResults(counters[h], 1);
                EXPECT_NEAR(p.ev, c.ev[size_t(h)], 1e-9) << c.what << ", hand " << h;
                EXPECT_EQ(counters[h].scoops, c.scoops[size_t(h)] ? 1u : 0u)
                    << c.what << ", hand " << h;
                EXPECT_EQ(counters[h].high.Wins() + counters[h].high.Losses() + counters[h].high.Ties(), 1u);
                EXPECT_EQ(counters[h].low.Wins() + counters[h].low.Losses() + counters[h].low.Ties(),
                    c.lows[size_t(h)] != 0 ? 1u : 0u);
                total += p.ev;
            }
            EXPECT_NEAR(total, 100, 1e-9) << c.what;
        }
    }

    TEST(HiLoResults, NoTrialsGiveNoFigures)
    {
        HiLoCounters counters;
        counters.high.bySharers[1] = 3;
        const HiLoPercentages p = HiLoResults(counters, 0);
        EXPECT_EQ(p.ev, 0);
        EXPECT_EQ(p.hiWin, 0);
    }

} // namespace
} // namespace oddsmill
