// The engine's figures against exact ones: every way the open positions can be filled is
// enumerated here, each pot shared out by a plain reference of the rules, and the simulated
// percentages must lie within four standard errors of the exact ones.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "app/shell.h"
#include "eval/evaluators.h"
#include "games/stud_hilo/engine.h"
#include "test_records.h"

namespace oddsmill {
namespace {

    using namespace hilo_test;

    constexpr int kFigures = 5; // ev, scoop, high alone, low alone, low shared
    const char* const kFigureNames[kFigures] = { "ev", "scoop", "hi win", "lo win", "lo tie" };

    // Per hand, the mean and variance of each figure's per-trial value (in percent).
    struct Moments {
        double sum[kStudMaxHands][kFigures] = {};
        double sumSquares[kStudMaxHands][kFigures] = {};
        double count = 0;
    };

    // One outcome: every hand's seven cards are known.
    void ShareOut(const std::vector<std::vector<int>>& hands, Moments& m)
    {
        const int n = int(hands.size());
        HandValue highs[kStudMaxHands];
        uint16_t lows[kStudMaxHands];
        static const Deck deck = [] {
            Deck d;
            BuildDeck(d);
            return d;
        }();
        for (int h = 0; h < n; ++h) {
            const Card* cards[7];
            RankMask ranks = 0;
            for (int i = 0; i < 7; ++i) {
                cards[i] = &deck.cards[hands[size_t(h)][size_t(i)]];
                ranks |= RankMask(1u << cards[i]->rank);
            }
            highs[h] = EvaluateHigh(cards);
            lows[h] = EvaluateLowEight(ranks);
        }
        HandValue bestHigh = 0;
        uint16_t bestLow = 0;
        for (int h = 0; h < n; ++h) {
            if (HighBeats(highs[h], bestHigh))
                bestHigh = highs[h];
            if (lows[h] != 0 && (bestLow == 0 || LowBeats(lows[h], bestLow)))
                bestLow = lows[h];
        }
        int highWinners = 0, lowWinners = 0;
        for (int h = 0; h < n; ++h) {
            highWinners += highs[h] == bestHigh;
            lowWinners += bestLow != 0 && lows[h] == bestLow;
        }
        const double highPot = bestLow != 0 ? 50.0 : 100.0;
        for (int h = 0; h < n; ++h) {
            const bool high = highs[h] == bestHigh;
            const bool low = bestLow != 0 && lows[h] == bestLow;
            double share = 0;
            if (high)
                share += highPot / highWinners;
            if (low)
                share += 50.0 / lowWinners;
            const double values[kFigures] = {
                share,
                (high && highWinners == 1 && (bestLow == 0 || (low && lowWinners == 1))) ? 100.0
                                                                                         : 0,
                (high && highWinners == 1) ? 100.0 : 0,
                (low && lowWinners == 1) ? 100.0 : 0,
                (low && lowWinners > 1) ? 100.0 : 0,
            };
            for (int f = 0; f < kFigures; ++f) {
                m.sum[h][f] += values[f];
                m.sumSquares[h][f] += values[f] * values[f];
            }
        }
        m.count += 1;
    }

    // Fills the open positions (hands in order, slots in order) with every ordered choice of
    // distinct free cards.
    void Enumerate(std::vector<std::vector<int>>& hands,
        const std::vector<std::pair<int, int>>& open, size_t next, uint64_t used, Moments& m)
    {
        if (next == open.size()) {
            ShareOut(hands, m);
            return;
        }
        for (int card = 0; card < kDeckSize; ++card) {
            if ((used >> card) & 1)
                continue;
            hands[size_t(open[next].first)][size_t(open[next].second)] = card;
            Enumerate(hands, open, next + 1, used | (uint64_t(1) << card), m);
        }
    }

    // The exact moments of the record for one hole-card combination (or none).
    Moments ExactMoments(const StudHiLoSim& sim, const HolePair* hole)
    {
        BuildRankTables();
        std::vector<std::vector<int>> hands(size_t(sim.handCount), std::vector<int>(7, -1));
        std::vector<std::pair<int, int>> open;
        uint64_t used = 0;
        for (int h = 0; h < sim.handCount; ++h) {
            for (int s = 0; s < kStudHandSlots; ++s) {
                const CardSlot& slot = sim.hands[h].slots[s];
                if (slot.known) {
                    hands[size_t(h)][size_t(s)] = CardIndex(slot.rank, slot.suit);
                    used |= uint64_t(1) << CardIndex(slot.rank, slot.suit);
                } else if (hole != nullptr && h == 0 && s < 2) {
                    const int card = s == 0 ? CardIndex(hole->rank1, hole->suit1)
                                            : CardIndex(hole->rank2, hole->suit2);
                    hands[0][size_t(s)] = card;
                    used |= uint64_t(1) << card;
                } else {
                    open.emplace_back(h, s);
                }
            }
        }
        for (int d = 0; d < sim.deadCount; ++d)
            used |= uint64_t(1) << CardIndex(sim.dead[d].rank, sim.dead[d].suit);
        Moments m;
        Enumerate(hands, open, 0, used, m);
        return m;
    }

    double Simulated(const StudHiLoHand& hand, int figure)
    {
        const HiLoPercentages& p = hand.pct;
        const double values[kFigures] = { p.ev, p.scoop, p.hiWin, p.loWin, p.loTie };
        return values[figure];
    }

    // Simulates the record and compares it with the exact figures. With a range hand every
    // combination gets the same number of trials, so the exact figure is the mean over the
    // combinations and the variance adds up per combination.
    void ExpectWithinFourStandardErrors(StudHiLoSim& sim)
    {
        std::vector<Moments> strata;
        if (sim.rangeHand)
            for (int c = 0; c < sim.range.comboCount; ++c)
                strata.push_back(ExactMoments(sim, &sim.range.combos[c]));
        else
            strata.push_back(ExactMoments(sim, nullptr));

        Shell shell;
        RunStudHiLoEngine(sim, shell.rng, shell.BeginRun(0), shell.trace);
        ExpectConsistent(sim);
        const double perStratum = double(sim.trialsRun) / double(strata.size());
        for (int h = 0; h < sim.handCount; ++h) {
            for (int f = 0; f < kFigures; ++f) {
                double mean = 0, variance = 0;
                for (const Moments& m : strata) {
                    const double mu = m.sum[h][f] / m.count;
                    mean += mu / double(strata.size());
                    const double var = m.sumSquares[h][f] / m.count - mu * mu;
                    variance += var / perStratum / double(strata.size() * strata.size());
                }
                const double se = std::sqrt(std::max(variance, 0.0));
                EXPECT_NEAR(Simulated(sim.hands[h], f), mean, 4 * se + 1e-9)
                    << "hand " << h << " " << kFigureNames[f] << " (standard error " << se << ")";
            }
        }
    }

    TEST(StudHiLoEngine, TwoHandsOneCardEachAgreeWithEnumeration)
    {
        auto sim = NewSim(200000);
        AddHand(*sim, "Ac 3d 5h 7s 9c Kd");
        AddHand(*sim, "2c 4d 6h 8s Tc Qd");
        ExpectWithinFourStandardErrors(*sim);
    }

    TEST(StudHiLoEngine, ThreeHandsWithSharedLowsAgreeWithEnumeration)
    {
        auto sim = NewSim(150000);
        AddHand(*sim, "Ac 2d 3h 4s Kc Kd");
        AddHand(*sim, "Ad 2h 3s 4c Qc Qd");
        AddHand(*sim, "9h Th Jh Qh 7s 7d");
        AddDead(*sim, "5c 6c");
        ExpectWithinFourStandardErrors(*sim);
    }

    // Four hands fill the tally of outcomes to its widest; five are counted trial by trial.
    TEST(StudHiLoEngine, FourAndFiveHandsAgreeWithEnumeration)
    {
        {
            auto sim = NewSim(60000);
            AddHand(*sim, "Ac 2c 3d 4d Kh Ks 9c");
            AddHand(*sim, "Ad 2h 3s 4c Qc Qd 9d");
            AddHand(*sim, "5h 6h 7h 8c Jd Js Tc");
            AddHand(*sim, "As 2d 3h 5c 6c");
            ExpectWithinFourStandardErrors(*sim);
        }
        {
            auto sim = NewSim(60000);
            AddHand(*sim, "Ac 2c 3d 4d Kh Ks 9c");
            AddHand(*sim, "Ad 2h 3s 4c Qc Qd 9d");
            AddHand(*sim, "5h 6h 7h 8c Jd Js Tc");
            AddHand(*sim, "As 2s 3h 5c 6c Th Jc");
            AddHand(*sim, "Ah 2d 3c 4h 7c 8d");
            ExpectWithinFourStandardErrors(*sim);
        }
    }

    TEST(StudHiLoEngine, RangeHandAgreesWithEnumerationOverItsCombinations)
    {
        auto sim = NewSim(120000);
        AddRangeHand(*sim, "4c", "5s 6c Kh");
        AddCombo(*sim, "2d 3d");
        AddCombo(*sim, "Ad 7c");
        AddCombo(*sim, "8h 8s");
        AddHand(*sim, "As Ac 9h 3h 2h Qc");
        ExpectWithinFourStandardErrors(*sim);
    }

} // namespace
} // namespace oddsmill
