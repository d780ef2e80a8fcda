// The discard rule of one hand in one later draw, on the ranks of its five cards. Shared by
// ChooseDiscards and the engine's trial loop, which keeps ranks instead of Card references.
#pragma once

#include <bit>
#include <cstdint>
#include <vector>

#include "eval/evaluators.h"
#include "eval/rank_tables.h"
#include "games/triple_draw/engine.h"

#if defined(__SSSE3__) && !defined(ODDSMILL_PORTABLE)
#define ODDSMILL_DISCARD_VECTOR 1
#include <immintrin.h>
#else
#define ODDSMILL_DISCARD_VECTOR 0
#endif

namespace oddsmill {

namespace discard_rule {
    constexpr int kSix = 4; // rank index of the six
    constexpr int kSevenHigh = 5; // top rank index of 7-6-5-4-3
    constexpr int kWheelTop = 3; // RankTables' straight top of A-2-3-4-5, no straight at 2-7
}

// Positions (bit i: position i) to throw, from the ranks in slot order.
//
// A card above the pat rank, or a second card of a rank, is thrown; any other card stays
// when its rank is kept. Five different ranks, none above the pat rank, make a hand: it
// stands pat, unless it is a straight (or straight flush), which throws exactly one card.
// With five different ranks the hand is a straight or straight flush exactly when its rank
// mask holds a straight other than the wheel, so the rank table answers what the
// deuce-to-seven evaluation would.
inline uint8_t ChooseDiscardsByRank(
    const uint8_t rank[kTripleDrawHandSize], const TripleDrawStandard& standard)
{
    using namespace discard_rule;
    if (standard.alwaysPat)
        return 0;
    // A rank already seen was seen at or below the pat rank exactly when this card is, so
    // the ranks of every card so far tell the second card of a rank. Masks, not conditions:
    // the trial loop calls this for every drawing hand, and its outcomes are random.
    const uint32_t allowed = (2u << standard.patRank) - 1; // ranks up to the pat rank
    const uint32_t staying = standard.keep & allowed;
    uint32_t seen = 0;
    uint32_t thrown = 0;
    for (int i = 0; i < kTripleDrawHandSize; ++i) {
        const uint32_t bit = 1u << rank[i];
        thrown |= uint32_t((bit & ~seen & staying) == 0) << i;
        seen |= bit;
    }
    const bool made = __builtin_popcount(seen) == kTripleDrawHandSize && (seen & ~allowed) == 0;
    if (!made)
        return uint8_t(thrown);

    const int top = Tables().straightTop[seen];
    if (top == 0 || top == kWheelTop)
        return 0;
    int breakRank;
    if (top == kSix || top == kSevenHigh)
        breakRank = kSix;
    else if ((standard.straights & (1u << top)) != 0)
        breakRank = top;
    else
        breakRank = top - 1;
    for (int i = 0; i < kTripleDrawHandSize; ++i) {
        if (rank[i] == breakRank)
            return uint8_t(1u << i);
    }
    return 0; // not reached: a straight holds every rank from top - 4 to top
}

// The card at each of a hand's five positions, as the trial loop holds them: byte p of
// `bits` is the card at position p as suit * 16 + rank (bytes 5 to 7 are not read), `packed` the
// hand's four 16-bit suit masks in one word.
inline int RankAtPosition(uint64_t bits, int position) { return int(bits >> (8 * position)) & 15; }

namespace discard_rule {
    constexpr uint32_t kPairBits = (1u << 10) - 1;
    // By the equal pairs of positions (in the lane order of DiscardChooser::Choose): the
    // later position of each, the second card of a rank.
    struct Seconds {
        uint8_t of[kPairBits + 1];
    };
    constexpr Seconds MakeSeconds()
    {
        constexpr uint8_t kLaterOfLane[10] = { 1, 2, 2, 3, 3, 3, 4, 4, 4, 4 };
        Seconds seconds {};
        for (uint32_t pairs = 0; pairs <= kPairBits; ++pairs) {
            for (int lane = 0; lane < 10; ++lane) {
                if ((pairs >> lane) & 1u)
                    seconds.of[pairs] = uint8_t(seconds.of[pairs] | (1u << kLaterOfLane[lane]));
            }
        }
        return seconds;
    }
    inline constexpr Seconds kSeconds = MakeSeconds();
} // namespace discard_rule

// ChooseDiscardsByRank for one standard, prepared once per run: the same positions from the
// same cards, without a loop. On processors with byte shuffles the five positions are
// compared in one vector: every earlier position against every later one for the second
// card of a rank, and a lookup by rank for the kept and the allowed ranks.
class DiscardChooser {
public:
    explicit DiscardChooser(const TripleDrawStandard& standard = kAlwaysPatStandard)
        : standard_(standard)
    {
        using namespace discard_rule;
        const uint32_t allowed = (2u << standard.patRank) - 1;
        const uint32_t staying = standard.keep & allowed;
        for (int rank = 0; rank < 16; ++rank) {
            thrownRank_[rank] = ((staying >> rank) & 1u) != 0 ? 0 : 0x80;
            aboveRank_[rank] = ((allowed >> rank) & 1u) != 0 ? 0 : 0x80;
        }
        for (int top = kRankCount; top < 16; ++top)
            breakRank_[top] = -1;
        for (int top = 0; top < kRankCount; ++top) {
            int breakRank = -1; // no straight, or the wheel: it stands pat
            if (top == 0 || top == kWheelTop)
                breakRank = -1;
            else if (top == kSix || top == kSevenHigh)
                breakRank = kSix;
            else if ((standard.straights & (1u << top)) != 0)
                breakRank = top;
            else
                breakRank = top - 1;
            breakRank_[top] = int8_t(breakRank);
        }
    }

    uint8_t Choose(uint64_t bits, uint64_t packed) const
    {
        using namespace discard_rule;
        if (standard_.alwaysPat)
            return 0;
#if ODDSMILL_DISCARD_VECTOR
        // Every card byte holds its rank in its low four bits, which is all a byte shuffle
        // reads of an index under 128.
        const __m128i cards = _mm_cvtsi64_si128(int64_t(bits));
        const __m128i ranks = _mm_and_si128(cards, _mm_set1_epi8(15));
        // The ten pairs of positions (later, earlier), the pairs of each later position
        // together: (1,0), (2,0), (2,1), (3,0) .. (3,2), (4,0) .. (4,3). Lanes 10 to 15
        // compare two zero bytes.
        const __m128i later = _mm_shuffle_epi8(
            ranks, _mm_setr_epi8(1, 2, 2, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 5, 5));
        const __m128i earlier = _mm_shuffle_epi8(
            ranks, _mm_setr_epi8(0, 0, 1, 0, 1, 2, 0, 1, 2, 3, 6, 6, 6, 6, 6, 6));
        const uint32_t pairs = uint32_t(_mm_movemask_epi8(_mm_cmpeq_epi8(later, earlier)));
        const uint32_t unkept = uint32_t(_mm_movemask_epi8(_mm_shuffle_epi8(
            _mm_load_si128(reinterpret_cast<const __m128i*>(thrownRank_)), cards)));
        const uint32_t above = uint32_t(_mm_movemask_epi8(
            _mm_shuffle_epi8(_mm_load_si128(reinterpret_cast<const __m128i*>(aboveRank_)), cards)));
        const uint32_t drawing = (unkept & kPositionBits) | kSeconds.of[pairs & kPairBits];
        // Whether the hand is made is a coin toss to a branch predictor: both answers are
        // computed and one is kept by a mask. A made straight throws its break rank's card.
        // The same lookup as the valuation's, whose kFewRanks hands are never made.
        const int breakRank = breakRank_[Tables().lowStraightTop[FoldOr(packed)]];
        const uint32_t breaking
            = uint32_t(_mm_movemask_epi8(_mm_cmpeq_epi8(ranks, _mm_set1_epi8(char(breakRank)))));
        const uint32_t made = 0u - uint32_t(((pairs & kPairBits) | (above & kPositionBits)) == 0);
        return uint8_t((breaking & kPositionBits & made) | (drawing & ~made));
#else
        uint32_t unkept = 0;
        uint32_t above = 0;
        for (int p = 0; p < kTripleDrawHandSize; ++p) {
            unkept |= uint32_t(thrownRank_[RankAtPosition(bits, p)] >> 7) << p;
            above |= uint32_t(aboveRank_[RankAtPosition(bits, p)] >> 7) << p;
        }
        const uint32_t seen = FoldOr(packed);
        if (std::popcount(seen) != kTripleDrawHandSize || above != 0) {
            uint32_t seconds = 0;
            uint32_t earlier = 0;
            for (int p = 0; p < kTripleDrawHandSize; ++p) {
                const uint32_t bit = 1u << RankAtPosition(bits, p);
                seconds |= uint32_t((bit & earlier) != 0) << p;
                earlier |= bit;
            }
            return uint8_t(unkept | seconds);
        }
        // Five different ranks, none above the pat rank: a hand, broken only when straight.
        const int breakRank = breakRank_[Tables().straightTop[seen]];
        if (breakRank < 0)
            return 0;
        for (int p = 0; p < kTripleDrawHandSize; ++p) {
            if (RankAtPosition(bits, p) == breakRank)
                return uint8_t(1u << p);
        }
        return 0; // not reached: a straight holds every rank from top - 4 to top
#endif
    }

private:
    static constexpr uint32_t kPositionBits = (1u << kTripleDrawHandSize) - 1;
    TripleDrawStandard standard_;
    alignas(16) uint8_t thrownRank_[16]; // 0x80: a card of this rank never stays
    alignas(16) uint8_t aboveRank_[16]; // 0x80: the rank lies above the pat rank
    int8_t breakRank_[16]; // by straight top (or kFewRanks): the rank thrown to break it; -1 none
};

// The key of a first deal into a hand's one or two open positions: the two card bytes
// (suit * 16 + rank, under 64) dealt there, the first one shifted up; the one card byte when
// only one is open.
struct FirstDealKey {
    static constexpr int kKeys = 64 * 64;
    uint8_t firstShift = 0; // 8 * the first open position
    uint8_t lastShift = 0; // 8 * the last open position
    uint32_t firstMask = 0; // 0: one open position

    static FirstDealKey Of(uint32_t openMask)
    {
        FirstDealKey key;
        if (openMask == 0)
            return key;
        key.firstShift = uint8_t(8 * std::countr_zero(openMask));
        key.lastShift = uint8_t(8 * (31 - std::countl_zero(openMask)));
        key.firstMask = std::popcount(openMask) == 2 ? 0xFC0 : 0;
        return key;
    }
    uint32_t operator()(uint64_t bits) const
    {
        const uint32_t first = uint32_t(bits >> firstShift) & 63;
        const uint32_t last = uint32_t(bits >> lastShift) & 63;
        return ((first << 6) & firstMask) | last;
    }
};

// Every first deal into a hand's one or two open positions (openMask): `dealt(bits, packed)`
// for each with the dealt cards in place of the open positions' bytes of `bits` and `packed`
// (the known cards as DiscardChooser reads them). Nothing for any other count.
template <typename Dealt>
void ForEachFirstDeal(uint64_t bits, uint64_t packed, uint32_t openMask, Dealt dealt)
{
    if (std::popcount(openMask) != 1 && std::popcount(openMask) != 2)
        return;
    const FirstDealKey key = FirstDealKey::Of(openMask);
    const int firstShift = key.firstShift;
    const int lastShift = key.lastShift;
    const bool two = firstShift != lastShift;
    const uint64_t known = bits & ~((uint64_t(0xFF) << firstShift) | (uint64_t(0xFF) << lastShift));
    auto codeOf = [](int card) { return uint64_t(card / kRankCount * 16 + card % kRankCount); };
    for (int a = 0; a < kDeckSize; ++a) {
        for (int b = two ? 0 : a; b < (two ? kDeckSize : a + 1); ++b) {
            if (two && b == a)
                continue;
            const uint64_t first = codeOf(a);
            const uint64_t last = codeOf(b);
            dealt(known | (first << firstShift) | (last << lastShift),
                packed | (uint64_t(1) << first) | (uint64_t(1) << last));
        }
    }
}

// The 2nd draw's throws of a hand with one or two open positions (openMask), by the
// FirstDealKey of the cards the first draw dealt into them: until then nothing else changes
// the hand, so its choice is one lookup. `bits` and `packed` are the known cards as
// DiscardChooser reads them; the open positions' bytes are overwritten. Empty for any other
// count of open positions.
inline std::vector<uint8_t> FirstThrowTable(
    uint64_t bits, uint64_t packed, uint32_t openMask, const DiscardChooser& chooser)
{
    std::vector<uint8_t> table;
    const FirstDealKey key = FirstDealKey::Of(openMask);
    ForEachFirstDeal(bits, packed, openMask, [&](uint64_t dealt, uint64_t dealtPacked) {
        table.resize(FirstDealKey::kKeys);
        table[key(dealt)] = chooser.Choose(dealt, dealtPacked);
    });
    return table;
}

// The byte a hand's position holds while no card is there: a code no suit mask holds.
constexpr uint64_t kNoCardCode = 63;

// A hand with one or two open positions as the 2nd draw's throws leave it, before the
// refill: `bits` and `packed` as DiscardChooser reads them, each thrown position's byte
// kNoCardCode and its card out of `packed`; byte 7 of `bits` the thrown positions.
struct ThrownHand {
    uint64_t bits;
    uint64_t packed;
};
constexpr int kThrownShift = 56; // byte 7 of ThrownHand::bits

// By the FirstDealKey of every first deal into the open positions, the hand after its 2nd
// draw's throws; keys no deal makes hold zeros. Empty for any other count of open positions.
inline std::vector<ThrownHand> FirstThrownHands(
    uint64_t bits, uint64_t packed, uint32_t openMask, const DiscardChooser& chooser)
{
    std::vector<ThrownHand> hands;
    const FirstDealKey key = FirstDealKey::Of(openMask);
    ForEachFirstDeal(bits, packed, openMask, [&](uint64_t dealt, uint64_t dealtPacked) {
        hands.resize(FirstDealKey::kKeys, ThrownHand { 0, 0 });
        const uint32_t deal = key(dealt);
        const uint32_t thrown = chooser.Choose(dealt, dealtPacked);
        for (int p = 0; p < kTripleDrawHandSize; ++p) {
            if (((thrown >> p) & 1u) != 0) {
                dealtPacked &= ~(uint64_t(1) << ((dealt >> (8 * p)) & 0xFF));
                dealt = (dealt & ~(uint64_t(0xFF) << (8 * p))) | (kNoCardCode << (8 * p));
            }
        }
        hands[deal] = ThrownHand { dealt | (uint64_t(thrown) << kThrownShift), dealtPacked };
    });
    return hands;
}

} // namespace oddsmill
