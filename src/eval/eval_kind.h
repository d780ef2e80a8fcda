// One kind of hand value `oddsmill eval` can give: how many cards it takes, how it values
// them and how it describes the value. Each game names the kinds it is played with.
#pragma once

#include <cstdint>
#include <string>

#include "cards/card.h"

namespace oddsmill {

struct EvalKind {
    const char* name; // the KIND word: "high", "2-7", "badugi", "low8"
    int minCards, maxCards;
    // The value of `count` distinct cards (minCards..maxCards); the RankTables are built.
    uint32_t (*evaluate)(const Card* const* cards, int count);
    std::string (*describe)(uint32_t value);
};

// The kinds of the evaluators here: the high hand of exactly 7 cards, the deuce-to-seven
// value of exactly 5, and the eight-or-better low of the ranks of 5 to 7 (0 for none).
uint32_t EvaluateHighKind(const Card* const* cards, int count);
uint32_t EvaluateDeuceToSevenKind(const Card* const* cards, int count);
uint32_t EvaluateLowEightKind(const Card* const* cards, int count);
std::string DescribeHighKind(uint32_t value);
std::string DescribeDeuceToSevenKind(uint32_t value);
std::string DescribeLowEightKind(uint32_t value);

inline constexpr EvalKind kHighEvalKind = { "high", 7, 7, EvaluateHighKind, DescribeHighKind };
inline constexpr EvalKind kDeuceToSevenEvalKind
    = { "2-7", 5, 5, EvaluateDeuceToSevenKind, DescribeDeuceToSevenKind };
inline constexpr EvalKind kLowEightEvalKind
    = { "low8", 5, 7, EvaluateLowEightKind, DescribeLowEightKind };

} // namespace oddsmill
