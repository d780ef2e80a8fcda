// The final-hands figures of one hand from its tally (sim/final_hands.h), the same way in
// every game.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "app/figures.h"
#include "sim/final_hands.h"

namespace oddsmill {

// A game's row of the tally: its names, and whether it stands apart from the rows that
// split the trials (FinalHandRow::apart), as a part of one of them (partOf, its name) or as
// a tally across them (partOf null).
struct FinalHandKind {
    const char* name;
    const char* label;
    bool apart = false;
    const char* partOf = nullptr;
};

// The rows of `kinds` (kinds[r] is tally row r) that some trial ended in, in the kinds'
// order, as percentages of `trialsRun`. A hand that always ends the same way has one row.
std::vector<FinalHandRow> FinalHandRows(
    const FinalHandCounts& counts, uint64_t trialsRun, std::span<const FinalHandKind> kinds);

} // namespace oddsmill
