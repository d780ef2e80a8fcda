// What the range hand's categories each did, against an enumeration of every deal.
#include <gtest/gtest.h>

#include <cmath>

#include "eval/evaluators.h"
#include "games/stud_hi/engine.h"
#include "stud_hi_test_util.h"

namespace oddsmill {
namespace {

    using test::Cards;
    using test::MakeRangeHand;
    using test::MakeSim;
    using test::Simulate;
    using test::TypedCard;

    // Packs the cards into a 52-bit set, one bit per card at its CardIndex, so that hands can be
    // joined with | and tested for a card with &. A card listed twice sets the same bit and counts
    // once.
    uint64_t Bits(const std::vector<TypedCard>& cards)
    {
        uint64_t bits = 0;
        for (const TypedCard& card : cards)
            bits |= uint64_t(1) << CardIndex(card.rank, card.suit);
        return bits;
    }

    // Hand 0's exact EV with these hole cards, hand 1's seventh card dealt from the rest.
    double ExactEv(const std::string& hole, const std::string& board, const std::string& other)
    {
        // Two hole cards and five board cards complete hand 0, so its value is found once and only
        // hand 1 changes in the loop.
        const uint64_t hand0 = Bits(Cards(hole)) | Bits(Cards(board));
        const uint64_t hand1 = Bits(Cards(other));
        const HandValue value0 = EvaluateHighMasks(SuitMasksOf(hand0));
        double share = 0;
        int deals = 0;
        for (int card = 0; card < 52; ++card) {
            const uint64_t bit = uint64_t(1) << card;
            if (((hand0 | hand1) & bit) != 0)
                continue;
            const HandValue value1 = EvaluateHighMasks(SuitMasksOf(hand1 | bit));
            // The share is in percentage points, 50 for a tie and 100 for a win, to be on the same
            // scale as EquityPercent in the test below.
            share += value0 == value1 ? 50 : HighBeats(value0, value1) ? 100 : 0;
            ++deals;
        }
        // Seven and six distinct known cards leave 39 deals, so the divisor is not zero.
        return share / deals;
    }

    TEST(StudHiCategories, EachCategorysEvIsTheMeanOfItsCombinationsExactEvs)
    {
        BuildRankTables();
        const std::string board = "Kc 9d 4h 4s Js"; // door, fourth to seventh street
        const std::string other = "Ad Ac 8c 8d 3c 6s";
        struct Combo {
            const char* hole;
            int category;
        };
        const Combo combos[] = { { "Kd Kh", kRolledUpCategory }, { "Ks Ah", kSplitPairCategory },
            { "Qc Tc", kHiCardsCategory }, { "2d 7h", kHiCardsCategory } };
        // Four combinations at 40000 trials each make a run of 160000, which divides evenly among
        // them.
        constexpr int kPerCombo = 40000;
        auto sim = MakeSim({ "", other }, "", kPerCombo * int(std::size(combos)));
        std::vector<std::string> holes;
        for (const Combo& combo : combos)
            holes.push_back(combo.hole);
        MakeRangeHand(*sim, board, holes);
        // Entry c must describe the hole cards at the same place in holes, and the counts must
        // agree with the tags, because the expected trials and means are worked out from them. Hi
        // cards ends at 2, the other two categories in use at 1.
        for (size_t c = 0; c < std::size(combos); ++c) {
            sim->range.comboCategory[c] = uint8_t(combos[c].category);
            ++sim->range.categoryCounts[combos[c].category];
        }
        Simulate(*sim, 3);
        ASSERT_EQ(sim->status, EngineStatus::Ok);

        // Dividing by the category's size turns the sum into a mean: each of the two hi card
        // combinations adds half its EV.
        double expected[kCategoryCount] = {};
        for (const Combo& combo : combos)
            expected[combo.category] += ExactEv(combo.hole, board, other)
                / double(sim->range.categoryCounts[combo.category]);
        for (int c = 0; c < kCategoryCount; ++c) {
            SCOPED_TRACE(kCategoryJsonNames[c]);
            const uint64_t trials = uint64_t(sim->range.categoryCounts[c]) * kPerCombo;
            const OutcomeCounts* counts = sim->categories.counts[c];
            ASSERT_EQ(counts[0].Trials(), trials);
            ASSERT_EQ(counts[1].Trials(), trials);
            if (trials == 0)
                continue;
            // Four standard errors of a share of at most 50 points' spread.
            const double tolerance = 4 * 50 / std::sqrt(double(trials));
            // 40000 trials allow a difference of 1 point, 80000 about 0.71.
            EXPECT_NEAR(EquityPercent(counts[0], trials), expected[c], tolerance);
            EXPECT_NEAR(
                EquityPercent(counts[0], trials) + EquityPercent(counts[1], trials), 100, 1e-9);
        }
        // The categories together are the whole run, count by count.
        for (int h = 0; h < 2; ++h) {
            OutcomeCounts sum;
            for (int c = 0; c < kCategoryCount; ++c)
                sum.Add(sim->categories.counts[c][h]);
            for (int k = 0; k <= kMaxSharers; ++k)
                EXPECT_EQ(sum.bySharers[k], sim->hands[h].counts.bySharers[k]);
        }
    }

} // namespace
} // namespace oddsmill
