// The Badugi form's procedure and its Example and Clear commands.
#include "app/games.h"
#include "games/badugi/game.h"

namespace oddsmill {

namespace {

    // The texts of one hand row: its cards and its standards for the 2nd and 3rd draw.
    struct ExampleRow {
        const char* hand;
        const char* draw2;
        const char* draw3;
    };

    // Ranks and typed cards make four in each filled row: two cards go with "Q8", three with "K",
    // four with empty boxes. Unused rows are spelled out as "" because a left-out row would hold
    // null pointers, from which no string_view may be built.
    constexpr ExampleRow kExampleRows[kBadugiMaxHands] = {
        { "ah 2c", "Q8", "KJ" },
        { "8h jc qd", "K", "K" },
        { "td jh qc ks", "", "" },
        { "", "", "" },
        { "", "", "" },
        { "", "", "" },
    };

} // namespace

void FillBadugiExample(Shell&, Dialog& dialog)
{
    using namespace badugi_ids;
    dialog.SetText(kTrials, std::string_view("100000"));
    dialog.SetText(kDraws, std::string_view("3"));
    dialog.SetText(kDead, std::string_view("2s 9h th"));
    // Blank rows are written too, since leftover text in a hand box would join the run as another
    // hand.
    for (int row = 0; row < kBadugiMaxHands; ++row) {
        dialog.SetText(kHand[row], std::string_view(kExampleRows[row].hand));
        dialog.SetText(kDraw2[row], std::string_view(kExampleRows[row].draw2));
        dialog.SetText(kDraw3[row], std::string_view(kExampleRows[row].draw3));
    }
}

// Leaves the trial count as it stands and puts the draws back to 3.
void ClearBadugiForm(Shell&, Dialog& dialog)
{
    using namespace badugi_ids;
    dialog.SetText(kDraws, std::string_view("3"));
    dialog.SetText(kDead, std::string_view(""));
    for (int row = 0; row < kBadugiMaxHands; ++row) {
        dialog.SetText(kHand[row], std::string_view(""));
        dialog.SetText(kDraw2[row], std::string_view(""));
        dialog.SetText(kDraw3[row], std::string_view(""));
    }
    dialog.SetText(kOutput, std::string_view(""));
}

bool BadugiFormProc(Shell& shell, Dialog& dialog, const Message& message)
{
    static constexpr FormHandlers kHandlers
        = { RunBadugi, FillBadugiExample, ClearBadugiForm, nullptr };
    return HandleFormMessage(shell, dialog, message, kBadugiGame, kHandlers);
}

} // namespace oddsmill
