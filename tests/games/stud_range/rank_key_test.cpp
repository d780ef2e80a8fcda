// The rank keys of hands with three or four cards to come: the weights against every
// multiset of ranks, and the value tables against the ladder for every set of cards a hand
// can be dealt, high and eight-or-better low.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <set>
#include <vector>

#include "eval/evaluators.h"
#include "eval/rank_tables.h"
#include "games/stud_range/rank_key.h"
#include "games/stud_range/stud_deal.h"
#include "high_low.h"

namespace oddsmill {
namespace {

    // Calls visit(rank list) for every non-decreasing list of `cards` ranks.
    template <class Visit> void ForEachRankMultiset(int cards, Visit visit)
    {
        std::vector<int> ranks(static_cast<size_t>(cards), 0);
        while (true) {
            visit(ranks);
            int i = cards - 1;
            while (i >= 0 && ranks[size_t(i)] == kRankCount - 1)
                --i;
            if (i < 0)
                return;
            ++ranks[size_t(i)];
            for (int j = i + 1; j < cards; ++j)
                ranks[size_t(j)] = ranks[size_t(i)];
        }
    }

    TEST(RankKey, EveryMultisetOfRanksHasItsOwnSumInsideTheTable)
    {
        for (int cards = kMinKeyCards; cards <= kMaxKeyCards; ++cards) {
            std::set<uint32_t> sums;
            int multisets = 0;
            ForEachRankMultiset(cards, [&](const std::vector<int>& ranks) {
                uint32_t sum = 0;
                for (int rank : ranks)
                    sum += kRankWeights[cards][rank];
                EXPECT_LT(sum, RankKeyTableSize(cards));
                sums.insert(sum);
                ++multisets;
            });
            EXPECT_EQ(multisets, cards == 3 ? 455 : 1820);
            EXPECT_EQ(int(sums.size()), multisets) << cards << " ranks";
            // The weights sit above the suit counts without touching them.
            EXPECT_LE(uint64_t(RankKeyTableSize(cards) - 1) << kKeyWeightShift, UINT32_MAX);
        }
    }

    TEST(RankKey, EachCardsWordHoldsItsRanksWeightAndItsSuitsCount)
    {
        for (int cards = kMinKeyCards; cards <= kMaxKeyCards; ++cards)
            for (int suit = 0; suit < kSuitCount; ++suit)
                for (int rank = 0; rank < kRankCount; ++rank)
                    ASSERT_EQ(kRankKeyWords.words[cards][CardIndex(rank, suit)],
                        (kRankWeights[cards][rank] << kKeyWeightShift) | (1u << (4 * suit)));
        EXPECT_EQ(RankKeyStart(0), kKeySuitStart);
        // Two hearts and a spade.
        EXPECT_EQ(RankKeyStart(CardBit(0, 2) | CardBit(12, 2) | CardBit(5, 3)), 0x4533u);
    }

    // Every set of `dealt` cards a hand holding `known` can be dealt: the key flags a flush
    // exactly when five cards share a suit, and otherwise its table entry is the hand's value;
    // dealt plus the known cards make seven.
    void ExpectKeyedValues(uint64_t known, int dealt)
    {
        std::vector<HighLow> values;
        BuildRankKeyValues(known, dealt, values, Reference);
        ASSERT_EQ(values.size(), RankKeyTableSize(dealt));
        const uint32_t start = RankKeyStart(known);
        std::vector<int> free;
        for (int c = 0; c < kDeckSize; ++c)
            if (((known >> c) & 1u) == 0)
                free.push_back(c);
        const int n = int(free.size());
        std::vector<int> pick(static_cast<size_t>(dealt));
        for (int i = 0; i < dealt; ++i)
            pick[size_t(i)] = i;
        int flushes = 0;
        while (true) {
            uint64_t hand = known;
            uint32_t key = start;
            for (int i : pick) {
                hand |= uint64_t(1) << free[size_t(i)];
                key += kRankKeyWords.words[dealt][free[size_t(i)]];
            }
            const SuitMasks m = SuitMasksOf(hand);
            bool flush = false;
            for (uint16_t suit : m.suits)
                flush = flush || std::popcount(suit) >= 5;
            ASSERT_EQ((key & kKeyFlushBits) != 0, flush) << std::hex << hand;
            flushes += flush ? 1 : 0;
            if (!flush) {
                ASSERT_EQ(values[key >> kKeyWeightShift], Reference(hand)) << std::hex << hand;
            }
            int i = dealt - 1;
            while (i >= 0 && pick[size_t(i)] == n - dealt + i)
                --i;
            if (i < 0)
                break;
            ++pick[size_t(i)];
            for (int j = i + 1; j < dealt; ++j)
                pick[size_t(j)] = pick[size_t(j - 1)] + 1;
        }
        // Some flush can be dealt exactly when a suit holds 5 - dealt known cards.
        int mostOfASuit = 0;
        for (int suit = 0; suit < kSuitCount; ++suit)
            mostOfASuit
                = std::max(mostOfASuit, std::popcount((known >> (suit * kRankCount)) & kAllRanks));
        EXPECT_EQ(flushes > 0, mostOfASuit + dealt >= 5);
    }

    TEST(RankKey, ValuesEveryDealOfAHandAsTheLadder)
    {
        BuildRankTables();
        constexpr int kTwo = 0, kFive = 3, kSix = 4, kEight = 6, kNine = 7, kTen = 8, kQueen = 10,
                      kKing = 11, kAce = 12;
        constexpr int kClubs = 0, kDiamonds = 1, kHearts = 2, kSpades = 3;
        // Three known cards and four to come (a range hand's three board cards, its two
        // hole cards among the four): suited and high, a trips of deuces that leaves one
        // deuce, low cards of three suits.
        SCOPED_TRACE("four to come");
        ExpectKeyedValues(
            CardBit(kAce, kHearts) | CardBit(kKing, kHearts) | CardBit(kQueen, kHearts), 4);
        ExpectKeyedValues(
            CardBit(kTwo, kClubs) | CardBit(kTwo, kDiamonds) | CardBit(kTwo, kSpades), 4);
        ExpectKeyedValues(
            CardBit(kAce, kClubs) | CardBit(kFive, kDiamonds) | CardBit(kEight, kSpades), 4);
        // Four known and three to come: two pair (no flush to come), a gapped straight in
        // two suits.
        SCOPED_TRACE("three to come");
        ExpectKeyedValues(CardBit(kNine, kClubs) | CardBit(kNine, kDiamonds)
                | CardBit(kTen, kHearts) | CardBit(kTen, kSpades),
            3);
        ExpectKeyedValues(CardBit(kSix, kSpades) | CardBit(kEight, kSpades)
                | CardBit(kNine, kHearts) | CardBit(kTen, kHearts),
            3);
    }

} // namespace
} // namespace oddsmill
