// The stud high form end to end without a front end: Example, Clear, every check of START
// in its order, the report and the run figures.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/games.h"
#include "games/stud_hi/stud_hi.h"
#include "games/stud_range/stud_input.h"
#include "resources/templates.h"

namespace oddsmill {
namespace {

    // Cuts each UTF-16 unit down to one char, which keeps the text intact only while it is ASCII,
    // as the expected strings here are. It reads up to the terminating zero, so the pointer must
    // not be null.
    std::string Narrow(const char16_t* wide)
    {
        std::string text;
        for (; *wide != 0; ++wide)
            text.push_back(char(*wide));
        return text;
    }

    // One launch with the stud high form open.
    struct Form {
        // The shell keeps a pointer to the dialog beside it, set in the constructor. A copied Form
        // would have a shell that still points at the first Form's dialog, so tests build each one
        // in place.
        Shell shell;
        Dialog dialog { *FindTemplate(kStudHiTemplate) };

        Form()
        {
            shell.options.threads = 2;
            shell.currentForm = &dialog;
            // Init goes through the same procedure as the button presses, so the default trials
            // are in their box before a test touches the form.
            StudHiFormProc(shell, dialog, Message { MessageKind::Init, 0 });
        }
        // The tests read the report and the figures straight after a press, so they rely on the
        // run being finished when this returns.
        void Press(int id) { StudHiFormProc(shell, dialog, Message { MessageKind::Command, id }); }
        void Set(int id, const char* text) { dialog.SetText(id, std::string_view(text)); }
        std::string Plain() const { return Narrow(shell.reports.plainReport); }
        std::string Forum() const { return Narrow(shell.reports.forumReport); }
        // Reads the form's output control, while Plain and Forum read the texts kept in the shell.
        // The two can differ: Clear empties the control and leaves the kept report alone.
        std::string Output() const { return Narrow(dialog.Text(stud_hi_ids::kOutput).c_str()); }
    };

    // Splits at line breaks and keeps whatever follows the last one, even when it is empty.
    // "a\nb\n" gives "a", "b" and "", so a report that ends in a break counts one line more than
    // it shows, and an empty text gives one empty line.
    std::vector<std::string> Lines(const std::string& text)
    {
        std::vector<std::string> lines;
        size_t start = 0;
        for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
            lines.push_back(text.substr(start, end - start));
        lines.push_back(text.substr(start));
        return lines;
    }

    TEST(StudHiForm, OpensWithTheDefaultTrialsAndClearKeepsThem)
    {
        Form form;
        EXPECT_EQ(Narrow(form.dialog.Text(stud_ids::kTrials).c_str()), "100000");
        EXPECT_EQ(Narrow(form.dialog.Text(stud_ids::kDoor).c_str()), "");
        // A finished run has to come before Clear, or there would be no output to empty and no
        // report to keep.
        form.Press(stud_hi_ids::kExample);
        form.Press(stud_hi_ids::kStart);
        const std::string report = form.Plain();
        form.Press(stud_hi_ids::kClear);
        EXPECT_EQ(form.Output(), "");
        EXPECT_EQ(form.Plain(), report); // the copy buttons still copy the last report
        EXPECT_EQ(Narrow(form.dialog.Text(stud_ids::kTrials).c_str()), "100000");
        // The loop covers the category boxes only while their ids run without a gap from kRolledUp
        // to kHiCards.
        for (int id = stud_ids::kRolledUp; id <= stud_ids::kHiCards; ++id)
            EXPECT_FALSE(form.dialog.IsChecked(id)) << id;
        // With the hands gone START stops at the hand count. The trials check comes earlier, so
        // this message also shows that the kept 100000 was still readable.
        form.Press(stud_hi_ids::kStart);
        EXPECT_EQ(form.Plain(), kTwoHandsMessage);
    }

    TEST(StudHiForm, TheExampleRunsARangeHandAgainstOneHand)
    {
        Form form;
        form.Press(stud_hi_ids::kExample);
        form.Press(stud_hi_ids::kStart);
        EXPECT_TRUE(form.dialog.IsEnabled(stud_hi_ids::kStart));
        const std::vector<std::string> lines = Lines(form.Plain());
        ASSERT_EQ(lines.size(), 13u) << form.Plain(); // the last line break ends the text
        EXPECT_EQ(lines[0], "7 card stud hi sim, 100000 trials");
        EXPECT_EQ(lines[1], "Dead cards: As 4c ");
        EXPECT_EQ(lines[2], "");
        EXPECT_EQ(lines[3],
            "Hand 0 range: rolled | split 77, kickers: offsuit 68JQKA, 2-flush 5689TJQKA | "
            "wired pairs, offsuit: 45689TJQKA, 2-flush: 2345689TJQKA");
        EXPECT_EQ(lines[4],
            "3 flush ranks: 2+ | 3 straight ranks, 0 gap: 2+, 1 gap: none, 2 gap: "
            "none | Hi cards: K+Q+");
        EXPECT_EQ(lines[5], "");
        // rfind with position 0 can match only at the start, so this is a prefix test. The
        // simulated figures come after "EV " and are not compared here.
        EXPECT_EQ(lines[6].rfind("Hand 0: xx xx 7c 7s Tc -- --: EV ", 0), 0u);
        EXPECT_EQ(lines[7].rfind("Hand 1: Js Jc 9h 3d 3h -- --: EV ", 0), 0u);
        EXPECT_EQ(lines[8], "");
        // 100000 trials over 213 combinations is 469.48, cut to 469 so that each combination gets
        // the same number.
        EXPECT_EQ(
            lines[9], "Range breakdown: 213 hole card combinations (469 trials per combination)");
        // The percentages are cut, not rounded: 51 of 213 is 23.9 and prints as 23, and 1 of 213
        // prints as 0. The counts on this line and the next add up to 213, but the percentages
        // need not add up to 100.
        EXPECT_EQ(lines[10], "Rolled up: 1 (0%), Split pair: 51 (23%), Wired pair: 47 (22%)");
        EXPECT_EQ(lines[11],
            "3 flush: 36 (16%), 3 straight, 0 gap: 41 (19%) 1 gap: 0 (0%) 2 gap: 0 "
            "(0%), Hi cards: 37 (17%)");
        EXPECT_EQ(lines[12], "");
        EXPECT_EQ(form.Output(), form.Plain());

        // The forum text has the same lines in the same places, with suits written as codes and
        // bold tags around figures. The range and breakdown lines hold no single cards and stay
        // identical.
        const std::vector<std::string> forum = Lines(form.Forum());
        ASSERT_EQ(forum.size(), lines.size());
        EXPECT_EQ(forum[1], "Dead cards: A:spade: 4:club: ");
        EXPECT_EQ(forum[3], lines[3]);
        EXPECT_EQ(forum[6].rfind("Hand 0: xx- xx- 7:club: 7:spade: T:club: -- --: EV [b]", 0), 0u);
        EXPECT_EQ(forum[11], lines[11]);

        const RunFigures& figures = form.shell.figures;
        ASSERT_TRUE(figures.valid);
        EXPECT_EQ(figures.game, "stud-hi");
        EXPECT_EQ(figures.trials, 100000u);
        // 469 x 213 is 99897, a little under the trials asked for. The figures report both
        // numbers, while the title line shows the typed one.
        EXPECT_EQ(figures.trialsRun, 469u * 213);
        ASSERT_EQ(figures.hands.size(), 2u);
        EXPECT_EQ(figures.hands[0].cards, "xx xx 7c 7s Tc -- --");
        EXPECT_EQ(figures.hands[1].cards, "Js Jc 9h 3d 3h -- --");
        EXPECT_NEAR(figures.hands[0].ev + figures.hands[1].ev, 100.0, 1e-9);
        ASSERT_TRUE(figures.range.has_value());
        EXPECT_EQ(figures.range->combos, 213);
        EXPECT_EQ(figures.range->perCombo, 469);
        ASSERT_EQ(figures.range->categories.size(), size_t(kCategoryCount));
        // The figures list every category by its index, including those without a combination,
        // such as index 10 below. The position in the list therefore identifies the category.
        EXPECT_EQ(figures.range->categories[1], (std::pair<std::string, int>("split_pair", 51)));
        EXPECT_TRUE(figures.dealRules.empty()); // a table with cards enough
        EXPECT_EQ(
            figures.range->categories[10], (std::pair<std::string, int>("two_card_low_3flush", 0)));
    }

    TEST(StudHiForm, PlainHandsWithoutDeadCardsOrRange)
    {
        Form form;
        form.Set(stud_ids::kFirstHand, "as ah");
        // The hand goes in the fourth box with two empty ones before it. The report still calls it
        // hand 1, so hands are numbered by the filled boxes.
        form.Set(stud_ids::kFirstHand + 3, "kd ks qc");
        form.Set(stud_ids::kDead, " , "); // blanks and a comma: no dead cards, no message
        form.Press(stud_hi_ids::kStart);
        const std::vector<std::string> lines = Lines(form.Plain());
        ASSERT_EQ(lines.size(), 6u) << form.Plain();
        EXPECT_EQ(lines[1], "Dead cards: none");
        EXPECT_EQ(lines[3].rfind("Hand 0: As Ah -- -- -- -- --: EV ", 0), 0u);
        EXPECT_EQ(lines[4].rfind("Hand 1: Kd Ks Qc -- -- -- --: EV ", 0), 0u);
        EXPECT_EQ(Lines(form.Forum())[1], "Dead cards: none");
        EXPECT_FALSE(form.shell.figures.range.has_value());
        // There are no combinations to share the trials evenly, so all 100000 are run.
        EXPECT_EQ(form.shell.figures.trialsRun, 100000u);

        // A door card with an empty board.
        form.Set(stud_ids::kDoor, "7c");
        // Emptying the second hand leaves one typed hand, and the door card brings in the range
        // hand as hand 0, so the table still has two.
        form.Set(stud_ids::kFirstHand + 3, "");
        form.dialog.SetChecked(stud_ids::kRolledUp, true);
        form.Press(stud_hi_ids::kStart);
        // Hand 0 is at index 5 here and at 6 in the Example, whose longer range text takes a
        // second line.
        EXPECT_EQ(Lines(form.Plain())[5].rfind("Hand 0: xx xx 7c -- -- -- --: EV ", 0), 0u)
            << form.Plain();
    }

    TEST(StudHiForm, RangeEditsAreReadAsTheLineDescribesThem)
    {
        // The cases pin how odd entries read. Letters may be lower case, an unknown one gives
        // "none", and a star alone means 2+ but after a blank gives "none". For wired pairs behind
        // the 7c door, "7" leaves the list blank while "zz" prints "none".
        struct Case {
            std::vector<std::pair<int, const char*>> fields;
            int box;
            const char* line; // the range line
        };
        using namespace stud_ids;
        const Case cases[] = {
            { { { kStraightLowest0, "q" }, { kStraightLowest1, "9" }, { kStraightLowest2, "x" } },
                kThreeStraights,
                "Hand 0 range: 3 straight ranks, 0 gap: Q+, 1 gap: 9+, 2 gap: none | " },
            { { { kStraightLowest0, " *" }, { kStraightLowest1, "*" } }, kThreeStraights,
                "Hand 0 range: 3 straight ranks, 0 gap: none, 1 gap: 2+, 2 gap: none | " },
            { { { kHiLowest1, "Q" }, { kHiLowest2, "K" } }, kHiCards,
                "Hand 0 range: Hi cards: Q+K+" },
            { { { kHiLowest1, "a" } }, kHiCards, "Hand 0 range: Hi cards: none" },
            { { { kFlushLowest, "t" } }, kThreeFlushes, "Hand 0 range: 3 flush ranks: T+ | " },
            { {}, kSplitPairs, "Hand 0 range: split 77, kickers: offsuit none, 2-flush none | " },
            { { { kWiredOffsuit, "7" }, { kWiredTwoFlush, "zz" } }, kWiredPairs,
                "Hand 0 range: wired pairs, offsuit: , 2-flush: none" },
        };
        for (const Case& c : cases) {
            // A new form for each case keeps the boxes and ticks of the last one out of the next
            // range line.
            Form form;
            form.Set(kDoor, "7c");
            form.Set(kFirstHand, "as ks");
            for (const auto& [id, text] : c.fields)
                form.Set(id, text);
            form.dialog.SetChecked(c.box, true);
            form.dialog.SetChecked(kRolledUp, true); // so that the range is never empty
            form.Press(stud_hi_ids::kStart);
            const std::vector<std::string> lines = Lines(form.Plain());
            // An error message has fewer lines than a report, so this stops the test before
            // lines[3] is read.
            ASSERT_GT(lines.size(), 4u) << form.Plain();
            const std::string expected = std::string(c.line);
            // Rolled up comes first in the line.
            std::string line = lines[3];
            const std::string rolled = "rolled | ";
            // Without this check a missing "rolled | " would pass npos to erase, which throws.
            ASSERT_NE(line.find(rolled), std::string::npos) << line;
            // Takes out the part that the extra tick added, so that only the case's own category
            // is compared: "Hand 0 range: rolled | Hi cards: Q+K+" becomes "Hand 0 range: Hi
            // cards: Q+K+".
            line.erase(line.find(rolled), rolled.size());
            EXPECT_EQ(line, expected) << form.Plain();
        }
    }

    // One input to START and the outcome it must give. Boxes not listed in fields keep what the
    // form opened with, so a case that leaves out the trials runs with 100000.
    struct FailureCase {
        const char* name;
        std::vector<std::pair<int, const char*>> fields;
        std::vector<int> ticked;
        std::string message;
        int field; // the control the message is about
    };

    // The pairs of mistakes fix the order: 4999 trials with door "zz" reports the trials, and
    // eight cards in the first box with "zz" in the second reports the length, so each hand box is
    // checked in full before the next. The expected field is the box to correct: the first empty
    // hand box when a hand is lacking, the place of the later copy for a duplicate, and for an
    // empty range the box or tick that would let a combination in.
    TEST(StudHiForm, EveryFailedCheckShowsItsMessageInTheOrderOfTheChecks)
    {
        using namespace stud_ids;
        // Where it can, a case also breaks a later check, so only the first failing one shows.
        const FailureCase cases[] = {
            { "below 5000", { { kTrials, "4999" }, { kDoor, "zz" } }, {}, kTrialsMessage, kTrials },
            { "above 2 billion", { { kTrials, "2000000001" }, { kDoor, "zz" } }, {}, kTrialsMessage,
                kTrials },
            { "empty trials", { { kTrials, "" }, { kDoor, "zz" } }, {}, kTrialsMessage, kTrials },
            { "not a number", { { kTrials, "12x45" } }, {}, kTrialsMessage, kTrials },
            { "unreadable door", { { kDoor, "zz" } }, {}, kUnreadableDoorMessage, kDoor },
            { "two door cards", { { kDoor, "7c 8c" } }, {}, kOneDoorCardMessage, kDoor },
            { "two door cards and a typo", { { kDoor, "7c 8c 9x" } }, {}, kOneDoorCardMessage,
                kDoor },
            { "a typo after the door card", { { kDoor, "7c 8x" } }, {},
                "Error: door card: \"8x\" is not a card", kDoor },
            { "one hand", { { kFirstHand, "as ks" }, { kFirstHand + 1, "" } }, {}, kTwoHandsMessage,
                kFirstHand + 1 },
            { "no hands", {}, {}, kTwoHandsMessage, kFirstHand },
            { "unreadable board", { { kDoor, "7c" }, { kBoard, "x" }, { kFirstHand, "as" } },
                { kRolledUp }, kUnreadableHandMessage, kBoard },
            { "a typo on the board",
                { { kDoor, "7c" }, { kBoard, "7s,tc;" }, { kFirstHand, "as" } }, { kRolledUp },
                "Error: board: \";\" is not a card", kBoard },
            { "unreadable hand",
                { { kFirstHand, "as" }, { kFirstHand + 2, "*" },
                    { kFirstHand + 4, "9h 9h 9h 9h 9h 9h 9h 9h" } },
                {}, kUnreadableHandMessage, kFirstHand + 2 },
            { "eight cards",
                { { kFirstHand, "as ks qs js ts 9s 8s 7s" }, { kFirstHand + 1, "zz" } }, {},
                kHandTooLongMessage, kFirstHand },
            { "eight cards and a typo",
                { { kFirstHand, "as ks qs js ts 9s 8s 7s 6x" }, { kFirstHand + 1, "ah" } }, {},
                kHandTooLongMessage, kFirstHand },
            { "a typo in the third hand box",
                { { kFirstHand, "as" }, { kFirstHand + 2, "7c 7d 7x" } }, {},
                "Error: hand 3: \"7x\" is not a card", kFirstHand + 2 },
            { "board of four", { { kDoor, "7c" }, { kBoard, "7s tc 8d 9d" }, { kFirstHand, "zz" } },
                { kRolledUp }, kRangeBoardTooLongMessage, kBoard },
            { "a typo in the dead cards",
                { { kFirstHand, "as" }, { kFirstHand + 1, "ah" }, { kDead, "7s, jh, 2x, 3c" } }, {},
                "Error: dead cards: \"2x\" is not a card", kDead },
            { "empty range", { { kDoor, "7c" }, { kFirstHand, "js jc 7s" } }, {},
                kEmptyRangeMessage + std::string("\nNo category is ticked."), kRolledUp },
            { "empty range: the ticked categories' boxes are empty",
                { { kDoor, "7c" }, { kFirstHand, "js jc 7s" } }, { kSplitPairs, kHiCards },
                kEmptyRangeMessage + std::string("\nThe ticked categories' boxes are empty."),
                kSplitOffsuit },
            { "empty range: a box filled, the other empty",
                { { kDoor, "7c" }, { kFirstHand, "js jc 7s" }, { kHiLowest1, "K" } }, { kHiCards },
                kEmptyRangeMessage
                    + std::string("\nThe ticked categories' boxes take no combination."),
                kHiLowest2 },
            { "empty range: the door's rank as the only kicker",
                { { kDoor, "7c" }, { kFirstHand, "js jc" }, { kSplitOffsuit, "7" } },
                { kSplitPairs },
                kEmptyRangeMessage
                    + std::string("\nThe ticked categories' boxes take no combination."),
                kSplitTwoFlush },
            { "rolled up behind a door whose sevens are out",
                { { kDoor, "7c" }, { kFirstHand, "7d 7h" }, { kDead, "7s" } }, { kRolledUp },
                kEmptyRangeMessage
                    + std::string("\nEvery combination the ticked categories take holds a known "
                                  "card."),
                kDoor },
            { "door typed again", { { kDoor, "7c" }, { kFirstHand, "7c" } }, { kRolledUp },
                "Error: duplicate card: 7c", kFirstHand },
            { "two hands share a card", { { kFirstHand, "js jc" }, { kFirstHand + 1, "as js" } },
                {}, "Error: duplicate card: Js", kFirstHand + 1 },
            { "a hand and the dead cards",
                { { kFirstHand, "js jc 9h" }, { kFirstHand + 1, "as kd" }, { kDead, "4c 9h" } }, {},
                "Error: duplicate card: 9h", kDead },
            { "the most trials still checks the cards",
                { { kTrials, "2000000000" }, { kFirstHand, "ah" }, { kFirstHand + 1, "ah" } }, {},
                "Error: duplicate card: Ah", kFirstHand + 1 },
            // 7 x 4 cards to sixth street, 14 typed and 13 dead: 55.
            { "out before seventh street",
                { { kFirstHand, "2c 2d" }, { kFirstHand + 1, "3c 3d" }, { kFirstHand + 2, "4c 4d" },
                    { kFirstHand + 3, "5c 5d" }, { kFirstHand + 4, "6c 6d" },
                    { kFirstHand + 5, "7c 7d" }, { kFirstHand + 6, "8c 8d" },
                    { kDead, "9c 9d 9h 9s tc td th ts jc jd jh js qc" } },
                {}, "Error: deck ran out of cards before seventh street", kDead },
        };
        // Each case starts from a new form, so neither a message nor a field number can be left
        // over from the case before.
        for (const FailureCase& c : cases) {
            Form form;
            for (const auto& [id, text] : c.fields)
                form.Set(id, text);
            for (int id : c.ticked)
                form.dialog.SetChecked(id, true);
            form.Press(stud_hi_ids::kStart);
            // A failed check puts its message where the report would go, in both copy texts and
            // the output box, so the copy buttons and the form agree.
            EXPECT_EQ(form.Plain(), c.message) << c.name;
            EXPECT_EQ(form.Forum(), c.message) << c.name;
            EXPECT_EQ(form.Output(), c.message) << c.name;
            EXPECT_FALSE(form.shell.figures.valid) << c.name;
            EXPECT_EQ(form.shell.messageField, c.field) << c.name;
            // START must be usable again after a failure, or the user could not correct the box
            // and retry.
            EXPECT_TRUE(form.dialog.IsEnabled(stud_hi_ids::kStart)) << c.name;
        }
    }

    TEST(StudHiForm, AFullTableGetsTheCommunityCardLine)
    {
        // The Example's range hand and hand plus six more: 34 positions for 28 cards.
        Form form;
        form.Press(stud_hi_ids::kExample);
        const char* more[] = { "2c 2d", "3c 3s", "5c 5d", "6c 6d", "8c 8d", "qc qd" };
        // The Example's own hand is in the first box, so the six others go in the boxes after it
        // and make eight hands with the range hand.
        for (int i = 0; i < 6; ++i)
            form.Set(stud_ids::kFirstHand + 1 + i, more[i]);
        form.Press(stud_hi_ids::kStart);
        const RunFigures& figures = form.shell.figures;
        ASSERT_TRUE(figures.valid) << form.Plain();
        ASSERT_EQ(figures.hands.size(), 8u);
        ASSERT_EQ(figures.dealRules.size(), 1u);
        // Up to sixth street the table takes 26 of the 28 cards. The two left cannot give eight
        // hands a seventh card each, but one can serve them all. This holds whatever is dealt,
        // hence exactly 100 percent.
        EXPECT_EQ(figures.dealRules[0], (std::pair<std::string, double>("community_card", 100.0)));
        double ev = 0;
        for (const HandFigures& hand : figures.hands)
            ev += hand.ev;
        // The eight shares of each pot add up to one whole, so the sum may differ from 100 only by
        // floating-point rounding.
        EXPECT_NEAR(ev, 100.0, 1e-9);
        for (const std::string& text : { form.Plain(), form.Forum() }) {
            const std::vector<std::string> lines = Lines(text);
            // The community line follows the hands and comes before the range breakdown.
            ASSERT_EQ(lines.size(), 20u) << text;
            // The Example's 13 lines grow by six hands and the community line to 20. Hand 0 stays
            // at index 6, which puts hand 7 at 13.
            EXPECT_EQ(lines[13].rfind("Hand 7: ", 0), 0u);
            EXPECT_EQ(lines[14], "A community card was dealt in 100.0% of trials");
            EXPECT_EQ(lines[15], "");
            EXPECT_EQ(lines[16].rfind("Range breakdown: ", 0), 0u);
        }
    }

    TEST(StudHiForm, TheTrialLimitsThemselvesAreAccepted)
    {
        Form form;
        // 5000 is the lowest number taken, as 4999 fails in the cases above. The upper limit is
        // covered there too: 2000000000 gets past the trials check and stops at a duplicate card,
        // which spares the test a run of that length.
        form.Set(stud_ids::kTrials, "5000");
        form.Set(stud_ids::kFirstHand, "as ks");
        form.Set(stud_ids::kFirstHand + 1, "qd qh");
        form.Press(stud_hi_ids::kStart);
        EXPECT_EQ(Lines(form.Plain())[0], "7 card stud hi sim, 5000 trials");
        // Two typed hands and no range, so the number run equals the number typed.
        EXPECT_EQ(form.shell.figures.trialsRun, 5000u);
    }

} // namespace
} // namespace oddsmill
