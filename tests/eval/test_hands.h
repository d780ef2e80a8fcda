// Test helpers: hands from card text, and a slow five-card reference evaluator written from
// the poker rules alone (sort by count, look for runs), to check the table evaluators.
#pragma once

#include <algorithm>
#include <array>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "cards/card.h"
#include "cards/text.h"
#include "eval/evaluators.h"

namespace oddsmill::testing {

// Claims the cards of `text` from `deck` (built by the caller) into `out`; fails the test
// on a card that cannot be read or is already out.
inline int HandFromText(Deck& deck, const char* text, const Card** out, int expected)
{
    std::u16string wide(text, text + std::char_traits<char>::length(text));
    std::vector<char16_t> buffer(wide.begin(), wide.end());
    buffer.push_back(u'\0');
    CardList list;
    ParseCardList(buffer.data(), list);
    EXPECT_EQ(list.count, expected) << text;
    for (int i = 0; i < list.count && i < expected; ++i) {
        out[i] = ClaimCard(deck, list.ranks[i], list.suits[i]);
        EXPECT_NE(out[i], nullptr) << text;
    }
    return list.count;
}

struct RefCard {
    int rank;
    int suit;
};

// The value of exactly five cards. `aceLowStraight` false: deuce-to-seven, where the
// A-2-3-4-5 run is no straight.
inline HandValue ReferenceFiveCardValue(const RefCard* cards, bool aceLowStraight)
{
    int counts[kRankCount] = {};
    bool flush = true;
    for (int i = 0; i < 5; ++i) {
        ++counts[cards[i].rank];
        flush = flush && cards[i].suit == cards[0].suit;
    }
    // Ranks ordered by how often they appear, then by rank, highest first.
    std::array<std::pair<int, int>, 5> groups;
    size_t groupCount = 0;
    for (int r = kRankCount - 1; r >= 0; --r)
        if (counts[r] > 0)
            groups[groupCount++] = { counts[r], r };
    std::stable_sort(groups.begin(), groups.begin() + groupCount,
        [](const auto& a, const auto& b) { return a.first > b.first; });
    auto maskOf = [&](size_t from) {
        uint32_t mask = 0;
        for (size_t i = from; i < groupCount; ++i)
            mask |= 1u << groups[i].second;
        return mask;
    };
    int straightTop = 0;
    if (groupCount == 5) {
        if (groups[0].second - groups[4].second == 4)
            straightTop = groups[0].second;
        else if (aceLowStraight && groups[0].second == 12 && groups[1].second == 3)
            straightTop = 3;
    }
    if (straightTop != 0 && flush)
        return MakeHandValue(kStraightFlush, straightTop, 0, 0);
    if (groups[0].first == 4)
        return MakeHandValue(kFourOfAKind, groups[0].second, 0, maskOf(1));
    if (groups[0].first == 3 && groups[1].first == 2)
        return MakeHandValue(kFullHouse, groups[0].second, groups[1].second, 0);
    if (flush)
        return MakeHandValue(kFlush, 0, 0, maskOf(0));
    if (straightTop != 0)
        return MakeHandValue(kStraight, straightTop, 0, 0);
    if (groups[0].first == 3)
        return MakeHandValue(kThreeOfAKind, groups[0].second, 0, maskOf(1));
    if (groups[0].first == 2 && groups[1].first == 2)
        return MakeHandValue(kTwoPair, groups[0].second, groups[1].second, maskOf(2));
    if (groups[0].first == 2)
        return MakeHandValue(kOnePair, groups[0].second, 0, maskOf(1));
    return MakeHandValue(kHighCard, 0, 0, maskOf(0));
}

// The best high value of any five of seven cards.
inline HandValue ReferenceSevenCardValue(const RefCard* cards)
{
    HandValue best = 0;
    for (int skipA = 0; skipA < 7; ++skipA)
        for (int skipB = skipA + 1; skipB < 7; ++skipB) {
            RefCard five[5];
            int n = 0;
            for (int i = 0; i < 7; ++i)
                if (i != skipA && i != skipB)
                    five[n++] = cards[i];
            const HandValue v = ReferenceFiveCardValue(five, true);
            if (HighBeats(v, best))
                best = v;
        }
    return best;
}

} // namespace oddsmill::testing
