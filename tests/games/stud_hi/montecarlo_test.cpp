// The engine's Monte Carlo figures against exact equities found by enumerating every way
// the open positions can be dealt, with the high evaluator deciding each showdown.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "eval/evaluators.h"
#include "stud_hi_test_util.h"

namespace oddsmill {
namespace {

    using test::Cards;
    using test::MakeRangeHand;
    using test::MakeSim;
    using test::Simulate;
    using test::TypedCard;

    constexpr int kMcTrials = 1000000;

    // Per hand: the mean and the mean square of the equity share, and the probabilities of
    // winning alone and of tying, over every deal of the open positions.
    struct Exact {
        double ev[kStudMaxHands] = {}, evSquare[kStudMaxHands] = {};
        double win[kStudMaxHands] = {}, tie[kStudMaxHands] = {};
    };

    class Enumerator {
    public:
        // With `community`, every hand that lacks its seventh card is dealt six, and then one
        // card of the rest is the seventh card of them all.
        Enumerator(const std::vector<std::vector<TypedCard>>& known,
            const std::vector<TypedCard>& dead, bool community = false)
            : hands_(int(known.size()))
            , community_(community)
        {
            BuildRankTables();
            BuildDeck(deck_);
            for (int h = 0; h < hands_; ++h) {
                for (const TypedCard& c : known[h])
                    Take(h, c);
                typedWhole_[h] = count_[h] == kStudHandSlots;
            }
            for (const TypedCard& c : dead)
                used_[CardIndex(c.rank, c.suit)] = true;
        }

        Exact Run()
        {
            Deal(0, 0);
            Exact e;
            for (int h = 0; h < hands_; ++h) {
                e.ev[h] = sumEv_[h] / deals_;
                e.evSquare[h] = sumEvSquare_[h] / deals_;
                e.win[h] = wins_[h] / deals_;
                e.tie[h] = ties_[h] / deals_;
            }
            return e;
        }

    private:
        void Take(int h, const TypedCard& c)
        {
            const int index = CardIndex(c.rank, c.suit);
            used_[index] = true;
            cards_[h][count_[h]++] = &deck_.cards[index];
        }

        // Fills hand h's open positions with every unordered set of free cards from `from` up.
        void Deal(int h, int from)
        {
            if (h == hands_) {
                if (community_)
                    DealCommunityCard();
                else
                    Showdown();
                return;
            }
            const int full = community_ && !typedWhole_[h] ? kStudHandSlots - 1 : kStudHandSlots;
            if (count_[h] == full) {
                Deal(h + 1, 0);
                return;
            }
            for (int index = from; index < kDeckSize; ++index) {
                if (used_[index])
                    continue;
                used_[index] = true;
                cards_[h][count_[h]++] = &deck_.cards[index];
                Deal(h, index + 1);
                --count_[h];
                used_[index] = false;
            }
        }

        void DealCommunityCard()
        {
            for (int index = 0; index < kDeckSize; ++index) {
                if (used_[index])
                    continue;
                for (int h = 0; h < hands_; ++h) {
                    if (!typedWhole_[h])
                        cards_[h][kStudHandSlots - 1] = &deck_.cards[index];
                }
                Showdown();
            }
        }

        void Showdown()
        {
            HandValue values[kStudMaxHands];
            HandValue best = 0;
            for (int h = 0; h < hands_; ++h) {
                values[h] = EvaluateHigh(cards_[h]);
                if (HighBeats(values[h], best))
                    best = values[h];
            }
            int sharing = 0;
            for (int h = 0; h < hands_; ++h)
                sharing += values[h] == best ? 1 : 0;
            for (int h = 0; h < hands_; ++h) {
                if (values[h] != best)
                    continue;
                const double share = 1.0 / sharing;
                sumEv_[h] += share;
                sumEvSquare_[h] += share * share;
                (sharing == 1 ? wins_[h] : ties_[h]) += 1;
            }
            deals_ += 1;
        }

        Deck deck_;
        int hands_;
        bool community_;
        bool typedWhole_[kStudMaxHands] = {};
        bool used_[kDeckSize] = {};
        const Card* cards_[kStudMaxHands][kStudHandSlots] = {};
        int count_[kStudMaxHands] = {};
        double deals_ = 0;
        double sumEv_[kStudMaxHands] = {}, sumEvSquare_[kStudMaxHands] = {};
        double wins_[kStudMaxHands] = {}, ties_[kStudMaxHands] = {};
    };

    // Within four standard errors of the simulation's mean (percent), per figure.
    void ExpectWithinFourErrors(const StudHiSim& sim, const Exact& e, double trials)
    {
        for (int h = 0; h < sim.handCount; ++h) {
            const StudHand& hand = sim.hands[h];
            const double evSe = 100 * std::sqrt((e.evSquare[h] - e.ev[h] * e.ev[h]) / trials);
            const double winSe = 100 * std::sqrt(e.win[h] * (1 - e.win[h]) / trials);
            const double tieSe = 100 * std::sqrt(e.tie[h] * (1 - e.tie[h]) / trials);
            const double lose = 1 - e.win[h] - e.tie[h];
            const double loseSe = 100 * std::sqrt(lose * (1 - lose) / trials);
            EXPECT_NEAR(hand.pct.ev, 100 * e.ev[h], 4 * evSe + 1e-9) << "hand " << h;
            EXPECT_NEAR(hand.pct.win, 100 * e.win[h], 4 * winSe + 1e-9) << "hand " << h;
            EXPECT_NEAR(hand.pct.tie, 100 * e.tie[h], 4 * tieSe + 1e-9) << "hand " << h;
            EXPECT_NEAR(hand.pct.lose, 100 * lose, 4 * loseSe + 1e-9) << "hand " << h;
        }
    }

    struct Position {
        std::vector<std::string> hands; // known cards; the rest of the seven come
        std::string dead;
    };

    TEST(StudHiEngineMonteCarlo, RegularHandsMatchTheirExactEquities)
    {
        const Position positions[] = {
            { { "As Kd Qh Jc 9s 2d", "Th Tc 8d 8s 3c" }, "" },
            { { "Ah Kh Qh 5h 2c 7d", "9s 9d 9c 4s 4d", "Jd Td 8c 7c 6s 2s" }, "3h" },
        };
        for (const Position& p : positions) {
            std::vector<std::vector<TypedCard>> known;
            for (const std::string& text : p.hands) {
                known.push_back(Cards(text));
            }
            const Exact exact = Enumerator(known, Cards(p.dead)).Run();
            auto sim = MakeSim(p.hands, p.dead, kMcTrials);
            Simulate(*sim);
            test::ExpectInvariants(*sim);
            ExpectWithinFourErrors(*sim, exact, kMcTrials);
        }
    }

    TEST(StudHiEngineMonteCarlo, ACommunityCardTableMatchesItsExactEquities)
    {
        // Five live cards for six positions: three up to sixth street (two for hand 0, one
        // for hand 1), then one community card for the three hands, from the two left.
        const std::vector<std::string> hands
            = { "As Ah Kd Kc", "Qs Qh Jd Jc Ts", "9s 9h 8d 8c 7s 7h" };
        const std::string live = "Qd Jh 9d 8h 2c";
        std::string dead;
        for (int index = 0; index < kDeckSize; ++index) {
            const std::string card
                = { kRankChars[index % kRankCount], kSuitChars[index / kRankCount] };
            bool taken = live.find(card) != std::string::npos;
            for (const std::string& hand : hands)
                taken = taken || hand.find(card) != std::string::npos;
            if (!taken)
                dead += card + " ";
        }
        std::vector<std::vector<TypedCard>> known;
        for (const std::string& text : hands)
            known.push_back(Cards(text));
        const Exact exact = Enumerator(known, Cards(dead), true).Run();
        auto sim = MakeSim(hands, dead, kMcTrials);
        Simulate(*sim);
        test::ExpectInvariants(*sim);
        EXPECT_EQ(sim->communityTrials, sim->trialsRun);
        ExpectWithinFourErrors(*sim, exact, kMcTrials);
        // The case is not one-sided: every hand wins some pots.
        for (int h = 0; h < 3; ++h)
            EXPECT_GT(exact.ev[h], 0.05) << h;
    }

    TEST(StudHiEngineMonteCarlo, ARangeHandAveragesItsCombinationsEvenly)
    {
        // Door 7c, board 7s Tc, two cards to come, over four hole-card combinations; the other
        // hand has one card to come.
        const std::vector<std::string> combos = { "7d 7h", "8c 9c", "Kd Ad", "2h 5s" };
        const std::string other = "Js Jc 9h 3d 3h 2c";
        const std::string dead = "As 4c";
        Exact average;
        for (const std::string& combo : combos) {
            std::vector<TypedCard> rangeCards = Cards(combo + " 7c 7s Tc");
            const Exact e = Enumerator({ rangeCards, Cards(other) }, Cards(dead)).Run();
            for (int h = 0; h < 2; ++h) {
                average.ev[h] += e.ev[h] / combos.size();
                average.win[h] += e.win[h] / combos.size();
                average.tie[h] += e.tie[h] / combos.size();
                // With equal trials per combination the error of the mean comes from the
                // spread within each combination only.
                average.evSquare[h] += (e.evSquare[h] - e.ev[h] * e.ev[h]) / combos.size();
            }
        }
        for (int h = 0; h < 2; ++h)
            average.evSquare[h] += average.ev[h] * average.ev[h];

        auto sim = MakeSim({ "", other }, dead, kMcTrials);
        MakeRangeHand(*sim, "7c 7s Tc", combos);
        Simulate(*sim);
        test::ExpectInvariants(*sim);
        EXPECT_EQ(sim->perCombo, uint64_t(kMcTrials / 4));
        ExpectWithinFourErrors(*sim, average, double(sim->trialsRun));
    }

} // namespace
} // namespace oddsmill
