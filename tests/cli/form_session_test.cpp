// The command line's form layer in-process, over a stand-in game whose form procedure is
// this test's own (on the stud high template): actions, their errors, START and the JSON of
// its figures.
#include <string>

#include <gtest/gtest.h>

#include "app/report.h"
#include "cli/form_session.h"
#include "cli/json_figures.h"
#include "registry/games.h"

namespace oddsmill {
namespace {

    using cli::FormAction;
    using cli::FormSession;
    using Kind = FormAction::Kind;

    constexpr int kHand1 = 1001;
    constexpr int kHand7 = 1007;
    constexpr int kRolledUp = 1017;
    constexpr int kTrials = 1011;

    // Lives at namespace scope because StandInProc needs it as well, and because the game handed
    // to a session must not be a temporary.
    GameInfo gStandIn;
    int gCheckBoxCommands = 0;

    void StandInRun(Shell& shell)
    {
        bool ok = false;
        // Both an unreadable field and a zero are refused. That also keeps the trials - 1 below
        // from wrapping around.
        const uint32_t trials = shell.ReadUnsigned(kTrials, &ok);
        if (!ok || trials == 0) {
            // The error paths leave shell.figures alone, so it is not this handler that clears the
            // figures of an earlier run.
            ShowReport(shell, "Error: bad number of trials", nullptr);
            return;
        }
        // Trials are checked before the hand, so "no hand" is reported only once the number of
        // trials is good.
        if (shell.ReadField(kHand1)[0] == u'\0') {
            ShowReport(shell, "Error: no hand", nullptr);
            return;
        }
        RunFigures figures;
        figures.valid = true;
        figures.game = "stand-in";
        figures.trials = trials;
        // One less than asked for, so the JSON test can tell trials from trials_run: 20000 gives
        // 19999.
        figures.trialsRun = trials - 1;
        // The equity is wins plus half the ties: 55.0 + 11.0 / 2 = 60.5, and the other hand gets
        // the remaining 39.5. No standard errors are filled in.
        figures.hands.push_back(
            { 0, "As Ks -- --", 60.5, 55.0, 34.0, 11.0, { { "scoop", 1.25 } } });
        figures.hands.push_back({ 1, "-- -- -- --", 39.5, 34.0, 55.0, 11.0, { { "scoop", 0.5 } } });
        figures.range = RangeFigures { 12, 3, { { "rolled_up", 4 }, { "split_pair", 8 } } };
        shell.figures = figures;
        ShowReport(shell, "plain report\n", "forum [b]report[/b]\n");
    }

    // Writes the trials as well as the hand, so pressing example overwrites a number set earlier.
    void StandInExample(Shell&, Dialog& dialog)
    {
        dialog.SetText(kTrials, std::string_view("100000"));
        dialog.SetText(kHand1, std::string_view("as ks"));
    }

    // Leaves the trials in place, so START after a clear gets past the number check and stops at
    // the missing hand.
    void StandInClear(Shell&, Dialog& dialog) { dialog.SetText(kHand1, std::string_view("")); }

    bool StandInOwn(Shell&, Dialog&, int id)
    {
        // Takes only ids 1017 to 1022, which include rolled_up, and returns false for the rest so
        // they are not counted.
        if (id < 1017 || id > 1022)
            return false;
        ++gCheckBoxCommands;
        return true;
    }

    bool StandInProc(Shell& shell, Dialog& dialog, const Message& message)
    {
        // Static, so the table is built once and outlives each message.
        static const FormHandlers handlers { StandInRun, StandInExample, StandInClear, StandInOwn };
        return HandleFormMessage(shell, dialog, message, gStandIn, handlers);
    }

    const GameInfo& StandIn()
    {
        // Works on a copy, so the registry's own stud high entry keeps its procedure. Repeated
        // calls rebuild the same contents, and references returned earlier stay valid.
        gStandIn = *FindGame("stud-hi");
        gStandIn.formProc = StandInProc;
        return gStandIn;
    }

    TEST(FormSession, OpensWithTheFormsDefaults)
    {
        FormSession form(StandIn());
        EXPECT_EQ(form.dialog().Text(kTrials), u"100000");
        EXPECT_EQ(form.Output(), "");
        // The shell must point at the session's own dialog, not at a copy of it.
        EXPECT_EQ(form.shell().currentForm, &form.dialog());
    }

    TEST(FormSession, ActionsApplyInTheOrderGiven)
    {
        {
            FormSession form(StandIn());
            EXPECT_EQ(form.Apply({ Kind::Set, "trials", "5000" }), "");
            EXPECT_EQ(form.Apply({ Kind::Press, "example", {} }), "");
            // The example came last, so its 100000 replaces the 5000.
            EXPECT_EQ(form.dialog().Text(kTrials), u"100000");
        }
        {
            FormSession form(StandIn());
            EXPECT_EQ(form.Apply({ Kind::Press, "example", {} }), "");
            EXPECT_EQ(form.Apply({ Kind::Set, "trials", "5000" }), "");
            EXPECT_EQ(form.dialog().Text(kTrials), u"5000");
            EXPECT_EQ(form.Apply({ Kind::Press, "clear", {} }), "");
            // The 5000 survived the clear; only the hand is missing.
            EXPECT_EQ(form.Start(), "Error: no hand");
        }
    }

    TEST(FormSession, FieldsAreFoundByNameOrId)
    {
        FormSession form(StandIn());
        EXPECT_EQ(form.Apply({ Kind::Set, "1001", "ah kh" }), "");
        EXPECT_EQ(form.dialog().Text(kHand1), u"ah kh");
        EXPECT_EQ(form.Apply({ Kind::Set, "trials", "12" }), "");
        EXPECT_EQ(form.dialog().Text(kTrials), u"12");
        // A three-byte and a four-byte UTF-8 character. The second lies beyond the 16-bit range
        // and must arrive as a surrogate pair.
        EXPECT_EQ(form.Apply({ Kind::Set, "hand1", "\xE2\x99\xA0 \xF0\x9D\x84\x9E" }), "");
        EXPECT_EQ(form.dialog().Text(kHand1), u"\u2660 \U0001D11E");
    }

    TEST(FormSession, ActionsThatCannotApplySayWhy)
    {
        struct Case {
            FormAction action;
            const char* reason;
        };
        // Each reason is searched for as a part of the message, so a row may quote only the words
        // that matter. The digits-only rows show that spaces are not trimmed, not even a narrow
        // no-break one.
        const Case cases[] = {
            { { Kind::Set, "hand9", "x" }, "no field 'hand9'" },
            { { Kind::Set, "4242", "x" }, "no field '4242'" },
            { { Kind::Set, "hand7", "as ks" }, "'hand7' is disabled" },
            { { Kind::Set, "rolled_up", "x" }, "not a text field" },
            { { Kind::Set, "start", "x" }, "not a text field" },
            { { Kind::Tick, "hand1", {} }, "not a check box" },
            { { Kind::Untick, "example", {} }, "not a check box" },
            { { Kind::Press, "trials", {} }, "not a button" },
            { { Kind::Press, "rolled_up", {} }, "not a button" },
            { { Kind::Set, "hand1", "\xC0\xAF" }, "not valid UTF-8" },
            // What the keyboard could not have typed into a digits-only field.
            { { Kind::Set, "trials", "1e6,5" }, "'trials' takes digits only, not '1e6,5'" },
            { { Kind::Set, "1011", " 5000" }, "'1011' takes digits only" },
            { { Kind::Set, "trials", "100000\xE2\x80\xAF" }, "takes digits only" },
            // A field reads at most 2559 characters; past them it would lose text unsaid.
            { { Kind::Set, "hand1", std::string(2557, ' ') + "2s 9h" },
                "the text for 'hand1' is 2562 characters long; a field holds at most 2559" },
            { { Kind::Set, "hand1", std::string(2560, 'a') }, "2560 characters long" },
        };
        for (const Case& c : cases) {
            // A new session for each case, so the checks below compare against untouched defaults:
            // a refused action must not change these fields, not even by storing part of the text.
            FormSession form(StandIn());
            const std::string problem = form.Apply(c.action);
            EXPECT_NE(problem.find(c.reason), std::string::npos)
                << c.action.name << ": " << problem;
            EXPECT_EQ(form.dialog().Text(kHand7), u"");
            EXPECT_EQ(form.dialog().Text(kHand1), u"");
            EXPECT_EQ(form.dialog().Text(kTrials), u"100000");
        }
    }

    TEST(FormSession, TextsAFieldCanHoldAreSetWhole)
    {
        FormSession form(StandIn());
        // 2559 characters counted as the field counts them: a symbol with its variation
        // selector is two.
        std::string dead(2555, ' ');
        // 2555 spaces, two letters, the heart and its selector make 2559 UTF-16 units but 2563
        // bytes of UTF-8, so a limit counted in bytes would wrongly refuse this text.
        dead += "2s\xE2\x99\xA5\xEF\xB8\x8F";
        EXPECT_EQ(form.Apply({ Kind::Set, "hand1", dead }), "");
        EXPECT_EQ(form.dialog().Text(kHand1).size(), 2559u);
        // One more space makes 2560, the first length that is refused.
        EXPECT_NE(form.Apply({ Kind::Set, "hand1", dead + " " }), "");
        // An emptied number field is the run's to refuse, as it would be from the page.
        EXPECT_EQ(form.Apply({ Kind::Set, "trials", "" }), "");
        EXPECT_EQ(form.Start(), "Error: bad number of trials");
        EXPECT_EQ(form.Apply({ Kind::Set, "trials", "0123456789" }), "");
        // The leading zero stays, since the field keeps the text as typed and not a number.
        EXPECT_EQ(form.dialog().Text(kTrials), u"0123456789");
    }

    TEST(FormSession, TickAndUntickClickOnlyWhenTheStateChanges)
    {
        FormSession form(StandIn());
        gCheckBoxCommands = 0;
        EXPECT_EQ(form.Apply({ Kind::Tick, "rolled_up", {} }), "");
        EXPECT_TRUE(form.dialog().IsChecked(kRolledUp));
        EXPECT_EQ(gCheckBoxCommands, 1);
        // A second tick must send nothing: a click toggles the box, so clicking blindly would
        // clear it.
        EXPECT_EQ(form.Apply({ Kind::Tick, "rolled_up", {} }), "");
        EXPECT_TRUE(form.dialog().IsChecked(kRolledUp));
        EXPECT_EQ(gCheckBoxCommands, 1);
        EXPECT_EQ(form.Apply({ Kind::Untick, "1017", {} }), "");
        EXPECT_FALSE(form.dialog().IsChecked(kRolledUp));
        EXPECT_EQ(gCheckBoxCommands, 2);
        EXPECT_EQ(form.Apply({ Kind::Untick, "rolled_up", {} }), "");
        EXPECT_EQ(gCheckBoxCommands, 2);
    }

    TEST(FormSession, StartShowsTheReportAndItsFiguresBecomeJson)
    {
        FormSession form(StandIn());
        // Example goes first because it would reset the trials to 100000.
        form.Apply({ Kind::Press, "example", {} });
        form.Apply({ Kind::Set, "trials", "20000" });
        EXPECT_EQ(form.Start(), "plain report\n");
        // The ordered JSON type keeps keys in the order they were added, which is what lets the
        // dump be compared as one string. Extras follow the fixed figures of a hand, and scoop_se
        // comes out as 0.0 although the run gave no error for it.
        const nlohmann::ordered_json json = cli::RunFiguresJson(form.shell());
        EXPECT_EQ(json.dump(),
            R"({"game":"stand-in","trials":20000,"trials_run":19999,"cancelled":false,)"
            R"("precision":null,"exact":false,"seed":0,"seed_run":0,"hands":[)"
            R"({"index":0,"cards":"As Ks -- --","ev":60.5,"ev_se":0.0,"win":55.0,"win_se":0.0,)"
            R"("lose":34.0,"lose_se":0.0,"tie":11.0,"tie_se":0.0,"scoop":1.25,"scoop_se":0.0},)"
            R"({"index":1,"cards":"-- -- -- --","ev":39.5,"ev_se":0.0,"win":34.0,"win_se":0.0,)"
            R"("lose":55.0,"lose_se":0.0,"tie":11.0,"tie_se":0.0,"scoop":0.5,"scoop_se":0.0}],)"
            R"("range":{"combos":12,"per_combo":3,"categories":{"rolled_up":4,"split_pair":8}},)"
            R"("report":{"plain":"plain report\n","forum":"forum [b]report[/b]\n"}})");
    }

    TEST(FormSession, AnErrorClearsTheFigures)
    {
        FormSession form(StandIn());
        form.Apply({ Kind::Press, "example", {} });
        // This run has to succeed first, so that there are valid figures for the failing run to
        // clear.
        EXPECT_FALSE(cli::IsErrorMessage(form.Start()));
        EXPECT_TRUE(form.shell().figures.valid);
        EXPECT_EQ(form.Apply({ Kind::Set, "trials", "" }), "");
        const std::string output = form.Start();
        EXPECT_TRUE(cli::IsErrorMessage(output));
        EXPECT_FALSE(form.shell().figures.valid);
        EXPECT_EQ(cli::RunErrorJson("stud-hi", output).dump(),
            R"({"game":"stud-hi","error":"Error: bad number of trials"})");
    }

    TEST(FindAvailableGame, NamesTheGameThatIsMissing)
    {
        for (const GameInfo& game : AllGames()) {
            std::string why;
            const GameInfo* found = cli::FindAvailableGame(game.name, &why);
            if (game.formProc != nullptr) {
                // The very entry of the registry is returned, not a copy.
                EXPECT_EQ(found, &game);
            } else {
                EXPECT_EQ(found, nullptr);
                EXPECT_EQ(why, std::string(game.name) + " is not available yet");
            }
        }
        std::string why;
        // A name missing from the registry gets a different message from a game that is listed
        // without a form procedure.
        EXPECT_EQ(cli::FindAvailableGame("holdem", &why), nullptr);
        EXPECT_NE(why.find("unknown game 'holdem'"), std::string::npos);
    }

} // namespace
} // namespace oddsmill
