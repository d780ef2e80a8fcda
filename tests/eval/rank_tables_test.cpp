// Every RankTables entry against slow definitions, the documented examples, and a build
// raced by several threads.
#include <bit>
#include <latch>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "eval/hand_value.h"
#include "eval/rank_tables.h"

namespace oddsmill {
namespace {

    // Ranks count up from the deuce at 0, so in a rank mask the ace is bit 12, and 0x1000 is a
    // lone ace.
    constexpr int kAce = 12;

    // A negative rank reads as absent, because shifting by a negative count is undefined in C++.
    bool Has(int m, int rank) { return rank >= 0 && ((m >> rank) & 1) != 0; }

    // Tries tops from the ace down, so the first complete run is the highest: 0x101F holds both
    // A-2-3-4-5 and 2-3-4-5-6 and gives 4. The lowest top is 3, which leaves 0 free to mean no
    // straight.
    int SlowStraightTop(int m)
    {
        for (int top = kAce; top >= 4; --top) {
            bool run = true;
            for (int r = top - 4; r <= top; ++r)
                run = run && Has(m, r);
            if (run)
                return top;
        }
        // The ace plays low here, so the top is the five, rank 3. This is reached only once every
        // ordinary run has failed.
        const bool wheel = Has(m, kAce) && Has(m, 0) && Has(m, 1) && Has(m, 2) && Has(m, 3);
        return wheel ? 3 : 0;
    }

    // The n highest ranks of m (all of them when fewer).
    int SlowTop(int m, int n)
    {
        int out = 0;
        // Each pass moves the highest set bit from m to out. For 0x107F and n = 5 it takes bits
        // 12, 6, 5, 4 and 3, giving 0x1078.
        while (m != 0 && n-- > 0) {
            // bit_width is the top bit's index plus one; the loop's m != 0 test keeps the shift
            // count from becoming -1.
            const int high = 1 << (std::bit_width(unsigned(m)) - 1);
            out |= high;
            m &= ~high;
        }
        return out;
    }

    int SlowLowEight(int m)
    {
        // Ace-low order: ace is low rank 0, deuce 1, ..., eight 7.
        std::vector<int> lows;
        // The ace goes in first so that lows stays ascending without a sort; the first five
        // entries are then the lowest five.
        if (Has(m, kAce))
            lows.push_back(0);
        // Rank 6 is the eight. Each rank moves up one bit to make room for the ace, so 0x007C
        // becomes 0xF8.
        for (int r = 0; r <= 6; ++r)
            if (Has(m, r))
                lows.push_back(r + 1);
        if (lows.size() < 5)
            return 0;
        int out = 0;
        for (size_t i = 0; i < 5; ++i)
            out |= 1 << lows[i];
        return out;
    }

    // The value of a hand whose pairs are m, before its kickers: the kicker field holds the
    // highest pair below the two that play.
    uint32_t SlowPairShape(int m)
    {
        std::vector<int> ranks;
        for (int r = kAce; r >= 0; --r)
            if (Has(m, r))
                ranks.push_back(r);
        if (ranks.empty())
            return MakeHandValue(kHighCard, 0, 0, 0);
        if (ranks.size() == 1)
            return MakeHandValue(kOnePair, ranks[0], 0, 0);
        // The first two fields take rank numbers but the kicker takes a bit mask. Pairs 0x1003
        // give ranks 12 and 1 with kicker bit 0; a fourth or lower pair is ignored.
        return MakeHandValue(kTwoPair, ranks[0], ranks[1], ranks.size() > 2 ? 1u << ranks[2] : 0);
    }

    TEST(RankTables, ConcurrentFirstBuildGivesOneCompleteTable)
    {
        // Run alone (ctest runs each test in its own process) this is the process's first build.
        constexpr int kThreads = 8;
        // Holds every thread until all eight have arrived, so that their calls overlap instead of
        // running one after another.
        std::latch start(kThreads);
        // Each thread writes only its own slot, and the slots are read after the joins, so no lock
        // is needed.
        const RankTables* seen[kThreads] = {};
        std::vector<std::thread> threads;
        for (int i = 0; i < kThreads; ++i)
            threads.emplace_back([&, i] {
                start.arrive_and_wait();
                const RankTables& t = BuildRankTables();
                // Whoever returns must see the finished tables, not a build in progress.
                seen[i] = t.topRank[0x1000] == 12 && t.top5[0x1FFF] == 0x1F00 ? &t : nullptr;
            });
        for (std::thread& t : threads)
            t.join();
        for (const RankTables* t : seen)
            EXPECT_EQ(t, &gRankTables);
        EXPECT_EQ(&BuildRankTables(), &Tables());
    }

    TEST(RankTables, EveryMaskMatchesItsDefinition)
    {
        const RankTables& t = BuildRankTables();
        for (int m = 0; m < kRankMaskCount; ++m) {
            const int bits = std::popcount(unsigned(m));
            ASSERT_EQ(t.straightTop[m], SlowStraightTop(m)) << std::hex << m;
            // Unlike top5, this table is zero below five bits: 0x1083 has four and gives 0.
            ASSERT_EQ(t.flushTop5[m], bits >= 5 ? SlowTop(m, 5) : 0) << std::hex << m;
            ASSERT_EQ(t.lowEight[m], SlowLowEight(m)) << std::hex << m;
            // 255 marks the empty mask, since 0 is already the deuce's rank.
            ASSERT_EQ(t.topRank[m], m == 0 ? 255 : std::bit_width(unsigned(m)) - 1)
                << std::hex << m;
            ASSERT_EQ(t.top1[m], SlowTop(m, 1)) << std::hex << m;
            ASSERT_EQ(t.top2[m], SlowTop(m, 2)) << std::hex << m;
            ASSERT_EQ(t.top3[m], SlowTop(m, 3)) << std::hex << m;
            ASSERT_EQ(t.top5[m], SlowTop(m, 5)) << std::hex << m;
            ASSERT_EQ(t.pairShape[m], SlowPairShape(m)) << std::hex << m;
        }
    }

    TEST(RankTables, DocumentedExamples)
    {
        const RankTables& t = BuildRankTables();
        struct Case {
            const char* table;
            int got;
            int expected;
        };
        // Literal expected values also catch a mistake that the table and its slow definition
        // might share.
        const Case cases[] = {
            { "StraightTop 0x100F", t.straightTop[0x100F], 3 },
            { "StraightTop 0x001F", t.straightTop[0x001F], 4 },
            { "StraightTop 0x101F", t.straightTop[0x101F], 4 },
            { "StraightTop 0x1F00", t.straightTop[0x1F00], 12 },
            { "StraightTop 0x1E0F", t.straightTop[0x1E0F], 3 },
            { "StraightTop 0x0F0F", t.straightTop[0x0F0F], 0 },
            { "StraightTop 0", t.straightTop[0], 0 },
            { "FlushTop5 four bits", t.flushTop5[0x1083], 0 },
            { "FlushTop5 0x1FFF", t.flushTop5[0x1FFF], 0x1F00 },
            { "FlushTop5 0x107F", t.flushTop5[0x107F], 0x1078 },
            { "LowEight 0x107F", t.lowEight[0x107F], 0x1F },
            { "LowEight 0x00FF", t.lowEight[0x00FF], 0x3E },
            { "LowEight 0x1F00", t.lowEight[0x1F00], 0 },
            { "LowEight four low ranks", t.lowEight[0x1F07], 0 },
            { "LowEight 8-7-6-5-4", t.lowEight[0x007C], 0xF8 },
            { "LowEight A-2-3-4-5", t.lowEight[0x100F], 0x1F },
            { "TopRank 0", t.topRank[0], 255 },
            { "TopRank 0x0001", t.topRank[0x0001], 0 },
            { "TopRank 0x1000", t.topRank[0x1000], 12 },
            { "Top1 0", t.top1[0], 0 },
            { "Top2 0x0005", t.top2[0x0005], 0x0005 },
            { "Top3 0x1FFF", t.top3[0x1FFF], 0x1C00 },
            { "Top5 0x0003", t.top5[0x0003], 0x0003 },
        };
        for (const Case& c : cases)
            EXPECT_EQ(c.got, c.expected) << c.table;
        // No straight tops out below the five, so 1 and 2 must not appear for any mask.
        for (int m = 0; m < kRankMaskCount; ++m) {
            ASSERT_NE(t.straightTop[m], 1);
            ASSERT_NE(t.straightTop[m], 2);
        }
    }

} // namespace
} // namespace oddsmill
