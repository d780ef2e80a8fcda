// The evaluator's inline fast paths against the case table they stand in for: for every
// four-card hand, the same value, the same KeepList and the same numbers drawn.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>

#include "cards/card.h"
#include "cards/rng.h"
#include "games/badugi/case_table.h"
#include "games/badugi/evaluate_cases.h"
#include "games/badugi/evaluator.h"

namespace oddsmill {
namespace {

    constexpr int kOrders = 24;
    // The first number in 0..11 covers both parities, every value mod 3 and every value
    // AND 3; the second, half the first, makes all four parity pairs for the cases that
    // draw twice.
    constexpr int kFirstNumbers = 12;

    // Order number `k` (0..23) of four cards, by its factorial digits.
    void Permute(const uint8_t cards[kBadugiHandSize], int k, uint8_t out[kBadugiHandSize])
    {
        uint8_t left[kBadugiHandSize] = { cards[0], cards[1], cards[2], cards[3] };
        int size = kBadugiHandSize;
        for (int i = 0; i < kBadugiHandSize; ++i) {
            const int pick = k % size;
            k /= size;
            out[i] = left[pick];
            for (int j = pick; j + 1 < size; ++j)
                left[j] = left[j + 1];
            --size;
        }
    }

    // Compares the public evaluator with the case table on one hand in one order, under
    // every script. Returns false on the first difference (already reported).
    bool SameAsCaseTable(const uint8_t cards[kBadugiHandSize])
    {
        for (int first = 0; first < kFirstNumbers; ++first) {
            const int script[2] = { first, first >> 1 };
            Rng fast, table;
            fast.Script(script, 2);
            table.Script(script, 2);
            KeepList fastKeep = 0, tableKeep = 0;
            const BadugiValue fastValue = EvaluateBadugiIndexes(cards, fastKeep, fast);
            const BadugiValue tableValue
                = badugi_cases::EvaluateShaped<true>(cards, &tableKeep, &table);
            const bool same = fastValue == tableValue && fastKeep == tableKeep
                && fast.ScriptedUsed() == table.ScriptedUsed();
            EXPECT_TRUE(same) << "cards " << int(cards[0]) << ' ' << int(cards[1]) << ' '
                              << int(cards[2]) << ' ' << int(cards[3]) << " first number " << first
                              << ": value " << std::hex << fastValue << '/' << tableValue
                              << " keep " << fastKeep << '/' << tableKeep << std::dec << " drawn "
                              << fast.ScriptedUsed() << '/' << table.ScriptedUsed();
            if (!same)
                return false;
            // Whether a case draws its first number cannot depend on that number: a hand
            // that drew none under one script draws none under any.
            if (table.ScriptedUsed() == 0)
                return true;
        }
        return true;
    }

    // The evaluator on a bare stream against the same evaluator on an Rng in the same state:
    // the same value and KeepList, and the stream left where the Rng is (the stream's path
    // draws its numbers ahead and moves on by as many as the case read). `seed` varies the
    // numbers from hand to hand, so every case meets both parities, every value mod 3 and
    // every value AND 3 many times over.
    bool SameOnAStream(const uint8_t cards[kBadugiHandSize], uint64_t seed)
    {
        Rng rng = Rng::FromSeed(seed);
        RngStream stream = rng.Stream();
        KeepList rngKeep = 0, streamKeep = 0;
        const BadugiValue rngValue = badugi_cases::Evaluate<true>(cards, &rngKeep, &rng);
        const BadugiValue streamValue = badugi_cases::Evaluate<true, RngStream>(
            badugi_cases::PackHand(cards), &streamKeep, &stream);
        Rng after = Rng::FromSeed(seed);
        after.Resume(stream);
        const bool same = rngValue == streamValue && rngKeep == streamKeep && after.SameState(rng);
        EXPECT_TRUE(same) << "cards " << int(cards[0]) << ' ' << int(cards[1]) << ' '
                          << int(cards[2]) << ' ' << int(cards[3]) << " seed " << seed << ": value "
                          << std::hex << rngValue << '/' << streamValue << " keep " << rngKeep
                          << '/' << streamKeep << std::dec;
        return same;
    }

    // Every hand in `ordersPerHand` orders: all 24, or the sorted one and one more that
    // cycles through the 24 from hand to hand.
    template <class Check> void CompareEveryHand(int ordersPerHand, Check check)
    {
        long long hands = 0;
        for (int a = 0; a < kDeckSize; ++a) {
            for (int b = a + 1; b < kDeckSize; ++b) {
                for (int c = b + 1; c < kDeckSize; ++c) {
                    for (int d = c + 1; d < kDeckSize; ++d) {
                        const uint8_t sorted[kBadugiHandSize]
                            = { uint8_t(a), uint8_t(b), uint8_t(c), uint8_t(d) };
                        for (int k = 0; k < ordersPerHand; ++k) {
                            const int order
                                = ordersPerHand == kOrders ? k : k * int(1 + hands % 23);
                            uint8_t cards[kBadugiHandSize];
                            Permute(sorted, order, cards);
                            if (!check(cards, uint64_t(hands) * kOrders + uint64_t(k)))
                                return;
                        }
                        ++hands;
                    }
                }
            }
        }
        EXPECT_EQ(hands, 270725);
    }

    bool SameAsCaseTableUnderEveryScript(const uint8_t cards[kBadugiHandSize], uint64_t)
    {
        return SameAsCaseTable(cards);
    }

    TEST(BadugiFastPath, EveryHandInTwoOrdersMatchesTheCaseTable)
    {
        CompareEveryHand(2, SameAsCaseTableUnderEveryScript);
    }

    TEST(BadugiFastPath, EveryHandInEveryOrderMatchesTheCaseTableExhaustive)
    {
        CompareEveryHand(kOrders, SameAsCaseTableUnderEveryScript);
    }

    TEST(BadugiFastPath, EveryHandInTwoOrdersEvaluatesOnAStreamAsOnTheGenerator)
    {
        CompareEveryHand(2, SameOnAStream);
    }

    // The stream's one-pair path draws its number itself, after the call: every order of
    // the positions, since which card the number picks depends on them.
    TEST(BadugiFastPath, EveryHandInEveryOrderEvaluatesOnAStreamAsOnTheGeneratorExhaustive)
    {
        CompareEveryHand(kOrders, SameOnAStream);
    }

    // The one-pair table against the cases it is built from, field by field.
    bool SameOnePairParts(const uint8_t cards[kBadugiHandSize], uint64_t)
    {
        uint32_t ranks = 0;
        for (int i = 0; i < kBadugiHandSize; ++i)
            ranks |= 1u << kBadugiCardCodes.aceLow[cards[i]];
        if (std::popcount(ranks) != kBadugiHandSize - 1)
            return true;
        const badugi_cases::PackedHand hand = badugi_cases::PackHand(cards);
        const badugi_cases::OnePairParts table = badugi_cases::OnePairPartsOf(hand);
        const badugi_cases::OnePairParts cases = badugi_cases::OnePairPartsByCases(hand);
        const bool same = table.value == cases.value && table.keepEven == cases.keepEven
            && table.keepOdd == cases.keepOdd && table.drawn == cases.drawn;
        EXPECT_TRUE(same) << "cards " << int(cards[0]) << ' ' << int(cards[1]) << ' '
                          << int(cards[2]) << ' ' << int(cards[3]) << std::hex << ": value "
                          << table.value << '/' << cases.value << " keeps " << table.keepEven << ' '
                          << table.keepOdd << '/' << cases.keepEven << ' ' << cases.keepOdd
                          << std::dec << " drawn " << table.drawn << '/' << cases.drawn;
        return same;
    }

    TEST(BadugiFastPath, EveryOnePairHandInEveryOrderReadsTheTableAsTheCases)
    {
        CompareEveryHand(kOrders, SameOnePairParts);
    }

    // The KeepLists of the one-pair cases, by hand: the comparison above is only as good as
    // the case table, so a few worked hands pin the table itself.
    TEST(BadugiFastPath, OnePairHandsKeepTheirCards)
    {
        struct Case {
            uint8_t cards[kBadugiHandSize];
            int first;
            BadugiValue value;
            KeepList keep;
        };
        // Card index = suit * 13 + rank, rank 0 the deuce .. 12 the ace.
        const Case kCases[] = {
            // E1: a pair of deuces, a five and a seven in four suits; even keeps the later deuce.
            { { 0, 13, 29, 44 }, 0, 0x20052, 0xFF030201u },
            { { 0, 13, 29, 44 }, 1, 0x20052, 0xFF030200u },
            // E5: the five and the seven in the first deuce's suit: the deuce outside it.
            { { 0, 13, 3, 5 }, 0, 0x30012, 0xFFFF0201u },
        };
        for (const Case& c : kCases) {
            const int script[1] = { c.first };
            Rng rng;
            rng.Script(script, 1);
            KeepList keep = 0;
            EXPECT_EQ(EvaluateBadugiIndexes(c.cards, keep, rng), c.value);
            EXPECT_EQ(keep, c.keep);
        }
    }

} // namespace
} // namespace oddsmill
