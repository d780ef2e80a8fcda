// The Badugi value of four cards and the choice of the cards a hand keeps before a draw.
//
// BadugiValue, lower is better (compare with LowBeats):
//   bits 16..18  5 - n, n the size of the best badugi sub-hand (1 four cards .. 4 one card)
//   bits  0..12  one bit per card of that sub-hand at its ace-low value (ace bit 0 .. king 12)
// So 0x1000F is A-2-3-4, 0x11E00 K-Q-J-T, 0x41000 a lone king; 0x50000 is worse than any hand.
//
// KeepList, four one-byte entries, entry 0 in the least significant byte: entry k holds the
// position (0..3) of the k-th lowest card of the best sub-hand, 255 past its size.
#pragma once

#include <cstddef>
#include <cstdint>

#include "cards/card.h"
#include "cards/rng.h"

namespace oddsmill {

using BadugiValue = uint32_t;
using KeepList = uint32_t;

constexpr int kBadugiHandSize = 4;
constexpr uint8_t kKeepNone = 255;
constexpr KeepList kEmptyKeepList = 0xFFFFFFFFu;
constexpr BadugiValue kBadugiWorst = 0x50000; // the start of the search for the best hand

// Ace-low value of a rank index: ace 0, deuce 1, ..., king 12.
constexpr int AceLow(int rank) { return rank == kRankCount - 1 ? 0 : rank + 1; }

// Ace-low value and suit of every card index, for the trial loops.
struct BadugiCardCodes {
    uint8_t aceLow[kDeckSize];
    uint8_t suit[kDeckSize];
    uint64_t lane[kDeckSize]; // the ace-low rank bit in the 16-bit lane of the suit
    uint64_t nibble[kDeckSize]; // one in the 4-bit nibble of the ace-low rank
};

constexpr BadugiCardCodes MakeBadugiCardCodes()
{
    BadugiCardCodes codes {};
    for (int index = 0; index < kDeckSize; ++index) {
        codes.aceLow[index] = uint8_t(AceLow(index % kRankCount));
        codes.suit[index] = uint8_t(index / kRankCount);
        codes.lane[index] = uint64_t(1) << (codes.aceLow[index] + 16 * codes.suit[index]);
        codes.nibble[index] = uint64_t(1) << (4 * codes.aceLow[index]);
    }
    return codes;
}
inline constexpr BadugiCardCodes kBadugiCardCodes = MakeBadugiCardCodes();

// Size of the best sub-hand behind a value (1..4).
constexpr int BadugiSize(BadugiValue value) { return 5 - int((value >> 16) & 0x7); }

// Entry `k` of a KeepList: a position 0..3 or kKeepNone.
constexpr uint8_t KeepEntry(KeepList keep, int k) { return uint8_t(keep >> (8 * k)); }

// The value alone, from the four card indexes (suit * 13 + rank) of a hand. Draws no
// random number: the showdown never moves the random sequence.
BadugiValue EvaluateBadugiIndexes(const uint8_t cards[kBadugiHandSize]);

// The value and the KeepList. Where equally good cards have to be chosen between, the case
// of the hand draws its one or two numbers from `rng`, exactly as the draw rules fix.
BadugiValue EvaluateBadugiIndexes(const uint8_t cards[kBadugiHandSize], KeepList& keep, Rng& rng);

// The same for four Cards of a Deck.
BadugiValue EvaluateBadugi(const Card* const cards[kBadugiHandSize]);
BadugiValue EvaluateBadugi(const Card* const cards[kBadugiHandSize], KeepList& keep, Rng& rng);

// A plain description of a value, highest card first: "4-card badugi 4-3-2-A",
// "3-card 7-5-2", "1-card K". Returns the length written (bounded by capacity).
size_t DescribeBadugiValue(BadugiValue value, char* out, size_t capacity);

} // namespace oddsmill
