// The game registry, the selection dialog, the common form procedure and the start-up
// chain, driven the way a front end drives them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/games.h"
#include "registry/games.h"

namespace oddsmill {
namespace {

    // Takes a launch from the game table to a closed form by sending messages straight to the
    // dialog procedures. The first tests tie the registry's ids to the form templates, the next
    // send Init, Command and Destroy to SelectionProc and HandleFormMessage, and the last let
    // RunLaunch drive a scripted host that plays the user. The Shell carries the state between the
    // steps: the selection leaves a pointer to the chosen game in it, and the form's Init leaves
    // the open dialog there until Destroy. The chosen game is compared by address, so the list
    // offered to a shell must outlive it.
    Message Init() { return { MessageKind::Init, 0 }; }
    Message Destroy() { return { MessageKind::Destroy, 0 }; }
    Message Command(int id) { return { MessageKind::Command, id }; }

    // Searches one template only, because ids are reused between forms: 1044 is the forum copy
    // button in stud hi but START in triple draw. Gives null when the id is absent.
    const ControlTemplate* FindControl(const DialogTemplate& dialog, int id)
    {
        for (const ControlTemplate& control : dialog.controls)
            if (control.id == id)
                return &control;
        return nullptr;
    }

    TEST(Games, RegistryInSelectionOrderWithEachFormsIds)
    {
        // One expected registry entry. A draws value of 0 means the form has no field for the
        // number of draws, as in the two stud games and razz.
        struct Row {
            const char* name;
            int button, templateId, output, draws, start, example, clear, copyPlain, copyForum;
            const char* evalKind;
        };
        // The rows stand in selection order and are compared index by index, so moving a game in
        // the registry fails here too. Triple draw is the odd one out: its START has the id 1044
        // that the others use for the forum copy, so its own forum copy is 1089.
        const Row rows[] = {
            { "stud-hi", 1019, 131, 1033, 0, 1024, 1025, 1026, 1012, 1044, "high" },
            { "stud-hilo", 1020, 133, 1037, 0, 1034, 1036, 1035, 1012, 1044, "low8" },
            { "badugi", 1018, 130, 1007, 1016, 1010, 1013, 1014, 1012, 1044, "badugi" },
            { "triple-draw", 1021, 134, 1043, 1016, 1044, 1046, 1045, 1012, 1089, "2-7" },
            { "razz", 1022, 135, 1037, 0, 1034, 1036, 1035, 1012, 1044, "razz" },
        };
        // Stops the test on a different size, since the loop below uses the row index on
        // AllGames() as well.
        ASSERT_EQ(AllGames().size(), std::size(rows));
        for (size_t i = 0; i < std::size(rows); ++i) {
            const Row& row = rows[i];
            const GameInfo& info = AllGames()[i];
            SCOPED_TRACE(row.name);
            EXPECT_STREQ(info.name, row.name);
            EXPECT_EQ(info.selectButton, row.button);
            EXPECT_EQ(info.templateId, row.templateId);
            EXPECT_EQ(info.outputId, row.output);
            EXPECT_EQ(info.trialsId, 1011);
            EXPECT_EQ(info.drawsId, row.draws);
            EXPECT_EQ(info.startId, row.start);
            EXPECT_EQ(info.exampleId, row.example);
            EXPECT_EQ(info.clearId, row.clear);
            EXPECT_EQ(info.copyPlainId, row.copyPlain);
            EXPECT_EQ(info.copyForumId, row.copyForum);
            // The lookups by name and by button must return the table's own entry, not a copy, as
            // code elsewhere compares games by address.
            EXPECT_EQ(FindGame(std::string_view(row.name)), &info);
            EXPECT_EQ(FindGameBySelectButton(AllGames(), row.button), &info);
            // A game counts as available exactly when it has a form procedure.
            EXPECT_EQ(GameAvailable(info), info.formProc != nullptr);
            EXPECT_STREQ(info.benchTrials, "10000000");
            ASSERT_EQ(info.evalKinds.size(), 1u);
            EXPECT_STREQ(info.evalKinds[0].name, row.evalKind);

            // Every id the registry names is a control of the form with the right role.
            const DialogTemplate* form = FindTemplate(info.templateId);
            ASSERT_NE(form, nullptr);
            EXPECT_EQ(FindControl(*form, info.outputId)->kind, ControlKind::OutputPane);
            EXPECT_STREQ(FindControl(*form, info.trialsId)->name, "trials");
            // An id of 0 stands for no field, so there is nothing to look up in the form.
            if (info.drawsId != 0) {
                EXPECT_STREQ(FindControl(*form, info.drawsId)->name, "draws");
            }
            EXPECT_STREQ(FindControl(*form, info.startId)->text, "START");
            EXPECT_STREQ(FindControl(*form, info.exampleId)->text, "Example");
            EXPECT_STREQ(FindControl(*form, info.clearId)->text, "Clear");
            EXPECT_STREQ(FindControl(*form, info.copyPlainId)->text, "Copy output (plain text)");
            EXPECT_STREQ(FindControl(*form, info.copyForumId)->text, "Copy output (forum format)");
        }
        EXPECT_EQ(FindGame(std::string_view("holdem")), nullptr);
        EXPECT_EQ(FindGame(std::string_view("")), nullptr);
        EXPECT_EQ(GameNamesText(), "stud-hi, stud-hilo, badugi, triple-draw or razz");
    }

    // The label is kept both in the registry and as the text of the selection button, and this
    // test holds the two together. The refusal message is built from the label: "7 card stud hi"
    // gives "7 card stud hi is not available yet".
    TEST(Games, EachLabelIsItsSelectionButtonsText)
    {
        const DialogTemplate& selection = *FindTemplate(kSelectionTemplate);
        for (const GameInfo& game : AllGames())
            EXPECT_STREQ(FindControl(selection, game.selectButton)->text, game.label) << game.name;
        EXPECT_EQ(NotAvailableMessage(AllGames()[0]), "7 card stud hi is not available yet");
        EXPECT_EQ(NotAvailableMessage(AllGames()[3]), "2-7 triple draw is not available yet");
    }

    // A stand-in form procedure for games offered in tests: the common shape with no runs.
    bool StandInFormProc(Shell& shell, Dialog& dialog, const Message& message)
    {
        // A form procedure is not told which game it serves, so the game is found by the dialog's
        // template id. That works because the five template ids are all different.
        for (const GameInfo& game : shell.offeredGames) {
            if (game.templateId == dialog.TemplateId())
                return HandleFormMessage(shell, dialog, message, game, FormHandlers {});
        }
        return false;
    }

    // Every game, each with a form procedure.
    std::vector<GameInfo> StandInGames()
    {
        // The games are copied, so their addresses differ from those in AllGames(). A test must
        // keep this vector alive, and compare against its elements, for as long as a shell offers
        // them.
        std::vector<GameInfo> games(AllGames().begin(), AllGames().end());
        // Only the gaps are filled: a game that already has its own form procedure keeps it.
        for (GameInfo& game : games)
            if (game.formProc == nullptr)
                game.formProc = StandInFormProc;
        return games;
    }

    TEST(SelectionProc, EachGameButtonChoosesItsGame)
    {
        const std::vector<GameInfo> games = StandInGames();
        for (const GameInfo& game : games) {
            Shell shell(games);
            Dialog dialog(*FindTemplate(kSelectionTemplate));
            EXPECT_TRUE(SelectionProc(shell, dialog, Init()));
            EXPECT_TRUE(SelectionProc(shell, dialog, Command(game.selectButton)));
            // The choice points into the list the shell was given, here the vector above.
            EXPECT_EQ(shell.gameChoice, &game) << game.name;
            EXPECT_TRUE(dialog.Ended());
            EXPECT_EQ(dialog.Result(), 2);
            EXPECT_TRUE(SelectionProc(shell, dialog, Destroy()));
        }
    }

    TEST(SelectionProc, CancelEndsWithoutAChoiceAndOtherIdsAreNotHandled)
    {
        Shell shell; // no game offered: the buttons are nobody's
        Dialog dialog(*FindTemplate(kSelectionTemplate));
        // 1022 is razz's button in the registry and 1019, tried below, is stud hi's. With nothing
        // offered both go unhandled, so the procedure goes by the shell's offered games and not by
        // the whole registry.
        for (int id : { kIdOk, 0, 1017, 1022, 4242, -1 }) {
            EXPECT_FALSE(SelectionProc(shell, dialog, Command(id))) << id;
            EXPECT_FALSE(dialog.Ended());
        }
        EXPECT_FALSE(SelectionProc(shell, dialog, Command(1019)));
        EXPECT_TRUE(SelectionProc(shell, dialog, Command(kIdCancel)));
        EXPECT_TRUE(dialog.Ended());
        // Cancelling ends the dialog with 2, just as choosing a game does, so the result code
        // cannot tell them apart. The null gameChoice does.
        EXPECT_EQ(dialog.Result(), 2);
        EXPECT_EQ(shell.gameChoice, nullptr);
    }

    TEST(SelectionProc, AGameNotAvailableYetIsRefused)
    {
        for (const GameInfo& game : AllGames()) {
            Shell shell(AllGames());
            Dialog dialog(*FindTemplate(kSelectionTemplate));
            // The command counts as handled even when the game is refused; the refusal shows in
            // the dialog staying open with no choice made.
            EXPECT_TRUE(SelectionProc(shell, dialog, Command(game.selectButton)));
            if (GameAvailable(game)) {
                EXPECT_EQ(shell.gameChoice, &game);
                EXPECT_TRUE(dialog.Ended());
            } else {
                EXPECT_EQ(shell.gameChoice, nullptr) << game.name;
                EXPECT_FALSE(dialog.Ended()) << game.name;
            }
        }
    }

    // Records which handler the common procedure called.
    struct Calls {
        // The field own counts the ids the game claimed, not the ones it was merely offered, since
        // the handler returns before counting any other id.
        int run = 0, example = 0, clear = 0, own = 0;
        int lastOwn = 0;
    };
    // The recording lambdas capture nothing, so their counts live outside them. The counts carry
    // over from one game to the next unless a test resets them.
    Calls gCalls;
    constexpr int kOwnButton = 1083; // any id the stand-in game claims as its own

    FormHandlers RecordingHandlers()
    {
        FormHandlers handlers;
        handlers.run = [](Shell&) { ++gCalls.run; };
        handlers.example = [](Shell&, Dialog&) { ++gCalls.example; };
        handlers.clear = [](Shell&, Dialog&) { ++gCalls.clear; };
        // The return value says whether the game claims the id. A false lets the common procedure
        // report the command as unhandled.
        handlers.own = [](Shell&, Dialog&, int id) {
            if (id != kOwnButton)
                return false;
            ++gCalls.own;
            gCalls.lastOwn = id;
            return true;
        };
        return handlers;
    }

    class Clipboard : public ClipboardSink {
    public:
        bool SetText(std::u16string_view text) override
        {
            // Copies the characters, because the view need not outlive the call.
            content.assign(text);
            return true;
        }
        std::u16string content;
    };

    TEST(HandleFormMessage, InitialisationSetsTheFormAndItsDefaults)
    {
        for (const GameInfo& game : AllGames()) {
            SCOPED_TRACE(game.name);
            // No games are offered here: the common procedure gets its game as an argument and
            // does not need the list.
            Shell shell;
            Dialog form(*FindTemplate(game.templateId));
            EXPECT_TRUE(HandleFormMessage(shell, form, Init(), game, RecordingHandlers()));
            EXPECT_EQ(shell.currentForm, &form);
            // The form and this id together tell ShowReport where to write, so both have to be set
            // before any report is shown.
            EXPECT_EQ(shell.outputControl, game.outputId);
            for (const ControlState& state : form.Controls()) {
                if (state.control->kind != ControlKind::Edit
                    && state.control->kind != ControlKind::OutputPane)
                    continue;
                const int id = state.control->id;
                // The trials field starts at 100000 and a draws field at 3. The remaining fields
                // and the pane must be empty, so a default written to the wrong id is noticed.
                if (id == 1011)
                    EXPECT_EQ(state.text, u"100000");
                else if (id == game.drawsId)
                    EXPECT_EQ(state.text, u"3");
                else
                    EXPECT_TRUE(state.text.empty()) << id;
                EXPECT_FALSE(state.checked);
            }
            // Destruction is handled and the launch lets go of the form.
            EXPECT_TRUE(HandleFormMessage(shell, form, Destroy(), game, RecordingHandlers()));
            // The shell holds a plain pointer to a dialog that is about to go out of scope, so
            // Destroy has to clear it first.
            EXPECT_EQ(shell.currentForm, nullptr);
        }
    }

    TEST(HandleFormMessage, DispatchesEveryCommandOfTheForm)
    {
        for (const GameInfo& game : AllGames()) {
            SCOPED_TRACE(game.name);
            Shell shell;
            Clipboard clipboard;
            shell.clipboard = &clipboard;
            Dialog form(*FindTemplate(game.templateId));
            const FormHandlers handlers = RecordingHandlers();
            // Init comes first because it sets the current form and output control that ShowReport
            // needs further down.
            HandleFormMessage(shell, form, Init(), game, handlers);
            // Reset after Init, so the counts below come from this game's commands alone.
            gCalls = {};

            EXPECT_TRUE(HandleFormMessage(shell, form, Command(game.startId), game, handlers));
            EXPECT_EQ(gCalls.run, 1);
            EXPECT_TRUE(HandleFormMessage(shell, form, Command(game.exampleId), game, handlers));
            EXPECT_EQ(gCalls.example, 1);
            EXPECT_TRUE(HandleFormMessage(shell, form, Command(game.clearId), game, handlers));
            EXPECT_EQ(gCalls.clear, 1);
            EXPECT_TRUE(HandleFormMessage(shell, form, Command(kOwnButton), game, handlers));
            EXPECT_EQ(gCalls.own, 1);

            // Before any run both copies give an empty text; afterwards each its version.
            clipboard.content = u"old";
            EXPECT_TRUE(HandleFormMessage(shell, form, Command(game.copyPlainId), game, handlers));
            // The content was set to "old" beforehand, so an empty text proves that a copy was
            // made and not that nothing happened.
            EXPECT_EQ(clipboard.content, u"");
            // The report is put in by hand, since the recording run handler only counts and
            // produces none.
            ShowReport(shell, "plain", "forum");
            EXPECT_EQ(form.Text(game.outputId), u"plain");
            EXPECT_TRUE(HandleFormMessage(shell, form, Command(game.copyForumId), game, handlers));
            EXPECT_EQ(clipboard.content, u"forum");
            EXPECT_TRUE(HandleFormMessage(shell, form, Command(game.copyPlainId), game, handlers));
            EXPECT_EQ(clipboard.content, u"plain");
            EXPECT_EQ(gCalls.run, 1); // triple draw's START (1044) is no copy button, and back

            // The Enter key's id 1 and unknown ids are not handled and call nothing.
            for (int id : { kIdOk, 0, 4242, 1011 }) {
                // 1011 is a real control, the trials field, but no button, so it is refused in the
                // same way as an id the form does not have.
                EXPECT_FALSE(HandleFormMessage(shell, form, Command(id), game, handlers)) << id;
            }
            // Four is one call each for run, example, clear and own. Copies go past the handlers,
            // and the refused ids add nothing because own turned them down.
            EXPECT_EQ(gCalls.run + gCalls.example + gCalls.clear + gCalls.own, 4);
            EXPECT_FALSE(form.Ended());

            EXPECT_TRUE(HandleFormMessage(shell, form, Command(kIdCancel), game, handlers));
            EXPECT_TRUE(form.Ended());
            EXPECT_EQ(form.Result(), 2);
        }
    }

    // A front end's stand-in: shows each dialog, delivers its initialisation, the scripted
    // commands for that template until the dialog ends, and its destruction.
    class ScriptedHost : public DialogHost {
    public:
        // The dialog lives in this function's frame, so Destroy must be delivered before the
        // return or the shell would keep a pointer to a dead form. The result is read last, after
        // the procedure has seen every message.
        int ShowModal(Shell& shell, const DialogTemplate& dialogTemplate, DialogProc proc) override
        {
            shown.push_back(dialogTemplate.id);
            Dialog dialog(dialogTemplate);
            proc(shell, dialog, Init());
            // Taken straight after Init, before a scripted command could alter the field. The
            // selection dialog is left out.
            if (dialogTemplate.id != kSelectionTemplate)
                initialTrials = dialog.Text(1011);
            for (int id : dialogTemplate.id == kSelectionTemplate ? selection : form) {
                // Ids left in the script after the dialog has ended are not delivered, as a closed
                // dialog gets no more commands.
                if (dialog.Ended())
                    break;
                proc(shell, dialog, Command(id));
            }
            // A non-fatal check: the fatal form cannot be used in a function that returns a value,
            // and Destroy should be sent in any case.
            EXPECT_TRUE(dialog.Ended())
                << "the script left dialog " << dialogTemplate.id << " open";
            proc(shell, dialog, Destroy());
            return dialog.Result();
        }
        std::vector<int> selection;
        // The default script presses Enter's id, which the form ignores, and then cancels, which
        // closes it.
        std::vector<int> form = { kIdOk, kIdCancel };
        std::vector<int> shown;
        std::u16string initialTrials;
    };

    TEST(RunLaunch, OpensTheChosenFormAfterTheSelection)
    {
        const std::vector<GameInfo> games = StandInGames();
        for (const GameInfo& game : games) {
            Shell shell(games);
            ScriptedHost host;
            // The first id must leave the selection open; if it ended the dialog, the game button
            // would not be delivered and no choice would be made.
            host.selection = { kIdOk, game.selectButton };
            // The return value is 1 here and also when no game is chosen, so the templates shown
            // and gameChoice tell the outcomes apart.
            EXPECT_EQ(RunLaunch(shell, host), 1);
            EXPECT_EQ(host.shown, (std::vector<int> { kSelectionTemplate, game.templateId }));
            EXPECT_EQ(host.initialTrials, u"100000");
            EXPECT_EQ(shell.gameChoice, &game);
            EXPECT_EQ(shell.currentForm, nullptr); // the form is gone once it has closed
        }
    }

    TEST(RunLaunch, NoChoiceOpensNoForm)
    {
        Shell shell(AllGames());
        ScriptedHost host;
        host.selection = { kIdCancel };
        EXPECT_EQ(RunLaunch(shell, host), 1);
        EXPECT_EQ(host.shown, (std::vector<int> { kSelectionTemplate }));
        EXPECT_EQ(shell.gameChoice, nullptr);
    }

    TEST(RunLaunch, AnUnavailableGameLeavesTheSelectionOpen)
    {
        for (const GameInfo& game : AllGames()) {
            if (GameAvailable(game))
                continue;
            Shell shell(AllGames());
            ScriptedHost host;
            // The cancel is needed because a refused button does not end the dialog, and the host
            // expects each dialog it shows to end.
            host.selection = { game.selectButton, kIdCancel };
            EXPECT_EQ(RunLaunch(shell, host), 1);
            EXPECT_EQ(host.shown, (std::vector<int> { kSelectionTemplate })) << game.name;
        }
    }

} // namespace
} // namespace oddsmill
