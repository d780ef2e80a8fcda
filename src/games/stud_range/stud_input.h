// Reading the inputs both stud forms share: the door card, the range categories, the hands
// and the dead cards. Each step returns null when it passed, or the message the run shows.
//
// A stud run calls, in this order (after ReadTrials of games/form_input.h):
//   ReadDoorCard -> ListStudHands -> FillStudHands (template, into the record) ->
//   [range hand] BuildComboTable, ExcludeKnownCards, the game's own categories,
//   ReadHighCategoryInputs + SelectHighCategories, CollectRangeCombos, and for a range
//   that came out empty EmptyRangeError.
// StudCardFields lists the card fields for ShowEngineFailure.
#pragma once

#include <cstdint>

#include "app/figures.h"
#include "app/shell.h"
#include "cards/card.h"
#include "games/form_input.h"
#include "games/stud_range/category_outcomes.h"
#include "games/stud_range/combo_table.h"
#include "games/stud_range/range_categories.h"

namespace oddsmill {

// Control ids both stud templates give the shared inputs.
namespace stud_ids {
    constexpr int kTrials = 1011;
    constexpr int kDead = 1008;
    constexpr int kFirstHand = 1001; // 1001 .. 1007, in hand order
    constexpr int kLastHand = 1007;
    constexpr int kDoor = 1009;
    constexpr int kBoard = 1010;
    constexpr int kRolledUp = 1017;
    constexpr int kSplitPairs = 1018;
    constexpr int kSplitOffsuit = 1013;
    constexpr int kSplitTwoFlush = 1014;
    constexpr int kWiredPairs = 1019;
    constexpr int kWiredOffsuit = 1015;
    constexpr int kWiredTwoFlush = 1016;
    constexpr int kThreeFlushes = 1020;
    constexpr int kFlushLowest = 1027;
    constexpr int kThreeStraights = 1021;
    constexpr int kStraightLowest0 = 1028;
    constexpr int kStraightLowest1 = 1029;
    constexpr int kStraightLowest2 = 1030;
    constexpr int kHiCards = 1022;
    constexpr int kHiLowest1 = 1031;
    constexpr int kHiLowest2 = 1032;
} // namespace stud_ids

constexpr int kMaxStudListHands = 8; // the range hand and seven hand edits
constexpr int kMaxRangeBoard = 3;

extern const char kUnreadableDoorMessage[];
extern const char kOneDoorCardMessage[];
extern const char kTwoHandsMessage[];
extern const char kHandTooLongMessage[];
extern const char kRangeBoardTooLongMessage[];
extern const char kEmptyRangeMessage[];
extern const char kDeckRanOutMessage[];

// Reads the door edit. Empty: no range hand (*rangeHand false). One card: the door card,
// in inputs.doorRank and doorSuit (*rangeHand true).
FieldError ReadDoorCard(Shell& shell, RangeInputs& inputs, bool* rangeHand);

// The hand list: the board edit first with a range hand, then every non-empty hand edit;
// at least two entries.
struct StudHandList {
    int ids[kMaxStudListHands];
    int count;
};
FieldError ListStudHands(Shell& shell, bool rangeHand, StudHandList& list);

// Parses one entry of the hand list into its seven slots: a regular hand's cards in slots
// 0, 1, ...; the range hand's hole slots 0 and 1 open, the door in 2, the board in 3 to 5.
FieldError FillStudHandSlots(Shell& shell, int id, const RangeInputs* rangeDoor, CardSlot slots[7]);

// Fills a stud record's hands and dead cards from the hand list; rangeDoor is the range
// hand's inputs (door card) or null.
template <class Record>
FieldError FillStudHands(
    Shell& shell, const StudHandList& list, const RangeInputs* rangeDoor, Record& record)
{
    record.handCount = list.count;
    for (int h = 0; h < list.count; ++h) {
        if (FieldError error = FillStudHandSlots(
                shell, list.ids[h], h == 0 ? rangeDoor : nullptr, record.hands[h].slots))
            return error;
    }
    return ReadDeadCards(shell, stud_ids::kDead, record.dead, &record.deadCount);
}

// The card fields a stud run read, in its order (door, the hand list, dead cards), into
// `ids`; returns how many. For ShowEngineFailure.
constexpr int kMaxStudCardFields = kMaxStudListHands + 2;
int StudCardFields(bool rangeHand, const StudHandList& list, int ids[kMaxStudCardFields]);

// Reads the six category check boxes and, for the ticked ones, their edits.
void ReadHighCategoryInputs(Shell& shell, RangeInputs& inputs);

// A lowest-card edit: a first character "*" reads as the deuce, otherwise the first rank
// (-1 for none).
int ParseLowestCard(char16_t* text);

// True when one of the six high categories is ticked.
bool AnyHighCategory(const RangeInputs& inputs);

// The boxes of the ticked high categories, in the form's order, appended to `boxes` from
// index `count`; returns the new count.
constexpr int kMaxRangeBoxes = 16;
int TickedHighCategoryBoxes(const RangeInputs& inputs, int boxes[kMaxRangeBoxes], int count);

// The number of combinations `select(table)` chooses on a fresh table of the door card (one
// where only the door card is known yet): for telling why a range came out empty.
template <class Select> uint32_t CombosChosen(const RangeInputs& inputs, Select select)
{
    ComboTable table;
    BuildComboTable(inputs.doorRank, inputs.doorSuit, table);
    select(table);
    uint32_t chosen = 0;
    for (const uint32_t count : table.categoryCounts)
        chosen += count;
    return chosen;
}

// What a run found out about a range that came out empty.
struct EmptyRange {
    bool anyCategory = false; // a category is ticked (or a low range box filled)
    bool lowRanges = false; // the form has the three-card low range boxes
    const int* boxes = nullptr; // the boxes of the categories in use, in the form's order
    int boxCount = 0;
    bool choosesByDoorAlone = false; // CombosChosen with nothing but the door card known
    // stud/8's "Exclude card ranks" box when its ranks, not the known cards alone, emptied
    // the range; otherwise 0.
    int excludeBox = 0;
};

// "Error: empty range" and a line that says why: no category is ticked (about the first
// category's box, `firstCategory`), the ticked categories' boxes are empty or take no
// combination (about the first such box, an empty one first), or every combination they
// take holds a known card (about the door card) or an excluded rank (about excludeBox).
FieldError EmptyRangeError(Shell& shell, const EmptyRange& range, int firstCategory);

// The range hand's part of the run figures: its combinations, the trials each, and the
// eleven category counts by JSON name.
RangeFigures StudRangeFigures(const RangeBlock& range, uint64_t perCombo);

// The figures of every category that holds combinations, in category order, into
// figures.byCategory: its combinations, its trials and each hand's EV over them (ev[c][h]).
void FillCategoryFigures(const RangeBlock& range, const uint64_t trials[kCategoryCount],
    const double ev[kCategoryCount][kStudMaxHands], int handCount, RangeFigures& figures);
// The same from the tallies of a game with one pot.
void FillCategoryFigures(const RangeBlock& range, const CategoryOutcomes& categories, int handCount,
    RangeFigures& figures);

} // namespace oddsmill
