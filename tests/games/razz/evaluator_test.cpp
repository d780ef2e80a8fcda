// The razz evaluator: its table against the obvious walk, a table of hands with exact
// values and descriptions, the value order against the ace-to-five order, the known counts,
// and every five-, six- and seven-card hand against the best-of-subsets reference.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "cards/card.h"
#include "cards/text.h"
#include "games/razz/evaluator.h"
#include "razz_reference.h"

namespace oddsmill {
namespace {

    using razz_test::AceLow;
    using razz_test::BestKey;
    using razz_test::Encode;
    using razz_test::LowKey;
    using razz_test::ReferenceValue;

    class RazzEvaluator : public ::testing::Test {
    protected:
        static void SetUpTestSuite() { BuildRazzTables(); }
    };

    // The cards of `ascii` claimed from a fresh deck, evaluated both ways the engine can.
    RazzValue RazzOf(const char* ascii)
    {
        char16_t text[kInputTextSize] = {};
        for (size_t i = 0; ascii[i] != 0; ++i)
            text[i] = char16_t(ascii[i]);
        CardList list;
        ParseCardList(text, list);
        Deck deck;
        BuildDeck(deck);
        const Card* cards[kRazzMaxCards] = {};
        for (int i = 0; i < list.count; ++i) {
            cards[i] = ClaimCard(deck, list.ranks[i], list.suits[i]);
            EXPECT_NE(cards[i], nullptr) << ascii;
        }
        EXPECT_GE(list.count, kRazzMinCards) << ascii;
        EXPECT_LE(list.count, kRazzMaxCards) << ascii;
        const RazzValue value = EvaluateRazz(cards, list.count);
        if (list.count == kRazzMaxCards) {
            EXPECT_EQ(EvaluateRazz(cards), value) << ascii;
        }
        return value;
    }

    std::string Describe(RazzValue value)
    {
        char text[96];
        const size_t length = DescribeRazzValue(value, text, sizeof text);
        EXPECT_EQ(length, std::string(text).size());
        return text;
    }

    TEST_F(RazzEvaluator, LowFiveTableMatchesTheLowestFiveRanksOfEveryMask)
    {
        for (int m = 0; m < kRankMaskCount; ++m) {
            std::vector<int> aceLow;
            for (int rank = 0; rank < kRankCount; ++rank)
                if (m & (1 << rank))
                    aceLow.push_back(AceLow(rank));
            std::sort(aceLow.begin(), aceLow.end());
            uint32_t expected = 0;
            if (aceLow.size() >= 5)
                for (int i = 0; i < 5; ++i)
                    expected |= 1u << aceLow[size_t(i)];
            ASSERT_EQ(RazzTables().lowFive[m], expected) << std::hex << m;
        }
    }

    TEST_F(RazzEvaluator, HandsWithTheirExactValuesAndDescriptions)
    {
        struct Case {
            const char* cards;
            RazzValue value;
            const char* description;
        };
        const Case cases[] = {
            // The wheel is the best hand; the kings do not play.
            { "as 2d 3h 4c 5s kd kh", 0x0100001F, "5-4-3-2-A low" },
            // Straights and flushes do not count against a hand.
            { "as 2s 3s 4s 5s 9d 9h", 0x0100001F, "5-4-3-2-A low" },
            { "6c 5d 4h 3s 2c ad", 0x0100001F, "5-4-3-2-A low" },
            { "8c 6d 4h 3s 2c kd qh", 0x010000AE, "8-6-4-3-2 low" },
            { "6d 4h 3s 2c ah", 0x0100002F, "6-4-3-2-A low" },
            // Five ranks avoid the pairs, however high they are.
            { "ac ad kc kd qh js th", 0x01001E01, "K-Q-J-T-A low" },
            // Four ranks: the lowest rank held twice pairs, the other three are kickers.
            { "ac ad 2c 2d 3c 3d 4h", 0x0200000E, "pair of aces, 4-3-2" },
            { "2c 2d 3h 3s kc kd ah", 0x02101005, "pair of deuces, K-3-A" },
            { "7c 7d 6h 6s 5c 5d 4h", 0x02400068, "pair of fives, 7-6-4" },
            { "kc kd kh ks qd jh th", 0x02C00E00, "pair of kings, Q-J-T" },
            // Three ranks, all paired: the two lowest pairs and the highest as kicker.
            { "qc qd 4h 4s 4c jd jh", 0x03A30800, "two pair, jacks and fours, Q" },
            { "9c 9d 9h 9s 3c 3d 2h", 0x03820002, "two pair, nines and threes, 2" },
            { "ac ad 2c 2d kh", 0x03101000, "two pair, deuces and aces, K" },
            // Six cards can be left with trips, five with quads.
            { "9c 9d 9h 9s 4c 8d", 0x04800088, "three of a kind, nines, 8-4" },
            { "3c 3d 3h ac kd", 0x04201001, "three of a kind, threes, K-A" },
            { "2c 2d 2h 2s kc", 0x08101000, "four of a kind, deuces, K" },
            // Two ranks: the lower rank takes the trips when both can.
            { "kc kd kh ks qc qd qh", 0x07BC0000, "full house, queens full of kings" },
            { "7c 7d 7h 2c 2d 2h 2s", 0x07160000, "full house, deuces full of sevens" },
            { "5c 5d 5h 9c 9d 9h", 0x07480000, "full house, fives full of nines" },
            { "ac ad 4c 4d 4h 4s", 0x07300000, "full house, fours full of aces" },
            { "3c 3d 3h ac ad", 0x07200000, "full house, threes full of aces" },
        };
        for (const Case& c : cases) {
            const RazzValue value = RazzOf(c.cards);
            EXPECT_EQ(value, c.value) << c.cards << std::hex << " got 0x" << value;
            EXPECT_EQ(Describe(value), c.description) << c.cards;
        }
        // Suits never matter.
        EXPECT_EQ(RazzOf("8h 6h 4h 3h 2h kh qh"), RazzOf("8c 6d 4h 3s 2c kd qh"));
    }

    TEST_F(RazzEvaluator, DescriptionsStayInsideTheirBuffer)
    {
        char text[6] = "xxxxx";
        EXPECT_EQ(DescribeRazzValue(kRazzBest, text, 0), 0u);
        EXPECT_STREQ(text, "xxxxx");
        EXPECT_EQ(DescribeRazzValue(kRazzBest, text, sizeof text), 5u);
        EXPECT_STREQ(text, "5-4-3");
        EXPECT_EQ(Describe(0), "not a razz value");
    }

    TEST_F(RazzEvaluator, LowerValuesAreTheBetterLows)
    {
        struct Case {
            const char* better;
            const char* worse;
        };
        const Case cases[] = {
            { "5c 4d 3h 2s ac", "6c 4d 3h 2s ac" },
            { "6c 4d 3h 2s ac", "6c 5d 3h 2s ac" }, // the second card decides
            { "8c 7d 6h 5s 4c", "9c 4d 3h 2s ac" }, // the highest card decides first
            { "kc qd jh ts 9c", "ac ad 2c 3d 4h" }, // any no-pair hand beats a pair
            { "ac ad kc qd jh", "2c 2d 3h 4s 5c" }, // the pair before the kickers
            { "2c 2d kh qs jc", "3c 3d 4h 5s 6c" },
            { "kc kd qh qs jc", "ac ad ah 2s 3c" }, // two pair beat trips
            { "qc qd qh 9s 8c", "ac ad ah 2s 2c" }, // trips beat a full house
            { "kc kd kh qs qc", "ac ad ah as 2c" }, // a full house beats quads
        };
        for (const Case& c : cases) {
            EXPECT_TRUE(LowBeats(RazzOf(c.better), RazzOf(c.worse)))
                << c.better << " / " << c.worse;
            EXPECT_FALSE(LowBeats(RazzOf(c.worse), RazzOf(c.better)))
                << c.worse << " / " << c.better;
        }
        EXPECT_EQ(RazzOf("5c 4d 3h 2s ac"), kRazzBest);
    }

    // Every five-card rank multiset (the 6,175 classes of ace-to-five lows): the values sort
    // exactly as the keys of the reference, and no two classes share a value.
    TEST_F(RazzEvaluator, ValueOrderIsTheAceToFiveOrder)
    {
        std::map<LowKey, RazzValue> classes;
        int ranks[5];
        for (ranks[0] = 0; ranks[0] < kRankCount; ++ranks[0])
            for (ranks[1] = ranks[0]; ranks[1] < kRankCount; ++ranks[1])
                for (ranks[2] = ranks[1]; ranks[2] < kRankCount; ++ranks[2])
                    for (ranks[3] = ranks[2]; ranks[3] < kRankCount; ++ranks[3])
                        for (ranks[4] = ranks[3]; ranks[4] < kRankCount; ++ranks[4]) {
                            if (ranks[0] == ranks[4])
                                continue; // five of a rank
                            int aceLow[5];
                            uint64_t packed = 0;
                            int used[kRankCount] = {};
                            for (int i = 0; i < 5; ++i) {
                                aceLow[i] = AceLow(ranks[i]);
                                packed |= uint64_t(1) << (16 * used[ranks[i]]++ + ranks[i]);
                            }
                            const LowKey key = BestKey(aceLow, 5);
                            ASSERT_EQ(EvaluateRazzPacked(packed), Encode(key));
                            classes.emplace(key, Encode(key));
                        }
        ASSERT_EQ(classes.size(), 6175u);
        RazzValue previous = 0;
        for (const auto& [key, value] : classes) {
            EXPECT_TRUE(LowBeats(previous, value)) << std::hex << previous << " " << value;
            previous = value;
        }
    }

    // Binomial coefficients small enough for the counts below.
    constexpr uint64_t Choose(uint64_t n, uint64_t k)
    {
        uint64_t result = 1;
        for (uint64_t i = 1; i <= k; ++i)
            result = result * (n - k + i) / i;
        return result;
    }

    // Seven-card hands by the category of their razz value, counted by rank pattern: choose
    // the ranks of each multiplicity, then the suits (C(4, n) for a rank held n times).
    constexpr uint64_t kSevenNoPair = Choose(13, 7) * 16384 // seven ranks
        + 13 * Choose(12, 5) * 6 * 1024 // a pair and five singles
        + Choose(13, 2) * Choose(11, 3) * 36 * 64 // two pairs and three singles
        + 13 * Choose(12, 4) * 4 * 256; // trips and four singles
    constexpr uint64_t kSevenOnePair = 13 * Choose(12, 3) * 1 * 64 // quads and three singles
        + 13 * 12 * Choose(11, 2) * 4 * 6 * 16 // trips, a pair, two singles
        + Choose(13, 3) * 10 * 216 * 4; // three pairs and a single
    constexpr uint64_t kSevenTwoPair = 13 * 12 * 11 * 1 * 6 * 4 // quads, a pair, a single
        + Choose(13, 2) * 11 * 16 * 4 // two trips and a single
        + 13 * Choose(12, 2) * 4 * 36; // trips and two pairs
    constexpr uint64_t kSevenFullHouse = 13 * 12 * 1 * 4; // quads and trips
    static_assert(kSevenNoPair + kSevenOnePair + kSevenTwoPair + kSevenFullHouse == 133784560);

    // Every hand of `Size` cards, in card order rank first, so that each hand's ranks come
    // sorted and name their multiset by the combinatorial number system. The reference is
    // computed once per multiset (razz ignores suits); the evaluator sees every hand.
    template <int Size> class AllHands {
    public:
        static constexpr int kMultisets = int(Choose(kRankCount + Size - 1, Size));

        AllHands()
            : memo_(kMultisets, 0)
            , seen_((uint64_t(1) << 28) / 64, 0)
        {
            for (int n = 0; n < 32; ++n)
                for (int k = 0; k <= Size; ++k)
                    choose_[n][k] = k <= n ? uint32_t(Choose(uint64_t(n), uint64_t(k))) : 0;
            Walk(0, 0, 0, 0);
        }

        uint64_t total = 0;
        uint64_t mismatches = 0;
        uint64_t categories[16] = {};
        uint64_t firstMismatch = 0; // its packed suit masks
        uint64_t Distinct() const
        {
            uint64_t distinct = 0;
            for (uint64_t word : seen_)
                distinct += uint64_t(std::popcount(word));
            return distinct;
        }

    private:
        void Walk(int depth, int from, uint64_t packed, uint32_t index)
        {
            for (int card = from; card < kDeckSize; ++card) {
                const int rank = card / kSuitCount;
                ranks_[depth] = rank;
                const uint64_t hand = packed | uint64_t(1) << ((card % kSuitCount) * 16 + rank);
                const uint32_t next = index + choose_[rank + depth][depth + 1];
                if (depth + 1 < Size) {
                    Walk(depth + 1, card + 1, hand, next);
                    continue;
                }
                const RazzValue value = EvaluateRazzPacked(hand);
                RazzValue& expected = memo_[next];
                if (expected == 0)
                    expected = ReferenceValue(ranks_, Size);
                if (value != expected && mismatches++ == 0)
                    firstMismatch = hand;
                ++categories[CategoryOf(value)];
                seen_[(value >> 6) & 0x3FFFFF] |= uint64_t(1) << (value & 63);
                ++total;
            }
        }

        std::vector<RazzValue> memo_;
        std::vector<uint64_t> seen_;
        uint32_t choose_[32][Size + 1];
        int ranks_[Size] = {};
    };

    TEST_F(RazzEvaluator, AllFiveSixAndSevenCardHandsMatchTheReferenceExhaustive)
    {
        {
            const AllHands<5> five;
            EXPECT_EQ(five.total, 2598960u);
            EXPECT_EQ(five.mismatches, 0u) << std::hex << five.firstMismatch;
            EXPECT_EQ(five.categories[kHighCard], Choose(13, 5) * 1024);
            EXPECT_EQ(five.categories[kOnePair], 13 * Choose(12, 3) * 6 * 64);
            EXPECT_EQ(five.categories[kTwoPair], Choose(13, 2) * 11 * 36 * 4);
            EXPECT_EQ(five.categories[kThreeOfAKind], 13 * Choose(12, 2) * 4 * 16);
            EXPECT_EQ(five.categories[kFullHouse], 13u * 12u * 4u * 6u);
            EXPECT_EQ(five.categories[kFourOfAKind], 13u * 12u * 4u);
            EXPECT_EQ(five.Distinct(), 6175u);
        }
        {
            const AllHands<6> six;
            EXPECT_EQ(six.total, 20358520u);
            EXPECT_EQ(six.mismatches, 0u) << std::hex << six.firstMismatch;
            EXPECT_EQ(six.categories[kHighCard], 16912896u);
            EXPECT_EQ(six.categories[kOnePair], 3203200u);
            EXPECT_EQ(six.categories[kTwoPair], 226512u);
            EXPECT_EQ(six.categories[kThreeOfAKind], 13 * Choose(12, 2) * 1 * 16);
            EXPECT_EQ(six.categories[kFullHouse], 13u * 12u * 6u + Choose(13, 2) * 16);
            EXPECT_EQ(six.categories[kFourOfAKind], 0u);
            // Every class of five but the 156 quads.
            EXPECT_EQ(six.Distinct(), 6175u - 156u);
        }
        const AllHands<7> seven;
        EXPECT_EQ(seven.total, 133784560u);
        EXPECT_EQ(seven.mismatches, 0u) << std::hex << seven.firstMismatch;
        EXPECT_EQ(seven.categories[0], 0u);
        EXPECT_EQ(seven.categories[kHighCard], kSevenNoPair);
        EXPECT_EQ(seven.categories[kHighCard], 127615488u);
        EXPECT_EQ(seven.categories[kOnePair], kSevenOnePair);
        EXPECT_EQ(seven.categories[kTwoPair], kSevenTwoPair);
        EXPECT_EQ(seven.categories[kThreeOfAKind], 0u);
        EXPECT_EQ(seven.categories[kFullHouse], kSevenFullHouse);
        EXPECT_EQ(seven.categories[kFourOfAKind], 0u);
        // 1287 sets of five ranks; 13 pairs with 220 kicker sets; 78 pairs of pairs with 11
        // kickers; and 78 full houses, the lower rank always the trips.
        EXPECT_EQ(seven.Distinct(), 1287u + 2860u + 858u + 78u);
    }

    // The same seven-card counts again, without the exhaustive walk: every rank multiset once,
    // weighted by its number of suit choices.
    TEST_F(RazzEvaluator, SevenCardCategoryCountsByRankMultiset)
    {
        uint64_t categories[16] = {};
        uint64_t total = 0;
        int counts[kRankCount] = {};
        auto visit = [&](auto&& self, int rank, int left) -> void {
            if (rank == kRankCount) {
                if (left != 0)
                    return;
                uint64_t packed = 0;
                uint64_t weight = 1;
                for (int r = 0; r < kRankCount; ++r) {
                    weight *= Choose(4, uint64_t(counts[r]));
                    for (int s = 0; s < counts[r]; ++s)
                        packed |= uint64_t(1) << (16 * s + r);
                }
                categories[CategoryOf(EvaluateRazzPacked(packed))] += weight;
                total += weight;
                return;
            }
            for (int n = 0; n <= std::min(4, left); ++n) {
                counts[rank] = n;
                self(self, rank + 1, left - n);
            }
            counts[rank] = 0;
        };
        visit(visit, 0, kRazzMaxCards);
        EXPECT_EQ(total, 133784560u);
        EXPECT_EQ(categories[kHighCard], kSevenNoPair);
        EXPECT_EQ(categories[kOnePair], kSevenOnePair);
        EXPECT_EQ(categories[kTwoPair], kSevenTwoPair);
        EXPECT_EQ(categories[kFullHouse], kSevenFullHouse);
        // The hands with no five-card low free of pairs.
        EXPECT_EQ(total - categories[kHighCard], 6169072u);
    }

} // namespace
} // namespace oddsmill
