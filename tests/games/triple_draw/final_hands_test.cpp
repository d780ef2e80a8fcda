// What triple draw hands end their trials with: the rows add up on the Example and leave
// its run as it was, a deal with one outcome has one row, and a one-card draw against the
// exact chance of every card it can get.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

#include "../../shared/final_hand_checks.h"
#include "test_cards.h"

namespace oddsmill {
namespace {

    using namespace triple_draw_ids;
    using testing::ExpectFinalHandsAddUp;
    using testing::ExpectOneFinalHand;
    using testing::ExpectSameFinalHands;
    using testing::ExpectSharesNear;
    using testing::FindFinalHand;

    // A launch that runs `hands` (one field each) with `draws` draws, counting final hands.
    struct CountingForm : test::OpenForm {
        CountingForm(std::initializer_list<const char*> hands, int draws, int trials)
        {
            shell.options.finalHands = true;
            int row = 0;
            for (const char* hand : hands)
                Set(kHand[row++], hand);
            Set(kDraws, std::to_string(draws));
            Set(kTrials, std::to_string(trials));
            Press(kStart);
        }
    };

    TEST(TripleDrawFinalHands, ExampleRowsAddUpAndTheRunStaysAsItWas)
    {
        test::OpenForm plain;
        plain.Press(kExample);
        plain.Press(kStart);
        EXPECT_FALSE(plain.shell.figures.finalHands);
        for (const HandFigures& hand : plain.shell.figures.hands)
            EXPECT_TRUE(hand.finalHands.empty());

        test::OpenForm counted;
        counted.shell.options.finalHands = true;
        counted.shell.options.threads = 1;
        counted.Press(kExample);
        counted.Press(kStart);
        EXPECT_EQ(counted.Plain(), plain.Plain());
        EXPECT_EQ(counted.Forum(), plain.Forum());
        const RunFigures& figures = counted.shell.figures;
        ASSERT_EQ(figures.hands.size(), 3u);
        ExpectFinalHandsAddUp(figures, true);
        for (size_t h = 0; h < 3; ++h)
            EXPECT_EQ(figures.hands[h].ev, plain.shell.figures.hands[h].ev);

        // Hand 1 draws to 7-4-3-2: every kind of low, and the number one hand within its 7s.
        const HandFigures& drawing = figures.hands[1];
        for (const char* name :
            { "low_7", "low_75432", "low_8", "low_9", "low_10", "low_j", "pair" })
            EXPECT_NE(FindFinalHand(drawing, name), nullptr) << name;
        EXPECT_TRUE(FindFinalHand(drawing, "low_75432")->apart);
        EXPECT_LT(
            FindFinalHand(drawing, "low_75432")->trials, FindFinalHand(drawing, "low_7")->trials);
        // A hand never ends with a low it cannot beat anyone with and win.
        EXPECT_EQ(FindFinalHand(drawing, "pair")->ev, 0);
        // Hand 2 stands pat on T-8-7-4-2.
        ASSERT_EQ(figures.hands[2].finalHands.size(), 1u);
        EXPECT_EQ(figures.hands[2].finalHands[0].name, "low_10");
        EXPECT_EQ(figures.hands[2].finalHands[0].share, 100);

        // Exact counters: the same on any number of threads.
        test::OpenForm wide;
        wide.shell.options.finalHands = true;
        wide.shell.options.threads = 4;
        wide.Press(kExample);
        wide.Press(kStart);
        ExpectSameFinalHands(figures, wide.shell.figures);
    }

    TEST(TripleDrawFinalHands, ADealWithOneOutcomeHasOneRow)
    {
        CountingForm form({ "7c 5d 4h 3s 2c", "8c 6d 4d 3c 2d", "9h 9d 5s 4c 2h" }, 1, 5000);
        const RunFigures& figures = form.shell.figures;
        ASSERT_TRUE(figures.valid) << form.Output();
        ExpectFinalHandsAddUp(figures, true);
        ExpectOneFinalHand(figures.hands[0], { "low_7", "low_75432" }, 100);
        ExpectOneFinalHand(figures.hands[1], { "low_8" }, 0);
        ExpectOneFinalHand(figures.hands[2], { "pair" }, 0);
    }

    // 7-5-4-3 of clubs draws one card against 8-6-4-3-2: each card left comes with equal
    // chance, and the test names the hand each one makes.
    TEST(TripleDrawFinalHands, OneCardDrawAgainstEveryCardLeft)
    {
        constexpr int kTrials = 200000;
        CountingForm form({ "7c 5c 4c 3c", "8d 6h 4d 3h 2s" }, 1, kTrials);
        const RunFigures& figures = form.shell.figures;
        ASSERT_TRUE(figures.valid) << form.Output();

        std::map<std::string, int> cardsFor; // row name -> cards that make it
        int left = 0;
        const std::string taken = "7c 5c 4c 3c 8d 6h 4d 3h 2s";
        for (int index = 0; index < kDeckSize; ++index) {
            const int rank = index % kRankCount, suit = index / kRankCount;
            const std::string card = { kRankChars[rank], kSuitChars[suit] };
            if (taken.find(card) != std::string::npos)
                continue;
            ++left;
            const char r = kRankChars[rank];
            const bool paired = std::string("7543").find(r) != std::string::npos;
            const bool straight = r == '6'; // 7-6-5-4-3
            const bool flush = kSuitChars[suit] == 'c';
            if (paired || straight || flush)
                ++cardsFor["pair"];
            else if (r == '2')
                cardsFor["low_7"] += 1, cardsFor["low_75432"] += 1;
            else if (r == '8')
                ++cardsFor["low_8"];
            else if (r == '9')
                ++cardsFor["low_9"];
            else if (r == 'T')
                ++cardsFor["low_10"];
            else
                ++cardsFor["low_j"]; // J, Q, K, A on top
        }

        ExpectFinalHandsAddUp(figures, true);
        const HandFigures& drawing = figures.hands[0];
        ExpectSharesNear(drawing, cardsFor, left, kTrials);
        // Only the 7 lows beat 8-6-4-3-2, and nothing ties it.
        for (const FinalHandRow& row : drawing.finalHands) {
            const double won = row.name == "low_7" || row.name == "low_75432" ? 100 : 0;
            EXPECT_EQ(row.win, won) << row.name;
            EXPECT_EQ(row.ev, won) << row.name;
        }
    }

} // namespace
} // namespace oddsmill
