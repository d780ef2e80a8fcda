// Building the RankTables from their definitions, once per process.
#include "eval/rank_tables.h"

#include <bit>
#include <mutex>

namespace oddsmill {

// Static storage, so all zero until Fill has run: a lookup before that reads as no straight and no
// flush.
RankTables gRankTables;

namespace {

    constexpr int kAce = 12;
    // Bits 12 and 0 to 3, the ace with deuce to five: the one straight that is not five adjacent
    // bits.
    constexpr RankMask kWheel = 0x100F;
    constexpr RankMask kFiveBit = 0x008;
    constexpr RankMask kTenBit = 0x100;
    constexpr RankMask kTopWindow = 0x1F00; // ten to ace
    constexpr int kLowRankCount = 8; // ace, then deuce .. eight
    constexpr int kLowRanks[kLowRankCount] = { kAce, 0, 1, 2, 3, 4, 5, 6 };

    uint8_t StraightTopOf(RankMask m)
    {
        // Every straight holds a five or a ten.
        if ((m & (kFiveBit | kTenBit)) == 0)
            return 0;
        // The window slides down one rank a step, from 0x1F00 (top 12) to 0x001F (top 4), so the
        // first match is the highest straight. The wheel is tested last: 0x101F, ace to six, gives
        // 4 and not 3.
        RankMask window = kTopWindow;
        for (int top = kAce; top >= 4; --top, window = RankMask(window >> 1))
            if ((m & window) == window)
                return uint8_t(top);
        return (m & kWheel) == kWheel ? 3 : 0;
    }

    uint16_t FlushTop5Of(RankMask m)
    {
        uint16_t result = 0;
        int collected = 0;
        for (int rank = kAce; rank >= 0 && collected < 5; --rank) {
            if (m & (1u << rank)) {
                result = uint16_t(result | (1u << rank));
                ++collected;
            }
        }
        // Fewer than five ranks give 0, which the evaluators read as no flush in that suit.
        return collected == 5 ? result : 0;
    }

    uint16_t LowEightOf(RankMask m)
    {
        uint16_t result = 0;
        int collected = 0;
        for (int k = 0; k < kLowRankCount && collected < 5; ++k) {
            if (m & (1u << kLowRanks[k])) {
                // Sets bit k rather than the rank's own bit, which moves the ace to the bottom.
                // 8-7-6-4-3 becomes 0xEC and A-2-3-4-5 becomes 0x1F, so the smaller number is the
                // better low.
                result = uint16_t(result | (1u << k));
                ++collected;
            }
        }
        return collected == 5 ? result : 0;
    }

    // TopRank and the Top tables in one walk from the ace down.
    void FillTops(RankTables& t, RankMask m)
    {
        // For mask 0 the loop finds no bit and 255 stays; EvaluateHighLadder tests for it to see
        // that trips have no pair beside them.
        t.topRank[m] = 255;
        t.top1[m] = t.top2[m] = t.top3[m] = t.top5[m] = 0;
        int seen = 0;
        for (int rank = kAce; rank >= 0 && seen < 5; --rank) {
            const uint16_t bit = uint16_t(1u << rank);
            if ((m & bit) == 0)
                continue;
            ++seen;
            if (seen == 1) {
                t.topRank[m] = uint8_t(rank);
                t.top1[m] |= bit;
            }
            if (seen <= 2)
                t.top2[m] |= bit;
            if (seen <= 3)
                t.top3[m] |= bit;
            t.top5[m] |= bit;
        }
    }

    uint32_t PairShapeOf(const RankTables& t, RankMask m)
    {
        // top1 of 0 is 0, so both masks stay 0 once the pairs run out. For 0x111, lower is 0x011
        // and rest 0x001: two pair of ranks 8 and 4 with kicker bits 0x001.
        const uint32_t lower = m & ~t.top1[m];
        const uint32_t rest = lower & ~t.top1[lower];
        if (m == 0)
            return MakeHandValue(kHighCard, 0, 0, 0);
        if (lower == 0)
            return MakeHandValue(kOnePair, t.topRank[m], 0, 0);
        return MakeHandValue(kTwoPair, t.topRank[m], t.topRank[lower], t.top1[rest]);
    }

    void Fill(RankTables& t)
    {
        for (int m = 0; m < kRankMaskCount; ++m)
            t.straightTop[m] = StraightTopOf(RankMask(m));
        // Copies from straightTop, so it has to follow the loop above.
        for (int m = 0; m < kRankMaskCount; ++m)
            t.lowStraightTop[m] = std::popcount(unsigned(m)) < 4 ? kFewRanks : t.straightTop[m];
        for (int m = 0; m < kRankMaskCount; ++m)
            t.flushTop5[m] = FlushTop5Of(RankMask(m));
        for (int m = 0; m < kRankMaskCount; ++m)
            t.lowEight[m] = LowEightOf(RankMask(m));
        for (int m = 0; m < kRankMaskCount; ++m)
            FillTops(t, RankMask(m));
        // Built from the Top tables just filled.
        for (int m = 0; m < kRankMaskCount; ++m)
            t.pairShape[m] = PairShapeOf(t, RankMask(m));
    }

    std::once_flag gBuildOnce;

} // namespace

const RankTables& BuildRankTables()
{
    std::call_once(gBuildOnce, [] { Fill(gRankTables); });
    return gRankTables;
}

} // namespace oddsmill
