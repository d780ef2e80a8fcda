// The high-hand (seven cards) and deuce-to-seven (five cards) evaluators.
#pragma once

#include <bit>
#include <cstdint>

#include "cards/card.h"
#include "eval/hand_value.h"
#include "eval/rank_tables.h"

namespace oddsmill {

// Four per-suit rank masks of a hand: suits[i] bit r set when it holds rank r of suit i.
struct SuitMasks {
    uint16_t suits[kSuitCount];
};

// The suit masks of cards gathered by OR-ing their Card::packedBit, and back. The
// evaluators work on the packed word; which end holds suit 0 does not matter to them.
inline SuitMasks UnpackSuitMasks(uint64_t packed) { return std::bit_cast<SuitMasks>(packed); }
inline uint64_t PackSuitMasks(const SuitMasks& masks) { return std::bit_cast<uint64_t>(masks); }

constexpr uint32_t kKickerBits = 0x1FFF; // the kicker field of a HandValue

// The ranks a hand holds once, twice, three and four times, and at all.
struct RankMultiplicity {
    uint32_t all;
    uint32_t quads;
    uint32_t pairs;
    uint32_t singles;
    uint32_t trips;
};

// The four suits of a packed word folded together two lanes at a time.
inline uint32_t FoldOr(uint64_t p)
{
    p |= p >> 32;
    return uint16_t(p | (p >> 16));
}
inline uint32_t FoldXor(uint64_t p)
{
    p ^= p >> 32;
    return uint16_t(p ^ (p >> 16));
}

inline RankMultiplicity CountRanks(uint64_t packed)
{
    RankMultiplicity m;
    m.all = FoldOr(packed);
    const uint32_t odd = FoldXor(packed);
    const uint64_t and2 = packed & (packed >> 32);
    m.quads = uint16_t(and2 & (and2 >> 16));
    m.pairs = m.all & ~(m.quads | odd);
    // Three of a rank always include both suits 0 and 1 or both suits 2 and 3; one of a
    // rank includes neither pair. Lanes 0 and 2 of `adjacent` hold those two ANDs.
    const uint64_t adjacent = packed & (packed >> 16);
    m.singles = odd & ~uint32_t(uint16_t(adjacent | (adjacent >> 32)));
    m.trips = odd ^ m.singles;
    return m;
}

// True when some suit holds five or more of the hand's cards.
inline bool HasFlush(const RankTables& t, uint64_t packed)
{
    const SuitMasks s = UnpackSuitMasks(packed);
    return (t.flushTop5[s.suits[0]] | t.flushTop5[s.suits[1]] | t.flushTop5[s.suits[2]]
               | t.flushTop5[s.suits[3]])
        != 0;
}

// The whole ladder of categories from the straight flush down, one test after another.
// Any hand gets its exact value from these; the fast paths below hand them only the hands
// that hold a flush, a straight, trips or quads.
HandValue EvaluateHighLadder(SuitMasks masks);
HandValue EvaluateDeuceToSevenLadder(SuitMasks masks);

// Value of the best five of exactly seven distinct cards (order does not matter), from
// the packed suit masks.
//
// Most hands hold only pairs and single cards. For them the value is chosen among high
// card, one pair and two pair without a branch, since those three are too evenly spread
// for branches to be predicted; the others go to the ladder.
inline HandValue EvaluateHighPacked(uint64_t packed)
{
    const RankTables& t = Tables();
    const uint32_t all = FoldOr(packed);
    const uint32_t odd = FoldXor(packed); // ranks held once or three times
    const uint32_t even = all ^ odd; // ranks held twice or four times
    // The seven cards number |odd| + 2 |even| plus two more for every rank held three or
    // four times, so the count tells trips and quads apart without computing them.
    const bool tripsOrQuads = std::popcount(odd) + 2 * std::popcount(even) != 7;
    if (tripsOrQuads || t.straightTop[all] != 0 || HasFlush(t, packed)) [[unlikely]]
        return EvaluateHighLadder(UnpackSuitMasks(packed));

    // Only pairs (`even`) and singles (`odd`) are left: the pairs give the value but its
    // kickers, and the number of kickers follows from the category. A third pair's rank,
    // in pairShape's kicker bits, competes with the singles for the kicker of two pair.
    // No branch: the three categories are too evenly spread to be predicted.
    const uint32_t shape = t.pairShape[even];
    static constexpr uint16_t(RankTables::*kKickers[3])[kRankMaskCount]
        = { &RankTables::top5, &RankTables::top3, &RankTables::top1 };
    const uint32_t kickers = (t.*kKickers[CategoryOf(shape) - kHighCard])[KickersOf(shape) | odd];
    return (shape & ~kKickerBits) | kickers;
}

inline HandValue EvaluateHighMasks(const SuitMasks& masks)
{
    return EvaluateHighPacked(PackSuitMasks(masks));
}

inline HandValue EvaluateHigh(const Card* const cards[7])
{
    return EvaluateHighPacked(cards[0]->packedBit | cards[1]->packedBit | cards[2]->packedBit
        | cards[3]->packedBit | cards[4]->packedBit | cards[5]->packedBit | cards[6]->packedBit);
}

// Deuce-to-seven value of exactly five distinct cards: ace high, A-2-3-4-5 no straight;
// the LOWER value is the better hand.
//
// Fast path for the nine hands in ten that are high card or one pair: four or five
// distinct ranks, which leave no room for trips, and no flush or straight. Their kickers
// are exactly the ranks held once. Everything else goes to the ladder.
[[gnu::always_inline]] inline HandValue EvaluateDeuceToSevenPacked(uint64_t packed)
{
    const RankTables& t = Tables();
    const uint32_t all = FoldOr(packed);
    const uint32_t odd = FoldXor(packed);
    // Five cards of one suit: the lowest and the highest bit lie in the same 16-bit lane.
    // Five cards: `packed` is never zero, so the bit scans need no test for it.
    const int highBit = 63 - __builtin_clzll(packed);
    const bool flush = ((highBit ^ __builtin_ctzll(packed)) >> 4) == 0;
    // The wheel (straightTop 3) is no straight here, so it stays on the fast path; fewer
    // than four ranks read as kFewRanks, above every straight.
    if (t.lowStraightTop[all] > 3 || flush) [[unlikely]]
        return EvaluateDeuceToSevenLadder(UnpackSuitMasks(packed));
    // At most one pair: its shape is high card or one pair, without kickers.
    return (t.pairShape[all ^ odd] & ~kKickerBits) | odd;
}

inline HandValue EvaluateDeuceToSevenMasks(const SuitMasks& masks)
{
    return EvaluateDeuceToSevenPacked(PackSuitMasks(masks));
}

inline HandValue EvaluateDeuceToSeven(const Card* const cards[5])
{
    return EvaluateDeuceToSevenPacked(cards[0]->packedBit | cards[1]->packedBit
        | cards[2]->packedBit | cards[3]->packedBit | cards[4]->packedBit);
}

// Eight-or-better low of a set of ranks (5 to 7 cards' rank masks or-ed together), in the
// numbering of RankTables::lowEight; 0 when there is none. Lower is better.
inline uint16_t EvaluateLowEight(RankMask ranks) { return Tables().lowEight[ranks]; }

} // namespace oddsmill
