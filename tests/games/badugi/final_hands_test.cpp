// What Badugi hands end their trials with: the rows add up on the Example and leave its run
// as it was, a deal with one outcome has one row, and a one-card draw against the exact
// chance of every card it can get.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <map>
#include <string>

#include "../../shared/final_hand_checks.h"
#include "badugi_form.h"

namespace oddsmill {
namespace {

    using namespace badugi_ids;
    using testing::ExpectFinalHandsAddUp;
    using testing::ExpectOneFinalHand;
    using testing::ExpectSameFinalHands;
    using testing::ExpectSharesNear;
    using testing::FindFinalHand;

    // A launch with the Badugi form open; `counting` asks its runs for the final hands.
    struct Form : test::Form {
        explicit Form(bool counting, int threads = 2)
        {
            shell.options.threads = threads;
            shell.options.finalHands = counting;
        }
        // Plays `hands` (one field each) with one draw.
        void Play(std::initializer_list<const char*> hands, int trials)
        {
            int row = 0;
            for (const char* hand : hands)
                Set(kHand[row++], hand);
            Set(kDraws, "1");
            Set(kTrials, std::to_string(trials));
            Press(kStart);
            ASSERT_TRUE(shell.figures.valid) << test::Narrow(dialog.Text(kOutput).c_str());
        }
    };

    TEST(BadugiFinalHands, ExampleRowsAddUpAndTheRunStaysAsItWas)
    {
        Form plain(false);
        plain.Press(kExample);
        plain.Press(kStart);
        EXPECT_FALSE(plain.shell.figures.finalHands);
        for (const HandFigures& hand : plain.shell.figures.hands)
            EXPECT_TRUE(hand.finalHands.empty());

        Form counted(true, 1);
        counted.Press(kExample);
        counted.Press(kStart);
        EXPECT_EQ(counted.Plain(), plain.Plain());
        const RunFigures& figures = counted.shell.figures;
        ASSERT_EQ(figures.hands.size(), 3u);
        ExpectFinalHandsAddUp(figures, true);
        for (const HandFigures& hand : figures.hands) {
            SCOPED_TRACE(hand.index);
            EXPECT_EQ(hand.ev, plain.shell.figures.hands[size_t(hand.index)].ev);
            // The Badugis by top card split the four-card trials.
            const FinalHandRow* four = FindFinalHand(hand, "size_4");
            ASSERT_NE(four, nullptr);
            uint64_t byTop = 0;
            for (const FinalHandRow& row : hand.finalHands)
                byTop += row.apart ? row.trials : 0;
            EXPECT_EQ(byTop, four->trials);
            // The size's win share is that of the report's own tally.
            EXPECT_NEAR(four->share * four->win / 100, hand.extra[0].second, 1e-9);
        }
        // The pat hand, Td Jh Qc Ks, is a king-high Badugi every time.
        const auto& pat = figures.hands[2].finalHands;
        ASSERT_EQ(pat.size(), 2u);
        EXPECT_EQ(pat[0].name, "size_4");
        EXPECT_EQ(pat[1].name, "badugi_k");
        EXPECT_EQ(pat[1].share, 100);

        // Exact counters: the same on any number of threads.
        Form wide(true, 4);
        wide.Press(kExample);
        wide.Press(kStart);
        ExpectSameFinalHands(figures, wide.shell.figures);
    }

    TEST(BadugiFinalHands, ADealWithOneOutcomeHasOneRow)
    {
        Form form(true);
        form.Play({ "Ac 2d 3h 4s", "5c 6c 7h 8s", "Kc Kd Kh 9s", "Qc Jc Tc 9c" }, 5000);
        const RunFigures& figures = form.shell.figures;
        ExpectFinalHandsAddUp(figures, true);
        ExpectOneFinalHand(figures.hands[0], { "size_4", "badugi_4" }, 100);
        ExpectOneFinalHand(figures.hands[1], { "size_3" }, 0);
        ExpectOneFinalHand(figures.hands[2], { "size_2" }, 0);
        ExpectOneFinalHand(figures.hands[3], { "size_1" }, 0);
    }

    // A-2-3 of clubs, diamonds and hearts draws one card against 8-7-6-5: each card left
    // comes with equal chance, and the test names the hand each one makes.
    TEST(BadugiFinalHands, OneCardDrawAgainstEveryCardLeft)
    {
        constexpr int kTrials = 200000;
        Form form(true);
        form.Play({ "Ac 2d 3h", "5c 6d 7h 8s" }, kTrials);
        const RunFigures& figures = form.shell.figures;

        std::map<std::string, int> cardsFor; // row name -> cards that make it
        std::map<std::string, bool> wins;
        int left = 0;
        const std::string taken = "Ac 2d 3h 5c 6d 7h 8s";
        for (int index = 0; index < kDeckSize; ++index) {
            const char rank = kRankChars[index % kRankCount], suit = kSuitChars[index / kRankCount];
            if (taken.find(std::string { rank, suit }) != std::string::npos)
                continue;
            ++left;
            // Only a spade above the trey makes a Badugi, named by that card; 7 high and
            // below beat 8-7-6-5.
            if (suit != 's' || std::string("A23").find(rank) != std::string::npos) {
                ++cardsFor["size_3"];
                continue;
            }
            const std::string top = { char(std::tolower(rank)) };
            ++cardsFor["size_4"];
            ++cardsFor["badugi_" + top];
            wins["badugi_" + top] = std::string("4567").find(rank) != std::string::npos;
        }

        ExpectFinalHandsAddUp(figures, true);
        const HandFigures& drawing = figures.hands[0];
        ExpectSharesNear(drawing, cardsFor, left, kTrials);
        for (const auto& [name, won] : wins) {
            const FinalHandRow* row = FindFinalHand(drawing, name);
            ASSERT_NE(row, nullptr) << name;
            EXPECT_EQ(row->win, won ? 100 : 0) << name;
            EXPECT_EQ(row->ev, row->win) << name;
        }
        // Four of the nine Badugis win, each as likely as another.
        const FinalHandRow* four = FindFinalHand(drawing, "size_4");
        ASSERT_NE(four, nullptr);
        const double se = 100 * std::sqrt(4.0 / 9 * 5.0 / 9 / double(four->trials));
        EXPECT_NEAR(four->win, 100 * 4.0 / 9, 4 * se);
        EXPECT_EQ(FindFinalHand(drawing, "size_3")->ev, 0);
    }

} // namespace
} // namespace oddsmill
