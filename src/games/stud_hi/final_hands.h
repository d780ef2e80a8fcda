// The kinds of hand a stud high hand ends its trials with, for the final-hands figures
// (sim/final_hands.h): the nine categories of its best five cards.
#pragma once

#include "eval/hand_value.h"
#include "games/final_hand_rows.h"

namespace oddsmill {

inline constexpr int kStudHiFinalRows = 9;

inline constexpr FinalHandKind kStudHiFinalKinds[kStudHiFinalRows] = {
    { "high_card", "High card" },
    { "pair", "One pair" },
    { "two_pair", "Two pair" },
    { "three_of_a_kind", "Three of a kind" },
    { "straight", "Straight" },
    { "flush", "Flush" },
    { "full_house", "Full house" },
    { "four_of_a_kind", "Four of a kind" },
    { "straight_flush", "Straight flush" },
};

// The row of a high value: its category, high card first.
constexpr int StudHiFinalRowOf(HandValue value) { return int(CategoryOf(value)) - kHighCard; }

} // namespace oddsmill
