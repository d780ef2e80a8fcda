// The high-hand (seven cards) and deuce-to-seven (five cards) evaluators.
#pragma once

#include <cstdint>

#include "cards/card.h"
#include "eval/hand_value.h"
#include "eval/rank_tables.h"

namespace oddsmill {

// Four per-suit rank masks of a hand: suits[i] bit r set when it holds rank r of suit i.
struct SuitMasks {
    uint16_t suits[kSuitCount];
};

// Value of the best five of exactly seven distinct cards (order does not matter).
HandValue EvaluateHigh(const Card* const cards[7]);
// The same from the hand's suit masks (seven distinct cards).
HandValue EvaluateHighMasks(const SuitMasks& masks);

// Deuce-to-seven value of exactly five distinct cards: ace high, A-2-3-4-5 no straight;
// the LOWER value is the better hand.
HandValue EvaluateDeuceToSeven(const Card* const cards[5]);
HandValue EvaluateDeuceToSevenMasks(const SuitMasks& masks);

// Eight-or-better low of a set of ranks (5 to 7 cards' rank masks or-ed together), in the
// numbering of RankTables::lowEight; 0 when there is none. Lower is better.
inline uint16_t EvaluateLowEight(RankMask ranks) { return Tables().lowEight[ranks]; }

}  // namespace oddsmill
