// Values of stud hands with three or four cards to come, from a key of the cards' ranks:
// without a flush, a hand's value depends only on how many of each rank it holds, and with
// the rest of the hand known, only on the ranks of the cards dealt. Each card adds one word
// from a per-card table, holding its rank's weight and a count for its suit; the weights
// give every multiset of that many ranks its own sum, which indexes a table of values built
// once from the known cards. The suit counts start at 3 above the known cards' own, so a
// suit reaching five cards sets bit 3 of its four-bit count: only those hands are evaluated.
//
//   bits 16..31  the dealt ranks' weights, summed
//   bits  0..15  a count per suit, four bits each from bit 4 * suit; bit 3 of one set: flush
#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>
#include <vector>

#include "cards/card.h"

namespace oddsmill {

constexpr int kMinKeyCards = 3; // fewer come from the two-card tables
constexpr int kMaxKeyCards = 4;
constexpr uint32_t kKeyFlushBits = 0x8888;
constexpr uint32_t kKeySuitStart = 0x3333; // five cards of a suit make its count 8
constexpr int kKeyWeightShift = 16;

// Rank weights whose sums over multisets of `cards` ranks are all distinct, found by the
// greedy search: each rank the smallest weight above the last that keeps them so. The test
// of this file walks every multiset to hold them to it.
inline constexpr uint32_t kRankWeights[kMaxKeyCards + 1][kRankCount] = {
    {},
    {},
    {},
    { 0, 1, 4, 13, 32, 71, 124, 218, 375, 572, 744, 1208, 1556 },
    { 0, 1, 5, 21, 55, 153, 368, 856, 1424, 2603, 4967, 8194, 13663 },
};

// The size of a value table keyed by `cards` ranks: the largest sum, plus one.
constexpr uint32_t RankKeyTableSize(int cards)
{
    return uint32_t(cards) * kRankWeights[cards][kRankCount - 1] + 1;
}

// Each card's word, by CardIndex, for hands whose keys sum `cards` ranks.
struct RankKeyWords {
    uint32_t words[kMaxKeyCards + 1][kDeckSize];
};
constexpr RankKeyWords MakeRankKeyWords()
{
    RankKeyWords table {};
    for (int cards = kMinKeyCards; cards <= kMaxKeyCards; ++cards)
        for (int suit = 0; suit < kSuitCount; ++suit)
            for (int rank = 0; rank < kRankCount; ++rank)
                table.words[cards][suit * kRankCount + rank]
                    = (kRankWeights[cards][rank] << kKeyWeightShift) | (1u << (4 * suit));
    return table;
}
inline constexpr RankKeyWords kRankKeyWords = MakeRankKeyWords();

// The suit counts of a hand's known cards (CardIndex bits) as a key starts them.
inline uint32_t RankKeyStart(uint64_t known)
{
    uint32_t start = kKeySuitStart;
    for (int suit = 0; suit < kSuitCount; ++suit)
        start += uint32_t(std::popcount((known >> (suit * kRankCount)) & kAllRanks)) << (4 * suit);
    return start;
}

// values[key >> 16] for every key of `cards` ranks a hand holding `known` (CardIndex bits)
// can be dealt: evaluate(cards) of the whole hand with those ranks in suits that make no
// flush. Keys of ranks it cannot be dealt (a fifth card of a rank) stay Value{}.
template <class Value, class Evaluate>
void BuildRankKeyValues(uint64_t known, int cards, std::vector<Value>& values, Evaluate evaluate)
{
    values.assign(RankKeyTableSize(cards), Value {});
    int counts[kRankCount] = {};
    for (int rank = 0; rank < kRankCount; ++rank)
        for (int suit = 0; suit < kSuitCount; ++suit)
            counts[rank] += int((known >> CardIndex(rank, suit)) & 1u);
    // The dealt ranks as a non-decreasing sequence, advanced like an odometer.
    int ranks[kMaxKeyCards] = {};
    while (true) {
        int held[kRankCount];
        std::copy(counts, counts + kRankCount, held);
        uint32_t key = 0;
        bool possible = true;
        for (int i = 0; i < cards; ++i) {
            possible = possible && ++held[ranks[i]] <= kSuitCount;
            key += kRankWeights[cards][ranks[i]];
        }
        if (possible) {
            // The ranks from the lowest up, the k-th card in suit k mod 4: the copies of
            // one rank are consecutive, so they get distinct suits, and no suit gets five.
            uint64_t hand = 0;
            int next = 0;
            for (int rank = 0; rank < kRankCount; ++rank)
                for (int copy = 0; copy < held[rank]; ++copy, ++next)
                    hand |= uint64_t(1) << CardIndex(rank, next % kSuitCount);
            values[key] = evaluate(hand);
        }
        int i = cards - 1;
        while (i >= 0 && ranks[i] == kRankCount - 1)
            --i;
        if (i < 0)
            break;
        ++ranks[i];
        for (int j = i + 1; j < cards; ++j)
            ranks[j] = ranks[i];
    }
}

} // namespace oddsmill
