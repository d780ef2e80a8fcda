// The hole-card combinations of a stud range hand: every two-card combination of the deck,
// each marked as still possible (no known card in it) and as chosen by a range category.
//
// Use, once per run and only when a door card was typed:
//   BuildComboTable(door) -> ExcludeKnownCards(table, record) -> the ticked category
//   operations (range_categories.h, low_range.h) -> CollectRangeCombos(table, record.range)
// The list in the RangeBlock keeps the table's order, which fixes the order in which the
// engine plays the combinations through.
#pragma once

#include <cstdint>

#include "cards/card.h"

namespace oddsmill {

constexpr int kComboCount = 1326; // 52 * 51 / 2
constexpr int kCategoryCount = 11; // the range categories, high and low

// CategoryCounts indexes of the high categories (the low ones are in low_range.h).
constexpr int kRolledUpCategory = 0;
constexpr int kSplitPairCategory = 1;
constexpr int kWiredPairCategory = 2;
constexpr int kThreeFlushCategory = 3;
constexpr int kStraight0GapCategory = 4;
constexpr int kStraight1GapCategory = 5;
constexpr int kStraight2GapCategory = 6;
constexpr int kHiCardsCategory = 7;

// The JSON names of the eleven categories, by index.
extern const char* const kCategoryJsonNames[kCategoryCount];
// Their names as the range breakdown of the reports writes them.
extern const char* const kCategoryLabels[kCategoryCount];

// One combination. The first card has the lower card number rank * 4 + suit, so rank1 <=
// rank2 and, for a pair, suit1 < suit2.
struct ComboEntry {
    uint8_t rank1;
    uint8_t rank2;
    uint8_t suit1;
    uint8_t suit2;
    uint8_t selected; // 1 once a category chose it; only ever set on an available entry
    uint8_t available; // 0 when it holds the door card or another known card
    uint8_t category; // the CategoryCounts index of the category that chose it
};

struct HolePair {
    uint8_t rank1;
    uint8_t rank2;
    uint8_t suit1;
    uint8_t suit2;
};

// The working set of one run. Every selected entry is counted in exactly one of
// categoryCounts, so their sum is the number of selected entries.
struct ComboTable {
    ComboEntry entries[kComboCount];
    uint8_t doorRank;
    uint8_t doorSuit;
    uint32_t categoryCounts[kCategoryCount];
};

// The range block of a stud simulation record: the chosen combinations in table order.
struct RangeBlock {
    int32_t comboCount = 0;
    HolePair combos[kComboCount];
    uint32_t categoryCounts[kCategoryCount] = {};
    // The CategoryCounts index of each combination (kept apart from combos so that the
    // dealer's list stays four bytes an entry).
    uint8_t comboCategory[kComboCount] = {};
};

// Fills the table for this door card: the first entry is (2c, As), then (2c, Ah) ... (2c,
// 2d), (2d, As) ... and the last (Ah, As); entries holding the door card start unavailable.
void BuildComboTable(int doorRank, int doorSuit, ComboTable& table);

// Makes every entry holding this card unavailable.
void ExcludeCard(ComboTable& table, int rank, int suit);

// Makes unavailable every entry holding a typed card of the record: each known slot of its
// first handCount hands (seven slots each), then each of its deadCount dead cards. Works on
// any stud record with `hands[i].slots[7]`, `handCount`, `dead[]` and `deadCount`.
// Duplicates among the known cards are left for the engine to report.
template <class Record> void ExcludeKnownCards(ComboTable& table, const Record& record)
{
    for (int h = 0; h < record.handCount; ++h)
        for (const CardSlot& slot : record.hands[h].slots)
            if (slot.known)
                ExcludeCard(table, slot.rank, slot.suit);
    for (int d = 0; d < record.deadCount; ++d)
        ExcludeCard(table, record.dead[d].rank, record.dead[d].suit);
}

// Lists the selected entries, in table order, and copies the category counts.
void CollectRangeCombos(const ComboTable& table, RangeBlock& block);

} // namespace oddsmill
