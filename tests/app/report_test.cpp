// The report buffers, the output pane, the clipboard copy and the bounded text routines.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/report.h"
#include "app/shell.h"

namespace oddsmill {
namespace {

    // A clipboard that keeps what it was given, or refuses and keeps what it had.
    class RecordingClipboard : public ClipboardSink {
    public:
        // Counts the call before deciding, so refused attempts are included. A refusal returns
        // false and leaves the content as it was.
        bool SetText(std::u16string_view text) override
        {
            ++calls;
            if (refuse)
                return false;
            content.assign(text);
            return true;
        }
        // Starts with a marker text, so a copy of an empty report can be told from no copy at all.
        std::u16string content = u"(untouched)";
        bool refuse = false;
        int calls = 0;
    };

    // The output pane's id in the stud hi form, the same as in the game's registry entry.
    constexpr int kStudHiOutput = 1033;

    // Sets by hand what a form's Init would set, plus a clipboard. The shell points at the sibling
    // members form and clipboard, so an OpenForm must stay where it was built: in a copy the
    // pointers would still lead to the first object.
    struct OpenForm {
        Shell shell;
        Dialog form { *FindTemplate(kStudHiTemplate) };
        RecordingClipboard clipboard;
        OpenForm()
        {
            shell.currentForm = &form;
            shell.outputControl = kStudHiOutput;
            shell.clipboard = &clipboard;
        }
    };

    // A null forum text marks the report as an error: the one message goes to both buffers and the
    // pane, and figures from an earlier run are dropped so that they cannot be taken for the
    // failed run's.
    TEST(ShowReport, AnErrorFillsBothBuffersAndClearsTheFigures)
    {
        OpenForm f;
        f.shell.figures.valid = true;
        f.shell.figures.game = "stud-hi";
        ShowReport(f.shell, "Error: duplicate card: 7c", nullptr);
        EXPECT_EQ(std::u16string(f.shell.reports.plainReport), u"Error: duplicate card: 7c");
        EXPECT_EQ(std::u16string(f.shell.reports.forumReport), u"Error: duplicate card: 7c");
        EXPECT_EQ(f.form.Text(kStudHiOutput), u"Error: duplicate card: 7c");
        EXPECT_FALSE(f.shell.figures.valid);
        EXPECT_TRUE(f.shell.figures.game.empty());

        // Both copy buttons give the message.
        CopyReport(f.shell, ReportKind::Plain);
        EXPECT_EQ(f.clipboard.content, u"Error: duplicate card: 7c");
        CopyReport(f.shell, ReportKind::Forum);
        EXPECT_EQ(f.clipboard.content, u"Error: duplicate card: 7c");
    }

    TEST(ShowReport, AReportKeepsBothVersionsAndShowsThePlainOne)
    {
        OpenForm f;
        f.shell.figures.valid = true;
        ShowReport(
            f.shell, "Hand 0: 7c 7s  EV 61.2%\n", "Hand 0: 7:club: 7:spade:  EV [b]61.2%[/b]\n");
        EXPECT_EQ(f.form.Text(kStudHiOutput), u"Hand 0: 7c 7s  EV 61.2%\n");
        EXPECT_EQ(std::u16string(f.shell.reports.forumReport),
            u"Hand 0: 7:club: 7:spade:  EV [b]61.2%[/b]\n");
        EXPECT_TRUE(f.shell.figures.valid); // a report leaves the run's figures standing

        // The plain copy equals the pane; copying twice gives the same text.
        CopyReport(f.shell, ReportKind::Plain);
        EXPECT_EQ(f.clipboard.content, f.form.Text(kStudHiOutput));
        CopyReport(f.shell, ReportKind::Forum);
        // Kept aside because the second copy overwrites the clipboard's content.
        const std::u16string first = f.clipboard.content;
        CopyReport(f.shell, ReportKind::Forum);
        EXPECT_EQ(f.clipboard.content, first);
        EXPECT_EQ(first, u"Hand 0: 7:club: 7:spade:  EV [b]61.2%[/b]\n");
    }

    TEST(ShowReport, WidensEachByteToTheSameCodeAndCutsAtTheCapacity)
    {
        OpenForm f;
        // The byte E9 followed by z is not a valid UTF-8 sequence, so it becomes the single code
        // 00E9 instead of being dropped or replaced.
        ShowReport(f.shell, "a\xe9z", nullptr);
        EXPECT_EQ(
            std::u16string(f.shell.reports.plainReport), (std::u16string { u'a', 0xE9, u'z' }));

        // The capacity counts the NUL, so a text 500 characters too long is cut to the capacity
        // less one in both buffers, and the pane shows the same cut text.
        const std::string huge(kReportCapacity + 500, 'x');
        ShowReport(f.shell, huge.c_str(), huge.c_str());
        EXPECT_EQ(std::u16string(f.shell.reports.plainReport).size(), kReportCapacity - 1);
        EXPECT_EQ(std::u16string(f.shell.reports.forumReport).size(), kReportCapacity - 1);
        EXPECT_EQ(f.form.Text(kStudHiOutput).size(), kReportCapacity - 1);
    }

    TEST(ShowReport, AMessageQuotingTypedTextShowsItAsTyped)
    {
        OpenForm f;
        // The three bytes E2 99 A6 are the UTF-8 form of U+2666, so they must come out as one
        // character between 7 and x, not as three.
        ShowReport(f.shell, "Error: hand 1: \"7\xE2\x99\xA6x\" is not a card", nullptr);
        const std::u16string shown = u"Error: hand 1: \"7\u2666x\" is not a card";
        EXPECT_EQ(f.form.Text(kStudHiOutput), shown);
        EXPECT_EQ(std::u16string(f.shell.reports.plainReport), shown);
        EXPECT_EQ(std::u16string(f.shell.reports.forumReport), shown);
    }

    TEST(ShowReport, WithoutAnOpenFormOnlyTheBuffersChange)
    {
        // A new shell has no current form, so the step that writes the pane has to be skipped.
        Shell shell;
        ShowReport(shell, "Error: x", nullptr);
        EXPECT_EQ(std::u16string(shell.reports.plainReport), u"Error: x");
    }

    TEST(CopyReport, BeforeAnyRunCopiesAnEmptyText)
    {
        for (ReportKind kind : { ReportKind::Plain, ReportKind::Forum }) {
            // Built anew for each kind, so the call count starts at 0 and the marker text is back
            // in place.
            OpenForm f;
            CopyReport(f.shell, kind);
            EXPECT_EQ(f.clipboard.calls, 1);
            EXPECT_EQ(f.clipboard.content, u"");
        }
    }

    TEST(CopyReport, ARefusingOrMissingSinkChangesNothing)
    {
        OpenForm f;
        ShowReport(f.shell, "plain", "forum");
        f.clipboard.refuse = true;
        CopyReport(f.shell, ReportKind::Forum);
        // A refused copy is not an error for the shell: the clipboard keeps its old text, and both
        // buffers and the pane stay ready for another try.
        EXPECT_EQ(f.clipboard.content, u"(untouched)");
        EXPECT_EQ(std::u16string(f.shell.reports.plainReport), u"plain");
        EXPECT_EQ(std::u16string(f.shell.reports.forumReport), u"forum");
        EXPECT_EQ(f.form.Text(kStudHiOutput), u"plain");

        // Having no clipboard is allowed, and the copy then does nothing.
        f.shell.clipboard = nullptr;
        CopyReport(f.shell, ReportKind::Plain);
        EXPECT_EQ(std::u16string(f.shell.reports.plainReport), u"plain");
    }

    // Each destination is followed by guard bytes that must survive.
    constexpr size_t kGuard = 16;

    // Holds size usable bytes followed by 16 guard bytes, all set to '#'. The routine under test
    // is told only the capacity, so a write beyond it changes a guard byte and GuardIntact reports
    // it.
    struct Bounded {
        explicit Bounded(size_t size)
            : bytes(size + kGuard, '#')
            , capacity(size)
        {
        }
        char* data() { return bytes.data(); }
        bool GuardIntact() const
        {
            for (size_t i = capacity; i < bytes.size(); ++i)
                if (bytes[i] != '#')
                    return false;
            return true;
        }
        std::vector<char> bytes;
        size_t capacity;
    };

    TEST(FormatText, TruncatesAtEachCapacity)
    {
        struct Case {
            size_t capacity;
            std::string argument;
            std::string expected;
        };
        const std::string report(kReportCapacity + 100, 'r');
        const std::string line(kLineCapacity + 7, 'l');
        // A capacity of N keeps N - 1 characters. An argument of N - 3 fits with both brackets; a
        // longer one keeps its first N - 2 characters after the opening bracket and loses the
        // closing one. With 12, "T:diamond:" needs 10 + 2 = 12 characters, so the last bracket is
        // cut and 11 remain.
        const Case cases[] = {
            { kReportCapacity, "short", "[short]" },
            { kReportCapacity, report, "[" + report.substr(0, kReportCapacity - 2) },
            { kLineCapacity, line.substr(0, kLineCapacity - 3),
                "[" + line.substr(0, kLineCapacity - 3) + "]" },
            { kLineCapacity, line, "[" + line.substr(0, kLineCapacity - 2) },
            { 12, "T:spade:x", "[T:spade:x]" }, // 11 characters: exactly fits
            { 12, "T:diamond:", "[T:diamond:" },
            { 3, "c", "[c" },
            { 3, "", "[]" },
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.capacity << " " << c.argument.size());
            Bounded destination(c.capacity);
            const size_t length
                = FormatText(destination.data(), c.capacity, "[%s]", c.argument.c_str());
            EXPECT_EQ(std::string(destination.data()), c.expected);
            // The length is that of the text stored, unlike snprintf, which returns the length the
            // full text would have had.
            EXPECT_EQ(length, c.expected.size());
            EXPECT_TRUE(destination.GuardIntact());
        }
        char nothing[1] = { '#' };
        // With capacity 0 not even a NUL may be written, so the byte must keep its value.
        EXPECT_EQ(FormatText(nothing, 0, "%d", 5), 0u);
        EXPECT_EQ(nothing[0], '#');
    }

    TEST(AppendText, AppendsWhatFitsAndNeverOverflows)
    {
        struct Case {
            size_t capacity;
            const char* start;
            const char* source;
            const char* expected;
        };
        // With capacity 12, "Hand " takes 5 of the 11 usable characters, so 6 of the source fit:
        // "0: 7c " goes in and "7s Tc" is lost. In the third row all 11 are taken and the source
        // is dropped whole.
        const Case cases[] = {
            { 12, "Hand ", "0: 7c", "Hand 0: 7c" },
            { 12, "Hand ", "0: 7c 7s Tc", "Hand 0: 7c " },
            { 12, "12345678901", "x", "12345678901" },
            { 3, "", "Tc", "Tc" },
            { 3, "T", "cx", "Tc" },
            { 3, "", "", "" },
        };
        for (const Case& c : cases) {
            Bounded destination(c.capacity);
            std::strcpy(destination.data(), c.start);
            AppendText(destination.data(), c.capacity, c.source);
            EXPECT_STREQ(destination.data(), c.expected) << c.start << "+" << c.source;
            EXPECT_TRUE(destination.GuardIntact());
        }

        // A destination without a NUL inside its capacity gets one at its end, nothing more.
        Bounded unterminated(4);
        // With no NUL among the four bytes, the search for the end must stop at the capacity
        // instead of running on into the guard. The last of the four then becomes the NUL, which
        // leaves "zzz".
        std::memset(unterminated.data(), 'z', 4);
        AppendText(unterminated.data(), 4, "abc");
        EXPECT_STREQ(unterminated.data(), "zzz");
        EXPECT_TRUE(unterminated.GuardIntact());

        // Appending a text to itself.
        char twice[16] = "abc";
        // The source's end must be known before copying starts, because the first character
        // appended overwrites the NUL that ends the source.
        AppendText(twice, sizeof twice, twice);
        EXPECT_STREQ(twice, "abcabc");
    }

    TEST(AppendFormat, FormatsAndAppendsBounded)
    {
        Bounded destination(kLineCapacity);
        // The bytes start as '#', and appending looks for a NUL to start from, so the text must
        // first be made empty.
        destination.data()[0] = '\0';
        AppendFormat(destination.data(), kLineCapacity, "Hand %d:", 0);
        // The width 6 pads 61.23 with one blank, which with the blank in the format makes the two
        // after EV.
        AppendFormat(destination.data(), kLineCapacity, " EV %6.2f%%", 61.23456);
        EXPECT_STREQ(destination.data(), "Hand 0: EV  61.23%");

        Bounded small(12);
        std::strcpy(small.data(), "Hand ");
        // Formatting gives "xxxx yyyy", of which 6 characters fit after "Hand ". The text is then
        // full, so the number appended next changes nothing.
        AppendFormat(small.data(), 12, "%s %s", "xxxx", "yyyy");
        EXPECT_STREQ(small.data(), "Hand xxxx y");
        EXPECT_TRUE(small.GuardIntact());
        AppendFormat(small.data(), 12, "%d", 12345);
        EXPECT_STREQ(small.data(), "Hand xxxx y");
        EXPECT_TRUE(small.GuardIntact());
    }

} // namespace
} // namespace oddsmill
