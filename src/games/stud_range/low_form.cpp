#include "games/stud_range/low_form.h"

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
    if (dialog.IsChecked(id))
        dialog.SetChecked(partner, false);
    return true;
}

const char* SelectLowRange(Shell& shell, ComboTable& table, LowRangeInputs& low)
{
    low.excluded = ParseRankSet(shell.ReadField(kExclude));
    ExcludeRanks(table, low.excluded);

    low.rainbow = ParseLowRange(shell.ReadField(kLowRainbow));
    low.twoFlush = ParseLowRange(shell.ReadField(kLowTwoFlush));
    low.threeFlush = ParseLowRange(shell.ReadField(kLowThreeFlush));
    if (low.rainbow == kLowRangeInvalid || low.twoFlush == kLowRangeInvalid
        || low.threeFlush == kLowRangeInvalid)
        return kInvalidLowRangeMessage;
    if (low.rainbow != 0 || low.twoFlush != 0 || low.threeFlush != 0) {
        low.threeCardLows = true;
        SelectThreeCardLows(table, low.rainbow, low.twoFlush, low.threeFlush);
    }
    // Of a pair of boxes "all" wins, should both ever be ticked.
    if (Ticked(shell, kTwoLowAll) || Ticked(shell, kTwoLowAce)) {
        low.twoCardLows = true;
        low.twoCardAceOnly = !Ticked(shell, kTwoLowAll);
        SelectTwoCardLows(table, low.twoCardAceOnly);
    }
    if (Ticked(shell, kFlushLowAll) || Ticked(shell, kFlushLowAce)) {
        low.threeFlushTwoCardLows = true;
        low.threeFlushAceOnly = !Ticked(shell, kFlushLowAll);
        SelectThreeFlushTwoCardLows(table, low.threeFlushAceOnly);
    }
    return nullptr;
}

} // namespace oddsmill
