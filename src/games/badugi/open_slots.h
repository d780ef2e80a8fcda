// The decisions of a hand with one or two open slots while its typed cards stay in their
// slots, worked out once per run for every card those slots can hold: its value, how many
// numbers its choice draws and how each is read, and for every outcome of those numbers the
// positions it throws before a later draw. The trial loop looks the cards up instead of
// evaluating; the evaluator and PackDiscards stay the reference the table is built from,
// case for case and number for number.
#pragma once

#include <cstdint>
#include <vector>

#include "cards/bmi2.h"
#include "cards/card.h"
#include "cards/rng.h"
#include "games/badugi/evaluator.h"
#include "games/badugi/standards.h"

namespace oddsmill {

// How a hand's choice reads the numbers it draws (the cases of the case table).
enum BadugiChoiceDraw : uint32_t {
    kChoiceFixed = 0, // no number
    kChoiceParity = 1, // one number, by its parity
    kChoiceThird = 2, // one number, mod 3
    kChoiceTwoParities = 3, // two numbers, first parity then second
    kChoiceQuarter = 4, // one number, by its two lowest bits
};

// One entry, packed into a word so that a two-slot table of 4096 fits the first-level cache:
//   bits  0..18  the value as it is (its bits 13..15 are always zero), with
//   bits 13..15  the BadugiChoiceDraw in them
//   bits 19..62  four outcomes of 11 bits: positions thrown, two bits each, first replaced
//                lowest; then their count (0..4) in the top three bits
using OpenSlotEntry = uint64_t;

constexpr int kOpenSlotKeyBits = 6; // a card index per open slot
constexpr int kOpenSlotOutcomeBits = 11;
constexpr int kOpenSlotOutcomeShift = 19;
constexpr int kOpenSlotChoiceShift = 13;
constexpr BadugiValue kOpenSlotValueBits = 0x71FFF;

constexpr BadugiValue OpenSlotValue(OpenSlotEntry entry)
{
    return BadugiValue(entry) & kOpenSlotValueBits;
}

constexpr BadugiChoiceDraw OpenSlotChoice(OpenSlotEntry entry)
{
    return BadugiChoiceDraw((entry >> kOpenSlotChoiceShift) & 7);
}

// The positions thrown under outcome `outcome`, one per byte as PackDiscards gives them
// (the bytes past the count are zero), and their count.
inline uint32_t OpenSlotDiscards(OpenSlotEntry entry, uint32_t outcome, int& count)
{
    const uint32_t bits
        = uint32_t(entry >> (kOpenSlotOutcomeShift + kOpenSlotOutcomeBits * outcome));
    count = int((bits >> 8) & 7);
#if ODDSMILL_BMI2
    return _pdep_u32(bits & 0xFF, 0x03030303u);
#else
    return (bits & 3) | (bits >> 2 & 3) << 8 | (bits >> 4 & 3) << 16 | (bits >> 6 & 3) << 24;
#endif
}

// The outcome of a choice from its numbers, drawn by `next` as many times as it reads.
template <class Next> inline uint32_t OpenSlotOutcome(BadugiChoiceDraw choice, Next&& next)
{
    if (choice == kChoiceFixed) [[likely]]
        return 0;
    const uint32_t first = uint32_t(next());
    if (choice == kChoiceParity)
        return first & 1;
    if (choice == kChoiceThird)
        return first % 3;
    if (choice == kChoiceQuarter)
        return first & 3;
    return (first & 1) * 2 + (uint32_t(next()) & 1);
}

// Where a hand's key lies: the open positions (the first lower).
struct OpenSlotKeys {
    uint32_t mask = 0; // the key's bits in the packed hand (card of slot k at bits 8k..)
    int shift[2] = { 0, 0 };
};

// The table of one hand: its keys and the entries by key.
struct OpenSlotTable {
    int openCount = 0; // 1 or 2; 0: the hand has no table
    OpenSlotKeys keys;
    std::vector<OpenSlotEntry> entries;
};

// The key of a packed hand (position k in bits 8k..8k+7): the first open slot's card, then
// the second's above it.
inline uint32_t OpenSlotKey(const OpenSlotKeys& keys, uint32_t hand)
{
#if ODDSMILL_BMI2
    return _pext_u32(hand, keys.mask);
#else
    const uint64_t wide = hand;
    return uint32_t((wide >> keys.shift[0]) & 0x3F) | uint32_t((wide >> keys.shift[1]) & 0x3F) << 6;
#endif
}

inline uint32_t OpenSlotKey(const OpenSlotTable& table, uint32_t hand)
{
    return OpenSlotKey(table.keys, hand);
}

// Builds the table of a hand whose typed cards are `start` (open positions ignored) and
// whose draw keeps to `limits`; `free` holds the cards its open slots can hold.
// Leaves it empty (openCount 0) for a hand with no or more than two open slots.
OpenSlotTable BuildOpenSlotTable(const uint8_t start[kBadugiHandSize],
    const bool open[kBadugiHandSize], const KeepLimits& limits, uint64_t free);

} // namespace oddsmill
