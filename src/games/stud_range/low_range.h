// The low-hand categories of a stud high-low range hand: three-card low ranges, two-card
// lows with and without a three-flush, and the exclusion of whole ranks.
//
// A low card is an ace or a deuce to an eight; its low value is its place in ace-low order
// (ace 0, deuce 1 ... eight 7). The three cards of a combination are the door card and the
// entry's two hole cards.
#pragma once

#include <cstddef>
#include <cstdint>

#include "cards/text.h"
#include "games/stud_range/combo_table.h"

namespace oddsmill {

// One three-card low range. One byte per highest card of the low: byte 0 five or lower
// (every wheel card), byte 1 six, byte 2 seven, byte 3 eight. In a byte, bit d stands for
// the lows whose lowest card has low value d (the middle card is free) and bit 7 for every
// low of that highest card. A lowest card sits at least two below its highest card, so a
// valid mask never sets a bit outside kLowRangeValidBits.
using LowRangeMask = uint32_t;

constexpr LowRangeMask kLowRangeAll = 0x80808080; // what a lone "*" gives
constexpr LowRangeMask kLowRangeValidBits = 0xBF9F8F87;
// ParseLowRange's result for text it cannot read; never a valid mask (see above).
constexpr LowRangeMask kLowRangeInvalid = 0xFFFFFFFF;
static_assert((kLowRangeInvalid & ~kLowRangeValidBits) != 0);

// The CategoryCounts index each low category counts into.
constexpr int kThreeCardLowCategory = 8;
constexpr int kTwoCardLowCategory = 9;
constexpr int kThreeFlushTwoCardLowCategory = 10;

// Upper-cases `text` in place and reads it as a three-card low range: groups of a highest
// card (5, 6, 7 or 8) followed by "*" or by "x" and lowest cards, separated by anything
// that is neither a letter nor a digit; a "*" before any highest card means every low.
// Empty text gives 0; text that breaks the syntax gives kLowRangeInvalid.
LowRangeMask ParseLowRange(char16_t* text);

// Makes unavailable every combination that holds a card of a rank in `ranks`.
void ExcludeRanks(ComboTable& table, RankMask ranks);

// Chooses the unpaired three-card lows (door card and both hole cards low, three different
// ranks) that the mask of their flush type names. Nothing when the door card is a nine to
// a king.
void SelectThreeCardLows(
    ComboTable& table, LowRangeMask rainbow, LowRangeMask twoFlush, LowRangeMask threeFlush);

// Choose the combinations, not three-flushes (SelectTwoCardLows) or only three-flushes
// (SelectThreeFlushTwoCardLows), with exactly two low cards among the three, no pair and
// no hole card of the door's rank; with `withAceOnly`, one of the three must be an ace.
void SelectTwoCardLows(ComboTable& table, bool withAceOnly);
void SelectThreeFlushTwoCardLows(ComboTable& table, bool withAceOnly);

// What a stud high-low run keeps of the low inputs, for the selection and the report.
struct LowRangeInputs {
    LowRangeMask rainbow = 0;
    LowRangeMask twoFlush = 0;
    LowRangeMask threeFlush = 0;
    RankMask excluded = 0;
    bool threeCardLows = false; // SelectThreeCardLows ran
    bool twoCardLows = false; // SelectTwoCardLows ran
    bool threeFlushTwoCardLows = false; // SelectThreeFlushTwoCardLows ran
    bool twoCardAceOnly = false;
    bool threeFlushAceOnly = false;
};

// Appends the low pieces of the range line: the three-card ranges, the two-card low pieces
// and, when any of the three categories ran, a line break.
void DescribeLowRange(const LowRangeInputs& low, char* text, size_t capacity);

// Appends "Exclude card ranks: " and the excluded ranks from the deuce up, or "none".
void AppendExcludedRanks(RankMask excluded, char* text, size_t capacity);

// Appends the breakdown line of the three low counts, each with its truncated share of the
// combinations: "3 card low: N (P%), 2 card low: ..., 2 card low with 3 flush: ...".
void AppendLowCategoryBreakdown(const RangeBlock& range, char* text, size_t capacity);

// The message shown when a three-card low range box cannot be read.
extern const char kInvalidLowRangeMessage[];

} // namespace oddsmill
