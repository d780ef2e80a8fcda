// The stud high form's procedure and its Example and Clear buttons.
#include "app/games.h"
#include "games/stud_hi/game.h"
#include "games/stud_range/stud_input.h"

namespace oddsmill {

namespace {

    // FillStudHiExample ticks each box on this list and ClearStudHiForm unticks each, so a
    // category box missing here would keep its old state through both buttons.
    constexpr int kCategoryBoxes[]
        = { stud_ids::kRolledUp, stud_ids::kSplitPairs, stud_ids::kWiredPairs,
              stud_ids::kThreeFlushes, stud_ids::kThreeStraights, stud_ids::kHiCards };

    // Clear alone loops over these ten fields. Example writes the same ten from its own table,
    // together with the door and board, so a new range field has to go into both lists.
    constexpr int kRangeEdits[] = { stud_ids::kSplitOffsuit, stud_ids::kSplitTwoFlush,
        stud_ids::kWiredOffsuit, stud_ids::kWiredTwoFlush, stud_ids::kFlushLowest,
        stud_ids::kStraightLowest0, stud_ids::kStraightLowest1, stud_ids::kStraightLowest2,
        stud_ids::kHiLowest1, stud_ids::kHiLowest2 };

} // namespace

void FillStudHiExample(Shell&, Dialog& dialog)
{
    dialog.SetText(stud_ids::kTrials, std::string_view("100000"));
    dialog.SetText(stud_ids::kDead, std::string_view("as 4c"));
    dialog.SetText(stud_ids::kFirstHand, std::string_view("js jc 9h 3d 3h"));
    // Only the first hand field gets cards. The others are emptied so that hands typed earlier do
    // not join the example; the loop needs the hand ids to be consecutive.
    for (int id = stud_ids::kFirstHand + 1; id <= stud_ids::kLastHand; ++id)
        dialog.SetText(id, std::string_view(""));
    for (int id : kCategoryBoxes)
        dialog.SetChecked(id, true);
    struct Field {
        int id;
        const char* text;
    };
    // The two empty strings are deliberate entries: they wipe what was typed in those straight
    // fields, which would otherwise mix with the example's "*".
    const Field fields[] = {
        { stud_ids::kDoor, "7c" },
        { stud_ids::kBoard, "7s tc" },
        { stud_ids::kSplitOffsuit, "6-8,J+" },
        { stud_ids::kSplitTwoFlush, "5+" },
        { stud_ids::kWiredOffsuit, "4+" },
        { stud_ids::kWiredTwoFlush, "*" },
        { stud_ids::kFlushLowest, "*" },
        { stud_ids::kStraightLowest0, "*" },
        { stud_ids::kStraightLowest1, "" },
        { stud_ids::kStraightLowest2, "" },
        { stud_ids::kHiLowest1, "K" },
        { stud_ids::kHiLowest2, "Q" },
    };
    for (const Field& field : fields)
        dialog.SetText(field.id, std::string_view(field.text));
}

void ClearStudHiForm(Shell&, Dialog& dialog)
{
    dialog.SetText(stud_ids::kDead, std::string_view(""));
    for (int id = stud_ids::kFirstHand; id <= stud_ids::kLastHand; ++id)
        dialog.SetText(id, std::string_view(""));
    for (int id : kCategoryBoxes)
        dialog.SetChecked(id, false);
    dialog.SetText(stud_ids::kDoor, std::string_view(""));
    dialog.SetText(stud_ids::kBoard, std::string_view(""));
    for (int id : kRangeEdits)
        dialog.SetText(id, std::string_view(""));
    dialog.SetText(stud_hi_ids::kOutput, std::string_view(""));
}

bool StudHiFormProc(Shell& shell, Dialog& dialog, const Message& message)
{
    // The order counts: START, Example, Clear. The high-low form passes a fourth handler for
    // commands of its own; this form has none. Being static, the table is built once and shared by
    // all later calls.
    static const FormHandlers handlers = { RunStudHi, FillStudHiExample, ClearStudHiForm };
    return HandleFormMessage(shell, dialog, message, kStudHiGame, handlers);
}

} // namespace oddsmill
