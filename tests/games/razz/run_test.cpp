// The razz form and its START command: the form's own buttons, the checks and their messages
// in order, and the Example's report against the exact equity of its deal.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "app/games.h"
#include "app/shell.h"
#include "games/razz/game.h"
#include "games/stud_range/low_range.h"
#include "games/stud_range/stud_input.h"
#include "razz_exact.h"

namespace oddsmill {
namespace {

    using namespace razz_ids;

    // One open razz form in its own launch.
    struct Form {
        // Declared before the dialog, so it is built first and both exist when the constructor
        // body sends Init. A new Form therefore starts with reports and figures of its own,
        // untouched by earlier cases.
        Shell shell;
        Dialog dialog { *FindTemplate(kRazzTemplate) };

        // Init runs inside the constructor, so a test sees the form as opened, default trials
        // included, before it sets anything.
        Form() { Send(MessageKind::Init, 0); }
        // Passes on the form procedure's own answer; false is what a command the form does not
        // take gives, as the Enter key's default command shows below.
        bool Send(MessageKind kind, int id) { return RazzFormProc(shell, dialog, { kind, id }); }
        void Press(int id) { Send(MessageKind::Command, id); }
        // A click: the box toggles itself, then the form hears of it.
        void Click(int id)
        {
            // The toggle has to come before the command: the handler that unticks the other box of
            // a pair must find the new state, not the old one.
            dialog.SetChecked(id, !dialog.IsChecked(id));
            Press(id);
        }
        // Changes the text without sending a message, so the form's code reads the new value only
        // at the next button press.
        void Set(int id, const char* text) { dialog.SetText(id, std::string_view(text)); }
        std::string Text(int id) const
        {
            // Narrows unit by unit, which keeps the text intact only while it is ASCII.
            const std::u16string& t = dialog.Text(id);
            return std::string(t.begin(), t.end());
        }
        static std::string Narrow(const char16_t* text)
        {
            return std::string(text, text + std::char_traits<char16_t>::length(text));
        }
        // Reads the report kept in the shell, not the output box, so it still returns the last
        // report after Clear has emptied the box.
        std::string Plain() const { return Narrow(shell.reports.plainReport); }
        std::string Forum() const { return Narrow(shell.reports.forumReport); }
        // Returns whatever the run left as the plain report. A failed check writes its message
        // there too, so the same call serves error cases and finished runs.
        std::string Start()
        {
            Press(kStart);
            return Plain();
        }
    };

    // The order is that of Preset::texts below, which is matched to these edits by index.
    constexpr int kLowEdits[] = { kLowRainbow, kLowTwoFlush, kLowThreeFlush };
    constexpr int kLowBoxes[] = { kTwoLowAll, kTwoLowAce, kFlushLowAll, kFlushLowAce };

    TEST(RazzForm, OpensWithTheDefaultTrialsAndEmptyInputs)
    {
        Form form;
        EXPECT_EQ(form.Text(stud_ids::kTrials), "100000");
        for (int id : { stud_ids::kDead, stud_ids::kFirstHand, stud_ids::kDoor, stud_ids::kBoard,
                 kLowRainbow, kLowTwoFlush, kLowThreeFlush, kExclude, kOutput })
            EXPECT_EQ(form.Text(id), "") << id;
        for (int id : kLowBoxes)
            EXPECT_FALSE(form.dialog.IsChecked(id)) << id;
        EXPECT_EQ(form.shell.currentForm, &form.dialog);
        EXPECT_FALSE(form.Send(MessageKind::Command, 1)); // the Enter key's default command
    }

    TEST(RazzForm, PresetsAndTheExclusivePairsActAsOnTheStudEightForm)
    {
        struct Preset {
            int button;
            const char* texts[3];
        };
        const Preset presets[] = {
            { kTight, { "5* 6* 7x54A 8x6A", "5* 6* 7x543A 8x65A", "*" } },
            { kMedium, { "5* 6* 7x543A 8x654A", "5* 6* 7* 8x654A", "*" } },
            { kLoose, { "*", "*", "*" } },
        };
        // One form takes the presets in turn, so each later one must also overwrite the texts of
        // the one before: Loose, for example, has to replace Medium's "5* 6* 7x543A 8x654A" with
        // "*".
        Form form;
        for (const Preset& preset : presets) {
            form.Press(preset.button);
            for (int i = 0; i < 3; ++i)
                EXPECT_EQ(form.Text(kLowEdits[i]), preset.texts[i]) << preset.button;
        }

        struct Pair {
            int all, ace, otherAll;
        };
        for (const Pair& p : { Pair { kTwoLowAll, kTwoLowAce, kFlushLowAll },
                 Pair { kFlushLowAll, kFlushLowAce, kTwoLowAll } }) {
            // A new form per pair, so ticks left by the first pair cannot affect the second.
            Form pairs;
            // Ticked first so that the last check means something: had this box started unticked,
            // a handler that wrongly cleared it would go unnoticed.
            pairs.Click(p.otherAll);
            pairs.Click(p.all);
            pairs.Click(p.ace); // unticks "all"
            EXPECT_FALSE(pairs.dialog.IsChecked(p.all));
            EXPECT_TRUE(pairs.dialog.IsChecked(p.ace));
            pairs.Click(p.all); // unticks "only with ace"
            EXPECT_TRUE(pairs.dialog.IsChecked(p.all));
            EXPECT_FALSE(pairs.dialog.IsChecked(p.ace));
            pairs.Click(p.all); // unticking changes nothing else
            EXPECT_FALSE(pairs.dialog.IsChecked(p.ace));
            EXPECT_TRUE(pairs.dialog.IsChecked(p.otherAll)); // the other pair is left alone
        }
    }

    TEST(RazzForm, ExampleFillsTheWholeFormAndClearEmptiesItButTheTrials)
    {
        // The fields are filled with leftovers first, to show which of them Example replaces or
        // empties and which it leaves.
        Form form;
        form.Set(kExclude, "A");
        form.Set(kOutput, "old");
        form.Set(stud_ids::kFirstHand + 2, "2c");
        form.Set(stud_ids::kTrials, "5000");
        for (int id : kLowBoxes)
            form.dialog.SetChecked(id, true);
        form.Press(kExample);
        EXPECT_EQ(form.Text(stud_ids::kTrials), "100000");
        EXPECT_EQ(form.Text(stud_ids::kDead), "kc qd 9s jh");
        EXPECT_EQ(form.Text(stud_ids::kFirstHand), "as 2d 7c 4h kd");
        // This box held "2c" before: Example empties the hands it does not use instead of leaving
        // them in the deal.
        EXPECT_EQ(form.Text(stud_ids::kFirstHand + 2), "");
        EXPECT_EQ(form.Text(stud_ids::kDoor), "5s");
        EXPECT_EQ(form.Text(stud_ids::kBoard), "6h 8c");
        EXPECT_EQ(form.Text(kLowRainbow), "5* 6* 7x543A 8x654A");
        EXPECT_EQ(form.Text(kLowTwoFlush), "5* 6* 7* 8x654A");
        EXPECT_EQ(form.Text(kLowThreeFlush), "*");
        EXPECT_EQ(form.Text(kExclude), "");
        for (int id : kLowBoxes)
            EXPECT_FALSE(form.dialog.IsChecked(id)) << id;
        // Example fills the inputs only; the old output stays until a run or Clear.
        EXPECT_EQ(form.Text(kOutput), "old");

        // Differs from the default of 100000, so the check after Clear can tell keeping the trials
        // from resetting them.
        form.Set(stud_ids::kTrials, "5000");
        const std::string report = form.Start();
        // Searching backwards from position 0 can match only at the start, so this tests for a
        // prefix; the simulated figures after it are not compared.
        ASSERT_EQ(report.rfind("7 card razz sim, 5000 trials\n", 0), 0u) << report;
        for (int id : kLowBoxes)
            form.dialog.SetChecked(id, true);
        form.Set(kExclude, "K");
        form.Press(kClear);
        EXPECT_EQ(form.Text(stud_ids::kTrials), "5000");
        for (int id : { stud_ids::kDead, stud_ids::kFirstHand, stud_ids::kDoor, stud_ids::kBoard,
                 kLowRainbow, kLowTwoFlush, kLowThreeFlush, kExclude, kOutput })
            EXPECT_EQ(form.Text(id), "") << id;
        for (int id : kLowBoxes)
            EXPECT_FALSE(form.dialog.IsChecked(id)) << id;
        EXPECT_EQ(form.Plain(), report); // the copy buttons still give the last report
        // The kept 5000 trials pass the first check, and with the hands and the door now empty the
        // count of hands is the first check to fail.
        EXPECT_EQ(form.Start(),
            "Error: need to specify at least 2 hands (including optional range-hand)");
    }

    // --- The checks, in order ---

    struct MessageCase {
        const char* what;
        std::function<void(Form&)> setUp; // applied to a form holding the Example
        const char* expected; // the message, or null for a finished report
        // Stays 0 in the cases that expect a finished report, whose branch does not compare it.
        int field = 0; // the control the message is about
    };

    TEST(RunRazz, ShowsTheFirstFailedCheck)
    {
        const char* trials = "Error: Number of trials must be between 5000 and 2 billion";
        const MessageCase cases[] = {
            { "4999 trials", [](Form& f) { f.Set(stud_ids::kTrials, "4999"); }, trials,
                stud_ids::kTrials },
            { "trials before the door",
                [](Form& f) {
                    // Trials and door are both wrong here; getting the trials message shows that
                    // the trials are checked first.
                    f.Set(stud_ids::kTrials, "");
                    f.Set(stud_ids::kDoor, "zz");
                },
                trials, stud_ids::kTrials },
            { "two door cards", [](Form& f) { f.Set(stud_ids::kDoor, "5s 5d"); },
                "Error: only declare 1 door card for range hand", stud_ids::kDoor },
            { "a typo after the door card", [](Form& f) { f.Set(stud_ids::kDoor, "5s x"); },
                "Error: door card: \"x\" is not a card", stud_ids::kDoor },
            { "one hand, no door", [](Form& f) { f.Set(stud_ids::kDoor, ""); },
                "Error: need to specify at least 2 hands (including optional range-hand)", 1002 },
            { "four board cards", [](Form& f) { f.Set(stud_ids::kBoard, "6h 8c 7d 2s"); },
                "Error: range hand board contains more than 3 cards", stud_ids::kBoard },
            { "eight cards", [](Form& f) { f.Set(1002, "2c 3c 4d 5d 6h 7h 8s 9h"); },
                "Error: hand containing more than 7 cards", 1002 },
            { "a typo in a hand", [](Form& f) { f.Set(1002, "2c 3c 4d-5d"); },
                "Error: hand 2: \"-5d\" is not a card", 1002 },
            { "invalid 2 flush low range", [](Form& f) { f.Set(kLowTwoFlush, "8xx6"); },
                kInvalidLowRangeMessage, kLowTwoFlush },
            { "low boxes unread without a door",
                [](Form& f) {
                    // Without the door there is no range hand, so a second regular hand is needed
                    // to reach two. The bad range "9x5" would stop the run if the box were read.
                    f.Set(stud_ids::kDoor, "");
                    f.Set(1002, "kh qh");
                    f.Set(kLowRainbow, "9x5");
                },
                nullptr },
            { "no low category asked for",
                [](Form& f) {
                    // Example leaves the low boxes unticked, so emptying these three edits leaves
                    // no category at all to draw combinations from.
                    for (int id : kLowEdits)
                        f.Set(id, "");
                },
                "Error: empty range\nNo category is ticked and the 3 card low range boxes are "
                "empty.",
                kLowRainbow },
            { "every low rank excluded", [](Form& f) { f.Set(kExclude, "2-8,A"); },
                "Error: empty range\nEvery combination the ticked categories take holds a known "
                "card or an excluded rank.",
                kExclude },
            { "three-card lows behind a king door", [](Form& f) { f.Set(stud_ids::kDoor, "Kh"); },
                "Error: empty range\nThe ticked categories' boxes take no combination.",
                kLowRainbow },
            { "a door of a king leaves only two-card lows",
                [](Form& f) {
                    // The same door as in the case before, which ended in an empty range; the
                    // ticked two-card low category is what supplies combinations now.
                    f.Set(stud_ids::kDoor, "Kh");
                    f.Click(kTwoLowAce);
                },
                nullptr },
            { "a card in two hands", [](Form& f) { f.Set(1002, "Js 2d"); },
                "Error: duplicate card: 2d", 1002 },
            { "the door card in a hand", [](Form& f) { f.Set(1002, "5s"); },
                "Error: duplicate card: 5s", 1002 },
            // The range hand's 1 and 6 x 4 cards to sixth street need 25 of the 25 left:
            // none for seventh street.
            { "deck runs out",
                [](Form& f) {
                    // Counted out: 3 range cards showing, 2 hole cards, 12 cards in the six hands
                    // and 10 dead make 27, which leaves 25 of the 52.
                    const char* hands[] = { "2c 2h", "3c 3d", "7d 7h", "8d 8h", "9c 9d", "tc td" };
                    for (int i = 0; i < 6; ++i)
                        f.Set(stud_ids::kFirstHand + i, hands[i]);
                    f.Set(stud_ids::kDead, "qc qh qs jc jd jh js kc kd ks");
                },
                "Error: deck ran out of cards before seventh street", stud_ids::kDead },
        };
        for (const MessageCase& c : cases) {
            // A new form per case, so a message, a figure or a disabled button cannot carry over
            // from the case before.
            Form form;
            form.Press(kExample);
            // Set before the case's own changes, so that a case about the trials can still
            // override it; the others run with the lowest count allowed.
            form.Set(stud_ids::kTrials, "5000");
            c.setUp(form);
            const std::string shown = form.Start();
            // Start must be usable again after a refused run as well as after a finished one.
            EXPECT_TRUE(form.dialog.IsEnabled(kStart)) << c.what;
            if (c.expected != nullptr) {
                EXPECT_EQ(shown, c.expected) << c.what;
                EXPECT_EQ(form.Forum(), c.expected) << c.what;
                // A refused run must not leave figures that could pass for a result.
                EXPECT_FALSE(form.shell.figures.valid) << c.what;
                EXPECT_EQ(form.shell.messageField, c.field) << c.what;
            } else {
                EXPECT_EQ(shown.rfind("7 card razz sim, 5000 trials\n", 0), 0u)
                    << c.what << ": " << shown;
                EXPECT_TRUE(form.shell.figures.valid) << c.what;
            }
        }
    }

    TEST(RunRazz, AFullTableGetsTheCommunityCardLine)
    {
        // The Example's range hand and six hands: 32 positions for the 30 cards left.
        Form form;
        form.Press(kExample);
        form.Set(stud_ids::kTrials, "5000");
        const char* hands[] = { "2c 2h", "3c 3d", "7d 7h", "8d 8h", "9c 9d", "tc td" };
        for (int i = 0; i < 6; ++i)
            form.Set(stud_ids::kFirstHand + i, hands[i]);
        // Five dead cards leave 30. Reaching sixth street takes 1 card for the range hand and 4
        // for each of the six others, 25 in all, so 5 remain for seven hands on seventh street.
        // That holds in every trial, hence exactly 100%.
        form.Set(stud_ids::kDead, "qc qh qs jc jd");
        const std::string plain = form.Start();
        const RunFigures& figures = form.shell.figures;
        ASSERT_TRUE(figures.valid) << plain;
        ASSERT_EQ(figures.dealRules.size(), 1u);
        EXPECT_EQ(figures.dealRules[0], (std::pair<std::string, double>("community_card", 100.0)));
        double ev = 0;
        // Each trial's pot is shared out in full, community card or not, so the equities add up to
        // 100.
        for (const HandFigures& hand : figures.hands)
            ev += hand.ev;
        EXPECT_NEAR(ev, 100.0, 1e-9);
        // After the last hand's line, before the range breakdown, in both versions.
        const std::string line
            = "\nA community card was dealt in 100.0% of trials\n\nRange breakdown: ";
        for (const std::string& text : { plain, form.Forum() }) {
            const size_t at = text.find(line);
            ASSERT_NE(at, std::string::npos) << text;
            // Both searches run backwards from the line found. They meet at the same place only if
            // hand 6 is the last hand printed before it.
            EXPECT_EQ(text.rfind("\nHand 6: ", at), text.rfind("\nHand ", at));
        }
    }

    // --- The range lines ---

    TEST(RunRazz, RangeLineAndBreakdownNameTheLowCategoriesOnly)
    {
        Form form;
        form.Press(kExample);
        form.Set(stud_ids::kTrials, "5000");
        // Replaces the Medium ranges that Example filled in, so the expected head lists Tight's
        // texts.
        form.Press(kTight);
        form.Click(kTwoLowAll);
        form.Click(kFlushLowAce);
        form.Set(kExclude, "7 2");
        const std::string plain = form.Start();
        // The report does not echo the inputs as typed: "5* 6* 7x54A 8x6A" comes out from the
        // highest low down, and the excluded "7 2" as "27".
        const std::string head = "7 card razz sim, 5000 trials\nDead cards: Kc Qd 9s Jh \n\n"
                                 "Hand 0 range: 3 card low, range: rainbow 8x6A 7x54A 6* 5* "
                                 "2-flush 8x65A 7x543A 6* 5* 3-flush *  | 2 card low (any) | "
                                 "3-flush 2 card low with ace | \nExclude card ranks: 27\n\n"
                                 "Hand 0: xx xx 5s 6h 8c -- --: EV ";
        EXPECT_EQ(plain.rfind(head, 0), 0u) << plain;
        const RunFigures& figures = form.shell.figures;
        ASSERT_TRUE(figures.range.has_value());
        const int combos = figures.range->combos;
        // Stops the test here if the count differs, because the lines below index the categories
        // and counts up to 2.
        ASSERT_EQ(figures.range->categories.size(), 3u);
        int counted = 0;
        std::vector<int> counts;
        for (const auto& [name, count] : figures.range->categories) {
            counted += count;
            counts.push_back(count);
        }
        // The categories must not overlap: a combination that fits several is counted once, or the
        // sum would exceed the total.
        EXPECT_EQ(counted, combos);
        EXPECT_EQ(figures.range->categories[0].first, "three_card_low");
        char tail[256];
        // Trials per combination and percentages are integer divisions, so they are cut off, not
        // rounded: 2 of 3 combinations would print as 66%.
        std::snprintf(tail, sizeof tail,
            "\nRange breakdown: %d hole card combinations (%d trials per combination)\n"
            "3 card low: %d (%d%%), 2 card low: %d (%d%%), 2 card low with 3 flush: %d (%d%%)\n",
            combos, 5000 / combos, counts[0], counts[0] * 100 / combos, counts[1],
            counts[1] * 100 / combos, counts[2], counts[2] * 100 / combos);
        // Guards the subtraction below, which is unsigned and would wrap around on a report
        // shorter than the tail.
        ASSERT_GE(plain.size(), std::strlen(tail));
        EXPECT_EQ(plain.substr(plain.size() - std::strlen(tail)), tail);
        EXPECT_EQ(form.Forum().substr(form.Forum().size() - std::strlen(tail)), tail);
        // Keeps the breakdown check from passing with an empty two-card category.
        EXPECT_GT(counts[1], 0);

        // Without a door there is no range line and no breakdown.
        form.Set(stud_ids::kDoor, "");
        // With the door gone only the Example's own hand is left, so a second one is added to pass
        // the check for two hands. The range edits, ticks and exclusions stay filled in and must
        // leave no trace in the report.
        form.Set(1002, "3c 4c 5c");
        const std::string regular = form.Start();
        EXPECT_EQ(regular.rfind("7 card razz sim, 5000 trials\nDead cards: Kc Qd 9s Jh \n\n"
                                "Hand 0: As 2d 7c 4h Kd -- --: EV ",
                      0),
            0u)
            << regular;
        EXPECT_EQ(regular.find("range"), std::string::npos);
        EXPECT_EQ(regular.find("Range breakdown"), std::string::npos);
        EXPECT_FALSE(form.shell.figures.range.has_value());
    }

    // The Example's range hand against the equity of every deal of each of its combinations.
    // Some 80 million showdowns: skipped by the sanitizer build.
    TEST(RunRazz, ExampleAgreesWithEnumerationExhaustive)
    {
        // Runs with the Example's 100000 trials, unlike the tests above, which narrows the
        // tolerances used below.
        Form form;
        form.Press(kExample);
        const std::string plain = form.Start();
        const RunFigures& figures = form.shell.figures;
        ASSERT_TRUE(figures.valid) << plain;

        // The combinations the Medium lows take behind door 5s and board 6h 8c.
        ComboTable table;
        // The five has rank 3, counting from the deuce as 0. The door goes in here, so the list
        // below holds only the other known cards: two of the board, four dead and five of the
        // regular hand.
        BuildComboTable(3, 3, table);
        for (const char* known :
            { "6h", "8c", "Kc", "Qd", "9s", "Jh", "As", "2d", "7c", "4h", "Kd" }) {
            const auto card = razz_test::Cards(known)[0];
            ExcludeCard(table, card.rank, card.suit);
        }
        // The texts repeat the Example's rainbow and two-flush boxes, and kLowRangeAll stands for
        // the "*" of the third. The temporary strings live until the whole call ends, so the
        // pointers into them stay valid while they are parsed.
        SelectThreeCardLows(table, ParseLowRange(std::u16string(u"5* 6* 7x543A 8x654A").data()),
            ParseLowRange(std::u16string(u"5* 6* 7* 8x654A").data()), kLowRangeAll);
        RangeBlock range;
        CollectRangeCombos(table, range);
        // If the counts differ, the enumeration would cover another range than the run did, and
        // comparing equities would mean nothing.
        ASSERT_EQ(range.comboCount, figures.range->combos);
        std::vector<std::string> combos;
        for (int c = 0; c < range.comboCount; ++c) {
            const HolePair& p = range.combos[c];
            // Builds text such as "4c 3d", the form in which ExactRazzOverCombos joins the pair to
            // the door and board.
            combos.push_back({ kRankChars[p.rank1], kSuitChars[p.suit1], ' ', kRankChars[p.rank2],
                kSuitChars[p.suit2] });
        }
        // Each combination leaves 38 free cards and two open positions in both hands: 703 x 630 =
        // 442890 deals. The range hand comes first, matching the order of the run's figures.
        const razz_test::ExactDeal exact = razz_test::ExactRazzOverCombos(
            "5s 6h 8c", combos, { "As 2d 7c 4h Kd" }, "Kc Qd 9s Jh");
        // The tolerances rest on the trials actually run, not on the number typed into the form.
        const double n = double(figures.trialsRun);
        for (size_t h = 0; h < 2; ++h) {
            SCOPED_TRACE(h);
            const razz_test::ExactHand& e = exact.hands[h];
            // The run reports percent and the enumeration fractions, hence the factor 100; the
            // tolerance is already in percent.
            EXPECT_NEAR(figures.hands[h].ev, 100 * e.ev, e.EvTolerance(n));
            EXPECT_NEAR(
                figures.hands[h].win, 100 * e.win, razz_test::ExactHand::RateTolerance(e.win, n));
        }
        // Nothing random enters this value, so the margin covers only its rounding to four
        // decimals. It pins the enumeration itself, which the comparisons above take as given.
        EXPECT_NEAR(100 * exact.hands[0].ev, 50.9484, 5e-5);
    }

} // namespace
} // namespace oddsmill
