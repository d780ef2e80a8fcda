// Form fuzzer: from the input, choose one of the available games, type random texts into its
// fields (non-ASCII and up to 3000 characters included), click its check boxes and buttons,
// and press START with small trial counts. After every START the output pane must hold
// either a report of that game or exactly one message beginning "Error: ". With no game
// available yet it drives the selection dialog and the field operations alone.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include <fuzzer/FuzzedDataProvider.h>

#include "app/dialog.h"
#include "app/games.h"
#include "app/report.h"
#include "app/shell.h"
#include "cards/text.h"
#include "registry/games.h"
#include "resources/templates.h"

namespace {

using namespace oddsmill;

constexpr size_t kMaxFieldText = 3000; // past the 2559 a field read keeps
constexpr size_t kMaxPattern = 24;
constexpr int kMaxActions = 48;
constexpr uint32_t kMinTrials = 5000;
constexpr uint32_t kMaxTrials = 20000;

// Characters a person types into these forms, so that the fuzzer reaches past the parsers'
// first checks quickly; the rest of char16_t comes from raw input.
constexpr std::u16string_view kTypical = u"23456789TJQKAtjqka cdhsCDHS xX-+*0,/\u00e9\u2660\u2665";

class CountingClipboard : public ClipboardSink {
public:
    bool SetText(std::u16string_view text) override
    {
        last.assign(text);
        return true;
    }
    std::u16string last;
};

[[noreturn]] void Fail(const char* game, const char* what, const std::u16string& output)
{
    std::string narrow;
    for (char16_t c : output)
        narrow.push_back(c < 0x80 ? char(c) : '?');
    std::fprintf(stderr, "form fuzz: %s: %s\noutput pane: [%s]\n", game, what, narrow.c_str());
    std::abort();
}

// A field text: a short pattern, typical characters or raw ones, repeated to a length up to
// kMaxFieldText, so long texts cost few input bytes.
std::u16string FieldText(FuzzedDataProvider& input)
{
    const size_t length = input.ConsumeIntegralInRange<size_t>(0, kMaxFieldText);
    const size_t patternLength = input.ConsumeIntegralInRange<size_t>(1, kMaxPattern);
    std::u16string pattern;
    for (size_t i = 0; i < patternLength && input.remaining_bytes() > 0; ++i) {
        if (input.ConsumeBool())
            pattern.push_back(
                kTypical[input.ConsumeIntegralInRange<size_t>(0, kTypical.size() - 1)]);
        else
            pattern.push_back(input.ConsumeIntegral<char16_t>());
    }
    if (pattern.empty())
        return {};
    // Mostly short texts, as typed; now and then the pattern repeated to `length`.
    const bool repeat = input.ConsumeIntegralInRange<int>(0, 7) == 0;
    if (!repeat)
        return pattern;
    std::u16string text;
    text.reserve(length);
    while (text.size() < length)
        text.append(pattern, 0, std::min(pattern.size(), length - text.size()));
    return text;
}

std::vector<const ControlState*> ControlsOfKind(const Dialog& dialog, ControlKind kind)
{
    std::vector<const ControlState*> controls;
    for (const ControlState& state : dialog.Controls()) {
        if (state.control->kind == kind && state.control->id > 0)
            controls.push_back(&state);
    }
    return controls;
}

size_t Count(std::u16string_view text, std::u16string_view what)
{
    size_t count = 0;
    for (size_t at = text.find(what); at != std::u16string_view::npos; at = text.find(what, at + 1))
        ++count;
    return count;
}

// The trials field as START will read it: a number past kMaxTrials becomes a small one, so
// every run stays short; texts that do not read as a number stay, to reach their message.
void KeepTrialsSmall(FuzzedDataProvider& input, Dialog& dialog, const GameInfo& game)
{
    bool ok = false;
    const uint32_t trials = dialog.GetUnsigned(game.trialsId, &ok);
    if (ok && trials <= kMaxTrials && !input.ConsumeBool())
        return;
    if (!ok && input.ConsumeBool())
        return;
    const uint32_t small = input.ConsumeIntegralInRange<uint32_t>(kMinTrials, kMaxTrials);
    dialog.SetText(game.trialsId, std::string_view(std::to_string(small)));
}

void CheckAfterStart(const Shell& shell, const Dialog& dialog, const GameInfo& game)
{
    const std::u16string& output = dialog.Text(game.outputId);
    if (output.starts_with(u"Error: ")) {
        if (Count(output, u"Error: ") != 1)
            Fail(game.name, "more than one error message", output);
        if (shell.figures.valid)
            Fail(game.name, "an error message left run figures standing", output);
        if (std::u16string_view(shell.reports.forumReport) != output)
            Fail(game.name, "the forum buffer does not hold the error message", output);
        if (shell.messageField != 0 && dialog.Find(shell.messageField) == nullptr)
            Fail(game.name, "an error message about a control the form does not have", output);
        return;
    }
    if (output.empty())
        Fail(game.name, "START left the output pane empty", output);
    if (!shell.figures.valid || shell.figures.game != game.name)
        Fail(game.name, "a report without this game's run figures", output);
    if (output.find(u"Error: ") != std::u16string::npos)
        Fail(game.name, "a report that holds an error message", output);
    if (std::u16string_view(shell.reports.plainReport) != output)
        Fail(game.name, "the plain buffer differs from the output pane", output);
    if (shell.messageField != 0)
        Fail(game.name, "a report that names a control as refused", output);
}

void FuzzForm(FuzzedDataProvider& input, const GameInfo& game)
{
    Shell shell;
    CountingClipboard clipboard;
    shell.clipboard = &clipboard;
    shell.options.threads = 1;
    Dialog dialog(*FindTemplate(game.templateId));
    game.formProc(shell, dialog, { MessageKind::Init, 0 });
    const auto edits = ControlsOfKind(dialog, ControlKind::Edit);
    const auto boxes = ControlsOfKind(dialog, ControlKind::CheckBox);
    const auto buttons = ControlsOfKind(dialog, ControlKind::PushButton);

    for (int action = 0; action < kMaxActions && input.remaining_bytes() > 0; ++action) {
        switch (input.ConsumeIntegralInRange<int>(0, 5)) {
        case 0:
        case 1: { // type into a field
            const ControlState* edit
                = edits[input.ConsumeIntegralInRange<size_t>(0, edits.size() - 1)];
            if (edit->enabled)
                dialog.SetText(edit->control->id, std::u16string_view(FieldText(input)));
            break;
        }
        case 2: { // click a check box: it toggles, then the form hears of it
            if (boxes.empty())
                break;
            const ControlState* box
                = boxes[input.ConsumeIntegralInRange<size_t>(0, boxes.size() - 1)];
            if (box->enabled) {
                const int id = box->control->id;
                dialog.SetChecked(id, !dialog.IsChecked(id));
                game.formProc(shell, dialog, { MessageKind::Command, id });
            }
            break;
        }
        case 3: { // press a button (START is checked like every other START)
            const ControlState* button
                = buttons[input.ConsumeIntegralInRange<size_t>(0, buttons.size() - 1)];
            const int id = button->control->id;
            if (!button->enabled)
                break;
            if (id == game.startId)
                KeepTrialsSmall(input, dialog, game);
            game.formProc(shell, dialog, { MessageKind::Command, id });
            if (id == game.startId)
                CheckAfterStart(shell, dialog, game);
            break;
        }
        case 4: { // a command no control sends: the Enter key, or a stray id
            const int id = input.ConsumeBool() ? kIdOk : input.ConsumeIntegralInRange<int>(0, 1100);
            game.formProc(shell, dialog, { MessageKind::Command, id });
            break;
        }
        case 5: // START
            KeepTrialsSmall(input, dialog, game);
            game.formProc(shell, dialog, { MessageKind::Command, game.startId });
            CheckAfterStart(shell, dialog, game);
            break;
        }
        if (dialog.Ended())
            break;
    }
    game.formProc(shell, dialog, { MessageKind::Destroy, 0 });
}

// No game available: the selection dialog, and the field reads and parsers on any form's
// dialog.
void FuzzWithoutGames(FuzzedDataProvider& input)
{
    Shell shell(AllGames());
    Dialog selection(*FindTemplate(kSelectionTemplate));
    SelectionProc(shell, selection, { MessageKind::Init, 0 });
    const int id = input.ConsumeIntegralInRange<int>(0, 1030);
    SelectionProc(shell, selection, { MessageKind::Command, id });
    if (shell.gameChoice != nullptr && shell.gameChoice->formProc == nullptr)
        std::abort();

    const auto templates = AllTemplates();
    Dialog dialog(*templates[input.ConsumeIntegralInRange<size_t>(0, templates.size() - 1)]);
    shell.currentForm = &dialog;
    const auto edits = ControlsOfKind(dialog, ControlKind::Edit);
    while (!edits.empty() && input.remaining_bytes() > 0) {
        const int edit
            = edits[input.ConsumeIntegralInRange<size_t>(0, edits.size() - 1)]->control->id;
        dialog.SetText(edit, std::u16string_view(FieldText(input)));
        bool ok = false;
        shell.ReadUnsigned(edit, &ok);
        char16_t* text = shell.ReadField(edit);
        if (std::u16string_view(text).size() >= size_t(kInputTextSize))
            std::abort();
        switch (input.ConsumeIntegralInRange<int>(0, 3)) {
        case 3: {
            const std::u16string before(text);
            const CardField field = ReadCardField(text, shell.cardList);
            if (shell.cardList.count < 0 || shell.cardList.count > kCardListSize || before != text)
                std::abort();
            if (field.status != CardFieldStatus::Cards
                && (field.tokenStart < 0 || field.tokenLength < 1
                    || size_t(field.tokenStart + field.tokenLength) > before.size()))
                std::abort();
            break;
        }
        case 0:
            ParseCardList(text, shell.cardList);
            if (shell.cardList.count < 0 || shell.cardList.count > kCardListSize)
                std::abort();
            break;
        case 1:
            if ((ParseRankSet(text) & ~kAllRanks) != 0)
                std::abort();
            break;
        default:
            if (ParseRank(text) < -1 || ParseRank(text) >= 13)
                std::abort();
            break;
        }
    }
    shell.currentForm = nullptr;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzedDataProvider input(data, size);
    std::vector<const GameInfo*> games;
    for (const GameInfo& game : AllGames()) {
        if (game.formProc != nullptr)
            games.push_back(&game);
    }
    if (games.empty()) {
        FuzzWithoutGames(input);
        return 0;
    }
    // Now and then the selection and field operations alone, even with games present.
    const size_t choice = input.ConsumeIntegralInRange<size_t>(0, games.size());
    if (choice == games.size())
        FuzzWithoutGames(input);
    else
        FuzzForm(input, *games[choice]);
    return 0;
}
