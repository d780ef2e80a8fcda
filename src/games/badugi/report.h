// The Badugi report in its plain and forum versions, and the run figures.
#pragma once

#include <cstddef>

#include "games/badugi/engine.h"

namespace oddsmill {

class Shell;

// What the report needs beyond the engine record.
struct BadugiReportInput {
    int typedCards[kBadugiMaxHands]; // cards typed per hand, 0..4
};

// Composes both versions of the report of a successful run into plain and forum (each of
// kReportCapacity characters).
void ComposeBadugiReport(
    const BadugiSim& sim, const BadugiReportInput& input, char* plain, char* forum);

// Fills shell.figures from the record, then shows the report.
void ShowBadugiReport(Shell& shell, const BadugiSim& sim, const BadugiReportInput& input);

} // namespace oddsmill
