// The ladders of the high-hand and deuce-to-seven evaluators: the categories tested one
// after another from the top, each only once the higher ones are excluded. The inline fast
// paths of evaluators.h send here the hands that hold a flush, a straight, trips or quads.
#include "eval/evaluators.h"

namespace oddsmill {

namespace {

    constexpr uint32_t kNoRank = 255;
    constexpr uint32_t kWheelTop = 3;

} // namespace

HandValue EvaluateHighLadder(SuitMasks masks)
{
    const RankTables& t = Tables();
    const RankMultiplicity m = CountRanks(PackSuitMasks(masks));
    const uint32_t straight = t.straightTop[m.all];

    // Seven cards hold at most one suit of five or more.
    uint32_t flush = 0;
    for (uint32_t suitMask : masks.suits) {
        const uint32_t top5 = t.flushTop5[suitMask];
        if (top5 != 0) {
            const uint32_t suitedTop = t.straightTop[suitMask];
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

HandValue EvaluateDeuceToSevenLadder(SuitMasks masks)
{
    const RankTables& t = Tables();
    const RankMultiplicity m = CountRanks(PackSuitMasks(masks));
    // The ace only plays high: A-2-3-4-5 is no straight.
    uint32_t straight = t.straightTop[m.all];
    if (straight == kWheelTop)
        straight = 0;

    uint32_t flush = 0;
    for (uint32_t suitMask : masks.suits) {
        const uint32_t top5 = t.flushTop5[suitMask];
        if (top5 != 0) {
            // A suited A-2-3-4-5 is a flush, not a straight flush.
            const uint32_t suitedTop = t.straightTop[suitMask];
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

} // namespace oddsmill
