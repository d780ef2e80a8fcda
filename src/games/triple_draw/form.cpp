// The triple draw form: its procedure, Clear, Example and the six "->" buttons that copy a
// row's 2nd-draw standard to its 3rd draw.
#include <string_view>

#include "app/games.h"
#include "games/triple_draw/game.h"

namespace oddsmill {

namespace {

    using namespace triple_draw_ids;

    constexpr int kBoxesPerDraw = 3; // pat, keep, straights

    struct ExampleText {
        int id;
        const char* text;
    };

    // Three hands are filled in. The first has three typed cards and leaves two positions to the
    // deal, the second leaves one, and the third is complete, so it needs no standard boxes.
    constexpr ExampleText kExampleTexts[] = {
        { kTrials, "100000" },
        { kDraws, "3" },
        { kDead, "ks kc" },
        { kHand[0], "5h 6c 7c" },
        { kHand[1], "2h 3c 4d 7s" },
        { kHand[2], "tc 8d 7h 4s 2c" },
        { StandardBox(0, 0, 0), "t" },
        { StandardBox(0, 0, 1), "8" },
        { StandardBox(0, 0, 2), "89" },
        { StandardBox(0, 1, 0), "t" },
        { StandardBox(0, 1, 1), "89t" },
        { StandardBox(0, 1, 2), "9" },
        { StandardBox(1, 0, 0), "t" },
        { StandardBox(1, 1, 0), "t" },
    };

    // The copy buttons have consecutive ids, so the offset from kFirstCopyRow is the row: 0 to 5
    // are taken, and an id outside that range returns false with nothing changed.
    bool OwnCommand(Shell& shell, Dialog& dialog, int id)
    {
        if (id < kFirstCopyRow || id >= kFirstCopyRow + kTripleDrawMaxHands)
            return false;
        CopyDrawStandardRow(shell, dialog, id - kFirstCopyRow);
        return true;
    }

} // namespace

// The trials box is not touched, so a typed trial count survives Clear; the draws go back to 3.
void ClearTripleDrawForm(Shell&, Dialog& dialog)
{
    dialog.SetText(kDraws, std::string_view("3"));
    dialog.SetText(kDead, std::string_view(""));
    for (int row = 0; row < kTripleDrawMaxHands; ++row) {
        dialog.SetText(kHand[row], std::string_view(""));
        for (int draw = 0; draw < kTripleDrawLaterDraws; ++draw) {
            for (int box = 0; box < kBoxesPerDraw; ++box)
                dialog.SetText(StandardBox(row, draw, box), std::string_view(""));
        }
    }
    dialog.SetText(kOutput, std::string_view(""));
}

// Clearing comes first because the table names only some boxes: rows 3 to 5 would otherwise keep
// older text beside the example.
void FillTripleDrawExample(Shell& shell, Dialog& dialog)
{
    ClearTripleDrawForm(shell, dialog);
    for (const ExampleText& field : kExampleTexts)
        dialog.SetText(field.id, std::string_view(field.text));
}

// Copies the text as typed, empty boxes included, and overwrites shell.inputText on the way.
// Nothing is checked here; START does that when it reads the boxes.
void CopyDrawStandardRow(Shell& shell, Dialog& dialog, int row)
{
    for (int box = 0; box < kBoxesPerDraw; ++box) {
        dialog.GetText(StandardBox(row, 0, box), shell.inputText, kInputTextSize);
        dialog.SetText(StandardBox(row, 1, box), std::u16string_view(shell.inputText));
    }
}

bool TripleDrawFormProc(Shell& shell, Dialog& dialog, const Message& message)
{
    static constexpr FormHandlers kHandlers
        = { RunTripleDraw, FillTripleDrawExample, ClearTripleDrawForm, OwnCommand };
    return HandleFormMessage(shell, dialog, message, kTripleDrawGame, kHandlers);
}

} // namespace oddsmill
