// Lookup tables indexed by a 13-bit RankMask, built once per process and then only read.
#pragma once

#include <cstdint>

#include "cards/text.h"
#include "eval/hand_value.h"

namespace oddsmill {

constexpr int kRankMaskCount = 8192;

struct RankTables {
    uint8_t straightTop[kRankMaskCount]; // top rank of the highest straight; 3 the wheel; 0 none
    uint16_t flushTop5[kRankMaskCount]; // the five highest bits when at least five; else 0
    uint16_t lowEight[kRankMaskCount]; // eight-or-better low, bit 0 ace .. bit 7 eight; 0 none
    uint8_t topRank[kRankMaskCount]; // rank index of the highest bit; 255 for 0
    uint16_t top1[kRankMaskCount]; // mask of the highest bit
    uint16_t top2[kRankMaskCount]; // mask of the two highest bits (or all when fewer)
    uint16_t top3[kRankMaskCount];
    uint16_t top5[kRankMaskCount];
    // For the evaluators' fast paths, indexed by the mask of ranks held exactly twice in a
    // hand without trips: the HandValue of its pairs without kickers (high card, one pair,
    // or two pair with the two highest pairs), and in the kicker bits a third pair's rank
    // (the highest one left), which competes for the kicker of two pair.
    uint32_t pairShape[kRankMaskCount];
    // straightTop, but kFewRanks for masks of fewer than four ranks: five deuce-to-seven
    // cards with them hold two pair or more, so one lookup tells the low fast path from the
    // ladder.
    uint8_t lowStraightTop[kRankMaskCount];
};
constexpr uint8_t kFewRanks = 15; // no rank index

// Builds the tables on the first call; later and concurrent callers wait for that build and
// get the same tables. Every evaluator reads them through Tables().
const RankTables& BuildRankTables();

// The built tables. BuildRankTables() must have been called first (the shell and every
// engine do); written only by that first build.
extern RankTables gRankTables;
inline const RankTables& Tables() { return gRankTables; }

} // namespace oddsmill
