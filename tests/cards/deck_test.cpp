// The Deck: card texts, claiming, dealing by the exact rule, and the fast-path helpers
// checked against the plain walk of the dealt flags.
#include <bit>
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "cards/card.h"
#include "cards/rng.h"

namespace oddsmill {
namespace {

    // The plain rule: walk the cards in index order counting only the free ones.
    int WalkFreeCards(const Deck& deck, int r)
    {
        // Counts the free cards already passed, which makes r zero-based: with cards 0 and 1
        // dealt, r = 0 gives card 2. An r at or above the number of free cards gives -1.
        int count = 0;
        for (int i = 0; i < kDeckSize; ++i) {
            if (deck.cards[i].dealt == 0) {
                if (count == r)
                    return i;
                ++count;
            }
        }
        return -1;
    }

    // The deck keeps the same fact three ways: a dealt flag per card, a bit in freeMask and the
    // count in remaining. This recounts from the flags and holds the other two against them, so it
    // belongs after any operation that changes the deck.
    void ExpectConsistent(const Deck& deck)
    {
        int remaining = 0;
        for (int i = 0; i < kDeckSize; ++i) {
            const bool free = deck.cards[i].dealt == 0;
            remaining += free ? 1 : 0;
            EXPECT_EQ(free, ((deck.freeMask >> i) & 1) != 0) << "card " << i;
        }
        EXPECT_EQ(deck.remaining, remaining);
        // Bits above the last card must stay clear, or picking a set bit could yield an index past
        // the deck.
        EXPECT_EQ(deck.freeMask >> kDeckSize, 0u);
    }

    TEST(Deck, CardTexts)
    {
        Deck deck;
        BuildDeck(deck);
        struct Case {
            int index;
            int rank;
            int suit;
            const char* shortText;
            const char* forumText;
        };
        // The index is suit * 13 + rank with ranks counted from the deuce: the ten of diamonds is
        // 1 * 13 + 8 = 21.
        const Case cases[] = {
            { 0, 0, 0, "2c", "2:club:" },
            { 10, 10, 0, "Qc", "Q:club:" },
            { 21, 8, 1, "Td", "T:diamond:" },
            { 38, 12, 2, "Ah", "A:heart:" },
            { 39, 0, 3, "2s", "2:spade:" },
            { 51, 12, 3, "As", "A:spade:" },
        };
        for (const Case& c : cases) {
            const Card& card = deck.cards[c.index];
            EXPECT_EQ(card.rank, c.rank) << c.shortText;
            EXPECT_EQ(card.suit, c.suit) << c.shortText;
            EXPECT_FALSE(card.dealt) << c.shortText;
            EXPECT_STREQ(card.shortText, c.shortText);
            EXPECT_STREQ(card.forumText, c.forumText);
            EXPECT_EQ(CardIndex(c.rank, c.suit), c.index);
            char text[kShortTextSize];
            CardShortText(c.rank, c.suit, text);
            EXPECT_STREQ(text, c.shortText);
        }
        EXPECT_EQ(deck.remaining, 52);
        ExpectConsistent(deck);
    }

    TEST(Deck, ClaimTwiceFailsAndChangesNothing)
    {
        Deck deck;
        BuildDeck(deck);
        Card* first = ClaimCard(deck, 12, 2);
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(first, &deck.cards[38]);
        EXPECT_TRUE(first->dealt);
        EXPECT_EQ(deck.remaining, 51);
        EXPECT_EQ(ClaimCard(deck, 12, 2), nullptr);
        EXPECT_EQ(deck.remaining, 51);
        // Rank 13 in suit 0 would compute to index 13, a real card of the next suit, so rank and
        // suit must be range-checked separately and not through the index.
        EXPECT_EQ(ClaimCard(deck, 13, 0), nullptr);
        EXPECT_EQ(ClaimCard(deck, 0, 4), nullptr);
        EXPECT_EQ(ClaimCard(deck, -1, 0), nullptr);
        EXPECT_EQ(deck.remaining, 51);
        ExpectConsistent(deck);
    }

    TEST(Deck, FirstTenClaimedAndZeroGivesQueenOfClubs)
    {
        Deck deck;
        BuildDeck(deck);
        // Takes indices 0 to 9, leaving 42 free cards; the scripted 0 then selects the lowest free
        // one, index 10.
        for (int rank = 0; rank < 10; ++rank)
            ASSERT_NE(ClaimCard(deck, rank, 0), nullptr);
        Rng rng;
        const int values[] = { 0 };
        rng.Script(values, 1);
        Card* card = DealCard(deck, rng);
        ASSERT_NE(card, nullptr);
        EXPECT_EQ(CardIndex(deck, card), 10);
        EXPECT_STREQ(card->shortText, "Qc");
        EXPECT_EQ(rng.ScriptedUsed(), 1u);
        ExpectConsistent(deck);
    }

    TEST(Deck, LastCardWhateverTheValueThenEmpty)
    {
        // With one card left, any value modulo 1 is 0, so small and large values must all deal the
        // same card.
        for (int value : { 0, 1, 17, 32767 }) {
            Deck deck;
            BuildDeck(deck);
            for (int i = 0; i < kDeckSize; ++i) {
                if (i != 33) {
                    ASSERT_NE(ClaimCard(deck, i % 13, i / 13), nullptr);
                }
            }
            Rng rng;
            // The 5 is there to stay unused: if dealing from the empty deck drew a value,
            // ScriptedUsed would report 2.
            const int values[] = { value, 5 };
            rng.Script(values, 2);
            Card* card = DealCard(deck, rng);
            ASSERT_NE(card, nullptr);
            EXPECT_EQ(CardIndex(deck, card), 33);
            EXPECT_EQ(DealCard(deck, rng), nullptr);
            EXPECT_EQ(rng.ScriptedUsed(), 1u) << "an empty deck consumes no value";
            ExpectConsistent(deck);
        }
    }

    TEST(Deck, DealingFollowsThePlainWalk)
    {
        // Scripted values cover r = 0, the last free card, and values far above remaining.
        Deck deck;
        BuildDeck(deck);
        // Three claims leave 49 cards, which is why 49 values are scripted and 49 deals made.
        ClaimCard(deck, 3, 1);
        ClaimCard(deck, 0, 0);
        ClaimCard(deck, 12, 3);
        Rng rng;
        std::vector<int> values;
        for (int i = 0; i < 49; ++i)
            values.push_back((i * 7919 + 31) % 32768);
        values[0] = 0;
        // The second deal finds 48 free cards, so 47 picks the last of them. The third finds 47,
        // and 32767 modulo 47 is 8.
        values[1] = 47;
        values[2] = 32767;
        rng.Script(values.data(), values.size());
        for (int i = 0; i < 49; ++i) {
            // Must be worked out before DealCard, which changes both the flags and remaining.
            const int expected = WalkFreeCards(deck, values[i] % deck.remaining);
            Card* card = DealCard(deck, rng);
            ASSERT_NE(card, nullptr);
            EXPECT_EQ(CardIndex(deck, card), expected) << "deal " << i;
            ExpectConsistent(deck);
        }
        EXPECT_EQ(DealCard(deck, rng), nullptr);
    }

    TEST(Deck, ReturningDealtCardsRestoresTheDeck)
    {
        Deck deck;
        BuildDeck(deck);
        ClaimCard(deck, 5, 2);
        ClaimCard(deck, 9, 0);
        const Deck before = deck;
        Rng rng(1234, 5);
        for (int trial = 0; trial < 200; ++trial) {
            Card* dealt[kDeckSize];
            // Runs from 1 to 50 cards, and 50 empties the deck completely, since two cards were
            // claimed beforehand.
            const int count = 1 + trial % 50;
            for (int i = 0; i < count; ++i) {
                dealt[i] = DealCard(deck, rng);
                ASSERT_NE(dealt[i], nullptr);
            }
            for (int i = 0; i < count; ++i)
                ReturnCard(deck, dealt[i]);
            ASSERT_EQ(deck.remaining, 50);
            // Equal masks show that the same cards are free again, which the count alone could
            // not.
            ASSERT_EQ(deck.freeMask, before.freeMask);
        }
        ExpectConsistent(deck);
        // A doubled return must not count the card twice.
        Card* card = DealCard(deck, rng);
        ReturnCard(deck, card);
        ReturnCard(deck, card);
        EXPECT_EQ(deck.remaining, 50);
        ExpectConsistent(deck);
    }

    TEST(DealHelpers, ModuloByReciprocalIsExact)
    {
        // Exhaustive over the deck counts and the generator's values, so no sampling gap is left
        // for a rounding error. Divisor 0 is left out because an empty deck needs no modulo.
        for (uint32_t divisor = 1; divisor <= uint32_t(kDeckSize); ++divisor)
            for (uint32_t value = 0; value <= uint32_t(Rng::kMax); ++value)
                ASSERT_EQ(ModDeckCount(value, divisor), value % divisor)
                    << value << " mod " << divisor;
    }

    TEST(DealHelpers, SelectBitMatchesTheWalk)
    {
        Rng rng(99, 0);
        // Hand-picked edges: the full deck, the lowest and the highest card alone, one 32-bit half
        // filled with the other empty, and three lone bits at 0, 32 and 51.
        std::vector<uint64_t> masks = { (uint64_t(1) << kDeckSize) - 1, 1, uint64_t(1) << 51,
            0x00000000FFFFFFFFull, 0x000FFFFF00000000ull, 0x0008000100000001ull };
        for (int i = 0; i < 2000; ++i) {
            uint64_t mask = 0;
            // Four steps of 15 bits reach 60 bits, enough to cover all 52 card positions.
            for (int k = 0; k < 4; ++k)
                mask = (mask << 15) ^ uint64_t(rng.Next());
            mask &= (uint64_t(1) << kDeckSize) - 1;
            // Keeps the low i % 53 bits and bit 51: at 0 bit 51 alone can survive, at 52 the mask
            // is unchanged.
            mask &= ((uint64_t(1) << (i % 53)) - 1) | (uint64_t(1) << 51); // sparser masks too
            // A mask without bits has nothing to select.
            if (mask != 0)
                masks.push_back(mask);
        }
        for (uint64_t mask : masks) {
            Deck deck;
            BuildDeck(deck);
            // Sets just the flags, which is all WalkFreeCards reads. The deck's freeMask and
            // remaining no longer match them, so ExpectConsistent does not apply to this deck.
            for (int b = 0; b < kDeckSize; ++b)
                deck.cards[b].dealt = ((mask >> b) & 1) == 0;
            for (int r = 0; r < std::popcount(mask); ++r) {
                const int expected = WalkFreeCards(deck, r);
                ASSERT_EQ(SelectBitPortable(mask, r), expected) << std::hex << mask << " r " << r;
                ASSERT_EQ(SelectBit(mask, r), expected) << std::hex << mask << " r " << r;
            }
        }
    }

    TEST(Deck, PrepareSlots)
    {
        Deck deck;
        BuildDeck(deck);
        CardSlot known {};
        known.rank = 12;
        known.suit = 2;
        known.known = 1;
        // Preparing a known slot claims its card, stores the pointer into the deck and fills in
        // both texts.
        ASSERT_TRUE(PrepareSlot(deck, known));
        EXPECT_EQ(known.card, &deck.cards[38]);
        EXPECT_STREQ(known.shortText, "Ah");
        EXPECT_STREQ(known.forumText, "A:heart:");
        EXPECT_EQ(deck.remaining, 51);

        // Clearing the copied pointer makes this look like a fresh slot that names the same card.
        // It must be refused because the deck has already given that card out.
        CardSlot duplicate = known;
        duplicate.card = nullptr;
        EXPECT_FALSE(PrepareSlot(deck, duplicate));
        EXPECT_EQ(deck.remaining, 51);

        // A slot with no known card succeeds without claiming anything: the pointer stays null and
        // remaining does not move.
        CardSlot open {};
        EXPECT_TRUE(PrepareSlot(deck, open));
        EXPECT_EQ(open.card, nullptr);
        EXPECT_STREQ(open.shortText, "--");
        EXPECT_STREQ(open.forumText, "--");

        // The kind changes just the placeholder texts of an unknown card, and the plain and forum
        // versions differ here.
        CardSlot hole {};
        EXPECT_TRUE(PrepareSlot(deck, hole, SlotKind::HoleCard));
        EXPECT_STREQ(hole.shortText, "xx");
        EXPECT_STREQ(hole.forumText, "xx-");
        EXPECT_EQ(deck.remaining, 51);
        ExpectConsistent(deck);
    }

} // namespace
} // namespace oddsmill
