// The stud engines' fast trial path against the plain one it replaces: the one-product
// modulo against ModDeckCount, the value tables against the evaluator, and DealValues
// against DealTrial card for card, generator value for generator value, over every number
// of known cards a hand can hold.
#include <gtest/gtest.h>

#include <vector>

#include "eval/evaluators.h"
#include "eval/rank_tables.h"
#include "games/stud_range/stud_deal.h"

namespace oddsmill {
namespace {

    struct Hand {
        CardSlot slots[kStudHandSlots] = {};
    };
    struct Record {
        Hand hands[kStudMaxHands];
        CardSlot dead[kStudMaxDead] = {};
        int handCount = 0;
        int deadCount = 0;
        uint8_t rangeHand = 0;
    };

    // A high value and an eight-or-better low, as stud/8 keeps them.
    struct HighLow {
        HandValue high;
        uint16_t low;
        bool operator==(const HighLow&) const = default;
    };

    // The plain path, through the ladder rather than the fast evaluator.
    HighLow Reference(uint64_t cards)
    {
        const SuitMasks m = SuitMasksOf(cards);
        return { EvaluateHighLadder(m),
            EvaluateLowEight(RankMask(m.suits[0] | m.suits[1] | m.suits[2] | m.suits[3])) };
    }

    // The evaluation the engines hand to DealValues and BuildStudValueTables.
    HighLow Evaluate(uint64_t cards)
    {
        const SuitMasks m = SuitMasksOf(cards);
        return { EvaluateHighMasks(m),
            EvaluateLowEight(RankMask(m.suits[0] | m.suits[1] | m.suits[2] | m.suits[3])) };
    }

    // Hands h = 0.. with known[h] typed cards each (in slot order), the cards spread over
    // the deck (index 7 i mod 52, all distinct); slots 0 and 1 of a range hand stay open.
    Record MakeRecord(const std::vector<int>& known, bool rangeHand = false)
    {
        Record record;
        record.handCount = int(known.size());
        record.rangeHand = rangeHand ? 1 : 0;
        int next = 0;
        for (int h = 0; h < record.handCount; ++h) {
            const int first = h == 0 && rangeHand ? kStudHoleSlots : 0;
            for (int s = first; s < first + known[size_t(h)]; ++s) {
                const int index = (7 * next++) % kDeckSize;
                CardSlot& slot = record.hands[h].slots[s];
                slot.rank = uint8_t(index % kRankCount);
                slot.suit = uint8_t(index / kRankCount);
                slot.known = 1;
            }
        }
        return record;
    }

    StudDeal DealOf(Record& record)
    {
        StudDeal deal;
        Trace trace;
        uint8_t dupRank = 0, dupSuit = 0;
        EXPECT_EQ(
            SetupStudDeal(StudLayout(record), deal, trace, dupRank, dupSuit), EngineStatus::Ok);
        EXPECT_FALSE(DealsCommunityCard(deal));
        return deal;
    }

    TEST(ModDeckCountByProduct, AgreesWithModDeckCountForEveryValueAndDeckCount)
    {
        for (uint32_t divisor = 1; divisor <= uint32_t(kDeckSize); ++divisor)
            for (uint32_t value = 0; value <= uint32_t(Rng::kMax); ++value)
                ASSERT_EQ(ModDeckCountByProduct(value, divisor), ModDeckCount(value, divisor))
                    << value << " mod " << divisor;
    }

    TEST(StudValueTables, ValueEveryPairOfFreeCardsAsTheWholeHand)
    {
        BuildRankTables();
        // Hand 0 holds 0..6 known cards; hand 1 always five, so it has a two-card table.
        for (int known = 0; known < kStudHandSlots; ++known) {
            Record record = MakeRecord({ known, 5 });
            const StudDeal deal = DealOf(record);
            StudValueTables<HighLow> tables;
            BuildStudValueTables(deal, tables, Evaluate);
            for (int h = 0; h < 2; ++h) {
                const int open = kStudHandSlots - (h == 0 ? known : 5);
                ASSERT_EQ(tables.open[h], open);
                ASSERT_EQ(tables.table[h] != nullptr, open <= 2) << known << " " << h;
                if (tables.table[h] == nullptr)
                    continue;
                for (int a = 0; a < kDeckSize; ++a) {
                    const uint64_t first = uint64_t(1) << a;
                    if ((deal.deck.freeMask & first) == 0)
                        continue;
                    if (open == 1) {
                        ASSERT_EQ(tables.table[h][tables.Extend(0, first)],
                            Reference(deal.knownCards[h] | first));
                        continue;
                    }
                    for (int b = 0; b < kDeckSize; ++b) {
                        const uint64_t second = uint64_t(1) << b;
                        if (b == a || (deal.deck.freeMask & second) == 0)
                            continue;
                        ASSERT_EQ(tables.table[h][tables.Extend(tables.Extend(0, first), second)],
                            Reference(deal.knownCards[h] | first | second))
                            << known << " " << h << " " << a << " " << b;
                    }
                }
            }
        }
        // The range hand's hole cards change with its combination: no table for it.
        Record record = MakeRecord({ 3, 5 }, true);
        StudValueTables<HighLow> tables;
        BuildStudValueTables(DealOf(record), tables, Evaluate);
        EXPECT_EQ(tables.open[0], 2);
        EXPECT_EQ(tables.table[0], nullptr);
        EXPECT_NE(tables.table[1], nullptr);
    }

    // DealValues and DealTrial on two copies of one block's generator: the same values for
    // every hand in every trial, and the generators in step after each one. perCombo: the
    // trials of each combination of a range hand (from StudComboValues::kMinTrials on, its
    // table is refilled for each one).
    void ExpectSameDeals(const std::vector<int>& known, bool rangeHand, uint64_t perCombo = 0)
    {
        Record record = MakeRecord(known, rangeHand);
        const StudDeal deal = DealOf(record);
        RangeBlock range;
        const HolePair pairs[] = { { 5, 5, 1, 2 }, { 6, 7, 0, 0 }, { 11, 12, 1, 1 }, { 0, 3, 2, 3 },
            { 10, 10, 0, 3 } };
        for (const HolePair& p : pairs) {
            if ((deal.deck.freeMask & CardBit(p.rank1, p.suit1)) != 0
                && (deal.deck.freeMask & CardBit(p.rank2, p.suit2)) != 0)
                range.combos[range.comboCount++] = p;
        }
        ASSERT_TRUE(!rangeHand || range.comboCount >= 2);
        const uint64_t trials = rangeHand ? perCombo * uint64_t(range.comboCount) : 1500;
        StudValueTables<HighLow> tables;
        BuildStudValueTables(deal, tables, Evaluate);
        StudComboValues<HighLow> combo(deal, perCombo);
        EXPECT_EQ(!combo.values.empty(),
            rangeHand && perCombo >= combo.kMinTrials && kStudHandSlots - 2 - known[0] <= 2);
        StudDealer plain(deal, &range, perCombo), fast(deal, &range, perCombo);
        Rng plainRng(4242, 3), fastRng(4242, 3);
        plain.BeginBlock(0);
        fast.BeginBlock(0);
        const int hands = deal.handCount;
        for (uint64_t trial = 0; trial < trials; ++trial) {
            uint64_t cards[kStudMaxHands];
            ASSERT_TRUE(plain.DealTrial<false>(plainRng, trial, cards));
            HighLow values[kStudMaxHands];
            fast.DealValues(fastRng, trial, tables, combo.values.empty() ? nullptr : &combo, hands,
                values, Evaluate);
            for (int h = 0; h < hands; ++h)
                ASSERT_EQ(values[h], Reference(cards[h])) << "hand " << h << " trial " << trial;
            ASSERT_TRUE(fastRng.SameState(plainRng)) << trial;
        }
    }

    TEST(StudDealer, DealValuesDealsAndValuesAsDealTrial)
    {
        BuildRankTables();
        // Every count of known cards, alone and at tables of up to seven hands (the most
        // a Deck serves without a community card), in turn in every seat.
        const std::vector<std::vector<int>> shapes
            = { { 0 }, { 6 }, { 5, 3 }, { 3, 5 }, { 6, 6 }, { 4, 1 }, { 0, 2, 6 }, { 1, 3, 5, 2 },
                  { 3, 3, 3, 3, 3, 3 }, { 6, 5, 4, 3, 2, 1, 0 }, { 0, 1, 2, 3, 4, 5, 6 } };
        for (const std::vector<int>& known : shapes) {
            SCOPED_TRACE(testing::PrintToString(known));
            ExpectSameDeals(known, false);
        }
        // A range hand (its three board cards and fewer), before hands of each kind, with
        // and without its table.
        const std::vector<std::vector<int>> rangeShapes
            = { { 3, 5 }, { 4, 5 }, { 3, 3 }, { 1, 6, 2 }, { 0, 4, 4, 1 } };
        for (const std::vector<int>& known : rangeShapes) {
            SCOPED_TRACE("range " + testing::PrintToString(known));
            ExpectSameDeals(known, true, 300);
            ExpectSameDeals(known, true, StudComboValues<HighLow>::kMinTrials);
        }
    }

} // namespace
} // namespace oddsmill
