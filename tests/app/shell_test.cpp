// One launch: field reads through the input buffer, run control, trace, and launches side
// by side sharing nothing.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "app/shell.h"
#include "registry/games.h"

namespace oddsmill {
namespace {

    // Follows the state one Shell holds during a launch: the open form, the input buffer, the run
    // options and the random sequence. ReadField copies a control's text from the current form
    // into the shell's one buffer and returns that buffer, so a result lasts only until the next
    // read. BeginRun hands out pointers into the shell's own options, which means the shell must
    // outlive the run. The last test keeps two shells in use at once to show that nothing done to
    // one reaches the other.
    TEST(Shell, ReadFieldGoesThroughTheInputBufferAndIsBounded)
    {
        Shell shell;
        Dialog form(*FindTemplate(kStudHiTemplate));
        EXPECT_EQ(shell.ReadField(1008), shell.inputText);
        EXPECT_EQ(shell.inputText[0], u'\0'); // no form open: reads empty

        shell.currentForm = &form;
        form.SetText(1008, std::string_view("as 4c"));
        EXPECT_EQ(std::u16string(shell.ReadField(1008)), u"as 4c");

        const std::string longText(3000, 'k');
        form.SetText(1001, std::string_view(longText));
        // 3000 characters are more than the buffer takes; the last place goes to the NUL.
        EXPECT_EQ(std::u16string(shell.ReadField(1001)).size(), size_t(kInputTextSize - 1));
        // A shorter read replaces the longer one completely.
        EXPECT_EQ(std::u16string(shell.ReadField(1008)), u"as 4c");
        // An unknown id must empty the buffer, or the caller would take the previous field's text
        // for this one's.
        EXPECT_EQ(std::u16string(shell.ReadField(4242)), u"");
    }

    TEST(Shell, ReadUnsignedReadsTheCurrentForm)
    {
        Shell shell;
        // Set to true first, so the read without a form has to write the failure itself.
        bool ok = true;
        EXPECT_EQ(shell.ReadUnsigned(1011, &ok), 0u);
        EXPECT_FALSE(ok);

        Dialog form(*FindTemplate(kStudHiTemplate));
        shell.currentForm = &form;
        form.SetText(1011, std::string_view(" 5000"));
        EXPECT_EQ(shell.ReadUnsigned(1011, &ok), 5000u);
        EXPECT_TRUE(ok);
        form.SetText(1011, std::string_view("5000x"));
        EXPECT_EQ(shell.ReadUnsigned(1011, &ok), 0u);
        EXPECT_FALSE(ok);
    }

    TEST(Shell, BeginRunResetsProgressAndKeepsAnEarlyCancel)
    {
        Shell shell;
        shell.options.threads = 3;
        // Leftovers as from an earlier run: BeginRun must put the count back to 0 and replace the
        // total with its argument.
        shell.options.progress = 777;
        shell.options.progressTotal = 888;
        shell.options.cancel = true; // pressed while the form was being read
        const RunControl control = shell.BeginRun(100000);
        EXPECT_EQ(control.threads, 3);
        // The run gets addresses, not values, so progress it counts and a cancel set later are
        // seen on both sides.
        EXPECT_EQ(control.progress, &shell.options.progress);
        EXPECT_EQ(control.cancel, &shell.options.cancel);
        EXPECT_EQ(shell.options.progress.load(), 0u);
        EXPECT_EQ(shell.options.progressTotal.load(), 100000u);
        // BeginRun must not reset the cancel flag with the counters, or a cancel pressed just
        // before the start would be lost.
        EXPECT_TRUE(control.cancel->load());
    }

    TEST(Shell, TraceGoesOnlyWhereItIsSent)
    {
        Trace silent;
        EXPECT_FALSE(silent.Enabled());
        silent.Print("nothing %d\n", 1);

        std::FILE* file = std::tmpfile();
        ASSERT_NE(file, nullptr);
        Trace trace(file);
        EXPECT_TRUE(trace.Enabled());
        trace.Print("trials %d, %s\n", 5000, "ok");
        // A stream that was written to must be repositioned before it is read, and the reading has
        // to start at the first line.
        std::rewind(file);
        char line[64] = {};
        ASSERT_NE(std::fgets(line, sizeof line, file), nullptr);
        EXPECT_STREQ(line, "trials 5000, ok\n");
        std::fclose(file);
    }

    TEST(Shell, TwoLaunchesSideBySideShareNothing)
    {
        Shell a;
        Shell b;
        Dialog formA(*FindTemplate(kStudHiTemplate));
        Dialog formB(*FindTemplate(kBadugiTemplate));
        a.currentForm = &formA;
        a.outputControl = 1033;
        b.currentForm = &formB;
        b.outputControl = 1007;

        ShowReport(a, "report of a", "forum of a");
        EXPECT_EQ(std::u16string(b.reports.plainReport), u"");
        EXPECT_EQ(std::u16string(b.reports.forumReport), u"");
        EXPECT_TRUE(formB.Text(1007).empty());
        ShowReport(b, "Error: b", nullptr);
        EXPECT_EQ(std::u16string(a.reports.plainReport), u"report of a");
        EXPECT_EQ(formA.Text(1033), u"report of a");

        formA.SetText(1008, std::string_view("as"));
        formB.SetText(1008, std::string_view("kd"));
        // Both reads come before either check: with a shared buffer, the second read would leave
        // "kd" in both.
        a.ReadField(1008);
        b.ReadField(1008);
        EXPECT_EQ(std::u16string(a.inputText), u"as");
        EXPECT_EQ(std::u16string(b.inputText), u"kd");

        // Each launch starts its own random sequence from the same fixed state.
        const int firstOfA = a.rng.Next();
        // Moves a one step further, so a generator shared by both would give b the third number
        // and not the first.
        a.rng.Next();
        EXPECT_EQ(b.rng.Next(), firstOfA);

        a.options.cancel = true;
        EXPECT_FALSE(b.options.cancel.load());
        a.gameChoice = &AllGames()[2];
        EXPECT_EQ(b.gameChoice, nullptr);
    }

} // namespace
} // namespace oddsmill
