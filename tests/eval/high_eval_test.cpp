// The seven-card high evaluator: the documented hands, random hands against the best-of-21
// reference, and every seven-card hand against the known category counts.
#include <bit>
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "cards/rng.h"
#include "eval/evaluators.h"
#include "test_hands.h"

namespace oddsmill {
namespace {

    using testing::HandFromText;

    // Builds a fresh deck for each call and returns only the value, since the pointers die with
    // it. Text that doesn't yield seven cards gives 0, a value no real hand has.
    HandValue HighOf(const char* text)
    {
        Deck deck;
        BuildDeck(deck);
        const Card* cards[7] = {};
        if (HandFromText(deck, text, cards, 7) != 7)
            return 0;
        return EvaluateHigh(cards);
    }

    class HighEvaluator : public ::testing::Test {
    protected:
        // The rank tables are shared by the tests of this suite and must exist before the first
        // evaluation.
        static void SetUpTestSuite() { BuildRankTables(); }
    };

    TEST_F(HighEvaluator, DocumentedHands)
    {
        struct Case {
            const char* cards;
            uint32_t category;
            uint32_t main;
            uint32_t second;
            uint32_t kickers;
        };
        // Main and second are ranks from 0 for a deuce to 12 for an ace, and kickers are a rank
        // mask: 0x188A has bits 12, 11, 7, 3 and 1, the flush A K 9 5 3. Here the ace also plays
        // low, so A 2 3 4 5 is a straight with main 3, the rank of its five.
        const Case cases[] = {
            { "as ks qs js ts 2c 3d", 9, 12, 0, 0 },
            { "ac 2c 3c 4c 5c 9d 9h", 9, 3, 0, 0 },
            { "ac ad ah as kc kd 2h", 8, 12, 0, 0x0800 },
            { "8c 8d 8h 5c 5d 5h kc", 7, 6, 3, 0 },
            { "ah kh 9h 5h 3h 2h 2c", 6, 0, 0, 0x188A },
            { "2c 3d 4h 5s 6c ad kh", 5, 4, 0, 0 },
            { "ah 2c 3d 4s 5h kc kd", 5, 3, 0, 0 },
            { "9c 9d 9h ac kd 5h 2s", 4, 7, 0, 0x1800 },
            { "kc kd 8h 8s 5c 5d ah", 3, 11, 6, 0x1000 },
            { "8c 8d ah kc qd jh 9s", 2, 6, 0, 0x1C00 },
            { "ac kd 9h 5s 3c 2d 7h", 1, 0, 0, 0x18A8 },
            // Three pairs: the lowest pair is the kicker only when no single is higher.
            { "kc kd 8h 8s 5c 5d 2h", 3, 11, 6, 0x0008 },
            { "kc kd 8h 8s 5c 5d 4h", 3, 11, 6, 0x0008 },
            { "kc kd 8h 8s 5c 5d 7h", 3, 11, 6, 0x0020 },
            // Two sets of trips: the lower plays as the pair.
            { "9c 9d 9h 4c 4d 4h ks", 7, 7, 2, 0 },
            // Quads with trips beside them: the kicker is the highest other rank.
            { "2c 2d 2h 2s kc kd kh", 8, 0, 0, 0x0800 },
            // Trips and two pairs: the higher pair fills the house.
            { "6c 6d 6h 9c 9d 3h 3s", 7, 4, 7, 0 },
            // A flush beats the straight in the same seven cards.
            { "2h 3h 4h 5s 6c 9h kh", 6, 0, 0, 0x0887 },
            // A six-card straight flush counts from its top.
            { "4d 5d 6d 7d 8d 9d ac", 9, 7, 0, 0 },
        };
        for (const Case& c : cases) {
            const HandValue v = HighOf(c.cards);
            EXPECT_EQ(v, MakeHandValue(c.category, c.main, c.second, c.kickers))
                << c.cards << std::hex << " got 0x" << v;
            // Bits 28 to 31 and 13 to 15 must stay clear: kickers need only 13 bits, and the
            // exhaustive test below sizes its bitmap for values under 2^28.
            EXPECT_EQ(v & 0xF000E000u, 0u) << c.cards;
        }
        // A literal pins the layout itself, which the checks through MakeHandValue can't do:
        // category 9 sits in bits 24 to 27 and main 12, hex C, in bits 20 to 23.
        EXPECT_EQ(HighOf("as ks qs js ts 2c 3d"), 0x09C00000u);
    }

    TEST_F(HighEvaluator, UnplayedCardsDoNotCount)
    {
        // Both are eights with A K Q; the jack or ten and the nine are the sixth and seventh cards
        // and must leave no trace in the value.
        EXPECT_EQ(HighOf("8c 8d ah kc qd jh 9s"), HighOf("8h 8s ad kd qc th 9c"));
        // The six-high straight has main 4 and the wheel main 3, although the wheel hand also
        // holds an ace and a pair of kings.
        EXPECT_TRUE(HighBeats(HighOf("2c 3d 4h 5s 6c ad kh"), HighOf("ah 2c 3d 4s 5h kc kd")));
        // The third pair, fives or sixes, gives way to the ace as the kicker, so the hands are
        // equal.
        EXPECT_EQ(HighOf("kc kd 8h 8s 5c 5d ah"), HighOf("kh ks 8c 8d 6c 6d ac"));
    }

    TEST_F(HighEvaluator, RandomHandsMatchTheBestFiveOfSeven)
    {
        Deck deck;
        BuildDeck(deck);
        // Fixed arguments give the same hands on each run, so the hand number in a failure message
        // is enough to find it again.
        Rng rng(2024, 1);
        for (int hand = 0; hand < 40000; ++hand) {
            const Card* cards[7];
            testing::RefCard ref[7];
            SuitMasks masks = { { 0, 0, 0, 0 } };
            for (int i = 0; i < 7; ++i) {
                // A dealt card leaves the deck until it is returned, so the seven cards of a hand
                // are all different.
                Card* card = DealCard(deck, rng);
                cards[i] = card;
                ref[i] = { card->rank, card->suit };
                masks.suits[card->suit] = uint16_t(masks.suits[card->suit] | (1u << card->rank));
            }
            const HandValue expected = testing::ReferenceSevenCardValue(ref);
            // The three evaluators, one on cards and two on suit masks, must each equal the
            // reference; a failure in just one of them tells which path is wrong.
            ASSERT_EQ(EvaluateHigh(cards), expected) << hand;
            ASSERT_EQ(EvaluateHighMasks(masks), expected) << hand;
            ASSERT_EQ(EvaluateHighLadder(masks), expected) << hand;
            // Without giving the cards back, a deck of 52 would run short after seven hands. The
            // cast is needed because the evaluators take pointers to const cards and ReturnCard a
            // plain one.
            for (const Card* card : cards)
                ReturnCard(deck, const_cast<Card*>(card));
        }
    }

    TEST_F(HighEvaluator, AllSevenCardHandsExhaustive)
    {
        // Suit masks 16 bits apart in one word, built up one card per loop level.
        uint64_t bit[kDeckSize];
        // Card 13 lands on bit 16 and card 51 on bit 60, so each suit has 16 bits of its own, with
        // the upper three unused.
        for (int i = 0; i < kDeckSize; ++i)
            bit[i] = uint64_t(1) << ((i / kRankCount) * 16 + i % kRankCount);
        uint64_t categories[16] = {};
        // A bitmap with one bit for each possible value under 2^28: 4194304 words, or 32 MiB,
        // filled at far less cost than inserting 133 million values into a set.
        std::vector<uint64_t> seen((uint64_t(1) << 28) / 64, 0);
        uint64_t total = 0;
        // Rising indices visit each set of seven cards once. Each level keeps the union of the
        // cards so far, so the innermost loop adds just one card per hand.
        for (int a = 0; a < kDeckSize; ++a)
            for (int b = a + 1; b < kDeckSize; ++b) {
                const uint64_t ab = bit[a] | bit[b];
                for (int c = b + 1; c < kDeckSize; ++c) {
                    const uint64_t abc = ab | bit[c];
                    for (int d = c + 1; d < kDeckSize; ++d) {
                        const uint64_t abcd = abc | bit[d];
                        for (int e = d + 1; e < kDeckSize; ++e) {
                            const uint64_t abcde = abcd | bit[e];
                            for (int f = e + 1; f < kDeckSize; ++f) {
                                const uint64_t abcdef = abcde | bit[f];
                                for (int g = f + 1; g < kDeckSize; ++g) {
                                    const uint64_t all = abcdef | bit[g];
                                    // Each cast keeps the low 16 bits after the shift, which is
                                    // exactly the mask of one suit.
                                    const SuitMasks masks = { { uint16_t(all), uint16_t(all >> 16),
                                        uint16_t(all >> 32), uint16_t(all >> 48) } };
                                    const HandValue v = EvaluateHighMasks(masks);
                                    ++categories[CategoryOf(v)];
                                    // The upper bits of the value pick the word and the low six
                                    // the bit in it: 0x09C00000 goes to word 0x270000, bit 0.
                                    seen[v >> 6] |= uint64_t(1) << (v & 63);
                                    ++total;
                                }
                            }
                        }
                    }
                }
            }
        // The number of ways to choose 7 cards out of 52, checked first because the category
        // counts mean nothing if the loops miss a hand.
        EXPECT_EQ(total, 133784560u);
        // Real categories start at 1, so a count here would mean that a hand was left without one.
        EXPECT_EQ(categories[0], 0u);
        EXPECT_EQ(categories[kStraightFlush], 41584u);
        EXPECT_EQ(categories[kFourOfAKind], 224848u);
        EXPECT_EQ(categories[kFullHouse], 3473184u);
        EXPECT_EQ(categories[kFlush], 4047644u);
        EXPECT_EQ(categories[kStraight], 6180020u);
        EXPECT_EQ(categories[kThreeOfAKind], 6461620u);
        EXPECT_EQ(categories[kTwoPair], 31433400u);
        EXPECT_EQ(categories[kOnePair], 58627800u);
        EXPECT_EQ(categories[kHighCard], 23294460u);
        uint64_t distinct = 0;
        for (uint64_t word : seen)
            distinct += uint64_t(std::popcount(word));
        // Fewer than the 7462 ranks of five-card hands, because some can't be the best of seven:
        // beside 7 5 4 3 2, two more cards always make something better.
        EXPECT_EQ(distinct, 4824u);
    }

} // namespace
} // namespace oddsmill
