// The engine's figures against exact answers: one-draw situations small enough to deal out
// every way in the test.
#include <gtest/gtest.h>

#include <bit>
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
        // Enumerate fills these with counts and divides at the end, while ShuffleReference adds
        // probabilities that already sum to one. Both end as fractions, not percentages.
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
                // Typed cards fill the slots from 0 up, so typed[h] ends as the index of the first
                // slot still to be dealt.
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
            // A lower BadugiValue is the better hand. The shares 0, 0.5 and 1 are exact in binary,
            // so the equality tests below are reliable.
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
            // With two typed cards, b runs over the cards after a, so each pair is dealt once as a
            // set. With three typed cards the loop runs a single time with b equal to a, and only
            // free[a] is used. With 46 free cards this gives 46 * 45 = 2070 deals for one card
            // each and 1035 * 44 = 45540 for two against one.
            for (int b = (typed[0] == 2 ? a + 1 : a); b < (typed[0] == 2 ? n : a + 1); ++b) {
                for (int c = 0; c < n; ++c) {
                    if (c == a || c == b)
                        continue;
                    // The slots are rebuilt from the typed cards for each deal, then the open ones
                    // are overwritten.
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
        // Every deal was counted with equal weight, so dividing by their number turns the counts
        // into probabilities and the sums into means.
        for (Exact& e : exact) {
            e.win /= deals;
            e.lose /= deals;
            e.tie /= deals;
            e.ev /= deals;
            e.evSquare /= deals;
        }
        return exact;
    }

    // For outcomes that either happen or do not in a trial, the standard error is sqrt(p(1-p)/n).
    // With p = 0.5 and 200000 trials it is about 0.112 percentage points, so the tolerance is
    // about 0.447. The 1e-9 leaves room for rounding when p is 0 or 1 and the error term vanishes.
    void ExpectWithinFourErrors(double percent, double p, int trials, const char* what)
    {
        const double error = std::sqrt(p * (1 - p) / trials) * 100;
        EXPECT_NEAR(percent, p * 100, 4 * error + 1e-9) << what;
    }

    // Enumerate fits only these shapes: hand0 has two or three cards and hand1 has exactly three,
    // because it deals hand1 nothing but slot 3.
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
            // A fatal check, so the percentages of a run that did not finish with Ok are never
            // compared.
            ASSERT_EQ(sim.status, EngineStatus::Ok);
            for (int h = 0; h < 2; ++h) {
                const BadugiHand& hand = sim.hands[h];
                const Exact& e = exact[h];
                ExpectWithinFourErrors(hand.pct.win, e.win, kTrials, "win");
                ExpectWithinFourErrors(hand.pct.lose, e.lose, kTrials, "lose");
                ExpectWithinFourErrors(hand.pct.tie, e.tie, kTrials, "tie");
                // The pot share can be one half, so the win-or-lose error formula does not apply.
                // The variance comes from the second moment instead: E[s²] - E[s]², scaled to
                // percentage points.
                const double evError = std::sqrt((e.evSquare - e.ev * e.ev) / kTrials) * 100;
                EXPECT_NEAR(hand.pct.ev, e.ev * 100, 4 * evError);
                // Between two hands a tie is worth half a pot, so this is an identity of the
                // counts and is held to rounding error, not to sampling error.
                EXPECT_NEAR(hand.pct.ev, hand.pct.win + hand.pct.tie / 2, 1e-9);
            }
            EXPECT_NEAR(sim.hands[0].pct.ev + sim.hands[1].pct.ev, 100.0, 1e-9);
        }
    }

    // Exact figures of a small table by following every deal with its probability: open
    // slots, then per later draw every hand's choice, then its replacements in turn. When
    // the Deck is empty the pile of discards goes back into it; a hand's discards join the
    // pile once its turn in a draw is over, so it never draws its own. Every rank appears
    // once, so no hand ever pairs and the evaluator's choices draw no number.
    class ShuffleReference {
    public:
        ShuffleReference(const std::vector<std::string>& hands, const std::string& dead, int draws)
            : handCount_(int(hands.size()))
            , draws_(draws)
        {
            // Sets of cards are 64-bit masks here, with bit i standing for card index i. Passing
            // them by value lets each branch of the recursion change its own copy with nothing to
            // undo.
            uint64_t used = 0;
            for (int h = 0; h < handCount_; ++h) {
                const auto cards = CardsOf(hands[size_t(h)]);
                typed_[h] = int(cards.size());
                for (int k = 0; k < typed_[h]; ++k) {
                    const auto& [rank, suit] = cards[size_t(k)];
                    cards_[h][k] = uint8_t(CardIndex(rank, suit));
                    used |= uint64_t(1) << cards_[h][k];
                }
            }
            for (const auto& [rank, suit] : CardsOf(dead))
                used |= uint64_t(1) << CardIndex(rank, suit);
            free_ = ((uint64_t(1) << kDeckSize) - 1) & ~used;
        }

        struct Result {
            Exact hands[2];
            double shuffled = 0; // probability that a trial shuffles the discards back
        };

        // The results are added into result_, which is never reset, so call this once per object.
        Result Run()
        {
            DealOpen(0, 0, 1.0, free_);
            return result_;
        }

    private:
        // The first draw: hand h's open slot k and on.
        void DealOpen(int h, int k, double p, uint64_t free)
        {
            if (h == handCount_) {
                Draw(0, p, free, 0, false);
                return;
            }
            if (k == kBadugiHandSize) {
                // The next hand starts at its first open slot. After the last hand the index falls
                // back to 0 merely to stay inside typed_; the value is not used, since the call
                // returns through the h == handCount_ branch.
                DealOpen(h + 1, typed_[h + 1 < handCount_ ? h + 1 : 0], p, free);
                return;
            }
            // Reached only from the opening call in Run, which starts at slot 0; it skips the
            // typed cards of hand 0.
            if (k < typed_[h]) {
                DealOpen(h, typed_[h], p, free);
                return;
            }
            const int n = std::popcount(free);
            // Visits each set bit once: countr_zero gives the lowest card and left & (left - 1)
            // removes it. Each card gets an equal part of p, so three open slots from five free
            // cards give 60 ordered deals of probability 1/60 each.
            for (uint64_t left = free; left != 0; left &= left - 1) {
                const int card = std::countr_zero(left);
                cards_[h][k] = uint8_t(card);
                DealOpen(h, k + 1, p / n, free & ~(uint64_t(1) << card));
            }
        }

        // Later draw d: every hand chooses, then the hands draw in turn.
        void Draw(int d, double p, uint64_t free, uint64_t pile, bool shuffled)
        {
            // draws_ includes the opening deal, while d counts only the later draws from 0. With
            // draws_ = 2, d = 0 is played and d = 1 goes to the showdown.
            if (d == draws_ - 1) {
                Showdown(p, shuffled);
                return;
            }
            uint8_t thrown[2][kBadugiHandSize];
            int counts[2];
            // All hands choose before any card is replaced, so thrown and counts stay fixed while
            // Replace changes cards_. Both arrays live in this frame, which outlasts the whole
            // recursion below it.
            for (int h = 0; h < handCount_; ++h) {
                Rng unused;
                KeepList keep = kEmptyKeepList;
                EvaluateBadugiIndexes(cards_[h], keep, unused);
                bool kept[kBadugiHandSize] = {};
                // The KeepList holds positions, not cards. Unused entries are kKeepNone and must
                // be filtered out before indexing kept.
                for (int e = 0; e < kBadugiHandSize; ++e) {
                    if (KeepEntry(keep, e) != kKeepNone)
                        kept[KeepEntry(keep, e)] = true;
                }
                counts[h] = 0;
                for (int pos = 0; pos < kBadugiHandSize; ++pos) {
                    if (!kept[pos])
                        thrown[h][counts[h]++] = uint8_t(pos);
                }
            }
            Replace(d, 0, 0, thrown, counts, p, free, pile, 0, shuffled);
        }

        // Hand h's i-th replacement; `own` holds its discards of this draw so far.
        void Replace(int d, int h, int i, const uint8_t thrown[2][kBadugiHandSize],
            const int counts[2], double p, uint64_t free, uint64_t pile, uint64_t own,
            bool shuffled)
        {
            if (h == handCount_) {
                Draw(d + 1, p, free, pile, shuffled);
                return;
            }
            if (i == counts[h]) {
                // Only now do this hand's discards become available to later hands, and the next
                // hand starts with an empty set of its own.
                Replace(d, h + 1, 0, thrown, counts, p, free, pile | own, 0, shuffled);
                return;
            }
            // Example: hand 0 holds Ac 2d 3h 7h and hand 1 holds 4c 5d 6c 9d, leaving 8s and Th
            // free. Hand 0 throws 7h and takes one of the two, hand 1 takes the other for its
            // first discard, and then the free set is empty. The pile, holding just 7h, becomes
            // the free set, so hand 1's second replacement is 7h. Its own first discard is still
            // in own and cannot come back.
            if (free == 0) {
                ASSERT_NE(pile, 0u) << "the reference table must not run out";
                free = pile;
                pile = 0;
                shuffled = true;
            }
            const int pos = thrown[h][i];
            const uint8_t old = cards_[h][pos];
            const int n = std::popcount(free);
            for (uint64_t left = free; left != 0; left &= left - 1) {
                const int card = std::countr_zero(left);
                cards_[h][pos] = uint8_t(card);
                // Replacements are dealt one at a time, so each divides the probability by the
                // number of cards free at that moment, which can change after a shuffle. The
                // thrown card goes into own, not back into free.
                Replace(d, h, i + 1, thrown, counts, p / n, free & ~(uint64_t(1) << card), pile,
                    own | uint64_t(1) << old, shuffled);
            }
            // cards_ is shared by the whole recursion. Without putting the old card back, the
            // callers' next branches would start from a hand already changed by this one.
            cards_[h][pos] = old;
        }

        // Adds one finished path, weighted by its probability. It reads both entries of cards_, so
        // the table must have two hands.
        void Showdown(double p, bool shuffled)
        {
            const BadugiValue v0 = EvaluateBadugiIndexes(cards_[0]);
            const BadugiValue v1 = EvaluateBadugiIndexes(cards_[1]);
            const double share0 = v0 < v1 ? 1.0 : v0 == v1 ? 0.5 : 0.0;
            const double shares[2] = { share0, 1.0 - share0 };
            for (int h = 0; h < 2; ++h) {
                Exact& e = result_.hands[h];
                e.win += p * (shares[h] == 1.0);
                e.lose += p * (shares[h] == 0.0);
                e.tie += p * (shares[h] == 0.5);
                e.ev += p * shares[h];
                e.evSquare += p * shares[h] * shares[h];
            }
            // The flag stays set once a path has shuffled, so a path with several shuffles still
            // counts once.
            result_.shuffled += shuffled ? p : 0.0;
        }

        int handCount_;
        int draws_;
        int typed_[2] = {};
        uint8_t cards_[2][kBadugiHandSize] = {};
        uint64_t free_ = 0;
        Result result_;
    };

    TEST(BadugiMonteCarlo, ShuffledDiscardsAgainstEnumeration)
    {
        // Five live cards for three open slots and the replacements of the later draws.
        const std::string hand0 = "Ac 2d 3h", hand1 = "4c 5d";
        const std::string live = "6c 7h 8s 9d Th";
        std::string dead;
        for (int index = 0; index < kDeckSize; ++index) {
            // Every card outside the two hands and the live five is made dead, 42 in all. The
            // strings are joined without a separator, which is harmless: a match needs a rank
            // followed by a suit, and each seam is a suit followed by a rank.
            const std::string card
                = { kRankChars[index % kRankCount], kSuitChars[index / kRankCount] };
            if ((hand0 + hand1 + live).find(card) == std::string::npos)
                dead += card + " ";
        }
        constexpr int kTrials = 200000;
        // Two draws give one round of replacements and three give two, so the second case also
        // covers choices made from replaced cards and a pile carried over between draws.
        for (int draws : { 2, 3 }) {
            SCOPED_TRACE(draws);
            const ShuffleReference::Result exact
                = ShuffleReference({ hand0, hand1 }, dead, draws).Run();
            ASSERT_GT(exact.shuffled, 0.05); // the case is about the shuffle
            BadugiSim sim;
            FillSim(sim, { { hand0, "K", "K" }, { hand1, "KK", "KK" } }, dead, kTrials, draws);
            Rng launch;
            RunControl control;
            control.threads = 4;
            Trace silent;
            RunBadugiEngine(sim, launch, control, silent);
            ASSERT_EQ(sim.status, EngineStatus::Ok);
            for (int h = 0; h < 2; ++h) {
                const BadugiHand& hand = sim.hands[h];
                const Exact& e = exact.hands[h];
                ExpectWithinFourErrors(hand.pct.win, e.win, kTrials, "win");
                ExpectWithinFourErrors(hand.pct.lose, e.lose, kTrials, "lose");
                ExpectWithinFourErrors(hand.pct.tie, e.tie, kTrials, "tie");
                const double evError = std::sqrt((e.evSquare - e.ev * e.ev) / kTrials) * 100;
                EXPECT_NEAR(hand.pct.ev, e.ev * 100, 4 * evError);
            }
            // A trial either shuffles or does not, so the share of such trials takes the same
            // error bound as a win or a loss, once scaled to percent.
            ExpectWithinFourErrors(
                double(sim.shuffledTrials) * 100 / kTrials, exact.shuffled, kTrials, "shuffled");
        }
    }

} // namespace
} // namespace oddsmill
