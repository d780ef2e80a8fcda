// The engine's figures against exact answers: one-draw situations small enough to deal out
// every way in the test.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/shell.h"
#include "badugi_test_util.h"
#include "games/badugi/engine.h"

namespace oddsmill {
namespace {

    using test::CardsOf;
    using test::FillSim;

    // Probabilities of one hand's outcomes and the second moment of its pot share.
    struct Exact {
        double win = 0, lose = 0, tie = 0, ev = 0, evSquare = 0;
    };

    // Every deal of the missing cards, equally likely: hand 0 takes `missing0` of the free
    // cards (as a set), hand 1 `missing1` of the rest.
    std::vector<Exact> Enumerate(
        const std::string& hand0, const std::string& hand1, const std::string& dead)
    {
        bool used[kDeckSize] = {};
        uint8_t base[2][4] = {};
        int typed[2] = {};
        const std::string texts[2] = { hand0, hand1 };
        for (int h = 0; h < 2; ++h) {
            for (const auto& [rank, suit] : CardsOf(texts[h])) {
                base[h][typed[h]++] = uint8_t(CardIndex(rank, suit));
                used[CardIndex(rank, suit)] = true;
            }
        }
        for (const auto& [rank, suit] : CardsOf(dead))
            used[CardIndex(rank, suit)] = true;
        std::vector<int> free;
        for (int i = 0; i < kDeckSize; ++i) {
            if (!used[i])
                free.push_back(i);
        }

        std::vector<Exact> exact(2);
        double deals = 0;
        uint8_t cards[2][4];
        auto score = [&] {
            const BadugiValue v0 = EvaluateBadugiIndexes(cards[0]);
            const BadugiValue v1 = EvaluateBadugiIndexes(cards[1]);
            deals += 1;
            const double share0 = v0 < v1 ? 1.0 : v0 == v1 ? 0.5 : 0.0;
            const double shares[2] = { share0, 1.0 - share0 };
            for (int h = 0; h < 2; ++h) {
                exact[h].win += shares[h] == 1.0;
                exact[h].lose += shares[h] == 0.0;
                exact[h].tie += shares[h] == 0.5;
                exact[h].ev += shares[h];
                exact[h].evSquare += shares[h] * shares[h];
            }
        };
        // Hand 0 draws one or two cards, hand 1 one.
        const int n = int(free.size());
        for (int a = 0; a < n; ++a) {
            for (int b = (typed[0] == 2 ? a + 1 : a); b < (typed[0] == 2 ? n : a + 1); ++b) {
                for (int c = 0; c < n; ++c) {
                    if (c == a || c == b)
                        continue;
                    std::copy(base[0], base[0] + 4, cards[0]);
                    std::copy(base[1], base[1] + 4, cards[1]);
                    cards[0][typed[0]] = uint8_t(free[a]);
                    if (typed[0] == 2)
                        cards[0][3] = uint8_t(free[b]);
                    cards[1][3] = uint8_t(free[c]);
                    score();
                }
            }
        }
        for (Exact& e : exact) {
            e.win /= deals;
            e.lose /= deals;
            e.tie /= deals;
            e.ev /= deals;
            e.evSquare /= deals;
        }
        return exact;
    }

    void ExpectWithinFourErrors(double percent, double p, int trials, const char* what)
    {
        const double error = std::sqrt(p * (1 - p) / trials) * 100;
        EXPECT_NEAR(percent, p * 100, 4 * error + 1e-9) << what;
    }

    struct Situation {
        const char* hand0;
        const char* hand1;
        const char* dead;
    };

    TEST(BadugiMonteCarlo, OneDrawAgainstEnumeration)
    {
        constexpr int kTrials = 200000;
        const Situation situations[] = {
            { "Ah 2c 3d", "4h 5c 6d", "" }, // one card to come each, same missing suit
            { "Ah 2c", "3h 4c 5d", "Ks" }, // two cards to come against one
            { "Ah 2c 3d", "As 2h 3c", "" }, // frequent ties
        };
        for (const Situation& s : situations) {
            SCOPED_TRACE(std::string(s.hand0) + " vs " + s.hand1);
            const std::vector<Exact> exact = Enumerate(s.hand0, s.hand1, s.dead);
            BadugiSim sim;
            FillSim(sim, { { s.hand0, "", "" }, { s.hand1, "", "" } }, s.dead, kTrials, 1);
            Rng launch;
            RunControl control;
            control.threads = 4;
            Trace silent;
            RunBadugiEngine(sim, launch, control, silent);
            ASSERT_EQ(sim.status, EngineStatus::Ok);
            for (int h = 0; h < 2; ++h) {
                const BadugiHand& hand = sim.hands[h];
                const Exact& e = exact[h];
                ExpectWithinFourErrors(hand.pct.win, e.win, kTrials, "win");
                ExpectWithinFourErrors(hand.pct.lose, e.lose, kTrials, "lose");
                ExpectWithinFourErrors(hand.pct.tie, e.tie, kTrials, "tie");
                const double evError = std::sqrt((e.evSquare - e.ev * e.ev) / kTrials) * 100;
                EXPECT_NEAR(hand.pct.ev, e.ev * 100, 4 * evError);
                EXPECT_NEAR(hand.pct.ev, hand.pct.win + hand.pct.tie / 2, 1e-9);
            }
            EXPECT_NEAR(sim.hands[0].pct.ev + sim.hands[1].pct.ev, 100.0, 1e-9);
        }
    }

} // namespace
} // namespace oddsmill
