// The low-hand range categories: the three-card low syntax, the selections over the
// combination table and the texts that describe them.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "games/stud_range/low_range.h"

namespace oddsmill {
namespace {

    // Checks the path a low range takes from typed text to chosen hole cards. ParseLowRange turns
    // the text into a mask of four bytes, one per highest card from 5 in the low byte to 8 in the
    // top one; DescribeLowRange writes such masks back as text, and the Select functions use them
    // to mark entries of a ComboTable built for one door card. The table carries the state: a
    // selection marks entries and raises its category's count, so the tests build a new one
    // wherever picks must not mix. Ranks run from 0 for the deuce to 12 for the ace.
    constexpr int kAce = 12, kKing = 11, kNine = 7;
    constexpr int kClubs = 0, kDiamonds = 1, kHearts = 2, kSpades = 3;

    LowRangeMask Parse(const char* ascii)
    {
        // Zero-filled, so the copied text ends in a null; it has to be shorter than
        // kInputTextSize, as the loop below stops only at the end of ascii. The copy is also
        // needed because ParseLowRange changes its text.
        char16_t text[kInputTextSize] = {};
        for (size_t i = 0; ascii[i] != 0; ++i)
            text[i] = char16_t(ascii[i]);
        return ParseLowRange(text);
    }

    struct ParseCase {
        const char* text;
        LowRangeMask expected;
    };

    TEST(ParseLowRange, ReadsEveryExampleAndRejectsEveryBrokenText)
    {
        // Inside a byte, 0x80 is the "*" and the lower bits name lowest cards, the ace at 0x01, 3
        // at 0x04, 4 at 0x08, 5 at 0x10 and 6 at 0x20. So "7x54A" is 0x10 + 0x08 + 0x01 = 0x19 in
        // the third byte. The lowest card must leave room for a middle one, which is why 8x6 is
        // read and 8x7 is refused. Empty text, or a highest card with nothing after it, is valid
        // and takes nothing.
        const ParseCase cases[] = {
            { "*", 0x80808080 },
            { " *", 0x80808080 },
            { "* 9 garbage", 0x80808080 }, // a leading "*" ends the reading
            { "", 0 },
            { "8", 0 },
            { "5* 6* 7x54A 8x6A", 0x21198080 },
            { "5* 6* 7x543A 8x65A", 0x311D8080 },
            { "5* 6* 7x543A 8x654A", 0x391D8080 },
            { "5* 6* 7* 8x654A", 0x39808080 },
            { "8x3", 0x04000000 },
            { "8xA", 0x01000000 },
            { "8x3A", 0x05000000 },
            { "8x3 8xA", 0x05000000 }, // a highest card written twice adds to its byte
            { "8x6 *", 0xA0000000 },
            { "8x6a", 0x21000000 },
            { "8X6A", 0x21000000 },
            { "5xA", 0x00000001 },
            { "5x3", 0x00000004 },
            { "6x4", 0x00000800 },
            { "7x5", 0x00100000 },
            { "8x6", 0x20000000 },
            { "8x67x5", kLowRangeInvalid }, // the 7 is read as a further lowest card
            { "8xx6", kLowRangeInvalid },
            { "8x6x", kLowRangeInvalid },
            { "9x5", kLowRangeInvalid },
            { "x5", kLowRangeInvalid },
            { "8x7", kLowRangeInvalid },
            { "7x6", kLowRangeInvalid },
            { "5x4", kLowRangeInvalid },
            { "6x5", kLowRangeInvalid },
            { "8x9", kLowRangeInvalid },
            { "4*", kLowRangeInvalid },
            { "A*", kLowRangeInvalid },
            { "8xT", kLowRangeInvalid },
            { "K", kLowRangeInvalid },
            { "8x0", kLowRangeInvalid },
            { "10", kLowRangeInvalid },
            { "8* y", kLowRangeInvalid },
        };
        for (const ParseCase& c : cases) {
            const LowRangeMask got = Parse(c.text);
            EXPECT_EQ(got, c.expected) << "\"" << c.text << "\": got 0x" << std::hex << got
                                       << ", expected 0x" << c.expected;
            // The invalid value has bits outside the valid ones, so the check is for masks that
            // were really read.
            if (got != kLowRangeInvalid) {
                EXPECT_EQ(got & ~kLowRangeValidBits, 0u) << c.text;
            }
        }
    }

    TEST(ParseLowRange, UpperCasesItsTextInPlace)
    {
        // An array and not a pointer to the literal, since the parser writes into it.
        char16_t text[] = u"8x6a";
        ParseLowRange(text);
        EXPECT_EQ(std::u16string(text), u"8X6A");
    }

    // No valid text can produce the invalid value: every lowest card a valid text can name
    // lies inside kLowRangeValidBits, and byte 0 can never be full.
    TEST(ParseLowRange, EveryNamableLowestCardStaysInsideTheValidBits)
    {
        // Starts with the four star bits; the loop then adds the lowest cards group by group. A
        // wheel can name just A, 2 and 3 beside its star, which leaves byte 0 with four of its
        // eight bits.
        LowRangeMask all = Parse("5*6*7*8*");
        for (const char* group : { "5xA23", "6xA234", "7xA2345", "8xA23456" })
            all |= Parse(group);
        EXPECT_EQ(all, kLowRangeValidBits);
        EXPECT_NE(all, kLowRangeInvalid);
    }

    std::string DescribeToString(const LowRangeInputs& low)
    {
        // Starts as an empty string, so a description with nothing to say reads back as "".
        char text[1024] = {};
        DescribeLowRange(low, text, sizeof text);
        return text;
    }

    TEST(DescribeLowRange, WritesTheMediumPresetInNormalForm)
    {
        // The groups are typed from 5 up but come out from 8 down, and a mask with all four stars
        // shrinks to a single "*". The two spaces before the bar and the closing line break belong
        // to the expected text.
        LowRangeInputs low;
        low.rainbow = Parse("5* 6* 7x543A 8x654A");
        low.twoFlush = Parse("5* 6* 7* 8x654A");
        low.threeFlush = Parse("*");
        low.threeCardLows = true;
        low.threeFlushTwoCardLows = true;
        EXPECT_EQ(DescribeToString(low),
            "3 card low, range: rainbow 8x654A 7x543A 6* 5* 2-flush 8x654A 7* 6* 5* "
            "3-flush *  | 3-flush 2 card low (any) | \n");
    }

    TEST(DescribeLowRange, WritesEmptyGroupsAndTheTwoCardPieces)
    {
        LowRangeInputs low;
        // Groups left out of the text still appear, as a bare "7x" and "6x"; a zero mask gives
        // four bare groups.
        low.rainbow = Parse("8x3 5xA");
        low.twoFlush = 0;
        // This sets both the star and the 6 in the top byte (0xA0). The star covers the 6, so the
        // group is written "8*".
        low.threeFlush = Parse("8x6 *");
        low.threeCardLows = true;
        low.twoCardLows = true;
        low.twoCardAceOnly = true;
        low.threeFlushTwoCardLows = true;
        low.threeFlushAceOnly = true;
        EXPECT_EQ(DescribeToString(low),
            "3 card low, range: rainbow 8x3 7x 6x 5xA 2-flush 8x 7x 6x 5x 3-flush 8* 7x 6x "
            "5x  | 2 card low with ace | 3-flush 2 card low with ace | \n");

        // With threeCardLows off the three masks are not described at all. With no category on,
        // even the line break is left out.
        LowRangeInputs twoOnly;
        twoOnly.twoCardLows = true;
        EXPECT_EQ(DescribeToString(twoOnly), "2 card low (any) | \n");
        EXPECT_EQ(DescribeToString(LowRangeInputs {}), "");
    }

    TEST(AppendExcludedRanks, NamesRanksFromTheDeuceUpOrNone)
    {
        char text[64] = {};
        AppendExcludedRanks(0, text, sizeof text);
        EXPECT_STREQ(text, "Exclude card ranks: none");
        // The function adds to the end of the text, so the buffer is emptied before the second
        // call.
        text[0] = 0;
        // Bits 12, 8 and 0 are the ace, the ten and the deuce; they come out in rising order, as
        // "2TA".
        AppendExcludedRanks(RankMask((1u << kAce) | (1u << 8) | 1u), text, sizeof text);
        EXPECT_STREQ(text, "Exclude card ranks: 2TA");
    }

    TEST(InvalidLowRangeMessage, IsTheWholeHelpText)
    {
        // Spelled out in full, so a change of wording has to be made here as well as in the
        // constant, and in the length below.
        const std::string expected
            = "Error: invalid low hand range\n\nEnter a * on its own to include all 3 card lows.\n"
              "Otherwise, you must separately specify the range of 3 card 8s, 7s, 6s and wheels.\n"
              "The highest card should come first, it must be 8,7,6 or 5 (5 includes all wheel "
              "cards including those without a 5).\nTo include all 3 card lows of that type, "
              "follow with a *, e.g. 5* for all 3 card wheels, 8* for all 3 card 8s etc.\n"
              "Otherwise, you must specify the range of lowest cards for each type of 3 card low, "
              "e.g:\n8x3 = an 8, 3 and any card in between, i.e. 873, 863, 853, 843\n8xA = any 3 "
              "card 8 with an ace\n8x3A = both of the above combinations\n\nClick on the preset "
              "tight/medium/loose buttons to see more example 3 card low ranges.\nNote that this "
              "only includes unpaired 3 card low combinations, pairs are automatically excluded "
              "from this.";
        EXPECT_EQ(std::string(kInvalidLowRangeMessage), expected);
        EXPECT_EQ(std::strlen(kInvalidLowRangeMessage), 806u);
    }

    // --- Selections over the combination table ---

    int SelectedCount(const ComboTable& table)
    {
        // The sum is a count because selected is 0 or 1.
        int count = 0;
        for (const ComboEntry& entry : table.entries)
            count += entry.selected;
        return count;
    }

    const ComboEntry& EntryOf(const ComboTable& table, int rankA, int suitA, int rankB, int suitB)
    {
        // The two hole cards have no order, so a pair is matched either way round; callers need
        // not know which card the table puts first.
        for (const ComboEntry& e : table.entries)
            if ((e.rank1 == rankA && e.suit1 == suitA && e.rank2 == rankB && e.suit2 == suitB)
                || (e.rank1 == rankB && e.suit1 == suitB && e.rank2 == rankA && e.suit2 == suitA))
                return e;
        // Fails the test but still returns an entry, as a reference has to refer to something. It
        // points into the caller's table and is good for as long as that table lives.
        ADD_FAILURE() << "no entry";
        return table.entries[0];
    }

    TEST(SelectThreeCardLows, DoorFourWithEveryLowChoosesTheUnpairedLows)
    {
        ComboTable table;
        BuildComboTable(2, kClubs, table);
        SelectThreeCardLows(table, kLowRangeAll, kLowRangeAll, kLowRangeAll);
        // Seven low ranks are left beside the 4 (A 2 3 5 6 7 8). They form 21 pairs of ranks, each
        // in 4 x 4 suits: 21 x 16 = 336.
        EXPECT_EQ(table.categoryCounts[kThreeCardLowCategory], 336u);
        EXPECT_EQ(SelectedCount(table), 336);
        // A second pass finds nothing left to choose.
        SelectThreeCardLows(table, kLowRangeAll, kLowRangeAll, kLowRangeAll);
        EXPECT_EQ(table.categoryCounts[kThreeCardLowCategory], 336u);
    }

    TEST(SelectThreeCardLows, NothingBehindANineToAKingDoor)
    {
        // Ranks 7 to 11, the 9 up to the king: with such a door the three cards cannot be a
        // three-card low, whatever the masks say.
        for (int door = kNine; door <= kKing; ++door) {
            ComboTable table;
            BuildComboTable(door, kSpades, table);
            SelectThreeCardLows(table, kLowRangeAll, kLowRangeAll, kLowRangeAll);
            EXPECT_EQ(SelectedCount(table), 0) << door;
        }
    }

    TEST(ExcludeRanks, AnExcludedAceLeavesTheRangeEvenInThreeCardLows)
    {
        ComboTable table;
        BuildComboTable(2, kClubs, table);
        // Done before the selection, which must then pass over the entries whose available is 0.
        ExcludeRanks(table, RankMask(1u << kAce));
        for (const ComboEntry& e : table.entries) {
            if (e.rank1 == kAce || e.rank2 == kAce) {
                EXPECT_EQ(e.available, 0);
            }
        }
        SelectThreeCardLows(table, kLowRangeAll, kLowRangeAll, kLowRangeAll);
        // Without the ace six ranks remain, so 15 pairs of ranks and 240 combinations, 96 fewer
        // than with it.
        EXPECT_EQ(SelectedCount(table), 15 * 16); // pairs of ranks among 2 3 5 6 7 8
        for (const ComboEntry& e : table.entries) {
            if (e.selected) {
                EXPECT_TRUE(e.rank1 != kAce && e.rank2 != kAce);
            }
        }
    }

    TEST(SelectTwoCardLows, CountsBehindTheDoorFour)
    {
        struct Case {
            bool threeFlush;
            bool withAceOnly;
            uint32_t expected;
        };
        // One hole card is low and does not pair the 4 (28 cards), the other is a 9 to a king (20
        // cards): 560 combinations. In 7 x 5 = 35 of them both are clubs like the door; these go
        // to the three-flush category and leave 525. With an ace as the low card it is 4 x 20 =
        // 80, split into 5 and 75.
        for (const Case& c : { Case { false, false, 525 }, Case { true, false, 35 },
                 Case { false, true, 75 }, Case { true, true, 5 } }) {
            ComboTable table;
            BuildComboTable(2, kClubs, table);
            if (c.threeFlush)
                SelectThreeFlushTwoCardLows(table, c.withAceOnly);
            else
                SelectTwoCardLows(table, c.withAceOnly);
            const int category = c.threeFlush ? kThreeFlushTwoCardLowCategory : kTwoCardLowCategory;
            EXPECT_EQ(table.categoryCounts[category], c.expected)
                << c.threeFlush << " " << c.withAceOnly;
            EXPECT_EQ(uint32_t(SelectedCount(table)), c.expected);
        }
    }

    TEST(SelectTwoCardLows, TwoLowHoleCardsBehindAKingDoor)
    {
        ComboTable table;
        BuildComboTable(kKing, kDiamonds, table);
        SelectTwoCardLows(table, false);
        // Both low cards must now come from the hole: 28 pairs of the eight low ranks in 16 suits
        // make 448. The 28 with two diamonds form a three-flush with the door and are left out.
        EXPECT_EQ(table.categoryCounts[kTwoCardLowCategory], 420u);
    }

    // One combination each: which operations take it.
    struct SingleCase {
        // Names the combination in failure messages, door card first. The door and hole cards
        // follow as rank and suit numbers.
        const char* what;
        int doorRank, doorSuit, rankA, suitA, rankB, suitB;
        bool threeCardLow; // with every mask "*"
        bool twoCardLow; // SelectTwoCardLows, any
        bool twoCardAce; // SelectTwoCardLows with an ace only
        bool flushTwoLow; // SelectThreeFlushTwoCardLows, any
    };

    TEST(LowSelections, SingleCombinations)
    {
        // The categories exclude one another. Three low cards of one suit are a three-card low and
        // not a three-flush two-card low, and a pair counts as one low rank, so wired sevens
        // behind a king are in none of them.
        const SingleCase cases[] = {
            { "5h: 5c Ac pairs the door", 3, kHearts, 3, kClubs, kAce, kClubs, false, false, false,
                false },
            { "7s: 4s 2s three-flush seven low", 5, kSpades, 2, kSpades, 0, kSpades, true, false,
                false, false },
            { "8d: 6c 3h rainbow", 6, kDiamonds, 4, kClubs, 1, kHearts, true, false, false, false },
            { "Ac: 2d 3h wheel cards", kAce, kClubs, 0, kDiamonds, 1, kHearts, true, false, false,
                false },
            { "Kd: Ah 7h", kKing, kDiamonds, kAce, kHearts, 5, kHearts, false, true, true, false },
            { "Kd: 2h 7h", kKing, kDiamonds, 0, kHearts, 5, kHearts, false, true, false, false },
            { "9s: 2s 5s", kNine, kSpades, 0, kSpades, 3, kSpades, false, false, false, true },
            { "Kd: 7c 7h wired", kKing, kDiamonds, 5, kClubs, 5, kHearts, false, false, false,
                false },
            { "4c: Ac 9c three-flush", 2, kClubs, kAce, kClubs, kNine, kClubs, false, false, false,
                true },
        };
        for (const SingleCase& c : cases) {
            // Builds a new table for each selection, so that what one selection marks cannot pass
            // for the choice of the next.
            auto chosen = [&](auto select) {
                ComboTable table;
                BuildComboTable(c.doorRank, c.doorSuit, table);
                select(table);
                return EntryOf(table, c.rankA, c.suitA, c.rankB, c.suitB).selected == 1;
            };
            EXPECT_EQ(chosen([](ComboTable& t) {
                SelectThreeCardLows(t, kLowRangeAll, kLowRangeAll, kLowRangeAll);
            }),
                c.threeCardLow)
                << c.what;
            EXPECT_EQ(chosen([](ComboTable& t) { SelectTwoCardLows(t, false); }), c.twoCardLow)
                << c.what;
            EXPECT_EQ(chosen([](ComboTable& t) { SelectTwoCardLows(t, true); }), c.twoCardAce)
                << c.what;
            EXPECT_EQ(
                chosen([](ComboTable& t) { SelectThreeFlushTwoCardLows(t, false); }), c.flushTwoLow)
                << c.what;
        }
    }

    // Which masks take one three-card low, by flush type and lowest card.
    TEST(SelectThreeCardLows, MasksByFlushTypeAndLowestCard)
    {
        struct Case {
            const char* what;
            int doorRank, doorSuit, rankA, suitA, rankB, suitB;
            const char* rainbow;
            const char* twoFlush;
            const char* threeFlush;
            bool chosen;
        };
        // A hand is looked up in the mask of its own flush type, by its exact lowest card: 7s 4s
        // 2s needs the 2 in the three-flush mask, and stars in the other two do not help. Wheel
        // cards belong to the 5 group even when no 5 is held, with the ace as lowest, so Ac 2d 3h
        // goes by 5xA. Two cards of one suit make a 2-flush wherever they lie, also when both are
        // in the hole.
        const Case cases[] = {
            { "7s 4s 2s by 7x2", 5, kSpades, 2, kSpades, 0, kSpades, "", "", "7x2", true },
            { "7s 4s 2s by 7*", 5, kSpades, 2, kSpades, 0, kSpades, "", "", "7*", true },
            { "7s 4s 2s not by 7x3", 5, kSpades, 2, kSpades, 0, kSpades, "*", "*", "7x3", false },
            { "7s 4s 2s not by other types", 5, kSpades, 2, kSpades, 0, kSpades, "*", "*", "",
                false },
            { "8d 6c 3h by 8x3", 6, kDiamonds, 4, kClubs, 1, kHearts, "8x3", "", "", true },
            { "8d 6c 3h by 8*", 6, kDiamonds, 4, kClubs, 1, kHearts, "8*", "", "", true },
            { "8d 6c 3h not by 8x6A", 6, kDiamonds, 4, kClubs, 1, kHearts, "8x6A", "*", "*",
                false },
            { "Ac 2d 3h by 5xA", kAce, kClubs, 0, kDiamonds, 1, kHearts, "5xA", "", "", true },
            { "Ac 2d 3h by 5*", kAce, kClubs, 0, kDiamonds, 1, kHearts, "5*", "", "", true },
            { "Ac 2d 3h not by 6*", kAce, kClubs, 0, kDiamonds, 1, kHearts, "6* 7* 8*", "", "",
                false },
            { "8d 6d 3h is a 2-flush", 6, kDiamonds, 4, kDiamonds, 1, kHearts, "", "8x3", "",
                true },
            { "8d 6h 3h is a 2-flush", 6, kDiamonds, 4, kHearts, 1, kHearts, "8x3", "", "", false },
        };
        for (const Case& c : cases) {
            ComboTable table;
            BuildComboTable(c.doorRank, c.doorSuit, table);
            // An empty text parses to 0, a mask that takes nothing, so the cases can shut off a
            // flush type with "".
            SelectThreeCardLows(table, Parse(c.rainbow), Parse(c.twoFlush), Parse(c.threeFlush));
            EXPECT_EQ(EntryOf(table, c.rankA, c.suitA, c.rankB, c.suitB).selected == 1, c.chosen)
                << c.what;
            // Holds for refused hands too: the category's count must follow the marks in the
            // table.
            EXPECT_EQ(int(table.categoryCounts[kThreeCardLowCategory]), SelectedCount(table));
        }
    }

} // namespace
} // namespace oddsmill
