// The stud high-low form: its procedure, Example and Clear; the low presets and the two
// exclusive pairs of two-card low boxes are the low side's (low_form.h).
#include "app/games.h"
#include "games/stud_hilo/game.h"
#include "games/stud_range/stud_input.h"

namespace oddsmill {

namespace {

    using namespace stud_hilo_ids;
    using namespace stud_ids;

    // Example and Clear walk from the first id to the last, so the six ids must stay consecutive,
    // with no other control's id between them.
    constexpr int kFirstLowestEdit = kFlushLowest; // 1027 .. 1032: flush, straights, hi cards
    constexpr int kLastLowestEdit = kHiLowest2;

    // Adapts the low side's handler, which needs no Shell, to the signature the handler table
    // takes, and passes its answer on.
    bool OwnCommand(Shell&, Dialog& dialog, int id) { return HandleLowRangeCommand(dialog, id); }

} // namespace

void FillStudHiLoExample(Shell&, Dialog& dialog)
{
    dialog.SetText(kTrials, std::string_view("100000"));
    dialog.SetText(kDead, std::string_view("ks kc"));
    dialog.SetText(kFirstHand, std::string_view("as ac 9h 3d 2h"));
    for (int id = kFirstHand + 1; id <= kLastHand; ++id)
        dialog.SetText(id, std::string_view(""));
    // Every box is set, the unticked ones too, because the form may still hold the user's earlier
    // choices.
    dialog.SetChecked(kRolledUp, true);
    dialog.SetChecked(kSplitPairs, true);
    dialog.SetChecked(kWiredPairs, true);
    dialog.SetChecked(kThreeFlushes, false);
    dialog.SetChecked(kThreeStraights, false);
    dialog.SetChecked(kHiCards, false);
    // Both boxes of each exclusive pair are written, so no pair can end up with two ticks whatever
    // was set before: the first pair ends with none, the second with kFlushLowAll only.
    dialog.SetChecked(kTwoLowAll, false);
    dialog.SetChecked(kTwoLowAce, false);
    dialog.SetChecked(kFlushLowAll, true);
    dialog.SetChecked(kFlushLowAce, false);
    dialog.SetText(kDoor, std::string_view("4c"));
    dialog.SetText(kBoard, std::string_view("5s 6c"));
    dialog.SetText(kSplitOffsuit, std::string_view("2-8,A"));
    dialog.SetText(kSplitTwoFlush, std::string_view("2-8,A"));
    dialog.SetText(kWiredOffsuit, std::string_view("2-8,Q+"));
    dialog.SetText(kWiredTwoFlush, std::string_view("2-8,J+"));
    // The flush, straight and high-card boxes are unticked above, so the fields with their lowest
    // cards are emptied to match.
    for (int id = kFirstLowestEdit; id <= kLastLowestEdit; ++id)
        dialog.SetText(id, std::string_view(""));
    // The fields kLowRainbow, kLowTwoFlush and kLowThreeFlush are not written above; the low
    // side's settings are left to the preset.
    ApplyLowPreset(dialog, LowPreset::Medium);
}

void ClearStudHiLoForm(Shell&, Dialog& dialog)
{
    // kTrials is in none of the lists, so the number of trials survives Clear. The six lowest-card
    // fields are missing here because the loop over their id range empties them.
    constexpr int kEmptied[] = { kDead, kDoor, kBoard, kSplitOffsuit, kSplitTwoFlush, kWiredOffsuit,
        kWiredTwoFlush, kLowRainbow, kLowTwoFlush, kLowThreeFlush, kExclude, kOutput };
    // The same ten boxes that Example sets; a box added to the form belongs in both places.
    constexpr int kUnticked[] = { kRolledUp, kSplitPairs, kWiredPairs, kThreeFlushes,
        kThreeStraights, kHiCards, kTwoLowAll, kTwoLowAce, kFlushLowAll, kFlushLowAce };
    for (int id = kFirstHand; id <= kLastHand; ++id)
        dialog.SetText(id, std::string_view(""));
    for (int id : kEmptied)
        dialog.SetText(id, std::string_view(""));
    for (int id = kFirstLowestEdit; id <= kLastLowestEdit; ++id)
        dialog.SetText(id, std::string_view(""));
    for (int id : kUnticked)
        dialog.SetChecked(id, false);
}

bool StudHiLoFormProc(Shell& shell, Dialog& dialog, const Message& message)
{
    // The fourth entry routes this form's own commands to OwnCommand, which the high form does
    // without.
    static const FormHandlers handlers { RunStudHiLo, FillStudHiLoExample, ClearStudHiLoForm,
        OwnCommand };
    return HandleFormMessage(shell, dialog, message, kStudHiLoGame, handlers);
}

} // namespace oddsmill
