// Seven card stud high-low eight-or-better: the form, its START command and their ids.
#pragma once

#include "app/dialog.h"
#include "app/shell.h"

namespace oddsmill {

// Control ids of the stud high-low form (template 133) that only this game has; the inputs
// both stud forms share are in stud_ids (games/stud_range/stud_input.h).
namespace stud_hilo_ids {
    constexpr int kLowRainbow = 1025;
    constexpr int kLowTwoFlush = 1024;
    constexpr int kLowThreeFlush = 1023;
    constexpr int kTwoLowAll = 1038;
    constexpr int kTwoLowAce = 1039;
    constexpr int kFlushLowAll = 1026;
    constexpr int kFlushLowAce = 1033;
    constexpr int kExclude = 1084;
    constexpr int kTight = 1041;
    constexpr int kMedium = 1040;
    constexpr int kLoose = 1042;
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

// Example and Clear of the form, and the three three-card low presets.
void FillStudHiLoExample(Shell& shell, Dialog& dialog);
void ClearStudHiLoForm(Shell& shell, Dialog& dialog);

enum class LowPreset { Tight, Medium, Loose };
void ApplyLowPreset(Dialog& dialog, LowPreset preset);

} // namespace oddsmill
