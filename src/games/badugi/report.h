// The Badugi report in its plain and forum versions, and the run figures.
#pragma once

#include <cstddef>

#include "app/figures.h"
#include "games/badugi/engine.h"
#include "games/engine_rounds.h"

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

// The launch's figures of a successful run, for the command line and the web page.
void FillBadugiFigures(const BadugiSim& sim, RunFigures& figures);

// Fills shell.figures from the record, then shows the report (ShowRunReport).
void ShowBadugiReport(
    Shell& shell, const BadugiSim& sim, const BadugiReportInput& input, const RunRounds& rounds);

} // namespace oddsmill
