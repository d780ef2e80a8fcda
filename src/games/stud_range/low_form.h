// The low side of a stud range form, which the stud high-low and the razz forms both have:
// the three three-card low range boxes with their presets, the two exclusive pairs of
// two-card low boxes and the box of excluded ranks. Both templates give these controls the
// same ids, so one set of buttons and one reader serve either form.
//
// A form's procedure hands its commands to HandleLowRangeCommand; its run, on a range hand,
// calls SelectLowRange between ExcludeKnownCards and the categories that follow the lows.
#pragma once

#include "app/dialog.h"
#include "app/shell.h"
#include "games/stud_range/combo_table.h"
#include "games/stud_range/low_range.h"

namespace oddsmill {

// Control ids of the low side, alike in every template that has one.
namespace low_ids {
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
} // namespace low_ids

// What Clear empties and unticks of the low side.
inline constexpr int kLowRangeEdits[]
    = { low_ids::kLowRainbow, low_ids::kLowTwoFlush, low_ids::kLowThreeFlush, low_ids::kExclude };
inline constexpr int kLowRangeBoxes[]
    = { low_ids::kTwoLowAll, low_ids::kTwoLowAce, low_ids::kFlushLowAll, low_ids::kFlushLowAce };

// Writes the preset's three ranges into the rainbow, 2 flush and 3 flush boxes, in this
// order; nothing else changes.
enum class LowPreset { Tight, Medium, Loose };
void ApplyLowPreset(Dialog& dialog, LowPreset preset);

// The low side's buttons: a preset fills its ranges; a two-card low box that is now ticked
// (it toggles itself) unticks its partner. True when `id` was one of them.
bool HandleLowRangeCommand(Dialog& dialog, int id);

// Reads the low side of the open form into `low` and narrows the table with it, in this
// order: the excluded ranks struck out, the three ranges read (the message of the first
// that cannot be read is returned, and nothing is selected), then the three-card lows, the
// two-card lows and the 3-flush two-card lows that are asked for. Null when it passed.
const char* SelectLowRange(Shell& shell, ComboTable& table, LowRangeInputs& low);

} // namespace oddsmill
