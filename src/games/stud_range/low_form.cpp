/*
 * Handles the low side of a stud range form, from its buttons to the combinations selected in the
 * table. Button commands only change the form's controls. At the start of a run SelectLowRange
 * reads those controls into a LowRangeInputs, strikes out the excluded ranks and selects the
 * categories; the same inputs later tell which range boxes were in use.
 */
#include "games/stud_range/low_form.h"

#include <utility>

namespace oddsmill {

namespace {

    using namespace low_ids;

    struct PresetRow {
        const char* rainbow;
        const char* twoFlush;
        const char* threeFlush;
    };

    // Each row widens from rainbow to 2 flush; a 3-flush range takes every three-card low.
    constexpr PresetRow kPresets[] = {
        { "5* 6* 7x54A 8x6A", "5* 6* 7x543A 8x65A", "*" }, // Tight
        { "5* 6* 7x543A 8x654A", "5* 6* 7* 8x654A", "*" }, // Medium
        { "*", "*", "*" }, // Loose
    };

    // The other box of a two-card low pair, or 0 when `id` is none of them.
    int PartnerBox(int id)
    {
        // The pairing is symmetric, and 0 can mean "none" because no control of the low side has
        // that id.
        switch (id) {
        case kTwoLowAll:
            return kTwoLowAce;
        case kTwoLowAce:
            return kTwoLowAll;
        case kFlushLowAll:
            return kFlushLowAce;
        case kFlushLowAce:
            return kFlushLowAll;
        default:
            return 0;
        }
    }

    bool Ticked(Shell& shell, int id) { return shell.currentForm->IsChecked(id); }

} // namespace

void ApplyLowPreset(Dialog& dialog, LowPreset preset)
{
    // The enum value is the row number, so LowPreset and kPresets must stay in the same order.
    const PresetRow& row = kPresets[int(preset)];
    dialog.SetText(kLowRainbow, std::string_view(row.rainbow));
    dialog.SetText(kLowTwoFlush, std::string_view(row.twoFlush));
    dialog.SetText(kLowThreeFlush, std::string_view(row.threeFlush));
}

bool HandleLowRangeCommand(Dialog& dialog, int id)
{
    switch (id) {
    case kTight:
        ApplyLowPreset(dialog, LowPreset::Tight);
        return true;
    case kMedium:
        ApplyLowPreset(dialog, LowPreset::Medium);
        return true;
    case kLoose:
        ApplyLowPreset(dialog, LowPreset::Loose);
        return true;
    default:
        break;
    }
    const int partner = PartnerBox(id);
    if (partner == 0)
        return false;
    // The box has already toggled itself, so this sees its new state. Unticking a box leaves its
    // partner alone, which lets both be off.
    if (dialog.IsChecked(id))
        dialog.SetChecked(partner, false);
    return true;
}

// The tick flags are written only when a box of their pair is ticked, so the caller passes a fresh
// LowRangeInputs. On a refusal the three masks are already stored but the flags are not yet set.
FieldError ReadLowRange(Shell& shell, LowRangeInputs& low)
{
    low.excluded = ParseRankSet(shell.ReadField(kExclude));
    const std::pair<int, LowRangeMask*> ranges[] = { { kLowRainbow, &low.rainbow },
        { kLowTwoFlush, &low.twoFlush }, { kLowThreeFlush, &low.threeFlush } };
    for (const auto& [id, mask] : ranges)
        *mask = ParseLowRange(shell.ReadField(id));
    // A separate pass after all three are parsed; the array order makes the rainbow box the first
    // reported when several are unreadable.
    for (const auto& [id, mask] : ranges)
        if (*mask == kLowRangeInvalid)
            return { kInvalidLowRangeMessage, id };
    low.threeCardLows = low.rainbow != 0 || low.twoFlush != 0 || low.threeFlush != 0;
    // Of a pair of boxes "all" wins, should both ever be ticked.
    if (Ticked(shell, kTwoLowAll) || Ticked(shell, kTwoLowAce)) {
        low.twoCardLows = true;
        // Ace only ticked gives true; "all" ticked, alone or with the ace box, gives false.
        low.twoCardAceOnly = !Ticked(shell, kTwoLowAll);
    }
    if (Ticked(shell, kFlushLowAll) || Ticked(shell, kFlushLowAce)) {
        low.threeFlushTwoCardLows = true;
        low.threeFlushAceOnly = !Ticked(shell, kFlushLowAll);
    }
    return {};
}

// Categories not asked for are skipped. The empty-range check runs this again on tables of its
// own, so it depends on nothing but its arguments.
void SelectLowCategories(ComboTable& table, const LowRangeInputs& low)
{
    if (low.threeCardLows)
        SelectThreeCardLows(table, low.rainbow, low.twoFlush, low.threeFlush);
    if (low.twoCardLows)
        SelectTwoCardLows(table, low.twoCardAceOnly);
    if (low.threeFlushTwoCardLows)
        SelectThreeFlushTwoCardLows(table, low.threeFlushAceOnly);
}

FieldError SelectLowRange(Shell& shell, ComboTable& table, LowRangeInputs& low)
{
    if (FieldError error = ReadLowRange(shell, low))
        return error;
    // Must come before the selection: an entry already selected would still be collected after its
    // rank was struck out.
    ExcludeRanks(table, low.excluded);
    SelectLowCategories(table, low);
    return {};
}

// Writes at most three ids from the start of boxes; the returned count is where a caller can
// append the high category boxes.
int LowRangeBoxesInUse(const LowRangeInputs& low, int boxes[kMaxRangeBoxes])
{
    const std::pair<int, LowRangeMask> ranges[] = { { kLowRainbow, low.rainbow },
        { kLowTwoFlush, low.twoFlush }, { kLowThreeFlush, low.threeFlush } };
    int count = 0;
    for (const auto& [id, mask] : ranges)
        if (mask != 0)
            boxes[count++] = id;
    return count;
}

} // namespace oddsmill
