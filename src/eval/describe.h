// Plain descriptions of hand values, as `oddsmill eval` prints them.
#pragma once

#include <cstdint>
#include <string>

#include "eval/hand_value.h"

namespace oddsmill {

// "straight flush, ace high", "full house, eights full of fives", "two pair, kings and
// eights", "high card, ace".
std::string DescribeHigh(HandValue value);
// The cards of a deuce-to-seven high-card hand, highest first ("7-5-4-3-2"); other
// categories as DescribeHigh, a flush with its cards ("flush, 7-5-4-3-2").
std::string DescribeDeuceToSeven(HandValue value);
// An eight-or-better low in the numbering of RankTables::lowEight: "8-7-6-4-3 low", or
// "no low" for 0.
std::string DescribeLowEight(uint16_t low);

} // namespace oddsmill
