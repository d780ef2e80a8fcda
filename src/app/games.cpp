// The game registry, the common form procedure, the selection dialog and the start-up chain.
#include "app/games.h"

#include <string>

#include "games/badugi/badugi.h"
#include "games/stud_hi/stud_hi.h"
#include "games/stud_hilo/stud_hilo.h"
#include "games/triple_draw/triple_draw.h"

namespace oddsmill {

namespace {

    // The form procedures, one line per game: null until that game's form has landed, then its
    // procedure (include the game's header above).
    constexpr DialogProc kStudHiFormProc = StudHiFormProc;
    constexpr DialogProc kStudHiLoFormProc = StudHiLoFormProc;
    constexpr DialogProc kBadugiFormProc = BadugiFormProc;
    constexpr DialogProc kTripleDrawFormProc = TripleDrawFormProc;

    // In the order of the selection dialog's buttons, top to bottom.
    constexpr GameInfo kGames[] = {
        { Game::StudHi, "stud-hi", 1019, kStudHiTemplate, kStudHiFormProc, 1033, 1011, 0, 1024,
            1025, 1026, 1012, 1044 },
        { Game::StudHiLo, "stud-hilo", 1020, kStudHiLoTemplate, kStudHiLoFormProc, 1037, 1011, 0,
            1034, 1036, 1035, 1012, 1044 },
        { Game::Badugi, "badugi", 1018, kBadugiTemplate, kBadugiFormProc, 1007, 1011, 1016, 1010,
            1013, 1014, 1012, 1044 },
        { Game::TripleDraw, "triple-draw", 1021, kTripleDrawTemplate, kTripleDrawFormProc, 1043,
            1011, 1016, 1044, 1046, 1045, 1012, 1089 },
    };

    constexpr const char* kDefaultTrials = "100000";
    constexpr const char* kDefaultDraws = "3";

    bool HandleFormCommand(
        Shell& shell, Dialog& dialog, int id, const GameInfo& game, const FormHandlers& handlers)
    {
        if (id == kIdCancel) {
            dialog.End(kIdCancel);
            return true;
        }
        if (id == game.copyPlainId) {
            CopyReport(shell, ReportKind::Plain);
            return true;
        }
        if (id == game.copyForumId) {
            CopyReport(shell, ReportKind::Forum);
            return true;
        }
        if (id == game.startId && handlers.run != nullptr) {
            handlers.run(shell);
            return true;
        }
        if (id == game.exampleId && handlers.example != nullptr) {
            handlers.example(shell, dialog);
            return true;
        }
        if (id == game.clearId && handlers.clear != nullptr) {
            handlers.clear(shell, dialog);
            return true;
        }
        return handlers.own != nullptr && handlers.own(shell, dialog, id);
    }

} // namespace

std::span<const GameInfo> AllGames() { return kGames; }

const GameInfo* FindGame(Game game)
{
    for (const GameInfo& info : kGames) {
        if (info.game == game)
            return &info;
    }
    return nullptr;
}

const GameInfo* FindGame(std::string_view name)
{
    for (const GameInfo& info : kGames) {
        if (name == info.name)
            return &info;
    }
    return nullptr;
}

const GameInfo* FindGameBySelectButton(std::span<const GameInfo> games, int id)
{
    for (const GameInfo& info : games) {
        if (info.selectButton == id)
            return &info;
    }
    return nullptr;
}

bool GameAvailable(Game game)
{
    const GameInfo* info = FindGame(game);
    return info != nullptr && info->formProc != nullptr;
}

std::string NotAvailableMessage(Game game)
{
    const GameInfo* info = FindGame(game);
    if (info == nullptr)
        return "no such game";
    std::string label = info->name;
    if (const DialogTemplate* selection = FindTemplate(kSelectionTemplate)) {
        for (const ControlTemplate& control : selection->controls) {
            if (control.id == info->selectButton)
                label = control.text;
        }
    }
    return label + " is not available yet";
}

bool HandleFormMessage(Shell& shell, Dialog& dialog, const Message& message, const GameInfo& game,
    const FormHandlers& handlers)
{
    switch (message.kind) {
    case MessageKind::Init:
        shell.currentForm = &dialog;
        shell.outputControl = game.outputId;
        dialog.SetText(game.trialsId, std::string_view(kDefaultTrials));
        if (game.drawsId != 0)
            dialog.SetText(game.drawsId, std::string_view(kDefaultDraws));
        return true;
    case MessageKind::Destroy:
        // The front end frees the dialog after this message: the launch must not keep
        // pointing at it, or a later report would write into freed storage.
        if (shell.currentForm == &dialog)
            shell.currentForm = nullptr;
        return true;
    case MessageKind::Command:
        return HandleFormCommand(shell, dialog, message.id, game, handlers);
    }
    return false;
}

bool SelectionProc(Shell& shell, Dialog& dialog, const Message& message)
{
    switch (message.kind) {
    case MessageKind::Init:
    case MessageKind::Destroy:
        return true;
    case MessageKind::Command:
        break;
    }
    if (message.id == kIdCancel) {
        dialog.End(kIdCancel);
        return true;
    }
    const GameInfo* game = FindGameBySelectButton(shell.offeredGames, message.id);
    if (game == nullptr)
        return false;
    // A game whose form has not landed is refused: the dialog stays open with no choice
    // made, and the front end tells the user (NotAvailableMessage).
    if (game->formProc == nullptr)
        return true;
    shell.gameChoice = game->game;
    dialog.End(2);
    return true;
}

int RunLaunch(Shell& shell, DialogHost& host)
{
    shell.gameChoice = Game::None;
    if (const DialogTemplate* selection = FindTemplate(kSelectionTemplate))
        host.ShowModal(shell, *selection, SelectionProc);
    for (const GameInfo& game : shell.offeredGames) {
        if (game.game != Game::None && game.game == shell.gameChoice && game.formProc != nullptr) {
            if (const DialogTemplate* form = FindTemplate(game.templateId))
                host.ShowModal(shell, *form, game.formProc);
            break;
        }
    }
    return 1;
}

} // namespace oddsmill
