// The generator: one fixed sequence per launch, distinct block streams, scripted values.
#include <set>
#include <vector>

#include <gtest/gtest.h>

#include "cards/rng.h"

namespace oddsmill {
namespace {

    // Draws through a reference, so a second call on the same generator continues where the first
    // ended.
    std::vector<int> Take(Rng& rng, int count)
    {
        std::vector<int> values;
        for (int i = 0; i < count; ++i)
            values.push_back(rng.Next());
        return values;
    }

    TEST(Rng, EveryLaunchStartsFromTheSameState)
    {
        Rng a;
        Rng b;
        const std::vector<int> first = Take(a, 1000);
        EXPECT_EQ(first, Take(b, 1000));
        for (int v : first) {
            EXPECT_GE(v, 0);
            EXPECT_LE(v, Rng::kMax);
        }
        // Both generators have made 1000 draws by now, so equal keys also show that they are still
        // at the same place.
        EXPECT_EQ(a.DrawRunKey(), b.DrawRunKey());
    }

    TEST(Rng, ValuesCoverTheRangeEvenly)
    {
        Rng rng;
        constexpr int kBuckets = 16;
        constexpr int kDraws = 160000;
        int counts[kBuckets] = {};
        // Dividing by 2048 maps 0..32767 onto indexes 0..15 (32767 / 2048 is 15); a larger draw
        // would index past the array.
        for (int i = 0; i < kDraws; ++i)
            ++counts[rng.Next() / 2048];
        // Each bucket expects 10000 with a standard deviation near 97.
        for (int count : counts)
            EXPECT_NEAR(count, kDraws / kBuckets, 500);
    }

    TEST(Rng, BlockStreamsDependOnKeyAndBlock)
    {
        std::set<std::vector<int>> streams;
        for (uint64_t key : { 0ull, 1ull, 0x123456789ABCull })
            for (uint64_t block = 0; block < 4; ++block) {
                Rng rng(key, block);
                streams.insert(Take(rng, 8));
            }
        // Three keys times four blocks; the set merges equal streams, so two pairs sharing their
        // first 8 values would leave fewer than 12.
        EXPECT_EQ(streams.size(), 12u);
        Rng again(1, 2);
        Rng same(1, 2);
        EXPECT_EQ(Take(again, 100), Take(same, 100));
    }

    TEST(Rng, RunKeysFollowTheLaunchSequence)
    {
        Rng rng;
        const uint64_t first = rng.DrawRunKey();
        const uint64_t second = rng.DrawRunKey();
        EXPECT_NE(first, second);
        EXPECT_LT(first, uint64_t(1) << 60);
        // A fresh generator replays the four draws behind the first key. They are packed 15 bits
        // each, the first one highest, which keeps a key below 2^60: draws 1, 0, 0, 2 would give
        // 2^45 + 2.
        Rng plain;
        const std::vector<int> v = Take(plain, 4);
        EXPECT_EQ(first,
            (uint64_t(v[0]) << 45) | (uint64_t(v[1]) << 30) | (uint64_t(v[2]) << 15)
                | uint64_t(v[3]));
    }

    TEST(Rng, ScriptedValuesThenTheOwnSequence)
    {
        Rng rng;
        Rng reference;
        // Scripted values come back as their low 15 bits: 32768 gives 0, 40000 gives 7232 and -1
        // gives 32767.
        const int values[] = { 5, 0, 32767, 32768, 40000, -1 };
        rng.Script(values, 6);
        EXPECT_EQ(Take(rng, 6), (std::vector<int> { 5, 0, 32767, 0, 40000 - 32768, 32767 }));
        EXPECT_EQ(rng.ScriptedUsed(), 6u);
        // The untouched reference matches from its first draw, so scripted values use up none of
        // the generator's own sequence.
        EXPECT_EQ(Take(rng, 50), Take(reference, 50));
        EXPECT_EQ(rng.ScriptedUsed(), 6u);
    }

    TEST(Rng, InPlaceStepsGiveThePlainSequence)
    {
        // Streams of several run keys and blocks, far enough in that every state word has
        // been through the update many times; both generators must stay at one place.
        for (const uint64_t runKey : { uint64_t(0), uint64_t(1), (uint64_t(1) << 60) - 1 })
            for (const uint64_t block : { uint64_t(0), uint64_t(7), uint64_t(123456) }) {
                Rng plain(runKey, block);
                Rng inPlace(runKey, block);
                for (int i = 0; i < 5000; ++i) {
                    const int expected = plain.Next();
                    ASSERT_EQ(inPlace.NextPlainInPlace(), expected) << runKey << " " << block;
                }
                // Equal outputs alone could hide a difference in state that shows only in later
                // draws.
                EXPECT_TRUE(plain.SameState(inPlace));
            }
    }

} // namespace
} // namespace oddsmill
