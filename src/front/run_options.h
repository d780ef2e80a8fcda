// The run options both front ends take as text beside the form: a seed for the launch's
// random sequence and a target precision. One reader each, so the page and the command line
// accept and refuse the same texts with the same words.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace oddsmill {

// The most percentage points a target precision may be: a half-width past it says nothing.
constexpr double kMaxPrecision = 100;

// What the readers say of a text they refuse.
extern const char kSeedMessage[];
extern const char kPrecisionMessage[];
// Why exact mode and a precision are not asked for together.
extern const char kExactWithPrecisionMessage[];

// Reads a seed: empty text is none, otherwise decimal digits for 0 to 2^64 - 1 (blanks
// around them are dropped). Returns null, or kSeedMessage.
const char* ReadSeedText(std::string_view text, std::optional<uint64_t>* seed);

// Reads a target precision in percentage points: empty text is none (0), otherwise a decimal
// number such as "0.25" above 0 and at most kMaxPrecision. Returns null, or
// kPrecisionMessage.
const char* ReadPrecisionText(std::string_view text, double* precision);

} // namespace oddsmill
