// The six high range categories, the range line and the breakdown lines.
#include <gtest/gtest.h>

#include <string>

#include "app/report.h"
#include "games/stud_range/range_categories.h"

namespace oddsmill {
namespace {

    // Runs the selectors of the six high categories over a combination table and checks both the
    // chosen entries and the text that reports them. Each test builds a table for a door card,
    // strikes out known cards, then selects; selections and counts pile up in the table across
    // calls, so the order of selectors matters and independent cases need a fresh table.
    // CollectRangeCombos then moves the result into a RangeBlock, from which the breakdown lines
    // are made, while the range line is written from RangeInputs alone.
    constexpr int kDeuce = 0, kTrey = 1, kFour = 2, kFive = 3, kSix = 4, kSeven = 5, kEight = 6,
                  kNine = 7, kTen = 8, kJack = 9, kQueen = 10, kKing = 11, kAce = 12;
    constexpr int kClubs = 0, kDiamonds = 1, kHearts = 2, kSpades = 3;

    // Sets one bit per rank, bit 0 for the deuce up to bit 12 for the ace; a repeated rank changes
    // nothing.
    RankMask Ranks(std::initializer_list<int> ranks)
    {
        RankMask mask = 0;
        for (int r : ranks)
            mask |= RankMask(1u << r);
        return mask;
    }
    // Clears the bits below the lowest rank. For a five (3) it removes the mask 7, that is deuce,
    // trey and four; for a deuce it removes nothing.
    RankMask RanksFrom(int lowest) { return RankMask(kAllRanks & ~((1u << lowest) - 1)); }

    int SelectedCount(const ComboTable& table)
    {
        int count = 0;
        for (const ComboEntry& e : table.entries)
            count += e.selected;
        return count;
    }

    // Looks the pair up in either order, since the table keeps the lower card first. If no entry
    // matches, the test is marked failed and entry 0 is returned so that the caller still has a
    // valid reference.
    ComboEntry& EntryOf(ComboTable& table, int rankA, int suitA, int rankB, int suitB)
    {
        for (ComboEntry& e : table.entries)
            if ((e.rank1 == rankA && e.suit1 == suitA && e.rank2 == rankB && e.suit2 == suitB)
                || (e.rank1 == rankB && e.suit1 == suitB && e.rank2 == rankA && e.suit2 == suitA))
                return e;
        ADD_FAILURE() << "no entry";
        return table.entries[0];
    }

    // The door card need not be listed, because BuildComboTable has already made its combinations
    // unavailable.
    void Exclude(ComboTable& table, std::initializer_list<std::pair<int, int>> cards)
    {
        for (const auto& [rank, suit] : cards)
            ExcludeCard(table, rank, suit);
    }

    // The form's Example: door 7c with board 7s Tc, the other hand Js Jc 9h 3d 3h, dead As 4c.
    RangeInputs ExampleInputs()
    {
        RangeInputs in;
        in.doorRank = kSeven;
        in.doorSuit = kClubs;
        in.rolledUp = in.splitPairs = in.wiredPairs = true;
        in.threeFlushes = in.threeStraights = in.hiCards = true;
        in.splitOffsuit = Ranks({ kSix, kSeven, kEight, kJack, kQueen, kKing, kAce }); // "6-8,J+"
        in.splitTwoFlush = RanksFrom(kFive); // "5+"
        in.wiredOffsuit = RanksFrom(kFour); // "4+"
        in.wiredTwoFlush = kAllRanks; // "*"
        // A limit is the lowest rank allowed, so 0 admits every rank, while -1 turns the category
        // or gap size off.
        in.flushLowest = 0;
        in.straightLowest0 = 0;
        in.straightLowest1 = -1;
        in.straightLowest2 = -1;
        in.hiLowest1 = kKing;
        in.hiLowest2 = kQueen;
        return in;
    }

    // Nine cards are struck out besides the door, which leaves 42 unseen cards to form hole cards.
    void BuildExampleTable(ComboTable& table)
    {
        BuildComboTable(kSeven, kClubs, table);
        Exclude(table,
            { { kSeven, kSpades }, { kTen, kClubs }, { kJack, kSpades }, { kJack, kClubs },
                { kNine, kHearts }, { kTrey, kDiamonds }, { kTrey, kHearts }, { kAce, kSpades },
                { kFour, kClubs } });
    }

    std::string Describe(const RangeInputs& in)
    {
        char text[kReportCapacity] = {};
        DescribeRange(in, text, sizeof text);
        return text;
    }

    // Both calls write to one buffer and receive its full capacity. It starts zeroed, so the
    // header begins at the front and the category lines follow it.
    std::string Breakdown(const RangeBlock& block, int64_t trials)
    {
        char text[kReportCapacity] = {};
        AppendRangeBreakdownHeader(block, trials, text, sizeof text);
        AppendHighCategoryBreakdown(block, text, sizeof text);
        return text;
    }

    // Three sevens remain beside the door, giving C(3, 2) = 3 combinations; 100000 trials over 3
    // is cut down to 33333 each.
    TEST(RangeCategories, RolledUpBehindTheDoorSeven)
    {
        ComboTable table;
        BuildComboTable(kSeven, kClubs, table);
        ExcludeCard(table, kKing, kHearts); // the other hand, no seven in it
        SelectRolledUp(table);
        RangeBlock block;
        CollectRangeCombos(table, block);
        ASSERT_EQ(block.comboCount, 3);
        // In table order: the second card runs down from the spade.
        const int suits[3][2]
            = { { kDiamonds, kSpades }, { kDiamonds, kHearts }, { kHearts, kSpades } };
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(block.combos[i].rank1, kSeven);
            EXPECT_EQ(block.combos[i].rank2, kSeven);
            EXPECT_EQ(block.combos[i].suit1, suits[i][0]);
            EXPECT_EQ(block.combos[i].suit2, suits[i][1]);
        }
        // The range line needs no table: the door rank and one switch are enough, and categories
        // left off add no text.
        RangeInputs in;
        in.doorRank = kSeven;
        in.rolledUp = true;
        EXPECT_EQ(Describe(in), "Hand 0 range: rolled | \n\n");
        EXPECT_EQ(Breakdown(block, 100000),
            "\nRange breakdown: 3 hole card combinations (33333 trials per combination)\n"
            "Rolled up: 3 (100%), Split pair: 0 (0%), Wired pair: 0 (0%)\n"
            "3 flush: 0 (0%), 3 straight, 0 gap: 0 (0%) 1 gap: 0 (0%) 2 gap: 0 (0%), "
            "Hi cards: 0 (0%)\n");
    }

    TEST(RangeCategories, TheExampleSelects213Combinations)
    {
        ComboTable table;
        BuildExampleTable(table);
        SelectHighCategories(table, ExampleInputs());
        RangeBlock block;
        CollectRangeCombos(table, block);
        EXPECT_EQ(block.comboCount, 213);
        // Some of these can be checked by hand. Nine clubs are unseen, so 3-flushes number C(9, 2)
        // = 36. No-gap straights are 5-6 with 15, 6-8 with 15 and 8-9 with 11, each without its
        // all-club pair, already taken as a flush: 41. Hi cards are K-Q 15, K-A 11 and Q-A 11: 37.
        const uint32_t expected[kCategoryCount] = { 1, 51, 47, 36, 41, 0, 0, 37, 0, 0, 0 };
        for (int c = 0; c < kCategoryCount; ++c)
            EXPECT_EQ(block.categoryCounts[c], expected[c]) << kCategoryJsonNames[c];
        // Percentages and trials are cut, not rounded: 51 of 213 is 23.9% and prints as 23, and 1
        // of 213 prints as 0. The shares therefore need not add up to 100.
        EXPECT_EQ(Breakdown(block, 100000),
            "\nRange breakdown: 213 hole card combinations (469 trials per combination)\n"
            "Rolled up: 1 (0%), Split pair: 51 (23%), Wired pair: 47 (22%)\n"
            "3 flush: 36 (16%), 3 straight, 0 gap: 41 (19%) 1 gap: 0 (0%) 2 gap: 0 (0%), "
            "Hi cards: 37 (17%)\n");
        EXPECT_EQ(Describe(ExampleInputs()),
            "Hand 0 range: rolled | split 77, kickers: offsuit 68JQKA, 2-flush 5689TJQKA | "
            "wired pairs, offsuit: 45689TJQKA, 2-flush: 2345689TJQKA\n"
            "3 flush ranks: 2+ | 3 straight ranks, 0 gap: 2+, 1 gap: none, 2 gap: none | "
            "Hi cards: K+Q+\n\n");
    }

    TEST(RangeCategories, SplitPairKickerFollowsTheFlushTypeOfTheThreeCards)
    {
        struct Case {
            int suitOfSeven, kickerSuit;
            bool twoFlush;
        };
        // Door 7c: 7h 8c shares the door's suit, 7h 8h the two hole cards' suit; 7h 8d neither.
        for (const Case& c : { Case { kHearts, kClubs, true }, Case { kHearts, kHearts, true },
                 Case { kHearts, kDiamonds, false } }) {
            // The eight is allowed in just one of the two masks per pass, so the entry must be
            // selected in the pass that matches its flush type and left alone in the other. 7h 8c
            // behind 7c holds two clubs and is chosen only when the eight is in the 2-flush mask.
            for (const bool kickerInTwoFlush : { false, true }) {
                ComboTable table;
                BuildComboTable(kSeven, kClubs, table);
                const RankMask eight = Ranks({ kEight });
                SelectSplitPairs(table, kickerInTwoFlush ? 0 : eight, kickerInTwoFlush ? eight : 0);
                EXPECT_EQ(EntryOf(table, kSeven, c.suitOfSeven, kEight, c.kickerSuit).selected,
                    c.twoFlush == kickerInTwoFlush ? 1 : 0)
                    << c.kickerSuit << " " << kickerInTwoFlush;
            }
        }
        // Every split pair with a given kicker: 3 sevens x 4 kicker suits, of which the door's
        // suit and the seven's own suit make a 2-flush (6 of 12 are offsuit).
        ComboTable table;
        BuildComboTable(kSeven, kClubs, table);
        SelectSplitPairs(table, Ranks({ kEight }), 0);
        EXPECT_EQ(SelectedCount(table), 6);
        EXPECT_EQ(table.categoryCounts[kSplitPairCategory], 6u);
    }

    TEST(RangeCategories, WiredPairsSplitByTheDoorSuit)
    {
        ComboTable table;
        BuildComboTable(kSeven, kClubs, table);
        SelectWiredPairs(table, Ranks({ kNine }), 0);
        // Nines without the club: 9d9h, 9d9s, 9h9s.
        EXPECT_EQ(SelectedCount(table), 3);
        EXPECT_EQ(EntryOf(table, kNine, kClubs, kNine, kHearts).selected, 0);
        // This runs on the same table, so its three pairs are added to the earlier three and both
        // totals reach 6.
        SelectWiredPairs(table, 0, Ranks({ kNine, kSeven }));
        // The three nines with the club; the seven is the door's rank (rolled up, not wired).
        EXPECT_EQ(SelectedCount(table), 6);
        EXPECT_EQ(table.categoryCounts[kWiredPairCategory], 6u);
    }

    TEST(RangeCategories, AThreeCardStraightFlushGoesToTheFirstCategoryThatRuns)
    {
        // Both orders are needed to show that an entry already selected is not taken or counted
        // again by a later selector.
        for (const bool flushFirst : { true, false }) {
            ComboTable table;
            BuildComboTable(kSeven, kClubs, table);
            if (flushFirst)
                SelectThreeFlushes(table, 0);
            SelectThreeStraights(table, 0, 0, 0);
            EXPECT_EQ(EntryOf(table, kEight, kClubs, kNine, kClubs).selected, 1);
            // Twelve clubs remain beside the door, and C(12, 2) = 66.
            EXPECT_EQ(table.categoryCounts[kThreeFlushCategory], flushFirst ? 66u : 0u);
            // 8c 9c among the no-gap straights only when 3-flushes did not take it.
            const uint32_t noGap = table.categoryCounts[kStraight0GapCategory];
            // Behind a seven the no-gap rank pairs are 5-6, 6-8 and 8-9, each with 16 suit pairs.
            // One of each 16 is all clubs, so running flushes first leaves 48 - 3 = 45.
            EXPECT_EQ(noGap, flushFirst ? 3u * 16 - 3 : 3u * 16) << flushFirst;
        }
    }

    TEST(RangeCategories, ThreeFlushLimitAppliesToBothHoleCardsNotTheDoor)
    {
        ComboTable table;
        BuildComboTable(kDeuce, kHearts, table);
        // The door deuce is below the limit of ten, yet the flushes still count.
        SelectThreeFlushes(table, kTen); // T J Q K A of hearts: C(5, 2)
        EXPECT_EQ(SelectedCount(table), 10);
        // A limit of -1 selects nothing more and leaves the earlier ten selections in place.
        SelectThreeFlushes(table, -1);
        EXPECT_EQ(SelectedCount(table), 10);
    }

    TEST(RangeCategories, StraightsWithTheAcePlayingLow)
    {
        struct Case {
            int door, rankA, rankB;
            // Lowest ranks for 0, 1 and 2 gaps, in that order. Cases that expect a straight switch
            // on a single gap size.
            int limits[3];
            int category; // -1: no straight
        };
        // The gaps follow from the spread between lowest and highest card: 2 is no gap, 3 is one,
        // 4 is two, so 6-9-T has two. An ace playing low does not fall under a limit: trey and ace
        // behind a four pass a limit of trey, while deuce and trey behind an ace fail it because
        // of the deuce.
        const Case cases[] = {
            { kAce, kDeuce, kTrey, { 0, -1, -1 }, kStraight0GapCategory }, // limit "2" or "*"
            { kAce, kDeuce, kTrey, { kTrey, -1, -1 }, -1 }, // limit "3"
            { kDeuce, kAce, kFour, { -1, 0, -1 }, kStraight1GapCategory },
            { kFour, kTrey, kAce, { -1, kTrey, -1 }, kStraight1GapCategory },
            { kFive, kAce, kTrey, { -1, -1, 0 }, kStraight2GapCategory },
            { kAce, kSix, kDeuce, { 0, 0, 0 }, -1 },
            { kKing, kNine, kAce, { 0, 0, 0 }, -1 }, // spread 5, the ace high with the king
            { kQueen, kKing, kAce, { kQueen, -1, -1 }, kStraight0GapCategory },
            { kTen, kKing, kAce, { -1, -1, kTen }, kStraight2GapCategory },
            { kTen, kNine, kSix, { -1, -1, kSix }, kStraight2GapCategory },
            { kTen, kNine, kSix, { -1, -1, kSeven }, -1 },
            { kTen, kTen, kNine, { 0, 0, 0 }, -1 }, // a pair is no straight
        };
        for (const Case& c : cases) {
            ComboTable table;
            BuildComboTable(c.door, kSpades, table);
            SelectThreeStraights(table, c.limits[0], c.limits[1], c.limits[2]);
            // Door, first and second card have three different suits, so no flush can affect the
            // outcome.
            const ComboEntry& e = EntryOf(table, c.rankA, kDiamonds, c.rankB, kHearts);
            EXPECT_EQ(e.selected, c.category >= 0 ? 1 : 0) << c.door << " " << c.rankA << c.rankB;
            if (c.category >= 0) {
                // With one gap size on, everything selected in the table must belong to that
                // category, not just the entry looked up.
                EXPECT_EQ(table.categoryCounts[c.category], uint32_t(SelectedCount(table)));
            }
        }
    }

    TEST(RangeCategories, HiCardsLimitsInEitherOrderSelectTheSameCombinations)
    {
        ComboTable kq, qk;
        BuildComboTable(kSeven, kClubs, kq);
        BuildComboTable(kSeven, kClubs, qk);
        SelectHiCards(kq, kKing, kQueen);
        SelectHiCards(qk, kQueen, kKing);
        // K-Q, K-A, Q-A and A-K... unpaired: {KQ, KA, QA} x 16 suit pairs.
        EXPECT_EQ(SelectedCount(kq), 48);
        // Equal totals could hide different choices, so the two tables are compared entry by
        // entry.
        for (int i = 0; i < kComboCount; ++i)
            EXPECT_EQ(kq.entries[i].selected, qk.entries[i].selected) << i;
        ComboTable none;
        BuildComboTable(kSeven, kClubs, none);
        // One limit of -1 is enough to turn the category off, even though the other is a valid
        // rank.
        SelectHiCards(none, -1, kQueen);
        EXPECT_EQ(SelectedCount(none), 0);
    }

    TEST(RangeCategories, EveryCategoryWithEveryRankPartitionsTheAvailableCombinations)
    {
        for (int door = 0; door < kRankCount; ++door) {
            ComboTable table;
            BuildComboTable(door, kDiamonds, table);
            // The door is a diamond, so the jack of spades is a second known card for each door
            // rank. That leaves 50 unseen cards and C(50, 2) = 1225 combinations.
            ExcludeCard(table, kJack, kSpades);
            RangeInputs in;
            in.doorRank = uint8_t(door);
            in.doorSuit = kDiamonds;
            in.rolledUp = in.splitPairs = in.wiredPairs = true;
            in.threeFlushes = in.threeStraights = in.hiCards = true;
            in.splitOffsuit = in.splitTwoFlush = in.wiredOffsuit = in.wiredTwoFlush = kAllRanks;
            in.flushLowest = in.straightLowest0 = in.straightLowest1 = in.straightLowest2 = 0;
            // With both limits at the deuce, hi cards take whatever unpaired combinations the
            // earlier categories left over; a higher limit would leave gaps in the partition.
            in.hiLowest1 = in.hiLowest2 = 0;
            SelectHighCategories(table, in);
            RangeBlock block;
            CollectRangeCombos(table, block);
            EXPECT_EQ(block.comboCount, 50 * 49 / 2) << door;
            uint32_t sum = 0;
            for (uint32_t count : block.categoryCounts)
                sum += count;
            // Equality shows that no combination was counted in two categories.
            EXPECT_EQ(sum, uint32_t(block.comboCount));
            // Checks both directions: nothing available is left out, and nothing struck out is
            // selected.
            for (const ComboEntry& e : table.entries)
                EXPECT_EQ(e.selected, e.available);
            // The table has more categories than the six high ones, and the high selectors must
            // leave those counts at zero.
            for (int c = kHiCardsCategory + 1; c < kCategoryCount; ++c)
                EXPECT_EQ(block.categoryCounts[c], 0u);
        }
    }

    TEST(DescribeRange, PiecesForUnusualInputs)
    {
        struct Case {
            RangeInputs in;
            const char* expected;
        };
        RangeInputs emptySplit;
        emptySplit.doorRank = kSeven;
        emptySplit.splitPairs = true;
        RangeInputs doorOnly = emptySplit;
        // The door's rank cannot be a kicker, so it is dropped from the printed list. A mask
        // holding just that rank prints as an empty list, while an empty mask prints "none".
        doorOnly.splitOffsuit = Ranks({ kSeven });
        doorOnly.splitTwoFlush = Ranks({ kSeven, kAce });
        RangeInputs wired;
        wired.doorRank = kSeven;
        wired.wiredPairs = true;
        // Wired pairs drop the door's rank in the same way, since a pair of sevens behind a seven
        // is rolled up.
        wired.wiredTwoFlush = Ranks({ kSeven });
        RangeInputs hiQk;
        hiQk.hiCards = true;
        // The limits are printed in the order given, not sorted, although either order selects the
        // same combinations.
        hiQk.hiLowest1 = kQueen;
        hiQk.hiLowest2 = kKing;
        RangeInputs hiNone;
        hiNone.hiCards = true;
        // The second limit keeps its default, and one unset limit makes the whole piece read
        // "none".
        hiNone.hiLowest1 = kQueen;
        RangeInputs straights;
        straights.threeStraights = true;
        straights.straightLowest0 = kQueen;
        // The 2-gap limit is left at its default, so that gap size alone prints as "none".
        straights.straightLowest1 = kNine;
        RangeInputs flushNone;
        flushNone.threeFlushes = true;
        // Texts with split or wired pairs close that line with a break of their own and so end in
        // three newlines; the others end in two.
        const Case cases[] = {
            { emptySplit, "Hand 0 range: split 77, kickers: offsuit none, 2-flush none | \n\n\n" },
            { doorOnly, "Hand 0 range: split 77, kickers: offsuit , 2-flush A | \n\n\n" },
            { wired, "Hand 0 range: wired pairs, offsuit: none, 2-flush: \n\n\n" },
            { hiQk, "Hand 0 range: Hi cards: Q+K+\n\n" },
            { hiNone, "Hand 0 range: Hi cards: none\n\n" },
            { straights,
                "Hand 0 range: 3 straight ranks, 0 gap: Q+, 1 gap: 9+, 2 gap: none | \n\n" },
            { flushNone, "Hand 0 range: 3 flush ranks: none | \n\n" },
            { RangeInputs {}, "Hand 0 range: \n\n" },
        };
        for (const Case& c : cases)
            EXPECT_EQ(Describe(c.in), c.expected);

        char text[kLineCapacity] = {};
        // Passing true ends the piece with the bar that separates it from a following one. Called
        // directly, it adds no "Hand 0 range" prefix and no line breaks.
        AppendHiCardsPiece(hiQk, true, text, sizeof text);
        EXPECT_STREQ(text, "Hi cards: Q+K+ | ");
    }

} // namespace
} // namespace oddsmill
