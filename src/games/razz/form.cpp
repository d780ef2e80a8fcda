// The razz form's procedure and its Example and Clear buttons; the presets and the exclusive
// pairs of two-card low boxes are the low side's (low_form.h).
#include "app/games.h"
#include "games/razz/game.h"
#include "games/stud_range/stud_input.h"

namespace oddsmill {

namespace {

    using namespace razz_ids;
    using namespace stud_ids;

    bool OwnCommand(Shell&, Dialog& dialog, int id) { return HandleLowRangeCommand(dialog, id); }

} // namespace

void FillRazzExample(Shell&, Dialog& dialog)
{
    dialog.SetText(kTrials, std::string_view("100000"));
    dialog.SetText(kDead, std::string_view("kc qd 9s jh"));
    dialog.SetText(kFirstHand, std::string_view("as 2d 7c 4h kd"));
    for (int id = kFirstHand + 1; id <= kLastHand; ++id)
        dialog.SetText(id, std::string_view(""));
    dialog.SetText(kDoor, std::string_view("5s"));
    dialog.SetText(kBoard, std::string_view("6h 8c"));
    // The example is the whole form: a rank left in the exclusion box would change it.
    dialog.SetText(kExclude, std::string_view(""));
    for (int id : kLowRangeBoxes)
        dialog.SetChecked(id, false);
    ApplyLowPreset(dialog, LowPreset::Medium);
}

void ClearRazzForm(Shell&, Dialog& dialog)
{
    constexpr int kEmptied[] = { kDead, kDoor, kBoard, kOutput };
    for (int id = kFirstHand; id <= kLastHand; ++id)
        dialog.SetText(id, std::string_view(""));
    for (int id : kEmptied)
        dialog.SetText(id, std::string_view(""));
    for (int id : kLowRangeEdits)
        dialog.SetText(id, std::string_view(""));
    for (int id : kLowRangeBoxes)
        dialog.SetChecked(id, false);
}

bool RazzFormProc(Shell& shell, Dialog& dialog, const Message& message)
{
    static const FormHandlers handlers { RunRazz, FillRazzExample, ClearRazzForm, OwnCommand };
    return HandleFormMessage(shell, dialog, message, kRazzGame, handlers);
}

} // namespace oddsmill
