// The stud high-low form and its START command: the checks and their messages in order, the
// form's own buttons, and the Example's report lines.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "app/games.h"
#include "app/shell.h"
#include "games/stud_hilo/stud_hilo.h"
#include "games/stud_range/low_range.h"
#include "games/stud_range/stud_input.h"

namespace oddsmill {
namespace {

    using namespace stud_hilo_ids;

    // One open stud high-low form in its own launch.
    struct Form {
        // The shell keeps the reports and figures that a run leaves behind, the dialog the
        // controls. Both are built before the constructor body runs, so Init reaches a complete
        // form.
        Shell shell;
        Dialog dialog { *FindTemplate(kStudHiLoTemplate) };

        Form() { Send(MessageKind::Init, 0); }
        bool Send(MessageKind kind, int id)
        {
            // Hands the message to the form procedure and passes its answer on; it is false for a
            // command the form does not take up, as the first test checks.
            return StudHiLoFormProc(shell, dialog, { kind, id });
        }
        void Press(int id) { Send(MessageKind::Command, id); }
        // A click: the box toggles itself, then the form hears of it.
        void Click(int id)
        {
            // Toggled before the command is sent, because the form decides from the box's new
            // state which partner to untick.
            dialog.SetChecked(id, !dialog.IsChecked(id));
            Press(id);
        }
        void Set(int id, const char* text) { dialog.SetText(id, std::string_view(text)); }
        std::string Text(int id) const
        {
            const std::u16string& t = dialog.Text(id);
            // Narrows unit by unit, which is right only for ASCII text.
            return std::string(t.begin(), t.end());
        }
        std::string Plain() const
        {
            // The report is a null-terminated buffer of char16_t, so its length is measured first
            // and each unit is then narrowed, as in Text.
            return std::string(shell.reports.plainReport,
                shell.reports.plainReport
                    + std::char_traits<char16_t>::length(shell.reports.plainReport));
        }
        std::string Forum() const
        {
            return std::string(shell.reports.forumReport,
                shell.reports.forumReport
                    + std::char_traits<char16_t>::length(shell.reports.forumReport));
        }
        std::string Start()
        {
            // The run is over when the command returns, so the report can be read at once. A
            // failed check puts its message in the same place, and callers get either one.
            Press(kStart);
            return Plain();
        }
    };

    TEST(StudHiLoForm, OpensWithTheDefaultTrialsAndEmptyInputs)
    {
        Form form;
        EXPECT_EQ(form.Text(stud_ids::kTrials), "100000");
        EXPECT_EQ(form.Text(stud_ids::kDoor), "");
        EXPECT_EQ(form.Text(kLowRainbow), "");
        for (int id : { kTwoLowAll, kTwoLowAce, kFlushLowAll, kFlushLowAce })
            EXPECT_FALSE(form.dialog.IsChecked(id));
        // Init has to make this dialog the shell's current form.
        EXPECT_EQ(form.shell.currentForm, &form.dialog);
        EXPECT_FALSE(form.Send(MessageKind::Command, 1)); // the Enter key's default command
    }

    TEST(StudHiLoForm, PresetsFillTheThreeLowRangeEdits)
    {
        Form form;
        // Each preset replaces what the one before it wrote, so the three are pressed on one form
        // without clearing.
        form.Press(kTight);
        EXPECT_EQ(form.Text(kLowRainbow), "5* 6* 7x54A 8x6A");
        EXPECT_EQ(form.Text(kLowTwoFlush), "5* 6* 7x543A 8x65A");
        EXPECT_EQ(form.Text(kLowThreeFlush), "*");
        form.Press(kMedium);
        EXPECT_EQ(form.Text(kLowRainbow), "5* 6* 7x543A 8x654A");
        EXPECT_EQ(form.Text(kLowTwoFlush), "5* 6* 7* 8x654A");
        EXPECT_EQ(form.Text(kLowThreeFlush), "*");
        form.Press(kLoose);
        for (int id : { kLowRainbow, kLowTwoFlush, kLowThreeFlush })
            EXPECT_EQ(form.Text(id), "*");
    }

    TEST(StudHiLoForm, EachTwoCardLowPairStaysExclusive)
    {
        struct Pair {
            int all, ace, otherAll, otherAce;
        };
        // The second entry swaps the roles, so that both pairs are tested as the one clicked and
        // as the one left alone.
        for (const Pair& p : { Pair { kTwoLowAll, kTwoLowAce, kFlushLowAll, kFlushLowAce },
                 Pair { kFlushLowAll, kFlushLowAce, kTwoLowAll, kTwoLowAce } }) {
            Form form;
            // Ticked first, so that there is something to lose if clicks in one pair reach into
            // the other.
            form.Click(p.otherAll);
            form.Click(p.all);
            form.Click(p.ace); // unticks "all"
            EXPECT_FALSE(form.dialog.IsChecked(p.all));
            EXPECT_TRUE(form.dialog.IsChecked(p.ace));
            form.Click(p.all); // unticks "only with ace"
            EXPECT_TRUE(form.dialog.IsChecked(p.all));
            EXPECT_FALSE(form.dialog.IsChecked(p.ace));
            form.Click(p.all); // unticking changes nothing else
            EXPECT_FALSE(form.dialog.IsChecked(p.all));
            EXPECT_FALSE(form.dialog.IsChecked(p.ace));
            EXPECT_TRUE(form.dialog.IsChecked(p.otherAll)); // the other pair is left alone
        }
    }

    TEST(StudHiLoForm, ExampleLeavesTheExclusionAndTheOutputAlone)
    {
        Form form;
        form.Set(kExclude, "A");
        form.Set(kOutput, "old");
        // These two boxes are not part of the Example. Ticking them beforehand shows that it
        // resets the boxes it does not use, while the exclusion and the output stay as they were.
        form.dialog.SetChecked(stud_ids::kHiCards, true);
        form.dialog.SetChecked(kTwoLowAce, true);
        form.Press(kExample);
        EXPECT_EQ(form.Text(kExclude), "A");
        EXPECT_EQ(form.Text(kOutput), "old");
        EXPECT_FALSE(form.dialog.IsChecked(stud_ids::kHiCards));
        EXPECT_FALSE(form.dialog.IsChecked(kTwoLowAce));
        EXPECT_TRUE(form.dialog.IsChecked(kFlushLowAll));
        EXPECT_EQ(form.Text(stud_ids::kFirstHand), "as ac 9h 3d 2h");
        EXPECT_EQ(form.Text(stud_ids::kWiredTwoFlush), "2-8,J+");
        EXPECT_EQ(form.Text(kLowTwoFlush), "5* 6* 7* 8x654A");
        // The smallest count the form accepts, to keep the run short.
        form.Set(stud_ids::kTrials, "5000");
        // The exclusion that the Example left in place must also reach the range, not just remain
        // in its box.
        EXPECT_NE(form.Start().find("Exclude card ranks: A\n\n"), std::string::npos);
    }

    TEST(StudHiLoForm, ClearEmptiesTheInputsButKeepsTrialsAndTheLastReport)
    {
        Form form;
        form.Press(kExample);
        form.Set(kExclude, "A");
        form.Set(stud_ids::kTrials, "5000");
        form.Start();
        const std::string report = form.Plain();
        // A find from the back limited to position 0 asks whether the text starts with the given
        // words; the tests below use it the same way. An ASSERT, because comparing with this
        // report later means nothing if the run was refused.
        ASSERT_EQ(report.rfind("7 card stud/8 sim, 5000 trials\n", 0), 0u) << report;
        form.Press(kClear);
        EXPECT_EQ(form.Text(stud_ids::kTrials), "5000");
        for (int id : { stud_ids::kDead, stud_ids::kFirstHand, stud_ids::kDoor, stud_ids::kBoard,
                 stud_ids::kSplitOffsuit, stud_ids::kWiredTwoFlush, kLowRainbow, kLowThreeFlush,
                 kExclude, kOutput })
            EXPECT_EQ(form.Text(id), "") << id;
        for (int id :
            { stud_ids::kRolledUp, stud_ids::kSplitPairs, stud_ids::kWiredPairs, kFlushLowAll })
            EXPECT_FALSE(form.dialog.IsChecked(id)) << id;
        // Clear empties the output box, but the report held by the shell must survive it.
        EXPECT_EQ(form.Plain(), report);
        // The kept trial count passes its check, so the message comes from the next thing missing,
        // the hands.
        EXPECT_EQ(form.Start(),
            "Error: need to specify at least 2 hands (including optional range-hand)");
    }

    // --- The checks, in order ---

    struct MessageCase {
        const char* what;
        // Changes the form before START. It runs after the trials are set to 5000, so a case may
        // put in its own count.
        std::function<void(Form&)> setUp; // applied to a form holding the Example
        const char* expected; // the message, or null for a finished report
        int field = 0; // the control the message is about
    };

    TEST(RunStudHiLo, ShowsTheFirstFailedCheck)
    {
        const char* trials = "Error: Number of trials must be between 5000 and 2 billion";
        const char* twoHands
            = "Error: need to specify at least 2 hands (including optional range-hand)";
        // Each case breaks the Example in one place, unless it is about which of two checks comes
        // first. The Example has a range hand with door 4c and board 5s 6c, one known hand and the
        // dead cards Ks Kc. Control 1002 is the box of the second known hand, which the Example
        // leaves empty.
        const MessageCase cases[] = {
            { "4999 trials", [](Form& f) { f.Set(stud_ids::kTrials, "4999"); }, trials,
                stud_ids::kTrials },
            { "2000000001 trials", [](Form& f) { f.Set(stud_ids::kTrials, "2000000001"); }, trials,
                stud_ids::kTrials },
            { "no trials", [](Form& f) { f.Set(stud_ids::kTrials, ""); }, trials,
                stud_ids::kTrials },
            { "trials before the door",
                [](Form& f) {
                    // Both boxes are wrong here, and the trials message is the one expected, so
                    // the door must not be read first.
                    f.Set(stud_ids::kTrials, "12x");
                    f.Set(stud_ids::kDoor, "zz");
                },
                trials, stud_ids::kTrials },
            { "5000 trials", [](Form& f) { f.Set(stud_ids::kTrials, "5000"); }, nullptr },
            { "door without a card", [](Form& f) { f.Set(stud_ids::kDoor, "4x"); },
                "Error: unreadable door card for range hand", stud_ids::kDoor },
            { "two door cards", [](Form& f) { f.Set(stud_ids::kDoor, "4c 4d"); },
                "Error: only declare 1 door card for range hand", stud_ids::kDoor },
            { "one hand, no door", [](Form& f) { f.Set(stud_ids::kDoor, ""); }, twoHands, 1002 },
            { "unreadable hand", [](Form& f) { f.Set(1002, "zz"); }, "Error: unreadable hand",
                1002 },
            { "a typo after a card", [](Form& f) { f.Set(1002, "kd 9x"); },
                "Error: hand 2: \"9x\" is not a card", 1002 },
            { "unreadable board", [](Form& f) { f.Set(stud_ids::kBoard, "5"); },
                "Error: unreadable hand", stud_ids::kBoard },
            { "eight cards", [](Form& f) { f.Set(1002, "2c 3c 4d 5d 6h 7h 8s 9s"); },
                "Error: hand containing more than 7 cards", 1002 },
            { "four board cards", [](Form& f) { f.Set(stud_ids::kBoard, "5s 6c 7d 8d"); },
                "Error: range hand board contains more than 3 cards", stud_ids::kBoard },
            { "invalid 3-flush low range", [](Form& f) { f.Set(kLowThreeFlush, "8x7"); },
                kInvalidLowRangeMessage, kLowThreeFlush },
            { "invalid rainbow range behind a king door",
                [](Form& f) {
                    // No three-card low is possible behind a king, yet the text of the range boxes
                    // must still be checked.
                    f.Set(stud_ids::kDoor, "Kd");
                    f.Set(kLowRainbow, "9x5");
                },
                kInvalidLowRangeMessage, kLowRainbow },
            { "low boxes unread without a door",
                [](Form& f) {
                    // Without a door there is no range hand. The broken range and the exclusion of
                    // every rank set below would each stop the run if they were read, and a
                    // finished report shows that they are not.
                    f.Set(stud_ids::kDoor, "");
                    // Brings the known hands to two, which the run needs once the range hand is
                    // gone.
                    f.Set(1002, "kd qd");
                    f.Set(kLowRainbow, "8xx6");
                    f.Set(kExclude, "*");
                },
                nullptr },
            { "every rank excluded", [](Form& f) { f.Set(kExclude, "*"); },
                "Error: empty range\nEvery combination the ticked categories take holds a known "
                "card or an excluded rank.",
                kExclude },
            { "nothing ticked",
                [](Form& f) {
                    // Takes away the Example's categories along with the rest, so a door and one
                    // known hand are put back to get past the check for two hands.
                    f.Press(kClear);
                    f.Set(stud_ids::kDoor, "4c");
                    f.Set(stud_ids::kFirstHand, "as ac");
                },
                "Error: empty range\nNo category is ticked and the 3 card low range boxes are "
                "empty.",
                stud_ids::kRolledUp },
            { "three-card lows behind a king door",
                [](Form& f) {
                    f.Press(kClear);
                    f.Set(stud_ids::kDoor, "Kd");
                    f.Set(stud_ids::kFirstHand, "as ac");
                    // A valid text, so the reason given is that the boxes take no combination, not
                    // that they are empty, and the message points to the filled box.
                    f.Set(kLowRainbow, "*");
                },
                "Error: empty range\nThe ticked categories' boxes take no combination.",
                kLowRainbow },
            { "a card in two hands",
                [](Form& f) {
                    // The Js is in both hands, and the message belongs to the box where it turns
                    // up again, 1003. In the same way a card both in a hand and among the dead
                    // cards is reported at the dead cards.
                    f.Set(1002, "Js Jd");
                    f.Set(1003, "Js 2d");
                },
                "Error: duplicate card: Js", 1003 },
            { "the door card in a hand", [](Form& f) { f.Set(1002, "4c"); },
                "Error: duplicate card: 4c", 1002 },
            { "a dead card in a hand", [](Form& f) { f.Set(1002, "Kc"); },
                "Error: duplicate card: Kc", stud_ids::kDead },
            // The range hand's 1 and 6 x 4 cards to sixth street need 25 of the 25 left:
            // none for seventh street.
            { "deck runs out",
                [](Form& f) {
                    // Known are 12 cards in these hands, 10 dead ones and the range hand's door
                    // and board. With its two hole cards that makes 27, which leaves the 25 the
                    // comment above speaks of. The first pair replaces the Example's own hand,
                    // whose five cards would upset the count.
                    const char* hands[] = { "2c 2d", "3c 3d", "7c 7d", "8c 8d", "9c 9d", "tc td" };
                    for (int i = 0; i < 6; ++i)
                        f.Set(stud_ids::kFirstHand + i, hands[i]);
                    f.Set(stud_ids::kDead, "qc qd qh qs jc jd jh js kc kd");
                },
                "Error: deck ran out of cards before seventh street", stud_ids::kDead },
            { "dead cards are read whole", [](Form& f) { f.Set(stud_ids::kDead, "zz"); },
                "Error: dead cards: \"zz\" is not a card", stud_ids::kDead },
        };
        for (const MessageCase& c : cases) {
            // A new form per case, so no text, message or figure carries over from the one before.
            Form form;
            form.Press(kExample);
            form.Set(stud_ids::kTrials, "5000");
            c.setUp(form);
            const std::string shown = form.Start();
            // START must be usable again after a refused run as well as after a finished one.
            EXPECT_TRUE(form.dialog.IsEnabled(kStart)) << c.what;
            if (c.expected != nullptr) {
                EXPECT_EQ(shown, c.expected) << c.what;
                EXPECT_EQ(form.Forum(), c.expected) << c.what;
                // A refused run must leave no figures that could be taken for its result.
                EXPECT_FALSE(form.shell.figures.valid) << c.what;
                EXPECT_EQ(form.shell.messageField, c.field) << c.what;
            } else {
                EXPECT_EQ(shown.rfind("7 card stud/8 sim, ", 0), 0u) << c.what << ": " << shown;
                EXPECT_TRUE(form.shell.figures.valid) << c.what;
            }
        }
    }

    // --- The Example's report ---

    std::vector<std::string> Lines(const std::string& text)
    {
        std::vector<std::string> lines;
        size_t start = 0;
        for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
            lines.push_back(text.substr(start, end - start));
        // Whatever follows the last line break, which is an empty string when the text ends in
        // one. A text with k breaks therefore gives k + 1 lines.
        lines.push_back(text.substr(start));
        return lines;
    }

    // The eleven counts of the breakdown's last three lines, and their printed shares.
    void ExpectBreakdownAddsUp(const std::string& report, int combos)
    {
        const std::vector<std::string> lines = Lines(report);
        // Guards the indexes counted from the end. In a helper an ASSERT leaves the helper alone,
        // and the calling test goes on.
        ASSERT_GE(lines.size(), 5u);
        const size_t n = lines.size();
        EXPECT_EQ(lines[n - 1], ""); // the report ends with its line break
        // The last piece is the empty one after the final break, so the breakdown's three lines
        // are the ones just before it.
        const std::string all = lines[n - 4] + "\n" + lines[n - 3] + "\n" + lines[n - 2];
        int count = 0, share = 0, sumCounts = 0, sumShares = 0, fields = 0;
        for (size_t pos = 0; (pos = all.find(": ", pos)) != std::string::npos; pos += 2) {
            // Looks at what follows each colon and takes it only when both a count and a share are
            // there; other text after a colon is passed over.
            if (std::sscanf(all.c_str() + pos, ": %d (%d%%)", &count, &share) != 2)
                continue;
            sumCounts += count;
            sumShares += share;
            // Shares are cut to whole percents: 1 of 3 combinations prints as 33%.
            EXPECT_EQ(share, count * 100 / combos);
            ++fields;
        }
        EXPECT_EQ(fields, 11);
        // Every combination has to be in exactly one category, or the counts would not add up to
        // the number of combinations.
        EXPECT_EQ(sumCounts, combos);
        // At most 100, not equal to it, since each share is rounded down: three categories of 1 in
        // 3 give 99.
        EXPECT_LE(sumShares, 100);
    }

    TEST(RunStudHiLo, ExampleReportDescribesTheRangeAndItsBreakdown)
    {
        Form form;
        form.Press(kExample);
        const std::string plain = form.Start();
        // The exact wording, with the two spaces after the 3-flush "*" and the bar before the line
        // break. Kickers and pairs are spelled out rank by rank, while the form holds them as
        // "2-8,J+".
        const std::string rangeLine
            = "Hand 0 range: 3 card low, range: rainbow 8x654A 7x543A 6* 5* 2-flush 8x654A 7* 6* "
              "5* "
              "3-flush *  | 3-flush 2 card low (any) | \nrolled | split 44, kickers: offsuit "
              "235678A, 2-flush 235678A | wired pairs, offsuit: 235678QKA, 2-flush: 235678JQKA\n"
              "Exclude card ranks: none\n\n";
        EXPECT_EQ(plain.rfind("7 card stud/8 sim, 100000 trials\nDead cards: Ks Kc \n\n" + rangeLine
                          + "Hand 0: xx xx 4c 5s 6c -- --: EV ",
                      0),
            0u)
            << plain;
        // Cards typed in lower case are printed as "As Ac", and streets still to come as "--".
        EXPECT_NE(plain.find("\nHand 1: As Ac 9h 3d 2h -- --: EV "), std::string::npos);
        const std::string forum = form.Forum();
        // The forum version writes suits as words between colons and sets the figures in bold; the
        // range line is the same in both.
        EXPECT_EQ(forum.rfind("7 card stud/8 sim, 100000 trials\nDead cards: K:spade: K:club: \n\n"
                          + rangeLine + "Hand 0: xx- xx- 4:club: 5:spade: 6:club: -- --: EV [b]",
                      0),
            0u)
            << forum;

        const RunFigures& figures = form.shell.figures;
        // These two stop the test, because the optional range is read directly afterwards.
        ASSERT_TRUE(figures.valid);
        ASSERT_TRUE(figures.range.has_value());
        // Taken from the run itself, so the header and the counts are checked against each other
        // and not against a fixed number.
        const int combos = figures.range->combos;
        char header[128];
        std::snprintf(header, sizeof header,
            "\nRange breakdown: %d hole card combinations (%d trials per combination)\n3 "
            "card low: ",
            combos, 100000 / combos);
        // The trials per combination come from a whole-number division, so the printed figure is
        // rounded down.
        EXPECT_NE(plain.find(header), std::string::npos);
        ExpectBreakdownAddsUp(plain, combos);
        // The breakdown is the same in both versions.
        EXPECT_EQ(forum.substr(forum.find("\nRange breakdown")),
            plain.substr(plain.find("\nRange breakdown")));

        EXPECT_EQ(figures.game, "stud-hilo");
        EXPECT_EQ(figures.trials, 100000u);
        // Every combination gets the same number of trials and the remainder is not run: 300
        // combinations would get 333 each, 99900 in total. The requested count above stays at
        // 100000.
        EXPECT_EQ(figures.trialsRun, uint64_t(100000 / combos * combos));
        ASSERT_EQ(figures.hands.size(), 2u);
        EXPECT_EQ(figures.hands[0].cards, "xx xx 4c 5s 6c -- --");
        // The two hands share each pot between them, so their shares must come to 100 apart from
        // rounding.
        EXPECT_NEAR(figures.hands[0].ev + figures.hands[1].ev, 100.0, 1e-9);
        std::vector<std::string> names;
        for (const auto& [name, value] : figures.hands[1].extra)
            names.push_back(name);
        EXPECT_EQ(names,
            (std::vector<std::string> {
                "scoop", "hi_win", "hi_lose", "hi_tie", "lo_win", "lo_lose", "lo_tie" }));
        // For this game a win is the high half won alone, the hi_win entry at index 1 of the
        // extras.
        EXPECT_EQ(figures.hands[1].win, figures.hands[1].extra[1].second);
    }

    TEST(RunStudHiLo, RangeLineNamesExclusionsAndHiCardsWithTheirBar)
    {
        Form form;
        form.Press(kExample);
        form.Set(stud_ids::kTrials, "5000");
        // Typed in another order and with a comma; the report lists the ranks from low to high, as
        // "8A".
        form.Set(kExclude, "a,8");
        // The Example leaves this box unticked, so one click ticks it.
        form.Click(stud_ids::kHiCards);
        form.Set(stud_ids::kHiLowest1, "K");
        form.Set(stud_ids::kHiLowest2, "Q");
        const std::string plain = form.Start();
        // The kicker list still shows the 8 and the ace although both are excluded: the exclusion
        // is named at the end of the line and not worked into the lists.
        EXPECT_NE(plain.find("2-flush: 235678JQKA\nHi cards: K+Q+ | Exclude card ranks: 8A\n\n"),
            std::string::npos)
            << plain;
    }

    TEST(RunStudHiLo, LowCategoriesAloneFillTheRange)
    {
        Form form;
        form.Press(kExample);
        form.Set(stud_ids::kTrials, "5000");
        // The Example ticks these three, so a click here unticks them.
        for (int id : { stud_ids::kRolledUp, stud_ids::kSplitPairs, stud_ids::kWiredPairs })
            form.Click(id);
        form.Press(kLoose);
        // Adds the two-card lows; the three-flush ones are still ticked from the Example, so three
        // low categories are in play.
        form.Click(kTwoLowAll);
        const std::string plain = form.Start();
        ASSERT_TRUE(form.shell.figures.valid) << plain;
        const auto& categories = form.shell.figures.range->categories;
        // The first eight of the eleven categories do not come from the low boxes, and with their
        // boxes off they must stay at zero. The last three are the low ones.
        for (size_t c = 0; c < 8; ++c)
            EXPECT_EQ(categories[c].second, 0) << categories[c].first;
        EXPECT_GT(categories[8].second, 0);
        EXPECT_GT(categories[9].second, 0);
        EXPECT_GT(categories[10].second, 0);
        EXPECT_NE(
            plain.find("Hand 0 range: 3 card low, range: rainbow * 2-flush * 3-flush *  | 2 card "
                       "low (any) | 3-flush 2 card low (any) | \nExclude card ranks: none\n\n"),
            std::string::npos)
            << plain;
        ExpectBreakdownAddsUp(plain, form.shell.figures.range->combos);
    }

    TEST(RunStudHiLo, WithoutDeadCardsBothVersionsSayNone)
    {
        Form form;
        form.Press(kExample);
        form.Set(stud_ids::kTrials, "5000");
        // The Example has two dead cards, so the box is emptied to get the "none" line.
        form.Set(stud_ids::kDead, "");
        EXPECT_EQ(form.Start().rfind(
                      "7 card stud/8 sim, 5000 trials\nDead cards: none\n\nHand 0 range: ", 0),
            0u);
        EXPECT_EQ(form.Forum().rfind(
                      "7 card stud/8 sim, 5000 trials\nDead cards: none\n\nHand 0 range: ", 0),
            0u);
    }

    TEST(RunStudHiLo, AFullTableGetsTheCommunityCardLine)
    {
        // Seven regular hands of two cards and four dead cards: 53 cards without the rule.
        Form form;
        // No door is set, so there is no range hand and the seven hands are numbered from 0 to 6.
        form.Press(kClear);
        form.Set(stud_ids::kTrials, "5000");
        const char* hands[] = { "2c 2d", "3c 3d", "4c 4d", "5c 5d", "6c 6d", "7c 7d", "8c 8d" };
        for (int i = 0; i < 7; ++i)
            form.Set(stud_ids::kFirstHand + i, hands[i]);
        // To sixth street the seven hands take 42 cards; with these four that is 46 and leaves 6,
        // one too few for a seventh card each.
        form.Set(stud_ids::kDead, "9c 9d 9h 9s");
        const std::vector<std::string> lines = Lines(form.Start());
        // Title, dead cards and an empty line, seven hands, the community card line and the empty
        // piece after the last break: 3 + 7 + 1 + 1 = 12. The indexes below rely on it.
        ASSERT_EQ(lines.size(), 12u) << form.Plain();
        EXPECT_EQ(lines[9].rfind("Hand 6: 8c 8d -- -- -- -- --: EV ", 0), 0u);
        // The shortage depends on the number of cards and not on which ones are dealt, so it
        // arises in every trial.
        EXPECT_EQ(lines[10], "A community card was dealt in 100.0% of trials");
        EXPECT_EQ(lines[11], "");
        EXPECT_EQ(Lines(form.Forum())[10], lines[10]);
        const RunFigures& figures = form.shell.figures;
        // Stops the test if the list is empty, as the next line reads its first entry.
        ASSERT_EQ(figures.dealRules.size(), 1u);
        EXPECT_EQ(figures.dealRules[0], (std::pair<std::string, double>("community_card", 100.0)));
    }

} // namespace
} // namespace oddsmill
