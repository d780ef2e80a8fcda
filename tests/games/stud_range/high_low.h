// A stud hand's high value and eight-or-better low, valued the plain way: what the stud
// deal's fast paths are held to in their tests.
#pragma once

#include <cstdint>

#include "eval/evaluators.h"
#include "games/stud_range/stud_deal.h"

namespace oddsmill {

// A high value and an eight-or-better low, as stud/8 keeps them.
struct HighLow {
    HandValue high;
    uint16_t low;
    bool operator==(const HighLow&) const = default;
};

// The plain path, through the ladder rather than the fast evaluator.
inline HighLow Reference(uint64_t cards)
{
    const SuitMasks m = SuitMasksOf(cards);
    return { EvaluateHighLadder(m),
        EvaluateLowEight(RankMask(m.suits[0] | m.suits[1] | m.suits[2] | m.suits[3])) };
}

} // namespace oddsmill
