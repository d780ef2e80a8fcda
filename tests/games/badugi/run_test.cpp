// The Badugi form end to end without a front end: Example, Clear, every check of START in
// its order, the report in both versions and the run figures.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/games.h"
#include "badugi_form.h"
#include "games/badugi/badugi.h"
#include "games/badugi/standards.h"
#include "resources/templates.h"

namespace oddsmill {
namespace {

    using namespace badugi_ids;

    using test::Form;
    using test::Narrow;

    // Splits at each '\n' and drops the break itself. The piece after the last break is kept too,
    // so text that ends in a break yields a final empty string: "a\nb\n" gives "a", "b", "". Empty
    // text gives one empty line, not none.
    std::vector<std::string> Lines(const std::string& text)
    {
        std::vector<std::string> lines;
        size_t start = 0;
        for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
            lines.push_back(text.substr(start, end - start));
        lines.push_back(text.substr(start));
        return lines;
    }

    // The wordings are spelled out here, so changing one in the program means changing it here as
    // well. Only the help text for the draw boxes is taken from the program itself.
    const std::string kTrialsMessage = "Error: Number of trials must be between 5000 and 2 billion";
    const std::string kDrawsMessage = "Error: Number of draws must be between 1 and 3";
    const std::string kTwoHands = "Error: need to specify at least 2 hands";
    const std::string kUnreadable = "Error: unreadable hand";
    const std::string kFiveCards = "Error: hand containing more than 4 cards";
    const std::string kDeckOut = "Error: deck ran out of cards, even after shuffling the discards";
    // The help names the box that failed on its second line.
    std::string Help(const char* where)
    {
        // Cuts the help at its first line break and puts `where` between the two parts. The second
        // part still begins with its own '\n', so `where` ends up alone on line two. The help must
        // contain a line break: without one, the second substr would start at npos and throw.
        const std::string help = kDrawStandardHelp;
        const size_t firstBreak = help.find('\n');
        return help.substr(0, firstBreak) + "\n" + where + help.substr(firstBreak);
    }

    // One box of the form and the text typed into it.
    struct Input {
        int id;
        std::string text;
    };

    // A row of the table below. Rows that expect success leave `field` out, and its default of 0
    // is also what the shell's messageField must hold after a good run.
    struct MessageCase {
        const char* what;
        std::vector<Input> inputs; // applied over a form with two good hands and 1 draw
        std::string message; // "" when the run succeeds
        int field = 0; // the control the message is about
    };

    // Every card that is not in `live`, as dead-card text.
    std::string AllCardsBut(const std::string& live)
    {
        // The result keeps a space after its last card.
        std::string dead;
        for (int index = 0; index < kDeckSize; ++index) {
            // The index runs through all ranks of one suit before moving to the next: the
            // remainder picks the rank and the quotient the suit, so index kRankCount is the first
            // rank of the second suit.
            const std::string card
                = { kRankChars[index % kRankCount], kSuitChars[index / kRankCount] };
            // The search is case-sensitive, so `live` has to spell cards as kRankChars and
            // kSuitChars do. A card written "ah" instead of "Ah" would not be found and would land
            // among the dead cards.
            if (live.find(card) == std::string::npos)
                dead += card + " ";
        }
        return dead;
    }

    // Runs each row on its own form and expects either a report or exactly one message, given
    // alike in the output pane and by both copy buttons. Rows with two faults pin the order of the
    // checks: bad trials win over bad draws, bad draws over a missing hand, and an unreadable
    // first hand over a second hand that is too long.
    TEST(BadugiRun, ChecksInOrderWithTheirMessages)
    {
        // A draw box needs one rank for each card the hand lacks: four for "0", two for two cards,
        // one for three, none for a pat hand. Both starting hands hold two cards, so a row that
        // raises the draws must fill the boxes of both, or the help message comes first. In
        // "k,10,k" the 10 is skipped, leaving the two ranks required, although "10h" in a hand box
        // is a ten. Six empty hands can ask for 24 cards at each of three draws, 72 in all, so
        // that row depends on the discards coming back.
        const MessageCase cases[] = {
            { "trials 4999", { { kTrials, "4999" } }, kTrialsMessage, kTrials },
            { "trials above 2 billion", { { kTrials, "2000000001" } }, kTrialsMessage, kTrials },
            { "empty trials", { { kTrials, "" } }, kTrialsMessage, kTrials },
            { "trials 0", { { kTrials, "0" } }, kTrialsMessage, kTrials },
            { "trials 5000", { { kTrials, "5000" } }, "" },
            { "trials hide draws", { { kTrials, "x" }, { kDraws, "0" } }, kTrialsMessage, kTrials },
            { "draws 0", { { kDraws, "0" } }, kDrawsMessage, kDraws },
            { "draws 4", { { kDraws, "4" } }, kDrawsMessage, kDraws },
            { "empty draws", { { kDraws, "" } }, kDrawsMessage, kDraws },
            { "draws hide hands", { { kDraws, "9" }, { kHand[1], "" } }, kDrawsMessage, kDraws },
            // Too few hands points at the first empty box, where the next hand would go.
            { "one hand", { { kHand[1], "" } }, kTwoHands, kHand[1] },
            { "one hand in another row", { { kHand[0], "" }, { kHand[1], "" }, { kHand[4], "ah" } },
                kTwoHands, kHand[0] },
            { "a blank box is a hand", { { kHand[1], " " } }, kUnreadable, kHand[1] },
            { "0 ah", { { kHand[1], "0 ah" } }, kUnreadable, kHand[1] },
            { "blank then 0", { { kHand[1], " 0" } }, kUnreadable, kHand[1] },
            { "10h is the ten of hearts", { { kHand[0], "10h" } }, "" },
            { "a typo after a card", { { kHand[0], "3d 4h 5z" } },
                "Error: hand 1: \"5z\" is not a card", kHand[0] },
            { "five cards", { { kHand[1], "ah 2c 3d 4s 5h" } }, kFiveCards, kHand[1] },
            { "unreadable before five cards",
                { { kHand[0], "xx" }, { kHand[1], "ah 2c 3d 4s 5h" } }, kUnreadable, kHand[0] },
            { "0 alone", { { kHand[1], "0" } }, "" },
            // The count rule, for each way it can fail.
            { "two cards, one rank", { { kDraws, "2" }, { kDraw2[0], "K" }, { kDraw2[1], "KK" } },
                Help("hand 1, 2nd draw"), kDraw2[0] },
            { "three cards, two ranks",
                { { kDraws, "2" }, { kHand[1], "8h jc qd" }, { kDraw2[0], "Q8" },
                    { kDraw2[1], "K8" } },
                Help("hand 2, 2nd draw"), kDraw2[1] },
            { "pat hand with a rank",
                { { kDraws, "2" }, { kHand[1], "td jh qc ks" }, { kDraw2[0], "Q8" },
                    { kDraw2[1], "K" } },
                Help("hand 2, 2nd draw"), kDraw2[1] },
            { "0 with three ranks",
                { { kDraws, "2" }, { kHand[1], "0" }, { kDraw2[0], "Q8" }, { kDraw2[1], "KQJ" } },
                Help("hand 2, 2nd draw"), kDraw2[1] },
            { "3rd draw box with three draws",
                { { kDraws, "3" }, { kDraw2[0], "Q8" }, { kDraw2[1], "KK" }, { kDraw3[0], "" },
                    { kDraw3[1], "KK" } },
                Help("hand 1, 3rd draw"), kDraw3[0] },
            { "3rd draw box ignored with two draws",
                { { kDraws, "2" }, { kDraw2[0], "Q8" }, { kDraw2[1], "KK" },
                    { kDraw3[0], "anything" } },
                "" },
            { "boxes ignored with one draw", { { kDraw2[0], "KQJT9" }, { kDraw3[1], "x" } }, "" },
            { "unreadable ranks are skipped",
                { { kDraws, "2" }, { kDraw2[0], "q-x-8" }, { kDraw2[1], "k,10,k" } }, "" },
            // The engine's failures.
            { "duplicate in two hands", { { kHand[1], "3d ah" } }, "Error: duplicate card: Ah",
                kHand[1] },
            { "duplicate with a dead card", { { kDead, "ks 2c" } }, "Error: duplicate card: 2c",
                kDead },
            { "dead cards are read whole", { { kDead, "ks xx 2c" } },
                "Error: dead cards: \"xx\" is not a card", kDead },
            // The four kings are all that is left: hand 1 throws them and no discard but its
            // own exists to shuffle back.
            { "deck runs out even with the discards",
                { { kDraws, "2" }, { kHand[0], "ah 2c 3d 4s" }, { kHand[1], "0" },
                    { kDraw2[1], "2222" }, { kDead, AllCardsBut("Ah 2c 3d 4s Kc Kd Kh Ks") } },
                kDeckOut, kDead },
            { "six hands over three draws",
                { { kDraws, "3" }, { kHand[0], "0" }, { kHand[1], "0" }, { kHand[2], "0" },
                    { kHand[3], "0" }, { kHand[4], "0" }, { kHand[5], "0" }, { kDraw2[0], "2222" },
                    { kDraw2[1], "2222" }, { kDraw2[2], "2222" }, { kDraw2[3], "2222" },
                    { kDraw2[4], "2222" }, { kDraw2[5], "2222" }, { kDraw3[0], "2222" },
                    { kDraw3[1], "2222" }, { kDraw3[2], "2222" }, { kDraw3[3], "2222" },
                    { kDraw3[4], "2222" }, { kDraw3[5], "2222" } },
                "" },
        };
        for (const MessageCase& c : cases) {
            SCOPED_TRACE(c.what);
            // A new form for each row, so no text, figures or message field is carried over from
            // the row before.
            Form form;
            // 5000 is the lowest count the trials check accepts.
            form.Set(kTrials, "5000");
            form.Set(kDraws, "1");
            form.Set(kHand[0], "ah 2c");
            form.Set(kHand[1], "3d 4s");
            // Has to follow the defaults above, since a row may overwrite them: { kHand[1], "" }
            // empties the second hand again.
            for (const Input& input : c.inputs)
                form.Set(input.id, input.text);
            // Taken after the row's inputs and before the run, so it holds the text exactly as
            // typed. "10h" must still read "10h" afterwards, not "Th".
            const std::vector<std::string> before = { form.Field(kHand[0]), form.Field(kTrials) };
            form.Press(kStart);
            EXPECT_TRUE(form.dialog.IsEnabled(kStart));
            if (c.message.empty()) {
                // rfind with position 0 can match only at the very start, so a result of 0 means
                // "begins with". The same idiom is used throughout these tests.
                EXPECT_EQ(form.Plain().rfind("Badugi sim, ", 0), 0u) << form.Plain();
                EXPECT_TRUE(form.shell.figures.valid);
                EXPECT_EQ(form.shell.messageField, 0);
            } else {
                EXPECT_EQ(form.Plain(), c.message);
                EXPECT_EQ(form.Forum(), c.message); // both copy buttons give the message
                EXPECT_EQ(form.Field(kOutput), c.message);
                EXPECT_FALSE(form.shell.figures.valid);
                EXPECT_EQ(form.shell.messageField, c.field);
            }
            // Nothing of the form is changed by a run.
            EXPECT_EQ(form.Field(kHand[0]), before[0]);
            EXPECT_EQ(form.Field(kTrials), before[1]);
        }
    }

    // Text that does not depend on the deals is compared whole. Result lines are compared by their
    // fixed parts, and their numbers are checked through the figures.
    TEST(BadugiRun, TheExampleReport)
    {
        Form form;
        // These are the values of an untouched form, read before the Example fills it.
        EXPECT_EQ(form.Field(kTrials), "100000");
        EXPECT_EQ(form.Field(kDraws), "3");
        form.Press(kExample);
        EXPECT_EQ(form.Field(kDead), "2s 9h th");
        EXPECT_EQ(form.Field(kDraw2[0]), "Q8");
        EXPECT_EQ(form.Field(kDraw3[1]), "K");
        form.Press(kStart);
        const std::vector<std::string> plain = Lines(form.Plain());
        // Heading, dead cards, blank, three standards, blank, three results, and the empty piece
        // after the final line break make 11. ASSERT stops the test here, because the indexing
        // below relies on that count.
        ASSERT_EQ(plain.size(), 11u) << form.Plain();
        EXPECT_EQ(plain[0], "Badugi sim, 100000 trials, 3 draws:");
        EXPECT_EQ(plain[1], "Dead cards: 2s 9h Th ");
        EXPECT_EQ(plain[2], "");
        // The box "Q8" gives the highest rank to the four-card standard and the next to the
        // three-card one. Hand 1 holds three cards, so its single rank is the badugi standard
        // alone.
        EXPECT_EQ(plain[3],
            "Hand 0: Ah 2c -- --: 2nd draw: keep Q badugi, 3 card 8.  "
            "3rd draw: keep K badugi, 3 card J");
        EXPECT_EQ(
            plain[4], "Hand 1: 8h Jc Qd --: 2nd draw: keep K badugi.  3rd draw: keep K badugi");
        EXPECT_EQ(plain[5], "Hand 2: Td Jh Qc Ks: standing pat");
        EXPECT_EQ(plain[6], "");
        for (int j = 0; j < 3; ++j)
            EXPECT_EQ(plain[7 + j].rfind("Hand " + std::to_string(j) + ": ", 0), 0u);
        // Result lines have a space between the cards and the colon, which the standards lines do
        // not.
        EXPECT_EQ(plain[7].rfind("Hand 0: Ah 2c -- -- : EV ", 0), 0u);
        EXPECT_NE(plain[7].find("% - WIN/LOSE/TIE %: total "), std::string::npos);
        EXPECT_EQ(plain[10], "");

        const std::vector<std::string> forum = Lines(form.Forum());
        ASSERT_EQ(forum.size(), 11u);
        EXPECT_EQ(forum[1], "Dead cards: 2:spade: 9:heart: T:heart: ");
        for (int k = 2; k <= 6; ++k)
            EXPECT_EQ(forum[k], plain[k]);
        EXPECT_EQ(forum[7].rfind("Hand 0: A:heart: 2:club: -- -- : EV [b]", 0), 0u);
        EXPECT_EQ(forum[9].rfind("Hand 2: T:diamond: J:heart: Q:club: K:spade: : EV [b]", 0), 0u);
        EXPECT_NE(forum[7].find("%[/b] - WIN/LOSE/TIE"), std::string::npos);
        EXPECT_EQ(form.Field(kOutput), form.Plain());

        // The figures match the report and hold the game's own split.
        const RunFigures& figures = form.shell.figures;
        ASSERT_TRUE(figures.valid);
        EXPECT_EQ(figures.game, "badugi");
        EXPECT_EQ(figures.trials, 100000u);
        EXPECT_EQ(figures.trialsRun, 100000u);
        ASSERT_EQ(figures.hands.size(), 3u);
        EXPECT_EQ(figures.hands[0].cards, "Ah 2c -- --");
        EXPECT_EQ(figures.hands[2].cards, "Td Jh Qc Ks");
        double ev = 0;
        for (const HandFigures& hand : figures.hands) {
            EXPECT_NEAR(hand.win + hand.lose + hand.tie, 100.0, 1e-9);
            ev += hand.ev;
            ASSERT_EQ(hand.extra.size(), 9u);
            const char* names[] = { "badugi_win", "badugi_lose", "badugi_tie", "three_win",
                "three_lose", "three_tie", "short_win", "short_lose", "short_tie" };
            // The nine extras come in three groups (badugi, three, short), each in the order win,
            // lose, tie. k % 3 therefore picks the sum to add to: k = 0, 3 and 6 are the wins.
            // Each sum must equal the hand's overall percentage.
            double win = 0, lose = 0, tie = 0;
            for (int k = 0; k < 9; ++k) {
                EXPECT_EQ(hand.extra[k].first, names[k]);
                (k % 3 == 0 ? win : k % 3 == 1 ? lose : tie) += hand.extra[k].second;
            }
            EXPECT_NEAR(win, hand.win, 1e-9);
            EXPECT_NEAR(lose, hand.lose, 1e-9);
            EXPECT_NEAR(tie, hand.tie, 1e-9);
        }
        // The EVs are percentages of one whole, so over all hands they add up to 100.
        EXPECT_NEAR(ev, 100.0, 1e-9);
        char line[64];
        // Rebuilds the start of hand 1's line from the figures, to show that the report prints the
        // same EV rounded to one decimal.
        std::snprintf(line, sizeof line, "Hand 1: 8h Jc Qd -- : EV %.1f%%", figures.hands[1].ev);
        EXPECT_EQ(plain[8].rfind(line, 0), 0u) << plain[8];
    }

    TEST(BadugiRun, ShuffledDiscardsGetALineAfterTheHands)
    {
        Form form;
        form.Set(kTrials, "20000");
        form.Set(kDraws, "3");
        // Fills every row with an empty hand, so the first draw alone takes 24 cards and later
        // draws can use up the deck. "8765" is one rank for each of the four cards to come.
        for (int row = 0; row < kBadugiMaxHands; ++row) {
            form.Set(kHand[row], "0");
            form.Set(kDraw2[row], "8765");
            form.Set(kDraw3[row], "8765");
        }
        form.Press(kStart);
        const RunFigures& figures = form.shell.figures;
        ASSERT_TRUE(figures.valid) << form.Plain();
        ASSERT_EQ(figures.dealRules.size(), 1u);
        EXPECT_EQ(figures.dealRules[0].first, "discards_shuffled");
        const double share = figures.dealRules[0].second;
        // Both bounds are strict: among the 20000 trials some must need the shuffle and some must
        // not.
        EXPECT_GT(share, 0.0);
        EXPECT_LT(share, 100.0);
        double ev = 0;
        for (const HandFigures& hand : figures.hands)
            ev += hand.ev;
        EXPECT_NEAR(ev, 100.0, 1e-9);

        char line[64];
        std::snprintf(line, sizeof line, "Discards were shuffled back in %.1f%% of trials", share);
        // The shuffle line carries no markup, so one expected string serves both versions.
        for (const std::string& text : { form.Plain(), form.Forum() }) {
            // The parts listed below come to 17 lines, and the empty piece after the last break is
            // the 18th.
            const std::vector<std::string> lines = Lines(text);
            // Heading, dead cards, blank, six standards lines, blank, six hands, the share.
            ASSERT_EQ(lines.size(), 18u) << text;
            EXPECT_EQ(lines[15].rfind("Hand 5: -- -- -- -- : EV ", 0), 0u);
            EXPECT_EQ(lines[16], line);
            EXPECT_EQ(lines[17], "");
        }
    }

    // Uses rows 1 and 4 and leaves the others empty. The report numbers only the hands in play, so
    // they appear as Hand 0 and Hand 1.
    TEST(BadugiRun, RowsAndDrawsShapeTheStandardsSection)
    {
        Form form;
        form.Set(kTrials, "5000");
        form.Set(kDraws, "2");
        form.Set(kHand[1], "ah 2c");
        // Typed low rank first, yet reported as Q then 8: the order within a box does not matter.
        form.Set(kDraw2[1], "8q");
        // Unreadable text, but with two draws the 3rd draw box is not checked.
        form.Set(kDraw3[1], "x");
        form.Set(kHand[4], "0");
        // Sorted from high to low with the ace lowest, this gives K for four cards, 3 for three, 2
        // for two and A for one.
        form.Set(kDraw2[4], "a23k");
        form.Press(kStart);
        std::vector<std::string> lines = Lines(form.Plain());
        ASSERT_EQ(lines.size(), 9u) << form.Plain();
        EXPECT_EQ(lines[0], "Badugi sim, 5000 trials, 2 draws:");
        EXPECT_EQ(lines[1], "Dead cards: none");
        // Reports count hands from 0, while the error messages in the table above count them from
        // 1.
        EXPECT_EQ(lines[3], "Hand 0: Ah 2c -- --: 2nd draw: keep Q badugi, 3 card 8");
        EXPECT_EQ(
            lines[4], "Hand 1: -- -- -- --: 2nd draw: keep K badugi, 3 card 3, 2 card 2, 1 card A");
        EXPECT_EQ(lines[5], "");
        EXPECT_EQ(lines[6].rfind("Hand 0: Ah 2c -- -- : EV ", 0), 0u);
        EXPECT_EQ(Lines(form.Forum())[1], "Dead cards: none");

        // One draw: straight from the blank line to the results.
        form.Set(kDraws, "1");
        form.Press(kStart);
        lines = Lines(form.Plain());
        ASSERT_EQ(lines.size(), 6u) << form.Plain();
        EXPECT_EQ(lines[0], "Badugi sim, 5000 trials, 1 draw:");
        EXPECT_EQ(lines[2], "");
        EXPECT_EQ(lines[3].rfind("Hand 0: Ah 2c -- -- : EV ", 0), 0u);
        EXPECT_EQ(lines[4].rfind("Hand 1: -- -- -- -- : EV ", 0), 0u);
    }

    // Four typed cards count as a pat hand whatever they are worth, so this one needs no draw
    // boxes even with three draws. Its two aces share a rank, so as typed it cannot be a four-card
    // badugi.
    TEST(BadugiRun, PatHandsAreStandingPatEvenWhenTheyThrow)
    {
        Form form;
        form.Set(kTrials, "5000");
        form.Set(kDraws, "3");
        form.Set(kHand[0], "ah ac 2d 3s");
        form.Set(kHand[1], "kh kd");
        form.Set(kDraw2[1], "kk");
        form.Set(kDraw3[1], "kk");
        form.Press(kStart);
        const std::vector<std::string> lines = Lines(form.Plain());
        EXPECT_EQ(lines[3], "Hand 0: Ah Ac 2d 3s: standing pat");
        // It threw an ace before the later draws, so it finishes with four cards at times.
        EXPECT_GT(form.shell.figures.hands[0].extra[0].second, 0.0);
    }

    // The steps build on one another: a finished report, then Clear, then a failed run, and Cancel
    // last because it ends the dialog.
    TEST(BadugiForm, ClearAndCommands)
    {
        Form form;
        form.Press(kExample);
        form.Set(kTrials, "7000");
        form.Press(kStart);
        const std::string report = form.Plain();
        ASSERT_EQ(report.rfind("Badugi sim, 7000 trials", 0), 0u);
        // Moves the draws away from 3, so that the check after Clear shows a real reset. The
        // trials, in contrast, keep the 7000 typed above.
        form.Set(kDraws, "2");
        form.Press(kClear);
        EXPECT_EQ(form.Field(kTrials), "7000");
        EXPECT_EQ(form.Field(kDraws), "3");
        EXPECT_EQ(form.Field(kOutput), "");
        for (int row = 0; row < kBadugiMaxHands; ++row) {
            EXPECT_EQ(form.Field(kHand[row]), "");
            EXPECT_EQ(form.Field(kDraw2[row]), "");
            EXPECT_EQ(form.Field(kDraw3[row]), "");
        }
        EXPECT_EQ(form.Field(kDead), "");
        EXPECT_EQ(form.Plain(), report); // the copy buttons still copy the last report
        EXPECT_TRUE(form.shell.figures.valid);

        // The Example leaves the output pane as it is.
        form.Press(kStart);
        EXPECT_EQ(form.Plain(), kTwoHands);
        form.Press(kExample);
        EXPECT_EQ(form.Field(kOutput), kTwoHands);

        // Press returns whether the form handled the command. OK and an unknown id are refused,
        // while both copy commands and Cancel are accepted.
        EXPECT_FALSE(form.Press(kIdOk));
        EXPECT_FALSE(form.Press(4242));
        EXPECT_TRUE(form.Press(kCopyPlain));
        EXPECT_TRUE(form.Press(kCopyForum));
        EXPECT_TRUE(form.Press(kIdCancel));
        EXPECT_TRUE(form.dialog.Ended());
        EXPECT_EQ(form.dialog.Result(), kIdCancel);
    }

    TEST(BadugiRun, RunsContinueTheLaunchSequence)
    {
        // The same form pressed twice gives two different runs of one random sequence, and a
        // fresh launch repeats the first.
        Form a, b;
        // Both forms need the same input, or the last comparison would say nothing about the
        // random sequence.
        for (Form* form : { &a, &b }) {
            form->Press(kExample);
            form->Set(kTrials, "20000");
        }
        a.Press(kStart);
        const std::string first = a.Plain();
        a.Press(kStart);
        EXPECT_NE(a.Plain(), first);
        // b starts only after a has run twice. Equal text shows that b begins at the start of the
        // sequence and is not moved on by a's runs.
        b.Press(kStart);
        EXPECT_EQ(b.Plain(), first);
    }

} // namespace
} // namespace oddsmill
