// The hole-card combination table: its enumeration order, the exclusion of known cards and
// the list it hands to the engines.
#include <gtest/gtest.h>

#include <set>

#include "games/stud_range/combo_table.h"

namespace oddsmill {
namespace {

    // Follows the hole-card table from construction to hand-off: BuildComboTable fills it for one
    // door card, ExcludeKnownCards clears availability for the cards in a record, and
    // CollectRangeCombos copies the selected entries and category counts into a RangeBlock. The
    // tests set the selections and counts by hand for that last step, so no category selector
    // takes part. A card's number is rank * 4 + suit, with ranks from 0 (deuce) to 12 (ace), and
    // the order checks rest on it.
    constexpr int kSeven = 5, kJack = 9, kAce = 12, kDeuce = 0;
    constexpr int kClubs = 0, kDiamonds = 1, kHearts = 2, kSpades = 3;

    // These two types have only the members ExcludeKnownCards is expected to read, so the
    // exclusion is tested without an engine's own record type.
    struct FakeHand {
        CardSlot slots[7] = {};
    };
    struct FakeRecord {
        FakeHand hands[8];
        CardSlot dead[52] = {};
        int handCount = 0;
        int deadCount = 0;
    };

    CardSlot Known(int rank, int suit)
    {
        CardSlot slot {};
        slot.rank = uint8_t(rank);
        slot.suit = uint8_t(suit);
        slot.known = 1;
        return slot;
    }

    // Sums the flags instead of testing them, so the result is a count only while available holds
    // 0 or 1.
    int Available(const ComboTable& table)
    {
        int count = 0;
        for (const ComboEntry& e : table.entries)
            count += e.available;
        return count;
    }

    // Accepts the card in either position, so callers need not know which of the two the table
    // stores first.
    bool Holds(const ComboEntry& e, int rank, int suit)
    {
        return (e.rank1 == rank && e.suit1 == suit) || (e.rank2 == rank && e.suit2 == suit);
    }

    TEST(BuildComboTable, EnumeratesEveryPairOnceInCardNumberOrder)
    {
        ComboTable table;
        BuildComboTable(kSeven, kClubs, table);
        EXPECT_EQ(table.doorRank, kSeven);
        EXPECT_EQ(table.doorSuit, kClubs);
        struct Position {
            int index, rank1, suit1, rank2, suit2;
        };
        // The first card stays put while the second runs down from 51. Card 0 therefore fills
        // indexes 0 to 50, ending with 2c 2d, and index 51 starts card 1 with the spade ace again.
        for (const Position& p : { Position { 0, kDeuce, kClubs, kAce, kSpades },
                 Position { 1, kDeuce, kClubs, kAce, kHearts },
                 Position { 50, kDeuce, kClubs, kDeuce, kDiamonds },
                 Position { 51, kDeuce, kDiamonds, kAce, kSpades },
                 Position { kComboCount - 1, kAce, kHearts, kAce, kSpades } }) {
            const ComboEntry& e = table.entries[p.index];
            EXPECT_EQ(e.rank1, p.rank1) << p.index;
            EXPECT_EQ(e.suit1, p.suit1) << p.index;
            EXPECT_EQ(e.rank2, p.rank2) << p.index;
            EXPECT_EQ(e.suit2, p.suit2) << p.index;
        }
        std::set<int> seen;
        int previousFirst = -1;
        for (const ComboEntry& e : table.entries) {
            const int first = e.rank1 * 4 + e.suit1;
            const int second = e.rank2 * 4 + e.suit2;
            // The lower card comes first, so a pair cannot appear again reversed and the set below
            // counts distinct pairs.
            EXPECT_LT(first, second);
            EXPECT_GE(first, previousFirst);
            previousFirst = first;
            // The second number is below 52, so each ordered pair of card numbers gets its own
            // key.
            seen.insert(first * 52 + second);
            EXPECT_EQ(e.selected, 0);
            EXPECT_EQ(e.available, Holds(e, kSeven, kClubs) ? 0 : 1);
        }
        EXPECT_EQ(seen.size(), size_t(kComboCount));
        // The door card is in 51 of the 1326 pairs, which leaves C(51, 2) = 1275.
        EXPECT_EQ(Available(table), 1275);
        for (uint32_t count : table.categoryCounts)
            EXPECT_EQ(count, 0u);
    }

    TEST(ExcludeKnownCards, EveryTypedCardOfTheRecordStrikesOutItsCombinations)
    {
        // The range hand's own door and board, another hand's card and a dead card all count;
        // open slots and hands past handCount do not.
        FakeRecord record;
        record.handCount = 2;
        record.hands[0].slots[2] = Known(kSeven, kClubs);
        record.hands[0].slots[3] = Known(kSeven, kSpades);
        record.hands[1].slots[0] = Known(kJack, kSpades);
        record.hands[1].slots[1] = Known(kSeven, kClubs); // the door again: nothing new
        record.hands[2].slots[0] = Known(kAce, kHearts);
        record.dead[0] = Known(kAce, kSpades);
        record.deadCount = 1;

        ComboTable table;
        BuildComboTable(kSeven, kClubs, table);
        ExcludeKnownCards(table, record);
        // Four distinct known cards: C(48, 2) combinations remain.
        EXPECT_EQ(Available(table), 48 * 47 / 2);
        for (const ComboEntry& e : table.entries) {
            // The ace of hearts from the hand past handCount is left out here, so its combinations
            // must still be available.
            const bool known = Holds(e, kSeven, kClubs) || Holds(e, kSeven, kSpades)
                || Holds(e, kJack, kSpades) || Holds(e, kAce, kSpades);
            EXPECT_EQ(e.available, known ? 0 : 1);
        }
    }

    TEST(CollectRangeCombos, ListsOnlySelectedEntriesInTableOrder)
    {
        ComboTable table;
        BuildComboTable(kSeven, kClubs, table);
        RangeBlock block;
        // Nearly all entries are available at this point, yet none is listed: selection alone
        // decides.
        CollectRangeCombos(table, block);
        EXPECT_EQ(block.comboCount, 0);

        const int picks[] = { 3, 700, 1325 };
        for (int index : picks)
            table.entries[index].selected = 1;
        // The counts are copied as given and not derived from the picks; they only agree in total,
        // 2 + 1 = 3.
        table.categoryCounts[kWiredPairCategory] = 2;
        table.categoryCounts[kHiCardsCategory] = 1;
        CollectRangeCombos(table, block);
        ASSERT_EQ(block.comboCount, 3);
        for (int i = 0; i < 3; ++i) {
            const ComboEntry& e = table.entries[picks[i]];
            const HolePair& p = block.combos[i];
            EXPECT_EQ(p.rank1, e.rank1);
            EXPECT_EQ(p.rank2, e.rank2);
            EXPECT_EQ(p.suit1, e.suit1);
            EXPECT_EQ(p.suit2, e.suit2);
        }
        for (int c = 0; c < kCategoryCount; ++c)
            EXPECT_EQ(block.categoryCounts[c], table.categoryCounts[c]);
    }

} // namespace
} // namespace oddsmill
