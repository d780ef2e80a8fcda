// A slow razz reference written from the rules alone: a five-card hand is ranked by its
// pattern of equal ranks and then by those ranks from the highest group down, and a hand
// of more cards by the best of its five-card subsets. Ranks here are ace-low (ace 0 ..
// king 12).
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "eval/hand_value.h"
#include "games/razz/evaluator.h"

namespace oddsmill::razz_test {

// Ace-low value of a rank index (deuce 0 .. ace 12).
constexpr int AceLow(int rank) { return rank == kRankCount - 1 ? 0 : rank + 1; }

// The ace-to-five order of five cards: [0] the pattern (0 no pair, 1 one pair, 2 two pair,
// 3 trips, 4 full house, 5 quads), then one rank per group, larger groups first and higher
// ranks first among groups of a size, -1 past the groups. Lower keys are better hands.
using LowKey = std::array<int, 6>;

inline LowKey FiveCardKey(const int aceLow[5])
{
    int counts[kRankCount] = {};
    for (int i = 0; i < 5; ++i)
        ++counts[aceLow[i]];
    std::vector<std::pair<int, int>> groups; // (count, rank)
    for (int r = 0; r < kRankCount; ++r)
        if (counts[r] > 0)
            groups.push_back({ counts[r], r });
    std::sort(groups.begin(), groups.end(), [](const auto& a, const auto& b) {
        return a.first != b.first ? a.first > b.first : a.second > b.second;
    });
    int pattern = 0;
    const int largest = groups[0].first;
    const int second = groups.size() > 1 ? groups[1].first : 0;
    if (largest == 4)
        pattern = 5;
    else if (largest == 3)
        pattern = second == 2 ? 4 : 3;
    else if (largest == 2)
        pattern = second == 2 ? 2 : 1;
    LowKey key;
    key.fill(-1);
    key[0] = pattern;
    for (size_t g = 0; g < groups.size(); ++g)
        key[g + 1] = groups[g].second;
    return key;
}

// The best key over every five of `count` (5..7) ace-low ranks.
inline LowKey BestKey(const int* aceLow, int count)
{
    LowKey best = { 99, 0, 0, 0, 0, 0 };
    int pick[5];
    for (int a = 0; a < count; ++a)
        for (int b = a + 1; b < count; ++b)
            for (int c = b + 1; c < count; ++c)
                for (int d = c + 1; d < count; ++d)
                    for (int e = d + 1; e < count; ++e) {
                        pick[0] = aceLow[a];
                        pick[1] = aceLow[b];
                        pick[2] = aceLow[c];
                        pick[3] = aceLow[d];
                        pick[4] = aceLow[e];
                        best = std::min(best, FiveCardKey(pick));
                    }
    return best;
}

// A key written in the RazzValue layout.
inline RazzValue Encode(const LowKey& key)
{
    auto bit = [](int rank) { return uint32_t(1) << rank; };
    switch (key[0]) {
    case 0:
        return MakeHandValue(
            kHighCard, 0, 0, bit(key[1]) | bit(key[2]) | bit(key[3]) | bit(key[4]) | bit(key[5]));
    case 1:
        return MakeHandValue(kOnePair, key[1], 0, bit(key[2]) | bit(key[3]) | bit(key[4]));
    case 2:
        return MakeHandValue(kTwoPair, key[1], key[2], bit(key[3]));
    case 3:
        return MakeHandValue(kThreeOfAKind, key[1], 0, bit(key[2]) | bit(key[3]));
    case 4:
        return MakeHandValue(kFullHouse, key[1], key[2], 0);
    default:
        return MakeHandValue(kFourOfAKind, key[1], 0, bit(key[2]));
    }
}

// The reference value of cards given by rank index (deuce 0 .. ace 12).
inline RazzValue ReferenceValue(const int* ranks, int count)
{
    int aceLow[7];
    for (int i = 0; i < count; ++i)
        aceLow[i] = AceLow(ranks[i]);
    return Encode(BestKey(aceLow, count));
}

} // namespace oddsmill::razz_test
