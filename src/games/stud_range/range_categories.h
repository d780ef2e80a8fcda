// The six high starting-hand categories of a stud range hand, and the texts that describe
// a range in both stud reports.
//
// Every category looks only at entries that are available and not yet selected, selects
// those its test accepts and counts them in its CategoryCounts index; so an entry several
// categories would take belongs to the first that runs.
#pragma once

#include <cstddef>
#include <cstdint>

#include "cards/text.h"
#include "games/stud_range/combo_table.h"

namespace oddsmill {

// Hidden pair of the door card's rank.
void SelectRolledUp(ComboTable& table);
// One hole card pairs the door card; the kicker's rank must be in twoFlushMask when two of
// the three cards share a suit, else in offsuitMask.
void SelectSplitPairs(ComboTable& table, RankMask offsuitMask, RankMask twoFlushMask);
// A hidden pair of another rank; in twoFlushMask when a pair card has the door's suit.
void SelectWiredPairs(ComboTable& table, RankMask offsuitMask, RankMask twoFlushMask);
// Both hole cards of the door's suit, both at least `lowest` (a negative limit: none).
void SelectThreeFlushes(ComboTable& table, int lowest);
// Three different ranks within a spread of 2, 3 or 4 (no, one or two gaps; the ace also
// plays low), the lowest card at least that gap count's limit; a negative limit: none.
void SelectThreeStraights(ComboTable& table, int lowest0, int lowest1, int lowest2);
// Two unpaired hole cards, neither of the door's rank, the higher at least the larger and
// the lower at least the smaller limit; nothing when either limit is negative.
void SelectHiCards(ComboTable& table, int rank1st, int rank2nd);

// What a run keeps of the range inputs, for the selection and the report.
struct RangeInputs {
    uint8_t doorRank = 0;
    uint8_t doorSuit = 0;
    bool rolledUp = false;
    bool splitPairs = false;
    bool wiredPairs = false;
    bool threeFlushes = false;
    bool threeStraights = false;
    bool hiCards = false;
    RankMask splitOffsuit = 0;
    RankMask splitTwoFlush = 0;
    RankMask wiredOffsuit = 0;
    RankMask wiredTwoFlush = 0;
    int flushLowest = -1;
    int straightLowest0 = -1;
    int straightLowest1 = -1;
    int straightLowest2 = -1;
    int hiLowest1 = -1;
    int hiLowest2 = -1;
};

// Runs the ticked categories in the form's order, with the inputs' masks and limits;
// split and wired pairs only when one of their masks is not 0, 3-flushes only with a limit.
void SelectHighCategories(ComboTable& table, const RangeInputs& inputs);

// The stud high range line: "Hand 0 range: ", the category pieces, the hi-cards piece and
// two line breaks. Appended to text (bounded by capacity).
void DescribeRange(const RangeInputs& inputs, char* text, size_t capacity);

// Its parts, for the stud high-low line, which puts other pieces around them.
// Rolled up, split pairs, wired pairs, their line break, 3-flushes and 3-straights:
void AppendCategoryPieces(const RangeInputs& inputs, char* text, size_t capacity);
// "Hi cards: " and the two limits as typed (or "none"), followed by " | " with `bar`;
// nothing when hi cards is not ticked.
void AppendHiCardsPiece(const RangeInputs& inputs, bool bar, char* text, size_t capacity);

// "\nRange breakdown: N hole card combinations (M trials per combination)\n".
void AppendRangeBreakdownHeader(
    const RangeBlock& range, int64_t trials, char* text, size_t capacity);
// The two lines of the eight high category counts, each with its share in whole percent.
void AppendHighCategoryBreakdown(const RangeBlock& range, char* text, size_t capacity);

// A category's share of the combinations in whole percent, truncated (0 without any).
int CategoryShare(const RangeBlock& range, int category);

} // namespace oddsmill
