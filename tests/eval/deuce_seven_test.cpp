// The deuce-to-seven evaluator: the documented hands and every five-card hand against the
// reference and the known counts.
#include <cstdint>
#include <set>

#include <gtest/gtest.h>

#include "eval/evaluators.h"
#include "test_hands.h"

namespace oddsmill {
namespace {

    using testing::HandFromText;

    // The card pointers lead into the local deck, so only the value leaves the function. Text that
    // doesn't yield five cards gives 0, which matches no expected value because categories start
    // at 1.
    HandValue DeuceToSevenOf(const char* text)
    {
        Deck deck;
        BuildDeck(deck);
        const Card* cards[5] = {};
        if (HandFromText(deck, text, cards, 5) != 5)
            return 0;
        return EvaluateDeuceToSeven(cards);
    }

    class DeuceToSevenEvaluator : public ::testing::Test {
    protected:
        // Runs once before the first test of the suite; the tables must be built before anything
        // is evaluated.
        static void SetUpTestSuite() { BuildRankTables(); }
    };

    TEST_F(DeuceToSevenEvaluator, DocumentedHands)
    {
        struct Case {
            const char* cards;
            uint32_t category;
            uint32_t main;
            uint32_t second;
            uint32_t kickers;
        };
        // Ranks count from 0 for a deuce to 12 for an ace, and kickers hold one bit per rank:
        // 0x002F has bits 0, 1, 2, 3 and 5, the cards 2 3 4 5 7. The ace plays high only, so A 2 3
        // 4 5 is the high-card hand 0x100F, and the lowest straight is 2 to 6 with main 4.
        const Case cases[] = {
            { "7c 5d 4h 3s 2c", 1, 0, 0, 0x002F },
            { "8c 6d 4h 3s 2c", 1, 0, 0, 0x0057 },
            { "ac 2d 3h 4s 5c", 1, 0, 0, 0x100F },
            { "ac kd qh js 9c", 1, 0, 0, 0x1E80 },
            { "2c 2d 7h 5s 4c", 2, 0, 0, 0x002C },
            { "2c 3d 4h 5s 6c", 5, 4, 0, 0 },
            { "tc jd qh ks ac", 5, 12, 0, 0 },
            { "7c 5c 4c 3c 2c", 6, 0, 0, 0x002F },
            { "as 2s 3s 4s 5s", 6, 0, 0, 0x100F },
            { "2h 3h 4h 5h 6h", 9, 4, 0, 0 },
            { "9d 9h 9s 9c 3d", 8, 7, 0, 0x0002 },
            { "9d 9h 9s 3c 3d", 7, 7, 1, 0 },
            { "9d 9h 9s 3c 4d", 4, 7, 0, 0x0006 },
            { "9d 9h 3s 3c 4d", 3, 7, 1, 0x0004 },
        };
        for (const Case& c : cases) {
            const HandValue v = DeuceToSevenOf(c.cards);
            EXPECT_EQ(v, MakeHandValue(c.category, c.main, c.second, c.kickers))
                << c.cards << std::hex << " got 0x" << v;
        }
        // The better low hand is the first argument: even ace high beats a pair of deuces, and 7
        // high beats 8 high.
        EXPECT_TRUE(LowBeats(DeuceToSevenOf("ac kd qh js 9c"), DeuceToSevenOf("2c 2d 7h 5s 4c")));
        EXPECT_TRUE(LowBeats(DeuceToSevenOf("7c 5d 4h 3s 2c"), DeuceToSevenOf("8c 6d 4h 3s 2c")));
    }

    TEST_F(DeuceToSevenEvaluator, AllFiveCardHandsExhaustive)
    {
        Deck deck;
        BuildDeck(deck);
        // Collects the different values, to show that hands fall into the right number of ranks
        // and not just into the right categories.
        std::set<HandValue> distinct;
        uint64_t categories[16] = {};
        uint64_t wheels = 0;
        uint64_t total = 0;
        const Card* cards[5];
        testing::RefCard ref[5];
        int idx[5];
        // Each index starts above the one before it, so each set of five cards comes up once, in a
        // single order.
        for (idx[0] = 0; idx[0] < kDeckSize; ++idx[0])
            for (idx[1] = idx[0] + 1; idx[1] < kDeckSize; ++idx[1])
                for (idx[2] = idx[1] + 1; idx[2] < kDeckSize; ++idx[2])
                    for (idx[3] = idx[2] + 1; idx[3] < kDeckSize; ++idx[3])
                        for (idx[4] = idx[3] + 1; idx[4] < kDeckSize; ++idx[4]) {
                            for (int i = 0; i < 5; ++i) {
                                cards[i] = &deck.cards[idx[i]];
                                ref[i] = { cards[i]->rank, cards[i]->suit };
                            }
                            const HandValue v = EvaluateDeuceToSeven(cards);
                            // The ladder evaluator takes one rank mask per suit instead of card
                            // pointers, so the same hand is rebuilt in that form.
                            SuitMasks masks = {};
                            for (const Card* card : cards)
                                masks.suits[card->suit] |= uint16_t(1u << card->rank);
                            // ASSERT stops at the first wrong hand; with EXPECT a broken evaluator
                            // could print millions of failures.
                            ASSERT_EQ(EvaluateDeuceToSevenLadder(masks), v);
                            ASSERT_EQ(v, testing::ReferenceFiveCardValue(ref, false))
                                << cards[0]->shortText << cards[1]->shortText << cards[2]->shortText
                                << cards[3]->shortText << cards[4]->shortText;
                            distinct.insert(v);
                            ++categories[CategoryOf(v)];
                            // A-2-3-4-5 of several suits: an ace-high hand.
                            wheels += v == MakeHandValue(kHighCard, 0, 0, 0x100F) ? 1 : 0;
                            ++total;
                        }
        // The number of ways to choose 5 cards out of 52; it proves the loops before the counts
        // below are believed.
        EXPECT_EQ(total, 2598960u);
        // The same total as for ordinary high hands: A 2 3 4 5 moves from the straights to the
        // high cards, and its suited form to the flushes, so no rank is gained or lost.
        EXPECT_EQ(distinct.size(), 7462u);
        // Nine runs from 2-6 to T-A in four suits; suited wheels are flushes.
        EXPECT_EQ(categories[kStraightFlush], 36u);
        // Nine runs with 4^5 = 1024 suit choices each, less the 4 suited ones: 9 * 1020.
        EXPECT_EQ(categories[kStraight], 9180u);
        // One run with 1024 suit choices less the 4 suited ones, which count as flushes.
        EXPECT_EQ(wheels, 1020u);
        // 1287 rank sets in 4 suits make 5148, less the 36 straight flushes.
        EXPECT_EQ(categories[kFlush], 5112u);
        EXPECT_EQ(categories[kFourOfAKind], 624u);
        EXPECT_EQ(categories[kFullHouse], 3744u);
        EXPECT_EQ(categories[kThreeOfAKind], 54912u);
        EXPECT_EQ(categories[kTwoPair], 123552u);
        EXPECT_EQ(categories[kOnePair], 1098240u);
        // The usual 1302540 high-card hands plus the 1020 wheels.
        EXPECT_EQ(categories[kHighCard], 1303560u);
    }

} // namespace
} // namespace oddsmill
