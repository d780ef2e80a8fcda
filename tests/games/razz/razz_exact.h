// Exact razz figures of a small stud deal, by enumeration: every way the open positions can
// be dealt from the cards left is one equally likely deal, and the razz evaluator (checked
// against every hand in evaluator_test.cpp) settles each showdown. For the engine's tests:
// its Monte Carlo figures must lie within a few standard errors of these, and a deal with
// nothing to come must give them exactly.
//
//   const ExactDeal exact = ExactRazz({ "As 2s 3s 4s 6d Kc Kd", "Ac 2c 3c 4c Qd Qh" });
//   exact.hands[1].win  // 4 / 39: one of the four fives
//
// Keep the deals small (a few cards to come in all): the count of deals is the product of
// the binomials of each hand's open positions.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <string>
#include <vector>

#include "cards/card.h"
#include "cards/text.h"
#include "games/razz/evaluator.h"

namespace oddsmill::razz_test {

struct TypedCard {
    int rank, suit;
};

// "As Kd 7c" -> its cards in order, read by the forms' card-list parser.
inline std::vector<TypedCard> Cards(const std::string& ascii)
{
    std::vector<char16_t> text(ascii.begin(), ascii.end());
    text.push_back(u'\0');
    CardList list;
    ParseCardList(text.data(), list);
    std::vector<TypedCard> cards;
    for (int i = 0; i < list.count; ++i)
        cards.push_back({ list.ranks[i], list.suits[i] });
    return cards;
}

// One hand's figures as fractions of the deals (multiply by 100 for a report's percent).
struct ExactHand {
    double ev = 0; // mean share of the pot: 1 alone, 1/k in a k-way tie, 0 in a loss
    double evSquare = 0; // mean square of that share, for the spread of a Monte Carlo EV
    double win = 0; // best hand alone
    double tie = 0; // best hand shared
    double lose = 0;

    // Four standard errors, in percent, of a Monte Carlo EV and of a Monte Carlo rate p
    // over `trials` independent trials.
    double EvTolerance(double trials) const
    {
        return 400 * std::sqrt(std::max(0.0, evSquare - ev * ev) / trials) + 1e-9;
    }
    static double RateTolerance(double p, double trials)
    {
        return 400 * std::sqrt(p * (1 - p) / trials) + 1e-9;
    }
};

struct ExactDeal {
    std::vector<ExactHand> hands;
    double deals = 0; // the number of deals enumerated (summed over combinations)
};

namespace detail {

    constexpr int kMaxHands = 8;

    class RazzEnumerator {
    public:
        RazzEnumerator(
            const std::vector<std::vector<TypedCard>>& known, const std::vector<TypedCard>& dead)
            : hands_(int(known.size()))
        {
            BuildRazzTables();
            if (hands_ < 1 || hands_ > kMaxHands) {
                ADD_FAILURE() << hands_ << " hands";
                ok_ = false;
                hands_ = 0;
            }
            for (int h = 0; h < hands_; ++h) {
                if (known[size_t(h)].size() > size_t(kRazzMaxCards)) {
                    ADD_FAILURE() << "hand " << h << " holds more than seven cards";
                    ok_ = false;
                }
                for (const TypedCard& card : known[size_t(h)])
                    Take(card, &packed_[h]);
                open_[h] = kRazzMaxCards - int(known[size_t(h)].size());
            }
            for (const TypedCard& card : dead)
                Take(card, nullptr);
            int needed = 0;
            for (int h = 0; h < hands_; ++h)
                needed += open_[h];
            if (needed > kDeckSize - std::popcount(used_)) {
                ADD_FAILURE() << "not enough cards to deal";
                ok_ = false;
            }
        }

        ExactDeal Run()
        {
            if (ok_)
                Deal(0, 0);
            ExactDeal exact;
            exact.deals = deals_;
            for (int h = 0; h < hands_; ++h) {
                ExactHand hand;
                if (deals_ > 0) {
                    hand.ev = ev_[h] / deals_;
                    hand.evSquare = evSquare_[h] / deals_;
                    hand.win = win_[h] / deals_;
                    hand.tie = tie_[h] / deals_;
                    hand.lose = 1 - hand.win - hand.tie;
                }
                exact.hands.push_back(hand);
            }
            return exact;
        }

    private:
        static int Index(const TypedCard& card) { return CardIndex(card.rank, card.suit); }
        static uint64_t Bit(int index)
        {
            return uint64_t(1) << ((index / kRankCount) * 16 + index % kRankCount);
        }

        void Take(const TypedCard& card, uint64_t* packed)
        {
            const uint64_t bit = uint64_t(1) << Index(card);
            if (used_ & bit) {
                ADD_FAILURE() << "duplicate card " << kRankChars[card.rank]
                              << kSuitChars[card.suit];
                ok_ = false;
            }
            used_ |= bit;
            if (packed != nullptr)
                *packed |= Bit(Index(card));
        }

        // Fills hand h's open positions with every set of free cards of index `from` up.
        void Deal(int h, int from)
        {
            if (h == hands_) {
                Showdown();
                return;
            }
            if (open_[h] == 0) {
                Deal(h + 1, 0);
                return;
            }
            for (int index = from; index < kDeckSize; ++index) {
                const uint64_t bit = uint64_t(1) << index;
                if (used_ & bit)
                    continue;
                used_ |= bit;
                packed_[h] |= Bit(index);
                --open_[h];
                Deal(h, index + 1);
                ++open_[h];
                packed_[h] &= ~Bit(index);
                used_ &= ~bit;
            }
        }

        void Showdown()
        {
            RazzValue values[kMaxHands];
            RazzValue best = values[0] = EvaluateRazzPacked(packed_[0]);
            for (int h = 1; h < hands_; ++h) {
                values[h] = EvaluateRazzPacked(packed_[h]);
                if (LowBeats(values[h], best))
                    best = values[h];
            }
            int sharing = 0;
            for (int h = 0; h < hands_; ++h)
                sharing += values[h] == best ? 1 : 0;
            const double share = 1.0 / sharing;
            for (int h = 0; h < hands_; ++h) {
                if (values[h] != best)
                    continue;
                ev_[h] += share;
                evSquare_[h] += share * share;
                (sharing == 1 ? win_[h] : tie_[h]) += 1;
            }
            deals_ += 1;
        }

        int hands_;
        bool ok_ = true; // false after a fault in the deal given: nothing is enumerated
        uint64_t used_ = 0; // by card index, suit * 13 + rank
        uint64_t packed_[kMaxHands] = {}; // each hand's cards as packed suit masks
        int open_[kMaxHands] = {};
        double deals_ = 0;
        double ev_[kMaxHands] = {}, evSquare_[kMaxHands] = {};
        double win_[kMaxHands] = {}, tie_[kMaxHands] = {};
    };

    inline std::vector<std::vector<TypedCard>> AllCards(const std::vector<std::string>& hands)
    {
        std::vector<std::vector<TypedCard>> known;
        for (const std::string& text : hands)
            known.push_back(Cards(text));
        return known;
    }

} // namespace detail

// Every hand's known cards (up to seven each; the rest are dealt) and the dead cards.
inline ExactDeal ExactRazz(const std::vector<std::string>& hands, const std::string& dead = "")
{
    return detail::RazzEnumerator(detail::AllCards(hands), Cards(dead)).Run();
}

// Hand 0 a range hand: `doorAndBoard` known, its two hole cards each of `combos` in turn,
// every combination weighted alike (the engine gives each the same number of trials). The
// other hands and the dead cards as in ExactRazz. evSquare holds the mean spread within
// the combinations plus ev squared, so EvTolerance gives the error of such an evenly
// stratified Monte Carlo mean.
inline ExactDeal ExactRazzOverCombos(const std::string& doorAndBoard,
    const std::vector<std::string>& combos, const std::vector<std::string>& others,
    const std::string& dead = "")
{
    ExactDeal average;
    if (combos.empty()) {
        ADD_FAILURE() << "a range hand needs combinations";
        return average;
    }
    average.hands.resize(others.size() + 1);
    const double weight = 1.0 / double(combos.size());
    for (const std::string& combo : combos) {
        std::vector<std::string> hands = { combo + " " + doorAndBoard };
        hands.insert(hands.end(), others.begin(), others.end());
        const ExactDeal exact = ExactRazz(hands, dead);
        average.deals += exact.deals;
        for (size_t h = 0; h < exact.hands.size(); ++h) {
            const ExactHand& e = exact.hands[h];
            ExactHand& a = average.hands[h];
            a.ev += weight * e.ev;
            a.evSquare += weight * (e.evSquare - e.ev * e.ev);
            a.win += weight * e.win;
            a.tie += weight * e.tie;
            a.lose += weight * e.lose;
        }
    }
    for (ExactHand& a : average.hands)
        a.evSquare += a.ev * a.ev;
    return average;
}

} // namespace oddsmill::razz_test
