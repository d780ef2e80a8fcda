// What a stud/8 range hand's categories each did: on deals where every combination has one
// outcome, each category's EVs are the mean of its combinations' exact pot shares.
#include <gtest/gtest.h>

#include <vector>

#include "app/shell.h"
#include "eval/evaluators.h"
#include "games/stud_hilo/engine.h"
#include "test_records.h"

namespace oddsmill {
namespace {

    using hilo_test::AddCombo;
    using hilo_test::AddHand;
    using hilo_test::AddRangeHand;
    using hilo_test::Cards;
    using hilo_test::NewSim;

    uint64_t Bits(const char* text)
    {
        uint64_t bits = 0;
        for (const auto& [rank, suit] : Cards(text))
            bits |= uint64_t(1) << CardIndex(rank, suit);
        return bits;
    }

    // Each hand's share of the pot in percent, by the rules written out plainly: the best
    // high takes half (all without a low anywhere), the best eight-or-better low the other.
    std::vector<double> PotShares(const std::vector<uint64_t>& hands)
    {
        const size_t n = hands.size();
        std::vector<HandValue> highs(n);
        std::vector<uint16_t> lows(n);
        HandValue bestHigh = 0;
        uint16_t bestLow = 0; // 0: no low; a smaller value is a better low
        for (size_t h = 0; h < n; ++h) {
            const SuitMasks masks = SuitMasksOf(hands[h]);
            highs[h] = EvaluateHighMasks(masks);
            lows[h] = EvaluateLowEight(
                RankMask(masks.suits[0] | masks.suits[1] | masks.suits[2] | masks.suits[3]));
            if (HighBeats(highs[h], bestHigh))
                bestHigh = highs[h];
            if (lows[h] != 0 && (bestLow == 0 || lows[h] < bestLow))
                bestLow = lows[h];
        }
        std::vector<double> shares(n, 0);
        const double highPot = bestLow == 0 ? 100 : 50;
        int highSharers = 0, lowSharers = 0;
        for (size_t h = 0; h < n; ++h) {
            highSharers += highs[h] == bestHigh ? 1 : 0;
            lowSharers += bestLow != 0 && lows[h] == bestLow ? 1 : 0;
        }
        for (size_t h = 0; h < n; ++h) {
            if (highs[h] == bestHigh)
                shares[h] += highPot / highSharers;
            if (bestLow != 0 && lows[h] == bestLow)
                shares[h] += 50.0 / lowSharers;
        }
        return shares;
    }

    TEST(StudHiLoCategories, EachCategorysEvIsTheMeanOfItsCombinationsPotShares)
    {
        BuildRankTables();
        struct Combo {
            const char* hole;
            int category;
        };
        // Two hands count on the tally of outcomes, five on each hand's counters.
        const std::vector<std::vector<const char*>> tables = {
            { "Ad 2d 7c 8h Ks Kc Qd" },
            { "Ad 2d 7c 8h Ks Kc Qd", "9c 9d Th Jh Jd 3d 4c", "Ac Tc 2c 6c 8c Qs 4d",
                "7d 7h 7s 5c 5h 2h Ts" },
        };
        const Combo combos[] = { { "3h 3c", kRolledUpCategory }, { "Ah 4s", kThreeCardLowCategory },
            { "2s 6d", kThreeCardLowCategory }, { "Qh Jc", kHiCardsCategory } };
        const char* door = "3s";
        const char* board = "5d 9h 6h Kh"; // fourth to seventh street
        constexpr int kPerCombo = 20000; // blocks that end inside a combination
        for (const auto& others : tables) {
            SCOPED_TRACE(others.size() + 1);
            Shell shell;
            shell.options.threads = 3;
            auto sim = NewSim(kPerCombo * int(std::size(combos)));
            AddRangeHand(*sim, door, board);
            for (const char* hand : others)
                AddHand(*sim, hand);
            for (int i = 0; i < int(std::size(combos)); ++i) {
                AddCombo(*sim, combos[i].hole);
                sim->range.comboCategory[i] = uint8_t(combos[i].category);
                ++sim->range.categoryCounts[combos[i].category];
            }
            RunStudHiLoEngine(*sim, shell.rng, shell.BeginRun(0), shell.trace);
            ASSERT_EQ(sim->status, EngineStatus::Ok);

            double expected[kCategoryCount][kStudMaxHands] = {};
            for (const Combo& combo : combos) {
                std::vector<uint64_t> hands { Bits(combo.hole) | Bits(door) | Bits(board) };
                for (const char* hand : others)
                    hands.push_back(Bits(hand));
                const std::vector<double> shares = PotShares(hands);
                for (size_t h = 0; h < shares.size(); ++h)
                    expected[combo.category][h]
                        += shares[h] / sim->range.categoryCounts[combo.category];
            }
            for (int c = 0; c < kCategoryCount; ++c) {
                SCOPED_TRACE(kCategoryJsonNames[c]);
                const uint64_t trials = uint64_t(sim->range.categoryCounts[c]) * kPerCombo;
                for (int h = 0; h < sim->handCount; ++h) {
                    const HiLoCounters& counts = sim->categories[c][h];
                    ASSERT_EQ(counts.high.Trials(), trials) << h;
                    if (trials != 0) {
                        EXPECT_NEAR(HiLoResults(counts, trials).ev, expected[c][h], 1e-9) << h;
                    }
                }
            }
        }
    }

} // namespace
} // namespace oddsmill
