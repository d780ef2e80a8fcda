// Opening a form and applying command-line actions to it.
#include "cli/form_session.h"

#include <charconv>

#include "app/text_utf.h"
#include "registry/games.h"
#include "resources/templates.h"

namespace oddsmill::cli {

namespace {

    constexpr size_t kMaxFieldLength = kInputTextSize - 1; // what the input buffer holds

} // namespace

FormSession::FormSession(const GameInfo& game)
    : game_(&game)
    , shell_(std::make_unique<Shell>(AllGames()))
    , dialog_(std::make_unique<Dialog>(*FindTemplate(game.templateId)))
{
    shell_->gameChoice = &game;
    game.formProc(*shell_, *dialog_, Message { MessageKind::Init, 0 });
}

FormSession::~FormSession()
{
    game_->formProc(*shell_, *dialog_, Message { MessageKind::Destroy, 0 });
}

bool FormSession::Command(int id)
{
    return game_->formProc(*shell_, *dialog_, Message { MessageKind::Command, id });
}

const ControlState* FindControl(const Dialog& dialog, std::string_view name)
{
    int id = 0;
    const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), id);
    if (error == std::errc() && end == name.data() + name.size() && !name.empty())
        return dialog.Find(id);
    return dialog.FindByName(name);
}

std::string FormSession::Apply(const FormAction& action)
{
    const ControlState* state = FindControl(*dialog_, action.name);
    if (state == nullptr)
        return "no field '" + action.name + "' in the " + game_->name + " form";
    const ControlTemplate& control = *state->control;
    const int id = control.id;
    if (!state->enabled)
        return "'" + action.name + "' is disabled";
    switch (action.kind) {
    case FormAction::Kind::Press:
        if (control.kind != ControlKind::PushButton)
            return "'" + action.name + "' is not a button";
        Command(id);
        return {};
    case FormAction::Kind::Set: {
        if (control.kind != ControlKind::Edit)
            return "'" + action.name + "' is not a text field";
        std::u16string text;
        if (!FromUtf8(action.text, text))
            return "the text for '" + action.name + "' is not valid UTF-8";
        // The form reads a field through its input buffer; a longer text would be cut there
        // without a word, and cards past the cut would be lost.
        if (text.size() > kMaxFieldLength)
            return "the text for '" + action.name + "' is " + std::to_string(text.size())
                + " characters long; a field holds at most " + std::to_string(kMaxFieldLength);
        // The page's keyboard puts nothing but digits into such a field, so "1e6,5" can only
        // be a mistake: read as a number it would be neither of the numbers meant.
        if ((control.flags & kDigitsOnly) != 0
            && text.find_first_not_of(u"0123456789") != std::u16string::npos)
            return "'" + action.name + "' takes digits only, not '" + QuoteTypedText(text) + "'";
        dialog_->SetText(id, std::u16string_view(text));
        return {};
    }
    case FormAction::Kind::Tick:
    case FormAction::Kind::Untick: {
        if (control.kind != ControlKind::CheckBox)
            return "'" + action.name + "' is not a check box";
        // A click toggles the box and tells the form, which keeps exclusive pairs exclusive;
        // a box already in the wanted state is not clicked.
        const bool wanted = action.kind == FormAction::Kind::Tick;
        if (dialog_->IsChecked(id) != wanted) {
            dialog_->SetChecked(id, wanted);
            Command(id);
        }
        return {};
    }
    }
    return {};
}

std::string FormSession::Start()
{
    Command(game_->startId);
    return Output();
}

std::string FormSession::Output() const { return ToUtf8(dialog_->Text(game_->outputId)); }

const GameInfo* FindAvailableGame(std::string_view name, std::string* why)
{
    const GameInfo* game = FindGame(name);
    if (game == nullptr) {
        *why = "unknown game '" + std::string(name) + "' (" + GameNamesText() + ")";
        return nullptr;
    }
    if (game->formProc == nullptr) {
        *why = std::string(game->name) + " is not available yet";
        return nullptr;
    }
    return game;
}

bool IsErrorMessage(std::string_view text) { return text.starts_with("Error: "); }

} // namespace oddsmill::cli
