// The Badugi evaluator: the worked examples with their random numbers, and every four-card
// hand against a search over all subsets.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "badugi_test_util.h"
#include "games/badugi/evaluator.h"

namespace oddsmill {
namespace {

    using test::HandOf;

    struct EvalCase {
        const char* cards;
        std::vector<int> script; // the numbers the case is fed, all of them consumed
        BadugiValue value;
        std::vector<int> keep; // KeepList entries 0.. (positions, lowest card first)
    };

    KeepList KeepListOf(const std::vector<int>& positions)
    {
        KeepList keep = kEmptyKeepList;
        for (size_t k = 0; k < positions.size(); ++k) {
            keep &= ~(0xFFu << (8 * k));
            keep |= uint32_t(positions[k]) << (8 * k);
        }
        return keep;
    }

    const EvalCase kCases[] = {
        // A1: four ranks, four suits; the order follows the cards, not the positions.
        { "Ah 2c 3d 4s", {}, 0x1000F, { 0, 1, 2, 3 } },
        { "4s 3d 2c Ah", {}, 0x1000F, { 3, 2, 1, 0 } },
        { "Kh Qd Jc Ts", {}, 0x11E00, { 3, 2, 1, 0 } },
        // A2, A3, A4: the lowest card of every suit.
        { "Ah 2h 3d 4s", {}, 0x2000D, { 0, 2, 3 } },
        { "Ah 2h 3d 4d", {}, 0x30005, { 0, 2 } },
        { "5h Ah 9h Kh", {}, 0x40001, { 1 } },
        { "5h 9h Kh As", {}, 0x30011, { 3, 0 } },
        { "As 2h 3h 4h", {}, 0x30003, { 0, 1 } },
        { "2h 3h 4h As", {}, 0x30003, { 3, 0 } },
        // B: rand() AND 3 names the position.
        { "7s 7h 7d 7c", { 2 }, 0x40040, { 2 } },
        { "7s 7h 7d 7c", { 7 }, 0x40040, { 3 } },
        // C1: rand() mod 3, moved to 3 when it names the odd card.
        { "9c 9d 9h 4s", { 4 }, 0x30108, { 3, 1 } },
        { "4s 9c 9d 9h", { 0 }, 0x30108, { 0, 3 } },
        { "4s 9c 9d 9h", { 3 }, 0x30108, { 0, 3 } },
        { "4s 9c 9d 9h", { 1 }, 0x30108, { 0, 1 } },
        { "4s 9c 9d 9h", { 5 }, 0x30108, { 0, 2 } },
        // C2: even the first, odd the second trips card outside the odd card's suit.
        { "9c 9d 9h 4c", { 0 }, 0x30108, { 3, 1 } },
        { "9c 9d 9h 4c", { 1 }, 0x30108, { 3, 2 } },
        // D1: one number per pair, the first pair (holding position 0) first.
        { "2c 2d 3h 3s", { 0, 1 }, 0x30006, { 0, 3 } },
        { "2c 2d 3h 3s", { 1, 0 }, 0x30006, { 1, 2 } },
        { "3h 2c 3s 2d", { 1, 2 }, 0x30006, { 1, 2 } },
        // D2: the suit holding two cards keeps the first pair's card.
        { "2c 3c 2d 3h", {}, 0x30006, { 0, 3 } },
        { "3h 2c 3c 2d", {}, 0x30006, { 3, 2 } },
        // D3: odd picks the first suit for the first pair, even the second.
        { "2c 2d 3c 3d", { 1 }, 0x30006, { 0, 3 } },
        { "2c 2d 3c 3d", { 0 }, 0x30006, { 1, 2 } },
        { "3d 2c 3c 2d", { 1 }, 0x30006, { 3, 2 } },
        // E1: odd keeps the first pair card, even the second.
        { "Ah 2c 3d 3s", { 0 }, 0x20007, { 0, 1, 3 } },
        { "Ah 2c 3d 3s", { 1 }, 0x20007, { 0, 1, 2 } },
        // E2: the pair card whose suit holds no other card.
        { "Ac Ad 2c 3h", {}, 0x20007, { 1, 2, 3 } },
        // E3: the lower single and a pair card by parity.
        { "Ac Ad 2h 3h", { 1 }, 0x30003, { 0, 2 } },
        { "Ac Ad 2h 3h", { 0 }, 0x30003, { 1, 2 } },
        // E4: the pair with the lower single when the pair is below the higher single.
        { "2c 2d 3d 4c", {}, 0x30006, { 0, 2 } },
        { "8c 8d 3c 5d", {}, 0x30014, { 2, 3 } },
        { "Kc Kd 2c 3d", {}, 0x30006, { 2, 3 } },
        // E5: the lower single and the pair card of the other suit.
        { "Kc Kd 2c 3c", {}, 0x31002, { 2, 1 } },
    };

    TEST(BadugiEvaluator, WorkedExamplesWithTheirNumbers)
    {
        for (const EvalCase& c : kCases) {
            SCOPED_TRACE(c.cards);
            const auto hand = HandOf(c.cards);
            Rng rng;
            rng.Script(c.script.data(), c.script.size());
            KeepList keep = 0;
            EXPECT_EQ(EvaluateBadugiIndexes(hand.data(), keep, rng), c.value);
            EXPECT_EQ(rng.ScriptedUsed(), c.script.size());
            EXPECT_EQ(keep, KeepListOf(c.keep)) << std::hex << keep;
            EXPECT_EQ(EvaluateBadugiIndexes(hand.data()), c.value);
        }
    }

    TEST(BadugiEvaluator, ValueAloneDrawsNoNumber)
    {
        const int script[] = { 1, 2, 3 };
        for (const EvalCase& c : kCases) {
            Rng rng;
            rng.Script(script, 3);
            EvaluateBadugiIndexes(HandOf(c.cards).data());
            EXPECT_EQ(rng.ScriptedUsed(), 0u) << c.cards;
        }
    }

    TEST(BadugiEvaluator, CardOverloadsMatchTheIndexes)
    {
        Deck deck;
        BuildDeck(deck);
        for (const EvalCase& c : kCases) {
            const auto hand = HandOf(c.cards);
            const Card* cards[4];
            for (int i = 0; i < 4; ++i)
                cards[i] = &deck.cards[hand[i]];
            Rng a, b;
            a.Script(c.script.data(), c.script.size());
            b.Script(c.script.data(), c.script.size());
            KeepList fromCards = 0, fromIndexes = 0;
            EXPECT_EQ(EvaluateBadugi(cards), c.value);
            EXPECT_EQ(EvaluateBadugi(cards, fromCards, a),
                EvaluateBadugiIndexes(hand.data(), fromIndexes, b));
            EXPECT_EQ(fromCards, fromIndexes);
        }
    }

    TEST(BadugiEvaluator, Descriptions)
    {
        const std::pair<BadugiValue, const char*> cases[] = {
            { 0x1000F, "4-card badugi 4-3-2-A" },
            { 0x11E00, "4-card badugi K-Q-J-T" },
            { 0x20007, "3-card 3-2-A" },
            { 0x30108, "2-card 9-4" },
            { 0x41000, "1-card K" },
        };
        for (const auto& [value, text] : cases) {
            char out[64];
            EXPECT_EQ(DescribeBadugiValue(value, out, sizeof out), std::strlen(text));
            EXPECT_STREQ(out, text);
        }
        char small[6];
        DescribeBadugiValue(0x1000F, small, sizeof small);
        EXPECT_STREQ(small, "4-car");
    }

    // The KeepList names a best sub-hand, lowest card first, and nothing more.
    void ExpectKeepNamesBest(const uint8_t cards[4], KeepList keep, BadugiValue best)
    {
        const int size = BadugiSize(best);
        uint32_t ranks = 0, suits = 0, positions = 0;
        int previous = -1;
        for (int k = 0; k < 4; ++k) {
            const uint8_t p = KeepEntry(keep, k);
            if (k >= size) {
                ASSERT_EQ(p, kKeepNone);
                continue;
            }
            ASSERT_LT(p, 4);
            ASSERT_EQ(positions & (1u << p), 0u);
            const int aceLow = AceLow(cards[p] % kRankCount);
            ASSERT_GT(aceLow, previous);
            ASSERT_EQ(suits & (1u << (cards[p] / kRankCount)), 0u);
            previous = aceLow;
            positions |= 1u << p;
            ranks |= 1u << aceLow;
            suits |= 1u << (cards[p] / kRankCount);
        }
        ASSERT_EQ(ranks, best & 0x1FFF);
    }

    // Permutation number `k` (0..23) of four cards, by its factorial digits.
    void Permute(const uint8_t cards[4], int k, uint8_t out[4])
    {
        uint8_t left[4] = { cards[0], cards[1], cards[2], cards[3] };
        int size = 4;
        for (int i = 0; i < 4; ++i) {
            const int pick = k % size;
            k /= size;
            out[i] = left[pick];
            for (int j = pick; j + 1 < size; ++j)
                left[j] = left[j + 1];
            --size;
        }
    }

    TEST(BadugiEvaluator, EveryFourCardHandMatchesTheSubsetSearch)
    {
        // Scripts that cover both parities of one or two numbers, every rand() mod 3 and
        // every rand() AND 3.
        static const int kScripts[][2]
            = { { 0, 0 }, { 1, 1 }, { 2, 0 }, { 3, 1 }, { 0, 1 }, { 1, 2 } };
        long long hands = 0;
        long long bySize[5] = {};
        for (int a = 0; a < kDeckSize; ++a) {
            for (int b = a + 1; b < kDeckSize; ++b) {
                for (int c = b + 1; c < kDeckSize; ++c) {
                    for (int d = c + 1; d < kDeckSize; ++d) {
                        const uint8_t sorted[4]
                            = { uint8_t(a), uint8_t(b), uint8_t(c), uint8_t(d) };
                        // Each hand also in one other order, cycling through all 24.
                        uint8_t permuted[4];
                        Permute(sorted, int(hands % 24), permuted);
                        const BadugiValue best = test::SlowBadugi(sorted);
                        ++hands;
                        ++bySize[BadugiSize(best)];
                        const uint8_t* const orders[2] = { sorted, permuted };
                        for (const uint8_t* cards : orders) {
                            ASSERT_EQ(EvaluateBadugiIndexes(cards), best)
                                << a << ' ' << b << ' ' << c << ' ' << d;
                            for (const auto& script : kScripts) {
                                Rng rng;
                                rng.Script(script, 2);
                                KeepList keep = 0;
                                ASSERT_EQ(EvaluateBadugiIndexes(cards, keep, rng), best);
                                ASSERT_LE(rng.ScriptedUsed(), 2u);
                                ExpectKeepNamesBest(cards, keep, best);
                                if (HasFatalFailure())
                                    return;
                            }
                        }
                    }
                }
            }
        }
        EXPECT_EQ(hands, 270725);
        // Four different ranks in four different suits: C(13,4) rank sets times 4! suits.
        EXPECT_EQ(bySize[4], 17160);
        EXPECT_EQ(bySize[1] + bySize[2] + bySize[3] + bySize[4], 270725);
    }

} // namespace
} // namespace oddsmill
