// Seven card stud high-low eight-or-better: the form, its START command and their ids.
#pragma once

#include "app/dialog.h"
#include "app/shell.h"
#include "games/stud_range/low_form.h"

namespace oddsmill {

// Control ids of the stud high-low form (template 133) beyond those the stud forms share: the
// inputs of every stud form are in stud_ids (games/stud_range/stud_input.h), those of the
// low side in low_ids (games/stud_range/low_form.h), which these ids include.
namespace stud_hilo_ids {
    using namespace low_ids;
    constexpr int kStart = 1034;
    constexpr int kExample = 1036;
    constexpr int kClear = 1035;
    constexpr int kOutput = 1037;
    constexpr int kCopyPlain = 1012;
    constexpr int kCopyForum = 1044;
} // namespace stud_hilo_ids

// The form's dialog procedure.
bool StudHiLoFormProc(Shell& shell, Dialog& dialog, const Message& message);

// START: reads and checks the open form, runs the engine and shows the report (or the
// first failed check's message).
void RunStudHiLo(Shell& shell);

// Example and Clear of the form (its presets: ApplyLowPreset of low_form.h).
void FillStudHiLoExample(Shell& shell, Dialog& dialog);
void ClearStudHiLoForm(Shell& shell, Dialog& dialog);

} // namespace oddsmill
