// The stud high-low report, plain and forum, and the run's figures.
#pragma once

#include <cstddef>

#include "app/shell.h"
#include "games/engine_rounds.h"
#include "games/stud_hilo/engine.h"
#include "games/stud_range/low_range.h"
#include "games/stud_range/range_categories.h"

namespace oddsmill {

// Appends the range line: "Hand 0 range: ", the low pieces, the high category pieces, the
// hi-cards piece with its bar, the excluded ranks and two line breaks.
void AppendHiLoRangeLine(
    const RangeInputs& inputs, const LowRangeInputs& low, char* text, size_t capacity);

// Appends the breakdown: the header line, the three low counts, then the eight high ones,
// each with its truncated share of the combinations.
void AppendHiLoBreakdown(const RangeBlock& range, int64_t trials, char* text, size_t capacity);

// The launch's figures of a successful run, for the command line and the web page.
void FillStudHiLoFigures(const StudHiLoSim& sim, RunFigures& figures);

// Composes both report texts of a successful run (status Ok), fills shell.figures from the
// record and shows the report (ShowRunReport).
void ReportStudHiLo(Shell& shell, const StudHiLoSim& sim, const RangeInputs& inputs,
    const LowRangeInputs& low, const RunRounds& rounds);

} // namespace oddsmill
