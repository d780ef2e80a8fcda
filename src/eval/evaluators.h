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

// The suit masks of cards gathered by OR-ing their Card::packedBit.
inline SuitMasks UnpackSuitMasks(uint64_t packed)
{
    return SuitMasks { { uint16_t(packed), uint16_t(packed >> 16), uint16_t(packed >> 32),
        uint16_t(packed >> 48) } };
}

// The ranks a hand holds once, twice, three and four times, and at all.
struct RankMultiplicity {
    uint32_t all;
    uint32_t quads;
    uint32_t pairs;
    uint32_t singles;
    uint32_t trips;
};

inline RankMultiplicity CountRanks(const SuitMasks& masks)
{
    const uint32_t s0 = masks.suits[0], s1 = masks.suits[1];
    const uint32_t s2 = masks.suits[2], s3 = masks.suits[3];
    RankMultiplicity m;
    m.all = s0 | s1 | s2 | s3;
    m.quads = s0 & s1 & s2 & s3;
    const uint32_t odd = s0 ^ s1 ^ s2 ^ s3;
    m.pairs = m.all & ~(m.quads | odd);
    // Three of a rank always include both suits 0 and 1 or both suits 2 and 3; one of a
    // rank includes neither pair.
    m.singles = odd & ~((s0 & s1) | (s2 & s3));
    m.trips = odd & ~m.singles;
    return m;
}

// True when some suit holds five or more of the hand's cards.
inline bool HasFlush(const RankTables& t, const SuitMasks& masks)
{
    return (t.flushTop5[masks.suits[0]] | t.flushTop5[masks.suits[1]] | t.flushTop5[masks.suits[2]]
               | t.flushTop5[masks.suits[3]])
        != 0;
}

// The whole ladder of categories from the straight flush down, one test after another.
// Any hand gets its exact value from these; the fast paths below hand them only the hands
// that hold a flush, a straight, trips or quads.
HandValue EvaluateHighLadder(const SuitMasks& masks);
HandValue EvaluateDeuceToSevenLadder(const SuitMasks& masks);

// Value of the best five of exactly seven distinct cards (order does not matter), from the
// hand's suit masks.
//
// Most hands hold only pairs and single cards. For them the value is chosen among high
// card, one pair and two pair without a branch, since those three are too evenly spread
// for branches to be predicted; the others go to the ladder.
inline HandValue EvaluateHighMasks(const SuitMasks& masks)
{
    const RankTables& t = Tables();
    const RankMultiplicity m = CountRanks(masks);
    if ((m.trips | m.quads | t.straightTop[m.all]) != 0 || HasFlush(t, masks)) [[unlikely]]
        return EvaluateHighLadder(masks);

    // Chosen with masks rather than conditions, which the compiler would turn into
    // branches. The kicker source holds a third pair's rank only with three pairs.
    const uint32_t lowerPairs = m.pairs ^ t.top1[m.pairs];
    const uint32_t pairMask = 0u - uint32_t(m.pairs != 0);
    const uint32_t twoMask = 0u - uint32_t(lowerPairs != 0);
    const uint32_t kickers = (t.top5[m.singles] & ~pairMask)
        | (t.top3[m.singles] & pairMask & ~twoMask)
        | (t.top1[(lowerPairs ^ t.top1[lowerPairs]) | m.singles] & twoMask);
    const uint32_t category = kHighCard + (pairMask & 1) + (twoMask & 1);
    return MakeHandValue(
        category, t.topRank[m.pairs] & pairMask, t.topRank[lowerPairs] & twoMask, kickers);
}

inline HandValue EvaluateHigh(const Card* const cards[7])
{
    return EvaluateHighMasks(UnpackSuitMasks(cards[0]->packedBit | cards[1]->packedBit
        | cards[2]->packedBit | cards[3]->packedBit | cards[4]->packedBit | cards[5]->packedBit
        | cards[6]->packedBit));
}

// Deuce-to-seven value of exactly five distinct cards: ace high, A-2-3-4-5 no straight;
// the LOWER value is the better hand.
//
// Fast path for the nine hands in ten that are high card or one pair: four or five
// distinct ranks, which leave no room for trips, and no flush or straight. Their kickers
// are exactly the ranks held once. Everything else goes to the ladder.
inline HandValue EvaluateDeuceToSevenMasks(const SuitMasks& masks)
{
    const RankTables& t = Tables();
    const uint32_t s0 = masks.suits[0], s1 = masks.suits[1];
    const uint32_t s2 = masks.suits[2], s3 = masks.suits[3];
    const uint32_t all = s0 | s1 | s2 | s3;
    const uint32_t odd = s0 ^ s1 ^ s2 ^ s3;
    // Five cards of one suit: the suit masks hold nothing but `all`.
    const bool flush = (s0 == all) | (s1 == all) | (s2 == all) | (s3 == all);
    // The wheel (straightTop 3) is no straight here, so it stays on the fast path.
    if (std::popcount(all) < 4 || t.straightTop[all] > 3 || flush) [[unlikely]]
        return EvaluateDeuceToSevenLadder(masks);
    const uint32_t pairs = all ^ odd;
    const uint32_t pairMask = 0u - uint32_t(pairs != 0); // a mask: a condition would branch
    return MakeHandValue(kHighCard + (pairMask & 1), t.topRank[pairs] & pairMask, 0, odd);
}

inline HandValue EvaluateDeuceToSeven(const Card* const cards[5])
{
    return EvaluateDeuceToSevenMasks(UnpackSuitMasks(cards[0]->packedBit | cards[1]->packedBit
        | cards[2]->packedBit | cards[3]->packedBit | cards[4]->packedBit));
}

// Eight-or-better low of a set of ranks (5 to 7 cards' rank masks or-ed together), in the
// numbering of RankTables::lowEight; 0 when there is none. Lower is better.
inline uint16_t EvaluateLowEight(RankMask ranks) { return Tables().lowEight[ranks]; }

} // namespace oddsmill
