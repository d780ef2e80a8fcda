// One game form opened from the command line as the web page would open it: a fresh launch,
// the form's dialog, the initialisation message, then actions in the order given.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "app/dialog.h"
#include "app/games.h"
#include "app/shell.h"

namespace oddsmill::cli {

// What a command line asks of a form before START.
struct FormAction {
    enum class Kind { Press, Set, Tick, Untick };
    Kind kind;
    std::string name; // field name or numeric control id
    std::string text; // the text of Set
};

class FormSession {
public:
    // The game must have a form procedure (see GameAvailable).
    explicit FormSession(const GameInfo& game);
    ~FormSession(); // delivers the destruction message
    FormSession(const FormSession&) = delete;
    FormSession& operator=(const FormSession&) = delete;

    Shell& shell() { return *shell_; }
    Dialog& dialog() { return *dialog_; }
    const GameInfo& game() const { return *game_; }

    // Delivers a command message for control `id`; true when the procedure handled it.
    bool Command(int id);
    // Applies one action; an empty result on success, otherwise the reason it cannot be
    // applied (unknown field, wrong kind of control, disabled control, text not UTF-8, text
    // longer than a field holds, anything but digits for a digits-only field).
    std::string Apply(const FormAction& action);
    // Delivers START and returns the output pane's text as UTF-8.
    std::string Start();
    // The output pane's text as UTF-8.
    std::string Output() const;

private:
    const GameInfo* game_;
    std::unique_ptr<Shell> shell_;
    std::unique_ptr<Dialog> dialog_;
};

// The control a command line names: a field name or a numeric id; null when there is none.
const ControlState* FindControl(const Dialog& dialog, std::string_view name);

// The game of this name when it exists and its form is available; `why` says otherwise.
const GameInfo* FindAvailableGame(std::string_view name, std::string* why);

// True for a text that the runs show as an error message.
bool IsErrorMessage(std::string_view text);

} // namespace oddsmill::cli
