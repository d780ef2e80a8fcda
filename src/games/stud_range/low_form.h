// The low side of a stud range form, which the stud high-low and the razz forms both have:
// the three three-card low range boxes with their presets, the two exclusive pairs of
// two-card low boxes and the box of excluded ranks. Both templates give these controls the
// same ids, so one set of buttons and one reader serve either form.
//
// A form's procedure hands its commands to HandleLowRangeCommand; its run, on a range hand,
// calls SelectLowRange between ExcludeKnownCards and the categories that follow the lows,
// and EmptyLowRangeError when the range came out empty.
#pragma once

#include "app/dialog.h"
#include "app/shell.h"
#include "games/report_parts.h"
#include "games/stud_range/combo_table.h"
#include "games/stud_range/low_range.h"
#include "games/stud_range/range_categories.h"
#include "games/stud_range/stud_input.h"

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

// Reads the low side of the open form into `low`: the excluded ranks, the three ranges (the
// first that cannot be read is refused with kInvalidLowRangeMessage, about its box) and the
// two-card low boxes.
FieldError ReadLowRange(Shell& shell, LowRangeInputs& low);

// Chooses, in this order, the three-card lows, the two-card lows and the 3-flush two-card
// lows that `low` asks for.
void SelectLowCategories(ComboTable& table, const LowRangeInputs& low);

// ReadLowRange, then the excluded ranks struck out of the table and SelectLowCategories;
// nothing is selected when a range is refused.
FieldError SelectLowRange(Shell& shell, ComboTable& table, LowRangeInputs& low);

// The low range boxes in use (holding a range), in the form's order, into `boxes`; returns
// how many.
int LowRangeBoxesInUse(const LowRangeInputs& low, int boxes[kMaxRangeBoxes]);

// EmptyRangeError for a form with a low side: its low categories and, when `high` is given,
// the high ones after them (stud/8); `record` holds the known cards. With nothing in use it
// names `firstCategory`.
template <class Record>
FieldError EmptyLowRangeError(Shell& shell, const Record& record, const RangeInputs& door,
    const LowRangeInputs& low, const RangeInputs* high, int firstCategory)
{
    int boxes[kMaxRangeBoxes];
    EmptyRange range;
    range.anyCategory = low.threeCardLows || low.twoCardLows || low.threeFlushTwoCardLows
        || (high != nullptr && AnyHighCategory(*high));
    range.lowRanges = true;
    range.boxes = boxes;
    range.boxCount = LowRangeBoxesInUse(low, boxes);
    if (high != nullptr)
        range.boxCount = TickedHighCategoryBoxes(*high, boxes, range.boxCount);
    auto select = [&](ComboTable& table) {
        SelectLowCategories(table, low);
        if (high != nullptr)
            SelectHighCategories(table, *high);
    };
    range.choosesByDoorAlone = CombosChosen(door, select) != 0;
    const bool choosesDespiteKnownCards = CombosChosen(door, [&](ComboTable& table) {
        ExcludeKnownCards(table, record);
        select(table);
    }) != 0;
    if (choosesDespiteKnownCards)
        range.excludeBox = low_ids::kExclude;
    return EmptyRangeError(shell, range, firstCategory);
}

} // namespace oddsmill
