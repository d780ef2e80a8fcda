// Seven card stud high: the form, its START command and the report.
#pragma once

#include <cstddef>

#include "app/dialog.h"
#include "app/shell.h"
#include "games/stud_hi/engine.h"
#include "games/stud_range/range_categories.h"

namespace oddsmill {

// Control ids of the stud high form (template 131) beyond those both stud forms share
// (stud_input.h).
namespace stud_hi_ids {
    constexpr int kStart = 1024;
    constexpr int kExample = 1025;
    constexpr int kClear = 1026;
    constexpr int kOutput = 1033;
    constexpr int kCopyPlain = 1012;
    constexpr int kCopyForum = 1044;
} // namespace stud_hi_ids

// The form's dialog procedure.
bool StudHiFormProc(Shell& shell, Dialog& dialog, const Message& message);

// START: reads and checks the open form, runs the engine and shows the report, or the
// message of the first check that failed.
void RunStudHi(Shell& shell);

void FillStudHiExample(Shell& shell, Dialog& dialog);
// Empties every input but the number of trials, and the output pane; the report buffers
// keep the last report.
void ClearStudHiForm(Shell& shell, Dialog& dialog);

// The two report texts of a successful run (each of kReportCapacity characters);
// `inputs` is read only with a range hand.
void ComposeStudHiReport(const StudHiSim& sim, const RangeInputs& inputs, char* plain, char* forum);

// The launch's figures of a successful run, for the command line and the web page.
void FillStudHiFigures(const StudHiSim& sim, RunFigures& figures);

} // namespace oddsmill
