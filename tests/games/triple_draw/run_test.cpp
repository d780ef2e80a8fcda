// The triple draw form and its START command: the messages in the order of the checks, the
// report, the figures, and the form's own buttons.
#include <gtest/gtest.h>

#include <deque>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "games/triple_draw/triple_draw.h"
#include "test_cards.h"

namespace oddsmill {
namespace {

    using namespace triple_draw_ids;
    using test::OpenForm;

    // One text serves four kinds of bad count: below 5000, above 2 billion, not a number ("12a"),
    // and an empty field. 5000 and 2000000000 are themselves accepted.
    const std::string kTrialsMessage = "Error: Number of trials must be between 5000 and 2 billion";
    const std::string kDrawsMessage = "Error: Number of draws must be between 1 and 3";
    const std::string kTwoHands = "Error: need to specify at least 2 hands";
    // Expected when no card can be made out at all ("zz", "q", or blanks). A hand that begins with
    // good cards and then has a typo gets the message naming the bad word instead.
    const std::string kUnreadable = "Error: unreadable hand";
    const std::string kTooMany = "Error: hand containing more than 5 cards";
    // The help names the box that failed on its second line.
    std::string Help(const char* where)
    {
        // With help text "A\nB" the result is "A\nwhere\nB": the first part stops before the break
        // and the last part starts with it, so one break has to be added by hand. The help must
        // contain a break, because substr throws when given npos.
        const std::string help = kTripleDrawHelp;
        const size_t firstBreak = help.find('\n');
        return help.substr(0, firstBreak) + "\n" + where + help.substr(firstBreak);
    }
    // Six hands of five open positions need 30 cards. With 23 dead, 52 - 23 = 29 are left, so the
    // deal cannot be completed even on a single draw.
    const std::string kDeckOut = "Error: deck ran out of cards, even after shuffling the discards";

    // Two complete hands with no card in common, so a case can change one field and fail for that
    // reason alone. In deuce-to-seven the lower hand wins, so this seven-high always beats the
    // eight-high below, and runs between the two have exact results.
    constexpr const char* kPat = "7c 5d 4h 3s 2c";
    constexpr const char* kOther = "8c 6d 4d 3c 2d";
    // 23 dead cards beside six hands of five open positions: one card too many.
    constexpr const char* kTwentyThreeDead
        = "2c 3c 4c 5c 6c 7c 8c 9c tc jc qc kc ac 2d 3d 4d 5d 6d 7d 8d 9d td jd";

    // One row of the message table: fields typed over a form that would otherwise run, then the
    // message and the control expected from START.
    struct RunCase {
        // Becomes the end of the test's name, so it must be unique in the table and made of
        // letters and digits, as gtest requires.
        const char* name;
        // Typed in order after the defaults, so an entry here replaces a default for the same
        // control. The texts are bare pointers and must outlive the test run: use literals or
        // FullDeckAround.
        std::vector<std::pair<int, const char*>> fields; // over 5000 trials, 1 draw, two hands
        std::string message;
        int field; // the control the message is about
    };

    // `first`, every card of the deck, then `more`: more dead cards than a deck holds.
    const char* FullDeckAround(const char* first, const char* more)
    {
        // Keeps each text alive for the rest of the program, since the cases hold only pointers
        // into it. Adding to the end of a deque leaves its existing strings in place, so pointers
        // returned by earlier calls stay good; a vector could move them.
        static std::deque<std::string> texts;
        std::string text = first;
        // 13 ranks by 4 suits give 52 cards, each followed by a blank. So `more` needs no
        // separator in front, but a nonempty `first` must bring its own, as "kd " does.
        for (const char rank : std::string("23456789tjqka"))
            for (const char suit : std::string("cdhs"))
                text += std::string(1, rank) + suit + " ";
        texts.push_back(text + more);
        return texts.back().c_str();
    }

    // The cases pin the order of the checks: trials, draws, number of hands, then each hand's
    // cards and standards together, then duplicates. FirstHandFirst shows the row-by-row part: a
    // missing pat in hand 1 is reported ahead of unreadable cards in hand 2. A new check needs a
    // case that fails it and a later one at once, or its place in the order is not tested.
    std::vector<RunCase> RunCases()
    {
        // Messages count hands from 1 while the controls count from 0, so "hand 1" is kHand[0].
        // StandardBox takes row, draw and box, also from 0: StandardBox(1, 1, 2) is hand 2, 3rd
        // draw, straights.
        const int h0 = kHand[0], h1 = kHand[1];
        // Some cases depend on the default hands. DeadCardsReadWhole lists 2d, which kOther holds,
        // yet expects the complaint about 3x, so the dead list is read to its end before
        // duplicates are looked for. The 53-card lists also repeat cards of both hands, starting
        // with 2c, yet expect 9h and Kd: a repeat inside the dead list is named before a clash
        // with a hand. A hand of "0" is a taken row with no known cards, unlike an empty field,
        // which is no hand.
        return {
            { "TrialsTooFew", { { kTrials, "4999" } }, kTrialsMessage, kTrials },
            { "TrialsTooMany", { { kTrials, "2000000001" } }, kTrialsMessage, kTrials },
            { "TrialsNotANumber", { { kTrials, "12a" } }, kTrialsMessage, kTrials },
            { "TrialsEmpty", { { kTrials, "" } }, kTrialsMessage, kTrials },
            { "TrialsBeforeDraws", { { kTrials, "0" }, { kDraws, "9" } }, kTrialsMessage, kTrials },
            { "DrawsZero", { { kDraws, "0" } }, kDrawsMessage, kDraws },
            { "DrawsFour", { { kDraws, "4" } }, kDrawsMessage, kDraws },
            { "DrawsNotANumber", { { kDraws, "x" } }, kDrawsMessage, kDraws },
            { "DrawsBeforeHands", { { kDraws, "4" }, { h1, "" } }, kDrawsMessage, kDraws },
            { "OneHand", { { h1, "" } }, kTwoHands, h1 },
            { "NoHands", { { h0, "" }, { h1, "" } }, kTwoHands, h0 },
            { "HandsBeforeCards", { { h0, "zz" }, { h1, "" } }, kTwoHands, h1 },
            { "UnreadableHand", { { h1, "zz" } }, kUnreadable, h1 },
            { "BlankHand", { { h0, "   " } }, kUnreadable, h0 },
            { "TypoAfterCards", { { h0, "7c 5d 4h 3s 2x" } }, "Error: hand 1: \"2x\" is not a card",
                h0 },
            { "SixCards", { { h1, "2c 3c 4c 5c 7c 8c" } }, kTooMany, h1 },
            { "CardsBeforeStandards", { { kDraws, "3" }, { h0, "2c 3c 4c 5c 7c 8c" } }, kTooMany,
                h0 },
            { "MissingPat", { { kDraws, "3" }, { h0, "7c 5d" } }, Help("hand 1, 2nd draw: pat"),
                StandardBox(0, 0, 0) },
            { "PatBelowATypedCard",
                { { kDraws, "2" }, { h1, "9c 5d" }, { StandardBox(1, 0, 0), "8" } },
                Help("hand 2, 2nd draw: pat"), StandardBox(1, 0, 0) },
            { "LowStraightToBreak",
                { { kDraws, "3" }, { h1, "7c 5d" }, { StandardBox(1, 0, 0), "9" },
                    { StandardBox(1, 1, 0), "9" }, { StandardBox(1, 1, 2), "7" } },
                Help("hand 2, 3rd draw: straights"), StandardBox(1, 1, 2) },
            { "FirstHandFirst", { { kDraws, "2" }, { h0, "7c 5d" }, { h1, "zz" } },
                Help("hand 1, 2nd draw: pat"), StandardBox(0, 0, 0) },
            { "UnreadableBeforeTooMany", { { h0, "q" }, { h1, "2c 3c 4c 5c 7c 8c" } }, kUnreadable,
                h0 },
            { "StandardsBeforeDuplicates", { { kDraws, "2" }, { h0, "7c" }, { h1, "7c" } },
                Help("hand 1, 2nd draw: pat"), StandardBox(0, 0, 0) },
            { "DuplicateInHands", { { h0, "ah 2c" }, { h1, "ah" } }, "Error: duplicate card: Ah",
                h1 },
            { "DuplicateWithDead", { { h1, "ks 2d" }, { kDead, "kc ks" } },
                "Error: duplicate card: Ks", kDead },
            { "DeadCardsReadWhole", { { kDead, "kc ks 10d 2d 3x" } },
                "Error: dead cards: \"3x\" is not a card", kDead },
            // A 53rd dead card repeats one: the first card that repeats an earlier one is named.
            { "FiftyThreeDeadCards", { { kDead, FullDeckAround("", "9h") } },
                "Error: duplicate card: 9h", kDead },
            { "FiftyThreeDeadCardsRepeatingEarlier", { { kDead, FullDeckAround("kd ", "") } },
                "Error: duplicate card: Kd", kDead },
            { "DeckOut",
                { { kHand[0], "0" }, { kHand[1], "0" }, { kHand[2], "0" }, { kHand[3], "0" },
                    { kHand[4], "0" }, { kHand[5], "0" }, { kDead, kTwentyThreeDead } },
                kDeckOut, kDead },
            // The largest trial count is accepted: the run reaches the engine, which stops at once.
            { "TwoBillionAccepted",
                { { kTrials, "2000000000" }, { kHand[0], "0" }, { kHand[1], "0" },
                    { kHand[2], "0" }, { kHand[3], "0" }, { kHand[4], "0" }, { kHand[5], "0" },
                    { kDead, kTwentyThreeDead } },
                kDeckOut, kDead },
        };
    }

    class RunMessageTest : public testing::TestWithParam<RunCase> { };

    TEST_P(RunMessageTest, ShowsTheFirstFailedCheck)
    {
        // A fresh form for each case, so no figures or message can be left from another one.
        OpenForm form;
        // These four settings pass the checks by themselves. They must come before the case's
        // fields, which overwrite them.
        form.Set(kTrials, "5000");
        form.Set(kDraws, "1");
        form.Set(kHand[0], kPat);
        form.Set(kHand[1], kOther);
        for (const auto& [id, text] : GetParam().fields)
            form.Set(id, text);
        form.Press(kStart);
        // A refused START puts the same bare message in the window and in both report formats, so
        // neither format can still offer an earlier report.
        EXPECT_EQ(form.Output(), GetParam().message);
        EXPECT_EQ(form.Plain(), GetParam().message);
        EXPECT_EQ(form.Forum(), GetParam().message);
        // A reader of the figures must be able to tell a refusal from a run, so they are marked as
        // not valid.
        EXPECT_FALSE(form.shell.figures.valid);
        EXPECT_EQ(form.shell.messageField, GetParam().field);
        // START has to be usable again after a refusal, or the user could not correct the field
        // and retry.
        EXPECT_TRUE(form.dialog.IsEnabled(kStart));
    }

    // The outer `param` is gtest's wrapper and the inner one is the RunCase. Naming by case makes
    // a failure read as "DrawsFour" instead of an index.
    INSTANTIATE_TEST_SUITE_P(Cases, RunMessageTest, testing::ValuesIn(RunCases()),
        [](const auto& param) { return std::string(param.param.name); });

    // Drops the line breaks but keeps blank lines, so they count in the expected sizes. A final
    // break adds no extra line: "a\n\nb\n" gives three.
    std::vector<std::string> Lines(const std::string& text)
    {
        std::vector<std::string> lines;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }

    // Three drawing or pat hands over three draws give ten lines: heading, dead cards, blank,
    // three of standards, blank, three of results.
    TEST(TripleDrawRun, ExampleReportBeginsAsWritten)
    {
        OpenForm form;
        form.Press(kExample);
        form.Press(kStart);
        const std::vector<std::string> plain = Lines(form.Plain());
        // An ASSERT, because the indexing below would run past the end of a shorter report.
        ASSERT_EQ(plain.size(), 10u);
        EXPECT_EQ(plain[0], "2-7 triple draw sim, 100000 trials, 3 draws:");
        EXPECT_EQ(plain[1], "Dead cards: Ks Kc ");
        EXPECT_EQ(plain[2], "");
        // The report prints the boxes in its own form: the typed "89t" comes out as "89T", and an
        // empty box as "none", as hand 1 shows.
        EXPECT_EQ(plain[3],
            "Hand 0: 5h 6c 7c -- --: 2nd draw: stand pat on T, keep 8, str8s to "
            "break hi: 89, 3rd draw: stand pat on T, keep 89T, str8s to break hi: 9");
        EXPECT_EQ(plain[4],
            "Hand 1: 2h 3c 4d 7s --: 2nd draw: stand pat on T, keep none, str8s to "
            "break hi: none, 3rd draw: stand pat on T, keep none, str8s to break "
            "hi: none");
        EXPECT_EQ(plain[5], "Hand 2: Tc 8d 7h 4s 2c: standing pat");
        EXPECT_EQ(plain[6], "");
        // rfind with position 0 can match only at the start, so this means "begins with". The
        // simulated figures that follow are compared further down.
        EXPECT_EQ(plain[7].rfind("Hand 0: 5h 6c 7c -- --: EV ", 0), 0u);
        EXPECT_EQ(plain[9].rfind("Hand 2: Tc 8d 7h 4s 2c: EV ", 0), 0u);
        EXPECT_EQ(form.Output(), form.Plain());

        const std::vector<std::string> forum = Lines(form.Forum());
        ASSERT_EQ(forum.size(), 10u);
        EXPECT_EQ(forum[1], "Dead cards: K:spade: K:club: ");
        for (int i : { 0, 2, 3, 4, 5, 6 })
            EXPECT_EQ(forum[size_t(i)], plain[size_t(i)]);
        EXPECT_EQ(forum[7].rfind("Hand 0: 5:heart: 6:club: 7:club: -- --: EV [b]", 0), 0u);

        const RunFigures& figures = form.shell.figures;
        ASSERT_TRUE(figures.valid);
        EXPECT_EQ(figures.game, "triple-draw");
        EXPECT_EQ(figures.trials, 100000u);
        // Requested and completed trials agree here; they part when a run is cancelled.
        EXPECT_EQ(figures.trialsRun, 100000u);
        ASSERT_EQ(figures.hands.size(), 3u);
        EXPECT_EQ(figures.hands[0].cards, "5h 6c 7c -- --");
        EXPECT_EQ(figures.hands[2].cards, "Tc 8d 7h 4s 2c");
        // The hands share one pot, so their EVs must add up to 100 percent whatever the deals
        // were.
        double evSum = 0;
        for (size_t h = 0; h < 3; ++h) {
            const HandFigures& hand = figures.hands[h];
            EXPECT_EQ(hand.index, int(h));
            EXPECT_NEAR(hand.win + hand.lose + hand.tie, 100, 1e-9);
            evSum += hand.ev;
            char line[128];
            std::snprintf(line, sizeof line, "EV %.1f%% - WIN/LOSE/TIE %%: %.1f/%.1f/%.1f", hand.ev,
                hand.win, hand.lose, hand.tie);
            EXPECT_NE(plain[7 + h].find(line), std::string::npos) << plain[7 + h];
        }
        EXPECT_NEAR(evSum, 100, 1e-9);
    }

    // Six empty hands take 30 cards on the first draw, leaving 22 for the two later draws.
    // Standing pat only on a 9 or better makes the hands replace many cards, so some trials use up
    // the deck and need the discards.
    TEST(TripleDrawRun, ShuffledDiscardsGetALineAfterTheHands)
    {
        OpenForm form;
        form.Set(kTrials, "20000");
        form.Set(kDraws, "3");
        for (int row = 0; row < kTripleDrawMaxHands; ++row) {
            form.Set(kHand[row], "0");
            form.Set(StandardBox(row, 0, 0), "9");
            form.Set(StandardBox(row, 1, 0), "9");
        }
        form.Press(kStart);
        const RunFigures& figures = form.shell.figures;
        ASSERT_TRUE(figures.valid) << form.Plain();
        // The shuffle share travels in the figures as a named percentage, apart from the hands.
        ASSERT_EQ(figures.dealRules.size(), 1u);
        EXPECT_EQ(figures.dealRules[0].first, "discards_shuffled");
        const double share = figures.dealRules[0].second;
        // The exact share depends on the deals, so the test asks only that the shuffle happened at
        // all.
        EXPECT_GT(share, 0.0);
        double ev = 0;
        for (const HandFigures& hand : figures.hands)
            ev += hand.ev;
        EXPECT_NEAR(ev, 100, 1e-9);

        char line[64];
        std::snprintf(line, sizeof line, "Discards were shuffled back in %.1f%% of trials", share);
        for (const std::string& text : { form.Plain(), form.Forum() }) {
            const std::vector<std::string> lines = Lines(text);
            // Heading, dead cards, blank, six standards lines, blank, six hands, the share.
            ASSERT_EQ(lines.size(), 17u) << text;
            // The prefix stops after "EV ", just before the forum's bold tag, and this hand has no
            // known cards to carry suit codes, so one check fits both formats.
            EXPECT_EQ(lines[15].rfind("Hand 5: -- -- -- -- --: EV ", 0), 0u);
            EXPECT_EQ(lines[16], line);
        }
    }

    // Rows 1 and 4 are filled and the others left empty. The report numbers the taken rows from 0
    // without gaps, so they appear as Hand 0 and Hand 1.
    TEST(TripleDrawRun, TakenRowsAreNumberedInOrder)
    {
        OpenForm form;
        form.Set(kTrials, "5000");
        form.Set(kDraws, "2");
        form.Set(kHand[1], "2h 3c 4d 7s");
        form.Set(StandardBox(1, 0, 0), "9");
        form.Set(StandardBox(1, 0, 1), "8");
        // This box belongs to the 3rd draw, and the run has two.
        form.Set(StandardBox(1, 1, 0), "junk that is never read");
        form.Set(kHand[4], "0");
        form.Set(StandardBox(4, 0, 0), "Q");
        // A range is written out in the report: "t-a" becomes TJQKA.
        form.Set(StandardBox(4, 0, 2), "t-a");
        form.Press(kStart);
        const std::vector<std::string> plain = Lines(form.Plain());
        ASSERT_EQ(plain.size(), 8u) << form.Plain();
        EXPECT_EQ(plain[0], "2-7 triple draw sim, 5000 trials, 2 draws:");
        // With no dead cards the line ends at "none"; a list of cards leaves a blank after the
        // last one.
        EXPECT_EQ(plain[1], "Dead cards: none");
        EXPECT_EQ(plain[3],
            "Hand 0: 2h 3c 4d 7s --: 2nd draw: stand pat on 9, keep 8, str8s to "
            "break hi: none");
        EXPECT_EQ(plain[4],
            "Hand 1: -- -- -- -- --: 2nd draw: stand pat on Q, keep none, str8s to "
            "break hi: TJQKA");
        EXPECT_EQ(plain[5], "");
        EXPECT_EQ(plain[6].rfind("Hand 0: 2h 3c 4d 7s --: EV ", 0), 0u);
        EXPECT_EQ(plain[7].rfind("Hand 1: -- -- -- -- --: EV ", 0), 0u);
        const std::vector<std::string> forum = Lines(form.Forum());
        ASSERT_EQ(forum.size(), 8u);
        EXPECT_EQ(forum[1], "Dead cards: none");
        EXPECT_EQ(forum[4], plain[4]);
    }

    // Both hands are complete, so nothing is drawn and each trial ends the same way. That allows
    // the whole report to be compared, including its single blank line where a standards section
    // would otherwise follow.
    TEST(TripleDrawRun, OneDrawHasNoStandardsSection)
    {
        OpenForm form;
        form.Set(kTrials, "5000");
        form.Set(kDraws, "1");
        form.Set(kHand[0], kPat);
        // Row 1 stays empty, so this hand is reported as Hand 1.
        form.Set(kHand[2], kOther);
        form.Set(kDead, "ks, kc "); // a comma and a trailing blank are separators
        form.Press(kStart);
        EXPECT_EQ(form.Plain(),
            "2-7 triple draw sim, 5000 trials, 1 draw:\n"
            "Dead cards: Ks Kc \n"
            "\n"
            "Hand 0: 7c 5d 4h 3s 2c: EV 100.0% - WIN/LOSE/TIE %: 100.0/0.0/0.0\n"
            "Hand 1: 8c 6d 4d 3c 2d: EV 0.0% - WIN/LOSE/TIE %: 0.0/100.0/0.0\n");
        // The double colon after the last card is right: one closes the suit code, the other ends
        // the hand.
        EXPECT_EQ(form.Forum(),
            "2-7 triple draw sim, 5000 trials, 1 draw:\n"
            "Dead cards: K:spade: K:club: \n"
            "\n"
            "Hand 0: 7:club: 5:diamond: 4:heart: 3:spade: 2:club:: EV [b]100.0%[/b] - "
            "WIN/LOSE/TIE %: 100.0/0.0/0.0\n"
            "Hand 1: 8:club: 6:diamond: 4:diamond: 3:club: 2:diamond:: EV [b]0.0%[/b] - "
            "WIN/LOSE/TIE %: 0.0/100.0/0.0\n");
    }

    TEST(TripleDrawRun, OneDrawReadsNoStandards)
    {
        OpenForm form;
        form.Set(kTrials, "5000");
        form.Set(kDraws, "1");
        form.Set(kHand[0], "7c 5d"); // drawing hands with every box empty
        form.Set(kHand[1], "0");
        form.Set(StandardBox(1, 0, 2), "2-7"); // would be refused with two or three draws
        form.Press(kStart);
        const std::vector<std::string> plain = Lines(form.Plain());
        // Five lines are heading, dead cards, blank and two results. Even drawing hands get no
        // standards lines when there is one draw.
        ASSERT_EQ(plain.size(), 5u) << form.Plain();
        EXPECT_EQ(plain[0], "2-7 triple draw sim, 5000 trials, 1 draw:");
        EXPECT_EQ(plain[3].rfind("Hand 0: 7c 5d -- -- --: EV ", 0), 0u);
        EXPECT_EQ(plain[4].rfind("Hand 1: -- -- -- -- --: EV ", 0), 0u);
    }

    // Press(kStart) returns only when the run is over, so the cancel has to come from another
    // thread. The report must then cover the trials completed, not those asked for.
    TEST(TripleDrawRun, CancelShowsTheFiguresOfTheFinishedBlocks)
    {
        OpenForm form;
        form.Press(kExample);
        // Large enough that the run is still going when the cancel arrives.
        form.Set(kTrials, "2000000000");
        // Cancel as soon as the first block is done, as a front end's Cancel button would.
        std::thread canceller([&form] {
            // Waiting for progress to leave zero ensures there are finished trials to report. The
            // form's settings must pass the checks, since this loop ends only once a run makes
            // progress.
            while (form.shell.options.progress.load() == 0)
                std::this_thread::yield();
            form.shell.options.cancel.store(true);
        });
        form.Press(kStart);
        // Joined before anything is checked, and before the form, which the thread holds by
        // reference, goes away.
        canceller.join();
        ASSERT_TRUE(form.shell.figures.valid) << form.Output();
        EXPECT_TRUE(form.shell.figures.cancelled);
        // Where the run stops differs from time to time, so the expected heading is built from the
        // count in the figures.
        const std::string trials = std::to_string(form.shell.figures.trialsRun);
        const std::string heading = "Run cancelled after " + trials + " of 2000000000 trials\n"
            + "2-7 triple draw sim, " + trials + " trials, 3 draws:\n";
        EXPECT_EQ(form.Output().rfind(heading, 0), 0u) << form.Output();
        EXPECT_EQ(form.Forum().rfind(heading, 0), 0u) << form.Forum();
        EXPECT_TRUE(form.dialog.IsEnabled(kStart));
    }

    // Clear treats the fields differently: the trial count stays as typed, the draws go back to 3,
    // and hands, boxes and dead cards are emptied.
    TEST(TripleDrawForm, ClearKeepsTrialsAndTheLastReport)
    {
        OpenForm form;
        // The values of a newly opened form, checked before anything is pressed.
        EXPECT_EQ(test::Narrow(form.dialog.Text(kTrials).c_str()), "100000");
        EXPECT_EQ(test::Narrow(form.dialog.Text(kDraws).c_str()), "3");
        form.Press(kExample);
        form.Set(kTrials, "5000");
        form.Set(kDraws, "1");
        form.Press(kStart);
        const std::string report = form.Plain();
        ASSERT_EQ(report.rfind("2-7 triple draw sim, 5000 trials, 1 draw:", 0), 0u);
        form.Press(kClear);
        EXPECT_EQ(test::Narrow(form.dialog.Text(kTrials).c_str()), "5000");
        EXPECT_EQ(test::Narrow(form.dialog.Text(kDraws).c_str()), "3");
        // The window is emptied, but the report can still be fetched in its plain form.
        EXPECT_EQ(form.Output(), "");
        EXPECT_EQ(form.Plain(), report);
        for (int row = 0; row < kTripleDrawMaxHands; ++row) {
            EXPECT_TRUE(form.dialog.Text(kHand[row]).empty());
            // One counter covers both draws: box / 3 picks the draw and box % 3 the box in it, so
            // box 4 is the 3rd draw's keep box.
            for (int box = 0; box < 6; ++box)
                EXPECT_TRUE(form.dialog.Text(StandardBox(row, box / 3, box % 3)).empty());
        }
        EXPECT_TRUE(form.dialog.Text(kDead).empty());
    }

    TEST(TripleDrawForm, ExampleFillsTheWrittenFields)
    {
        OpenForm form;
        // Two fields the example leaves empty are filled first. Both are expected empty below, so
        // the example must clear old entries and not just write its own.
        form.Set(kHand[5], "as");
        form.Set(StandardBox(2, 1, 1), "q");
        form.Press(kExample);
        const std::pair<int, const char*> expected[] = {
            { kTrials, "100000" },
            { kDraws, "3" },
            { kDead, "ks kc" },
            { kHand[0], "5h 6c 7c" },
            { kHand[1], "2h 3c 4d 7s" },
            { kHand[2], "tc 8d 7h 4s 2c" },
            { kHand[5], "" },
            { StandardBox(0, 0, 0), "t" },
            { StandardBox(0, 0, 1), "8" },
            { StandardBox(0, 0, 2), "89" },
            { StandardBox(0, 1, 0), "t" },
            { StandardBox(0, 1, 1), "89t" },
            { StandardBox(0, 1, 2), "9" },
            { StandardBox(1, 0, 0), "t" },
            { StandardBox(1, 0, 1), "" },
            { StandardBox(1, 1, 0), "t" },
            { StandardBox(1, 1, 2), "" },
            { StandardBox(2, 1, 1), "" },
        };
        for (const auto& [id, text] : expected)
            EXPECT_EQ(test::Narrow(form.dialog.Text(id).c_str()), text) << id;
    }

    // The 3rd draw boxes are filled with "old" so that both a missed copy and a copy into the
    // wrong row show up.
    TEST(TripleDrawForm, CopyRowButtonsCopyOnlyTheirRow)
    {
        OpenForm form;
        for (int row = 0; row < kTripleDrawMaxHands; ++row) {
            for (int box = 0; box < 3; ++box)
                form.Set(StandardBox(row, 1, box), "old");
        }
        form.Set(StandardBox(2, 0, 0), "9");
        form.Set(StandardBox(2, 0, 1), "8t");
        form.Press(kFirstCopyRow + 2); // row 3's "->"; its straights box is empty
        EXPECT_EQ(test::Narrow(form.dialog.Text(StandardBox(2, 1, 0)).c_str()), "9");
        EXPECT_EQ(test::Narrow(form.dialog.Text(StandardBox(2, 1, 1)).c_str()), "8t");
        // An empty box is copied too: it must wipe "old", or the two draws would differ after the
        // copy.
        EXPECT_EQ(test::Narrow(form.dialog.Text(StandardBox(2, 1, 2)).c_str()), "");
        for (int row : { 0, 1, 3, 4, 5 }) {
            for (int box = 0; box < 3; ++box)
                EXPECT_EQ(test::Narrow(form.dialog.Text(StandardBox(row, 1, box)).c_str()), "old");
        }
        // The copy buttons have consecutive ids, one per row, and the form must report each as
        // handled. This comes last because it overwrites the boxes checked above.
        for (int row = 0; row < kTripleDrawMaxHands; ++row) {
            const Message copy { MessageKind::Command, kFirstCopyRow + row };
            EXPECT_TRUE(TripleDrawFormProc(form.shell, form.dialog, copy));
        }
        // A command the form does not know must be returned as not handled.
        EXPECT_FALSE(TripleDrawFormProc(form.shell, form.dialog, { MessageKind::Command, 1 }));
    }

    // Draws are left at the form's default of 3, so there is a standards section and the eight
    // lines include two of it. A complete hand is shown there as standing pat, and its boxes are
    // not checked.
    TEST(TripleDrawForm, StartWithFiveCardHandsIgnoresTheBoxes)
    {
        OpenForm form;
        form.Set(kTrials, "5000");
        form.Set(kHand[0], kPat);
        form.Set(kHand[1], kOther);
        form.Set(StandardBox(0, 0, 0), "2"); // would be refused for a drawing hand
        form.Press(kStart);
        const std::vector<std::string> plain = Lines(form.Plain());
        ASSERT_EQ(plain.size(), 8u) << form.Plain();
        EXPECT_EQ(plain[3], "Hand 0: 7c 5d 4h 3s 2c: standing pat");
        // With no cards to draw the result is certain, so the full line can be compared even over
        // three draws.
        EXPECT_EQ(plain[6], "Hand 0: 7c 5d 4h 3s 2c: EV 100.0% - WIN/LOSE/TIE %: 100.0/0.0/0.0");
    }

} // namespace
} // namespace oddsmill
