// The razz value of a seven card stud hand: the best five-card ace-to-five low of its five
// to seven cards. Aces are low, straights and flushes do not count, there is no qualifier;
// pairs count against a hand, so the best five avoid them where they can.
//
// RazzValue, LOWER is better (compare with LowBeats, never a bare `<`). It has the fields of
// a HandValue (eval/hand_value.h) with every rank counted ace-low: 0 the ace, 1 the deuce,
// ..., 12 the king.
//   bits 24..27  category   1 no pair, 2 one pair, 3 two pair, 4 three of a kind,
//                           7 full house, 8 four of a kind (HandCategory's numbers)
//   bits 20..23  main rank  the pair, the higher pair, the trips, the trips of the full
//                           house, the quads; 0 without a pair
//   bits 16..19  second     the lower pair of two pair, the pair of the full house
//   bits  0..12  kickers    a mask, bit 0 the ace .. bit 12 the king: the five cards of a
//                           no-pair hand, the three, one, two and one kickers of one pair,
//                           two pair, trips and quads; 0 for a full house
// Compared as integers the category decides first, then the grouped ranks, then the
// kickers from the highest down: the ace-to-five lowball order. So 5-4-3-2-A is 0x0100001F,
// the best hand; 8-6-4-3-2 0x010000AE; a pair of aces with 4-3-2 0x0200000E.
//
// Seven cards never leave trips or quads as their best five (the lower of two trips plays
// as a full house); six can leave trips, only five quads.
#pragma once

#include <bit>
#include <cassert>
#include <cstddef>
#include <cstdint>

#include "cards/card.h"
#include "eval/evaluators.h"
#include "eval/hand_value.h"
#include "eval/rank_tables.h"

namespace oddsmill {

using RazzValue = uint32_t;

constexpr int kRazzMinCards = 5;
constexpr int kRazzMaxCards = 7;
constexpr RazzValue kRazzBest = 0x0100001F; // 5-4-3-2-A
constexpr RazzValue kRazzNoPair = RazzValue(kHighCard) << 24;

// A RankMask (bit 0 deuce .. bit 12 ace) in the ace-low numbering of RazzValue: the ace's bit
// 12 moves to bit 0 and every other rank up by one.
constexpr uint32_t AceLowRanks(uint32_t ranks) { return ((ranks << 1) | (ranks >> 12)) & 0x1FFF; }

// Built once per process, then only read.
struct RazzRankTables {
    // By the RankMask of the ranks a hand holds: its five lowest ranks as an ace-low
    // kicker mask, or 0 when it holds fewer than five ranks (and so must pair).
    uint16_t lowFive[kRankMaskCount];
};

// Builds the tables on the first call; later and concurrent callers wait for that build and
// get the same tables. A razz engine's setup calls it before its first trial, as the start-up
// does for the RankTables.
const RazzRankTables& BuildRazzTables();

// The built tables. BuildRazzTables() must have been called first.
extern RazzRankTables gRazzTables;
inline const RazzRankTables& RazzTables() { return gRazzTables; }

// The value of a hand that holds fewer than five ranks, which has to play a pair or worse.
RazzValue EvaluateRazzPaired(uint64_t packed);

// The value of five to seven distinct cards (order does not matter) from their packed suit
// masks (the OR of their Card::packedBit). Only the ranks matter.
//
// Nineteen seven-card hands in twenty hold five ranks, and their value is those five ranks
// alone: one lookup. The others go to EvaluateRazzPaired.
inline RazzValue EvaluateRazzPacked(uint64_t packed)
{
    assert(std::popcount(packed) >= kRazzMinCards && std::popcount(packed) <= kRazzMaxCards);
    const uint32_t lowFive = RazzTables().lowFive[FoldOr(packed)];
    if (lowFive == 0) [[unlikely]]
        return EvaluateRazzPaired(packed);
    return kRazzNoPair | lowFive;
}

inline RazzValue EvaluateRazz(const Card* const cards[kRazzMaxCards])
{
    return EvaluateRazzPacked(cards[0]->packedBit | cards[1]->packedBit | cards[2]->packedBit
        | cards[3]->packedBit | cards[4]->packedBit | cards[5]->packedBit | cards[6]->packedBit);
}

// Five to seven cards of any count.
inline RazzValue EvaluateRazz(const Card* const* cards, int count)
{
    uint64_t packed = 0;
    for (int i = 0; i < count; ++i)
        packed |= cards[i]->packedBit;
    return EvaluateRazzPacked(packed);
}

// A plain description of a value, highest card first: "8-6-4-3-2 low", "pair of kings,
// 7-4-2", "two pair, nines and fours, K", "three of a kind, fours, 8-6", "full house, aces
// full of deuces", "four of a kind, sixes, K". Returns the length written, without the NUL
// (bounded by capacity - 1).
size_t DescribeRazzValue(RazzValue value, char* out, size_t capacity);

} // namespace oddsmill
