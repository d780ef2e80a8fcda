// What a game is to the shell and the front ends (GameInfo, which each game fills in its own
// folder), the common form procedure, and the start-up chain and selection dialog that lead
// to a game's form. The list of games is above the games: registry/games.h.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "app/dialog.h"
#include "app/shell.h"
#include "eval/eval_kind.h"

namespace oddsmill {

// Everything a front end needs of one game; each game defines its own, as a constant in its
// folder's game.h, and the registry lists them.
struct GameInfo {
    const char* name; // the command-line and API name: "stud-hi", "badugi", ...
    const char* label; // its button's text in the selection dialog: "7 card stud hi"
    int selectButton; // its button in the selection dialog
    int templateId;
    DialogProc formProc; // null while the game is not available yet
    int outputId, trialsId, drawsId; // drawsId 0 for the stud games
    int startId, exampleId, clearId, copyPlainId, copyForumId;
    // `oddsmill bench`: the form's Example run at this many trials.
    const char* benchTrials;
    // The kinds of value `oddsmill eval` gives for this game's hands (none is fine).
    std::span<const EvalKind> evalKinds;
};

// The game of a selection-dialog button in `games`, or null.
const GameInfo* FindGameBySelectButton(std::span<const GameInfo> games, int id);

// True once the game's form has landed (it has a form procedure). The selection dialog
// refuses the others: pressing their button chooses nothing and leaves the dialog open, and
// the front end shows NotAvailableMessage, e.g. "Badugi is not available yet".
inline bool GameAvailable(const GameInfo& game) { return game.formProc != nullptr; }
std::string NotAvailableMessage(const GameInfo& game);

// Handlers a game form passes to the common form procedure.
struct FormHandlers {
    void (*run)(Shell& shell); // START
    void (*example)(Shell& shell, Dialog& dialog);
    void (*clear)(Shell& shell, Dialog& dialog);
    // The game's own buttons: true when `id` was one of them (and is handled).
    bool (*own)(Shell& shell, Dialog& dialog, int id) = nullptr;
};

// The common shape of the four form procedures: initialisation (current form, output
// control, default texts), destruction, cancel, the two copy buttons, START, Example,
// Clear and the game's own commands; everything else is not handled.
bool HandleFormMessage(Shell& shell, Dialog& dialog, const Message& message, const GameInfo& game,
    const FormHandlers& handlers);

// The selection dialog's procedure over shell.offeredGames: a game button sets the game
// choice and ends the dialog with result 2 (a game not available yet is refused: handled,
// nothing chosen, the dialog stays open); cancel ends it leaving the choice at none; every
// other command, the Enter key's id 1 included, is not handled.
bool SelectionProc(Shell& shell, Dialog& dialog, const Message& message);

// What a front end implements for the start-up chain: show a dialog modally and return
// its result once the dialog has ended.
class DialogHost {
public:
    virtual ~DialogHost() = default;
    virtual int ShowModal(Shell& shell, const DialogTemplate& dialogTemplate, DialogProc proc) = 0;
};

// Start-up: selection dialog, then the chosen game's form (none when nothing was chosen);
// returns the exit status 1. The game choice starts at none.
int RunLaunch(Shell& shell, DialogHost& host);

} // namespace oddsmill
