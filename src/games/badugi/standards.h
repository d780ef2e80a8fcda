// Badugi draw standards: which kept cards a hand is still willing to hold before a later
// draw, typed as a few ranks ("Q8", "KJ", "K").
#pragma once

#include <cstdint>

#include "games/badugi/evaluator.h"

namespace oddsmill {

class Shell;

constexpr int kStandardRanks = 4;
constexpr uint8_t kStandardDefaultRank = 11; // the king: never rejects a card

// Entry 0 limits the highest card of a kept four-card hand, entry 1 the third-lowest kept
// card, entry 2 the second-lowest, entry 3 the lowest. Rank indexes, highest first (by
// ace-low value); entries not given hold the king.
struct DrawStandard {
    uint8_t ranks[kStandardRanks];
};

constexpr DrawStandard kKingStandard = { { kStandardDefaultRank, kStandardDefaultRank,
    kStandardDefaultRank, kStandardDefaultRank } };

// The message shown when a standard box holds the wrong number of ranks (ends with a blank).
extern const char kDrawStandardHelp[];

// Reads a standard box (upper-cased in place): up to four rank characters, anything else
// skipped; sorted highest first by ace-low value, aces last. Returns the number of ranks
// read (0..4); the entries beyond it hold the king.
int ParseDrawStandard(char16_t* text, DrawStandard& standard);

// The count rule: the ranks of a standard and the typed cards of its hand make four.
constexpr bool StandardCountFits(int rankCount, int typedCards)
{
    return rankCount + typedCards == kBadugiHandSize;
}

// Shows the help message as an error (no forum text).
void ShowDrawStandardHelp(Shell& shell);

// A standard as the trial loop reads it: limit[j] is the highest ace-low value the card in
// KeepList entry j may have and still be kept.
struct KeepLimits {
    uint8_t limit[kBadugiHandSize];
};

constexpr KeepLimits LimitsOf(const DrawStandard& standard)
{
    KeepLimits limits {};
    for (int j = 0; j < kBadugiHandSize; ++j)
        limits.limit[j] = uint8_t(AceLow(standard.ranks[kBadugiHandSize - 1 - j]));
    return limits;
}

// The positions a hand throws before a later draw, in the order they are replaced: first
// the kept cards that fail their limit, from KeepList entry 3 down to 0, then every position
// the KeepList does not name, in increasing order. Returns their number (0: stand pat).
inline int ChooseDiscards(const uint8_t cards[kBadugiHandSize], KeepList keep,
    const KeepLimits& limits, uint8_t positions[kBadugiHandSize])
{
    int count = 0;
    uint32_t named = 0;
    for (int j = kBadugiHandSize - 1; j >= 0; --j) {
        const uint8_t position = KeepEntry(keep, j);
        if (position == kKeepNone)
            continue;
        named |= 1u << position;
        if (AceLow(cards[position] % kRankCount) > limits.limit[j])
            positions[count++] = position;
    }
    for (int p = 0; p < kBadugiHandSize; ++p) {
        if (((named >> p) & 1u) == 0)
            positions[count++] = uint8_t(p);
    }
    return count;
}

} // namespace oddsmill
