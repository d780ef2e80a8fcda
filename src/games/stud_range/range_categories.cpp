/*
 * Sorts the hole-card combinations of a stud range into high starting-hand categories and writes
 * the range and its breakdown as text. SelectHighCategories runs the selectors in a fixed order
 * over one shared table, and each takes only entries that are available and still unselected, so
 * the order decides where an overlapping combination is counted. The describing functions read the
 * same inputs but never the table. The breakdown functions need the finished counts and
 * combination total of a RangeBlock.
 */
#include "games/stud_range/range_categories.h"

#include <algorithm>

#include "app/report.h"

namespace oddsmill {

namespace {

    constexpr int kAceRank = 12;
    // Stands in for a negative limit where ranks are compared with >=, since a negative number
    // itself would let every rank through.
    constexpr int kNoRank = kRankCount; // a limit no rank reaches

    bool IsCandidate(const ComboEntry& entry)
    {
        return entry.selected == 0 && entry.available == 1;
    }

    // Keeps the entry's mark and the category's count in step; the callers check IsCandidate
    // first, so that no entry is counted twice.
    void Choose(ComboTable& table, ComboEntry& entry, int category)
    {
        entry.selected = 1;
        entry.category = uint8_t(category);
        ++table.categoryCounts[category];
    }

    // The rank must be a real index from 0 up, because a shift by a negative amount is undefined.
    bool InMask(RankMask mask, int rank) { return ((mask >> rank) & 1) != 0; }

    // The CategoryCounts index of the three-card straight of these ranks whose lowest card
    // passes its gap count's limit, or -1.
    int StraightCategory(int doorRank, int rank1, int rank2, const int limits[3])
    {
        // A pair can never be a three-card straight, and with it gone the sorted ranks below are
        // strictly rising.
        if (doorRank == rank1 || doorRank == rank2 || rank1 == rank2)
            return -1;
        int ranks[3] = { doorRank, rank1, rank2 };
        std::sort(ranks, ranks + 3);
        const int low = ranks[0], middle = ranks[1], high = ranks[2];
        int gaps = -1;
        // Three different ranks spread over 2 have no hole, over 3 one and over 4 two: 9-J-K is 7,
        // 9, 11, a spread of 4 and so two gaps. Q-K-A is caught here as well, with the ace high.
        switch (high - low) {
        case 2:
            gaps = 0;
            break;
        case 3:
            gaps = 1;
            break;
        case 4:
            gaps = 2;
            break;
        default:
            // With the ace playing low the middle card decides: a five two gaps, a four one,
            // a trey none (rank indexes 3, 2, 1).
            if (high == kAceRank && middle >= 1 && middle <= 3)
                gaps = middle - 1;
            break;
        }
        // With the ace playing low, the limit is still held against the lowest other card, because
        // the ace sorts last. A-3-4 is 1, 2, 12: one gap, and the trey's 1 is compared with
        // limits[1].
        if (gaps < 0 || low < limits[gaps])
            return -1;
        // Relies on the three straight categories having consecutive indexes in gap order.
        return kStraight0GapCategory + gaps;
    }

    // The ranks of a mask from the deuce up, without the door's rank; "none" for an empty mask.
    void AppendRanks(RankMask mask, int doorRank, char* text, size_t capacity)
    {
        if (mask == 0) {
            AppendText(text, capacity, "none");
            return;
        }
        // The door's rank is left out because neither pair selector can use it: a kicker or wired
        // pair of that rank would make the hand rolled up.
        for (int rank = 0; rank < kRankCount; ++rank)
            if (rank != doorRank && InMask(mask, rank))
                AppendFormat(text, capacity, "%c", kRankChars[rank]);
    }

    // "%c+" with a limit's rank character, or "none".
    void AppendLimit(int rank, char* text, size_t capacity)
    {
        if (rank < 0)
            AppendText(text, capacity, "none");
        else
            AppendFormat(text, capacity, "%c+", kRankChars[rank]);
    }

} // namespace

void SelectRolledUp(ComboTable& table)
{
    // Both hole cards must match the door card, so a hidden pair of another rank is left for
    // SelectWiredPairs.
    for (ComboEntry& entry : table.entries)
        if (IsCandidate(entry) && entry.rank1 == table.doorRank && entry.rank2 == table.doorRank)
            Choose(table, entry, kRolledUpCategory);
}

void SelectSplitPairs(ComboTable& table, RankMask offsuitMask, RankMask twoFlushMask)
{
    const int door = table.doorRank;
    const int doorSuit = table.doorSuit;
    for (ComboEntry& entry : table.entries) {
        // Dropping hidden pairs here means that exactly one hole card can match the door, which
        // makes the kicker below unambiguous.
        if (!IsCandidate(entry) || entry.rank1 == entry.rank2)
            continue;
        if (entry.rank1 != door && entry.rank2 != door)
            continue;
        const int kicker = entry.rank1 == door ? entry.rank2 : entry.rank1;
        // The card that pairs the door has the same rank and so another suit, which rules out a
        // three-flush. What can match is the kicker with either of them: behind the king of
        // hearts, both Ks-9s and Ks-9h are two-flushes.
        const bool twoFlush
            = entry.suit1 == entry.suit2 || entry.suit1 == doorSuit || entry.suit2 == doorSuit;
        if (InMask(twoFlush ? twoFlushMask : offsuitMask, kicker))
            Choose(table, entry, kSplitPairCategory);
    }
}

void SelectWiredPairs(ComboTable& table, RankMask offsuitMask, RankMask twoFlushMask)
{
    const int doorSuit = table.doorSuit;
    for (ComboEntry& entry : table.entries) {
        if (!IsCandidate(entry) || entry.rank1 != entry.rank2 || entry.rank1 == table.doorRank)
            continue;
        // Two cards of one rank never share a suit, so only a match with the door card can make a
        // two-flush.
        const bool twoFlush = entry.suit1 == doorSuit || entry.suit2 == doorSuit;
        if (InMask(twoFlush ? twoFlushMask : offsuitMask, entry.rank1))
            Choose(table, entry, kWiredPairCategory);
    }
}

void SelectThreeFlushes(ComboTable& table, int lowest)
{
    // Without this exit a negative limit would accept every rank instead of none.
    if (lowest < 0)
        return;
    for (ComboEntry& entry : table.entries) {
        if (!IsCandidate(entry) || entry.suit1 != table.doorSuit || entry.suit2 != table.doorSuit)
            continue;
        // Only the hole cards are held against the limit; the door card may be lower. No pair test
        // is needed, since cards of one suit have different ranks.
        if (entry.rank1 >= lowest && entry.rank2 >= lowest)
            Choose(table, entry, kThreeFlushCategory);
    }
}

void SelectThreeStraights(ComboTable& table, int lowest0, int lowest1, int lowest2)
{
    // Each limit is switched off on its own, so a negative one-gap limit leaves straights with no
    // gap or two gaps selectable.
    const int limits[3] = { lowest0 < 0 ? kNoRank : lowest0, lowest1 < 0 ? kNoRank : lowest1,
        lowest2 < 0 ? kNoRank : lowest2 };
    for (ComboEntry& entry : table.entries) {
        if (!IsCandidate(entry))
            continue;
        const int category = StraightCategory(table.doorRank, entry.rank1, entry.rank2, limits);
        if (category >= 0)
            Choose(table, entry, category);
    }
}

void SelectHiCards(ComboTable& table, int rank1st, int rank2nd)
{
    if (rank1st < 0 || rank2nd < 0)
        return;
    // The limits may come in either order. Queen and ace give highLimit 12 and lowLimit 10, so Q-A
    // and K-A pass, while Q-K fails because its higher card is only 11.
    const int highLimit = std::max(rank1st, rank2nd);
    const int lowLimit = std::min(rank1st, rank2nd);
    for (ComboEntry& entry : table.entries) {
        if (!IsCandidate(entry) || entry.rank1 == entry.rank2)
            continue;
        if (entry.rank1 == table.doorRank || entry.rank2 == table.doorRank)
            continue;
        // rank1 < rank2 here: the second card is the higher.
        if (entry.rank2 >= highLimit && entry.rank1 >= lowLimit)
            Choose(table, entry, kHiCardsCategory);
    }
}

// The order settles the overlaps. Behind the nine of hearts, Th-Jh counts as a three-flush when
// flushLowest is at most 8 (the ten), and otherwise it can still become a no-gap straight. Hi
// cards run last and take only what the others left.
void SelectHighCategories(ComboTable& table, const RangeInputs& inputs)
{
    if (inputs.rolledUp)
        SelectRolledUp(table);
    if (inputs.splitPairs && (inputs.splitOffsuit != 0 || inputs.splitTwoFlush != 0))
        SelectSplitPairs(table, inputs.splitOffsuit, inputs.splitTwoFlush);
    if (inputs.wiredPairs && (inputs.wiredOffsuit != 0 || inputs.wiredTwoFlush != 0))
        SelectWiredPairs(table, inputs.wiredOffsuit, inputs.wiredTwoFlush);
    if (inputs.threeFlushes && inputs.flushLowest >= 0)
        SelectThreeFlushes(table, inputs.flushLowest);
    if (inputs.threeStraights)
        SelectThreeStraights(
            table, inputs.straightLowest0, inputs.straightLowest1, inputs.straightLowest2);
    if (inputs.hiCards)
        SelectHiCards(table, inputs.hiLowest1, inputs.hiLowest2);
}

// inputs.doorRank indexes kRankChars as soon as split pairs are on, so it must be a valid rank by
// then.
void AppendCategoryPieces(const RangeInputs& inputs, char* text, size_t capacity)
{
    const int door = inputs.doorRank;
    if (inputs.rolledUp)
        AppendText(text, capacity, "rolled | ");
    if (inputs.splitPairs) {
        AppendFormat(
            text, capacity, "split %c%c, kickers: offsuit ", kRankChars[door], kRankChars[door]);
        AppendRanks(inputs.splitOffsuit, door, text, capacity);
        AppendText(text, capacity, ", 2-flush ");
        AppendRanks(inputs.splitTwoFlush, door, text, capacity);
        AppendText(text, capacity, " | ");
    }
    if (inputs.wiredPairs) {
        AppendText(text, capacity, "wired pairs, offsuit: ");
        AppendRanks(inputs.wiredOffsuit, door, text, capacity);
        AppendText(text, capacity, ", 2-flush: ");
        AppendRanks(inputs.wiredTwoFlush, door, text, capacity);
    }
    // The pair pieces close their line here, and the flush and straight pieces start the next one.
    if (inputs.splitPairs || inputs.wiredPairs)
        AppendText(text, capacity, "\n");
    if (inputs.threeFlushes) {
        AppendText(text, capacity, "3 flush ranks: ");
        AppendLimit(inputs.flushLowest, text, capacity);
        AppendText(text, capacity, " | ");
    }
    if (inputs.threeStraights) {
        AppendText(text, capacity, "3 straight ranks, 0 gap: ");
        AppendLimit(inputs.straightLowest0, text, capacity);
        AppendText(text, capacity, ", 1 gap: ");
        AppendLimit(inputs.straightLowest1, text, capacity);
        AppendText(text, capacity, ", 2 gap: ");
        AppendLimit(inputs.straightLowest2, text, capacity);
        AppendText(text, capacity, " | ");
    }
}

void AppendHiCardsPiece(const RangeInputs& inputs, bool bar, char* text, size_t capacity)
{
    if (!inputs.hiCards)
        return;
    AppendText(text, capacity, "Hi cards: ");
    // One negative limit is enough to print "none", matching SelectHiCards, which then selects
    // nothing. It also keeps a negative index out of kRankChars.
    if (inputs.hiLowest1 < 0 || inputs.hiLowest2 < 0)
        AppendText(text, capacity, "none");
    else
        AppendFormat(
            text, capacity, "%c+%c+", kRankChars[inputs.hiLowest1], kRankChars[inputs.hiLowest2]);
    if (bar)
        AppendText(text, capacity, " | ");
}

// Each piece is appended behind the last, so the call order is the reading order, and text must
// already hold a terminated string.
void DescribeRange(const RangeInputs& inputs, char* text, size_t capacity)
{
    AppendText(text, capacity, "Hand 0 range: ");
    AppendCategoryPieces(inputs, text, capacity);
    AppendHiCardsPiece(inputs, false, text, capacity);
    AppendText(text, capacity, "\n\n");
}

int CategoryShare(const RangeBlock& range, int category)
{
    if (range.comboCount <= 0)
        return 0;
    // The division cuts off the fraction: 1 of 3 gives 33, so three equal shares add up to 99. The
    // product is 32 bits wide and holds counts up to about 42.9 million.
    return int(range.categoryCounts[category] * 100u / uint32_t(range.comboCount));
}

void AppendRangeBreakdownHeader(
    const RangeBlock& range, int64_t trials, char* text, size_t capacity)
{
    // An empty range gives 0 instead of a division by zero. Otherwise the remainder is dropped:
    // 1000 trials over 300 combinations print as 3 each.
    const int64_t perCombo = range.comboCount > 0 ? trials / range.comboCount : 0;
    AppendFormat(text, capacity,
        "\nRange breakdown: %d hole card combinations (%lld trials per combination)\n",
        range.comboCount, static_cast<long long>(perCombo));
}

void AppendHighCategoryBreakdown(const RangeBlock& range, char* text, size_t capacity)
{
    // Every count is followed by its own share, so a category added to a format string needs both
    // arguments at the same place in the list.
    const uint32_t* counts = range.categoryCounts;
    AppendFormat(text, capacity,
        "Rolled up: %u (%d%%), Split pair: %u (%d%%), Wired pair: %u (%d%%)\n",
        counts[kRolledUpCategory], CategoryShare(range, kRolledUpCategory),
        counts[kSplitPairCategory], CategoryShare(range, kSplitPairCategory),
        counts[kWiredPairCategory], CategoryShare(range, kWiredPairCategory));
    AppendFormat(text, capacity,
        "3 flush: %u (%d%%), 3 straight, 0 gap: %u (%d%%) 1 gap: %u (%d%%) 2 gap: %u "
        "(%d%%), Hi cards: %u (%d%%)\n",
        counts[kThreeFlushCategory], CategoryShare(range, kThreeFlushCategory),
        counts[kStraight0GapCategory], CategoryShare(range, kStraight0GapCategory),
        counts[kStraight1GapCategory], CategoryShare(range, kStraight1GapCategory),
        counts[kStraight2GapCategory], CategoryShare(range, kStraight2GapCategory),
        counts[kHiCardsCategory], CategoryShare(range, kHiCardsCategory));
}

} // namespace oddsmill
