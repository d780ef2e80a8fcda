// Razz: the form, its START command and the report.
#pragma once

#include "app/dialog.h"
#include "app/figures.h"
#include "app/shell.h"
#include "games/razz/engine.h"
#include "games/stud_range/low_form.h"
#include "games/stud_range/low_range.h"

namespace oddsmill {

// Control ids of the razz form (template 135) beyond those the stud forms share: the inputs
// of every stud form are in stud_ids (games/stud_range/stud_input.h), those of the low side
// in low_ids (games/stud_range/low_form.h), which these ids include.
namespace razz_ids {
    using namespace low_ids;
    constexpr int kStart = 1034;
    constexpr int kExample = 1036;
    constexpr int kClear = 1035;
    constexpr int kOutput = 1037;
    constexpr int kCopyPlain = 1012;
    constexpr int kCopyForum = 1044;
} // namespace razz_ids

// The form's dialog procedure.
bool RazzFormProc(Shell& shell, Dialog& dialog, const Message& message);

// START: reads and checks the open form, runs the engine and shows the report, or the
// message of the first check that failed.
void RunRazz(Shell& shell);

// Fills in a whole example: one regular hand against a range hand of the Medium lows, every
// other input emptied (the output pane is left alone).
void FillRazzExample(Shell& shell, Dialog& dialog);
// Empties every input but the number of trials, and the output pane; the report buffers
// keep the last report.
void ClearRazzForm(Shell& shell, Dialog& dialog);

// The two report texts of a successful run (each of kReportCapacity characters); `low` is
// read only with a range hand.
void ComposeRazzReport(const RazzSim& sim, const LowRangeInputs& low, char* plain, char* forum);

// The launch's figures of a successful run, for the command line and the web page.
void FillRazzFigures(const RazzSim& sim, RunFigures& figures);

} // namespace oddsmill
