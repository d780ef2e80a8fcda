// What every game's exact mode shares: how many deals it may enumerate, the words of its
// refusals, and the count written with thousands separators ("116,796,420").
//
// An engine that enumerates keeps `uint64_t exactDeals` in its record: the deals of its
// enumeration (0 in a Monte Carlo run), set also when it refuses TooManyDeals. A record
// without that member belongs to an engine that never enumerates, and the run refuses exact
// mode for it before the engine is called (engine_rounds.h).
#pragma once

#include <cstddef>
#include <cstdint>

namespace oddsmill {

class Shell;

// A deal count too large for 64 bits: counting saturates here.
constexpr uint64_t kCountBeyondRange = UINT64_MAX;

// a * b, or kCountBeyondRange when the product does not fit.
uint64_t SaturatingProduct(uint64_t a, uint64_t b);

// The number of k-card sets from n cards, saturating.
uint64_t SetCount(int n, int k);

// The most deals an enumeration on `threads` threads (0: every hardware thread) takes on in
// about a minute on this machine, at the measured rate of the stud enumerators.
uint64_t ExactDealLimit(int threads);

// `count` with a comma between each group of three digits, into text (at least 32 chars).
void FormatThousands(uint64_t count, char* text, size_t capacity);

// "Error: exact mode is not available for <what>; ..." into shell.messageText.
void ComposeNoExactMode(Shell& shell, const char* what);

// "Error: exact mode would enumerate N deals, too many ..." into shell.messageText.
void ComposeTooManyDeals(Shell& shell, uint64_t deals);

} // namespace oddsmill
