// The high-hand and deuce-to-seven evaluators: four suit masks, a dozen bit operations and
// a few RankTables lookups per hand, no loops over ranks.
#include "eval/evaluators.h"

namespace oddsmill {

namespace {

    constexpr uint8_t kNoRank = 255;
    constexpr uint8_t kWheelTop = 3;

    // The rank multiplicities of a hand, from its suit masks.
    struct Multiplicity {
        uint32_t all;
        uint32_t quads;
        uint32_t pairs;
        uint32_t singles;
        uint32_t trips;
    };

    inline Multiplicity CountRanks(uint32_t s0, uint32_t s1, uint32_t s2, uint32_t s3)
    {
        Multiplicity m;
        m.all = s0 | s1 | s2 | s3;
        m.quads = s0 & s1 & s2 & s3;
        const uint32_t odd = s0 ^ s1 ^ s2 ^ s3;
        m.pairs = m.all & ~(m.quads | odd);
        // Three of a rank always includes both suits 0 and 1 or both suits 2 and 3.
        m.singles = odd & ~((s0 & s1) | (s2 & s3));
        m.trips = odd & ~m.singles;
        return m;
    }

    // Packs one card into a word holding the four suit masks 16 bits apart.
    inline uint64_t SuitBit(const Card* card)
    {
        return uint64_t(1) << (card->suit * 16 + card->rank);
    }

    inline SuitMasks Unpack(uint64_t packed)
    {
        return SuitMasks { { uint16_t(packed), uint16_t(packed >> 16), uint16_t(packed >> 32),
            uint16_t(packed >> 48) } };
    }

} // namespace

HandValue EvaluateHighMasks(const SuitMasks& masks)
{
    const RankTables& t = Tables();
    const uint32_t s[kSuitCount]
        = { masks.suits[0], masks.suits[1], masks.suits[2], masks.suits[3] };
    const Multiplicity m = CountRanks(s[0], s[1], s[2], s[3]);
    const uint32_t straight = t.straightTop[m.all];

    // Seven cards hold at most one suit of five or more.
    uint32_t flush = 0;
    for (int suit = 0; suit < kSuitCount; ++suit) {
        const uint32_t top5 = t.flushTop5[s[suit]];
        if (top5 != 0) {
            const uint32_t suitedTop = t.straightTop[s[suit]];
            if (suitedTop != 0)
                return MakeHandValue(kStraightFlush, suitedTop, 0, 0);
            flush = top5;
            break;
        }
    }

    if (m.quads != 0)
        return MakeHandValue(kFourOfAKind, t.topRank[m.quads], 0, t.top1[m.all & ~m.quads]);

    const uint32_t tripRank = t.topRank[m.trips];
    if (m.trips != 0) {
        // With two sets of trips the lower one plays as the pair.
        const uint32_t pairRank = t.topRank[(m.trips | m.pairs) & ~(1u << tripRank)];
        if (pairRank != kNoRank)
            return MakeHandValue(kFullHouse, tripRank, pairRank, 0);
    }
    if (flush != 0)
        return MakeHandValue(kFlush, 0, 0, flush);
    if (straight != 0)
        return MakeHandValue(kStraight, straight, 0, 0);
    if (m.trips != 0)
        return MakeHandValue(kThreeOfAKind, tripRank, 0, t.top2[m.singles]);
    if (m.pairs != 0) {
        const uint32_t high = t.topRank[m.pairs];
        const uint32_t rest = m.pairs & ~(1u << high);
        if (rest != 0) {
            const uint32_t low = t.topRank[rest];
            // A third pair can still supply the kicker.
            const uint32_t kicker = t.top1[(m.pairs | m.singles) & ~((1u << high) | (1u << low))];
            return MakeHandValue(kTwoPair, high, low, kicker);
        }
        return MakeHandValue(kOnePair, high, 0, t.top3[m.singles]);
    }
    return MakeHandValue(kHighCard, 0, 0, t.top5[m.singles]);
}

HandValue EvaluateHigh(const Card* const cards[7])
{
    const uint64_t packed = SuitBit(cards[0]) | SuitBit(cards[1]) | SuitBit(cards[2])
        | SuitBit(cards[3]) | SuitBit(cards[4]) | SuitBit(cards[5]) | SuitBit(cards[6]);
    return EvaluateHighMasks(Unpack(packed));
}

HandValue EvaluateDeuceToSevenMasks(const SuitMasks& masks)
{
    const RankTables& t = Tables();
    const uint32_t s[kSuitCount]
        = { masks.suits[0], masks.suits[1], masks.suits[2], masks.suits[3] };
    const Multiplicity m = CountRanks(s[0], s[1], s[2], s[3]);
    // The ace only plays high: A-2-3-4-5 is no straight.
    uint32_t straight = t.straightTop[m.all];
    if (straight == kWheelTop)
        straight = 0;

    uint32_t flush = 0;
    for (int suit = 0; suit < kSuitCount; ++suit) {
        const uint32_t top5 = t.flushTop5[s[suit]];
        if (top5 != 0) {
            const uint32_t suitedTop = t.straightTop[s[suit]];
            if (suitedTop != 0 && suitedTop != kWheelTop)
                return MakeHandValue(kStraightFlush, suitedTop, 0, 0);
            flush = top5;
            break;
        }
    }

    // With exactly five cards the singles are exactly the kickers.
    if (m.quads != 0)
        return MakeHandValue(kFourOfAKind, t.topRank[m.quads], 0, m.singles);
    if (m.trips != 0 && m.pairs != 0)
        return MakeHandValue(kFullHouse, t.topRank[m.trips], t.topRank[m.pairs], 0);
    if (flush != 0)
        return MakeHandValue(kFlush, 0, 0, flush);
    if (straight != 0)
        return MakeHandValue(kStraight, straight, 0, 0);
    if (m.trips != 0)
        return MakeHandValue(kThreeOfAKind, t.topRank[m.trips], 0, m.singles);
    if (m.pairs != 0) {
        const uint32_t high = t.topRank[m.pairs];
        const uint32_t rest = m.pairs & ~(1u << high);
        if (rest != 0)
            return MakeHandValue(kTwoPair, high, t.topRank[rest], m.singles);
        return MakeHandValue(kOnePair, high, 0, m.singles);
    }
    return MakeHandValue(kHighCard, 0, 0, m.singles);
}

HandValue EvaluateDeuceToSeven(const Card* const cards[5])
{
    const uint64_t packed = SuitBit(cards[0]) | SuitBit(cards[1]) | SuitBit(cards[2])
        | SuitBit(cards[3]) | SuitBit(cards[4]);
    return EvaluateDeuceToSevenMasks(Unpack(packed));
}

} // namespace oddsmill
