/*
 * Builds the table of two-card holdings, strikes out known cards and lists the chosen holdings for
 * the engine. The passes share the flags in each entry: availability is settled first, category
 * selection then marks entries, and collecting reads the marks alone.
 */
#include "games/stud_range/combo_table.h"

namespace oddsmill {

namespace {

    // The table is enumerated by the card number rank * 4 + suit (2c 0, 2d 1, ... As 51), not
    // by the Deck's card index.
    constexpr int kCardNumbers = 52;

    bool Holds(const ComboEntry& entry, int rank, int suit)
    {
        return (entry.rank1 == rank && entry.suit1 == suit)
            || (entry.rank2 == rank && entry.suit2 == suit);
    }

} // namespace

// Indexed by category number, as is the label table below; both must keep the order of the
// category constants.
const char* const kCategoryJsonNames[kCategoryCount] = {
    "rolled_up",
    "split_pair",
    "wired_pair",
    "three_flush",
    "straight_0gap",
    "straight_1gap",
    "straight_2gap",
    "hi_cards",
    "three_card_low",
    "two_card_low",
    "two_card_low_3flush",
};

const char* const kCategoryLabels[kCategoryCount] = {
    "Rolled up",
    "Split pair",
    "Wired pair",
    "3 flush",
    "3 straight, 0 gap",
    "3 straight, 1 gap",
    "3 straight, 2 gap",
    "Hi cards",
    "3 card low",
    "2 card low",
    "2 card low with 3 flush",
};

void BuildComboTable(int doorRank, int doorSuit, ComboTable& table)
{
    table.doorRank = uint8_t(doorRank);
    table.doorSuit = uint8_t(doorSuit);
    int next = 0;
    for (int i = 0; i < kCardNumbers - 1; ++i) {
        // The inner loop runs downwards and stops above i, so no pair repeats and none holds one
        // card twice: 51 + 50 + ... + 1 = 1326 entries, exactly filling the table.
        for (int j = kCardNumbers - 1; j > i; --j) {
            ComboEntry& entry = table.entries[next++];
            // Card number 51 splits into rank 12 and suit 3.
            entry.rank1 = uint8_t(i / 4);
            entry.rank2 = uint8_t(j / 4);
            entry.suit1 = uint8_t(i % 4);
            entry.suit2 = uint8_t(j % 4);
            entry.selected = 0;
            entry.category = 0;
            entry.available = Holds(entry, doorRank, doorSuit) ? 0 : 1;
        }
    }
    for (uint32_t& count : table.categoryCounts)
        count = 0;
}

void ExcludeCard(ComboTable& table, int rank, int suit)
{
    // Striking out a card twice changes nothing, so duplicate known cards do no harm here.
    for (ComboEntry& entry : table.entries)
        if (Holds(entry, rank, suit))
            entry.available = 0;
}

void CollectRangeCombos(const ComboTable& table, RangeBlock& block)
{
    block.comboCount = 0;
    for (const ComboEntry& entry : table.entries) {
        // Availability is not checked again, so cards must be excluded before categories select.
        if (entry.selected != 1)
            continue;
        // Written before comboCount advances on the next statement, so both arrays use the same
        // slot.
        block.comboCategory[block.comboCount] = entry.category;
        block.combos[block.comboCount++]
            = HolePair { entry.rank1, entry.rank2, entry.suit1, entry.suit2 };
    }
    for (int i = 0; i < kCategoryCount; ++i)
        block.categoryCounts[i] = table.categoryCounts[i];
}

} // namespace oddsmill
