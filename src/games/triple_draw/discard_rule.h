// The discard rule of one hand in one later draw, on the ranks of its five cards. Shared by
// ChooseDiscards and the engine's trial loop, which keeps ranks instead of Card references.
#pragma once

#include <cstdint>

#include "eval/rank_tables.h"
#include "games/triple_draw/engine.h"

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

} // namespace oddsmill
