// The kinds of hand a stud high hand ends its trials with, for the final-hands figures
// (sim/final_hands.h): the nine categories of its best five cards. Their names and labels
// are the report's (report.cpp), in this order.
#pragma once

#include "eval/hand_value.h"

namespace oddsmill {

inline constexpr int kStudHiFinalRows = 9;

// The row of a high value: its category, high card first.
constexpr int StudHiFinalRowOf(HandValue value) { return int(CategoryOf(value)) - kHighCard; }

} // namespace oddsmill
