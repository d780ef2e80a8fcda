// The four games: their names, templates, command ids and form procedures, and the
// start-up chain and selection dialog that lead to them.
#pragma once

#include <span>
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

// The selection dialog's procedure: a game button sets the game choice and ends the dialog
// with result 2; cancel ends it leaving the choice at none.
bool SelectionProc(Shell& shell, Dialog& dialog, const Message& message);

// What a front end implements for the start-up chain: show a dialog modally and return
// its result once the dialog has ended.
class DialogHost {
public:
    virtual ~DialogHost() = default;
    virtual int ShowModal(Shell& shell, const DialogTemplate& dialogTemplate,
                          DialogProc proc) = 0;
};

// Start-up: selection dialog, then the chosen game's form; returns the exit status 1.
int RunLaunch(Shell& shell, DialogHost& host);

}  // namespace oddsmill
