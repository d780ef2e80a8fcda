// The kinds of hand a triple draw hand ends its trials with, for the final-hands figures
// (sim/final_hands.h): the lows by top card, then everything with a pair, a straight or a
// flush; and apart from them, the best low there is. Their names and labels are the run's
// (run.cpp), in this order.
#pragma once

#include <cstdint>

#include "cards/card.h"
#include "eval/hand_value.h"

namespace oddsmill {

// Tally rows, each row apart right after the row it is a part of.
enum TripleDrawFinalRow : uint8_t {
    kFinalLow7 = 0,
    kFinalLow75432, // apart: a part of kFinalLow7
    kFinalLow8,
    kFinalLow9,
    kFinalLow10,
    kFinalLowJ, // jack, queen, king or ace on top (A-2-3-4-5 is an ace high here)
    kFinalPaired, // a pair, a straight, a flush or better
    kTripleDrawFinalRows
};

// 7-5-4-3-2 of different suits: the deuce-to-seven value of the number one hand.
inline constexpr HandValue kNumberOne = MakeHandValue(kHighCard, 0, 0, 0x002F);

// The splitting row of a deuce-to-seven value. A high-card value's kickers are its five
// ranks (rank index 0 the deuce), so its top bit is the card the low is named by; five
// different ranks without a straight have a 7 (index 5) on top at the lowest.
constexpr int TripleDrawFinalRowOf(HandValue value)
{
    constexpr uint8_t kRowOfTop[kRankCount]
        = { kFinalLow7, kFinalLow7, kFinalLow7, kFinalLow7, kFinalLow7, kFinalLow7, kFinalLow8,
              kFinalLow9, kFinalLow10, kFinalLowJ, kFinalLowJ, kFinalLowJ, kFinalLowJ };
    if (CategoryOf(value) != kHighCard)
        return kFinalPaired;
    return kRowOfTop[31 - __builtin_clz(KickersOf(value))];
}

} // namespace oddsmill
