// The common form procedure, the selection dialog and the start-up chain.
#include "app/games.h"

#include <string>

namespace oddsmill {

namespace {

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
            // A message the pane no longer shows is about no control any more.
            if (dialog.Text(game.outputId).empty())
                shell.messageField = 0;
            return true;
        }
        return handlers.own != nullptr && handlers.own(shell, dialog, id);
    }

} // namespace

const GameInfo* FindGameBySelectButton(std::span<const GameInfo> games, int id)
{
    for (const GameInfo& info : games) {
        if (info.selectButton == id)
            return &info;
    }
    return nullptr;
}

std::string NotAvailableMessage(const GameInfo& game)
{
    return std::string(game.label) + " is not available yet";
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
    shell.gameChoice = game;
    dialog.End(2);
    return true;
}

int RunLaunch(Shell& shell, DialogHost& host)
{
    shell.gameChoice = nullptr;
    if (const DialogTemplate* selection = FindTemplate(kSelectionTemplate))
        host.ShowModal(shell, *selection, SelectionProc);
    const GameInfo* game = shell.gameChoice;
    if (game != nullptr && game->formProc != nullptr) {
        if (const DialogTemplate* form = FindTemplate(game->templateId))
            host.ShowModal(shell, *form, game->formProc);
    }
    return 1;
}

} // namespace oddsmill
