// The kinds of hand a Badugi hand ends its trials with, for the final-hands figures
// (sim/final_hands.h): the size of its best sub-hand, and apart from them the Badugis by
// their top card. Their names and labels are the report's (report.cpp), in this order.
#pragma once

#include <cstdint>

#include "games/badugi/evaluator.h"

namespace oddsmill {

// Tally rows: the sizes, the Badugis by top card apart right after the four cards.
enum BadugiFinalRow : uint8_t {
    kFinalFourCards = 0,
    kFinalBadugiFour, // apart: the Badugis by top card, 4 high (A-2-3-4) ..
    kFinalBadugiKing = kFinalBadugiFour + 9, // .. king high
    kFinalThreeCards,
    kFinalTwoCards,
    kFinalOneCard,
    kBadugiFinalRows
};

// The splitting row of a value, by its bits 16..18: 5 - size (1 for four cards .. 4 for one).
constexpr int BadugiFinalRowOf(BadugiValue value)
{
    constexpr uint8_t kRowOfSizeCode[8] = { kFinalOneCard, kFinalFourCards, kFinalThreeCards,
        kFinalTwoCards, kFinalOneCard, kFinalOneCard, kFinalOneCard, kFinalOneCard };
    return kRowOfSizeCode[(value >> 16) & 0x7];
}

// The row apart of a four-card value: by its top card's ace-low value (3, the four, at least).
constexpr int BadugiFourCardRowOf(BadugiValue value)
{
    constexpr int kFourAceLow = 3;
    return kFinalBadugiFour + (31 - __builtin_clz(value & 0x1FFF)) - kFourAceLow;
}

} // namespace oddsmill
