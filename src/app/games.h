// The four games: their names, templates, command ids and form procedures, and the
// start-up chain and selection dialog that lead to them.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "app/dialog.h"
#include "app/shell.h"

namespace oddsmill {

struct GameInfo {
    Game game;
    const char* name;   // "stud-hi", "stud-hilo", "badugi", "triple-draw"
    int selectButton;   // its button in the selection dialog
    int templateId;
    DialogProc formProc;  // null while the game is not available yet
    int outputId, trialsId, drawsId;  // drawsId 0 for the stud games
    int startId, exampleId, clearId, copyPlainId, copyForumId;
};

std::span<const GameInfo> AllGames();
const GameInfo* FindGame(Game game);
const GameInfo* FindGame(std::string_view name);
// The game of a selection-dialog button in `games`, or null.
const GameInfo* FindGameBySelectButton(std::span<const GameInfo> games, int id);

// True once the game's form has landed (it has a form procedure). The selection dialog
// refuses the others: pressing their button chooses nothing and leaves the dialog open, and
// the front end shows NotAvailableMessage, e.g. "Badugi is not available yet".
bool GameAvailable(Game game);
std::string NotAvailableMessage(Game game);

// Handlers a game form passes to the common form procedure.
struct FormHandlers {
    void (*run)(Shell& shell);                     // START
    void (*example)(Shell& shell, Dialog& dialog);
    void (*clear)(Shell& shell, Dialog& dialog);
    // The game's own buttons: true when `id` was one of them (and is handled).
    bool (*own)(Shell& shell, Dialog& dialog, int id) = nullptr;
};

// The common shape of the four form procedures: initialisation (current form, output
// control, default texts), destruction, cancel, the two copy buttons, START, Example,
// Clear and the game's own commands; everything else is not handled.
bool HandleFormMessage(Shell& shell, Dialog& dialog, const Message& message,
                       const GameInfo& game, const FormHandlers& handlers);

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
    virtual int ShowModal(Shell& shell, const DialogTemplate& dialogTemplate,
                          DialogProc proc) = 0;
};

// Start-up: selection dialog, then the chosen game's form (none when nothing was chosen);
// returns the exit status 1. The game choice starts at none.
int RunLaunch(Shell& shell, DialogHost& host);

}  // namespace oddsmill
