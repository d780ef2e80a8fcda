// Every deal of a stud table written out plainly, for the tests that check exact mode: each
// hand in turn takes every set of its open cards from the cards no earlier hand took.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "eval/evaluators.h"

namespace oddsmill::test {

// The suit masks of cards given as bits suit * 13 + rank, one card at a time.
inline SuitMasks MasksOfCards(uint64_t cards)
{
    SuitMasks masks {};
    for (int i = 0; i < 52; ++i)
        if ((cards >> i) & 1)
            masks.suits[i / 13] |= uint16_t(1u << (i % 13));
    return masks;
}

// Calls score(cards) once per deal, cards[h] hand h's seven cards: known[h] and open[h]
// more from `free`, no card to two hands.
template <class Score> class EveryDeal {
public:
    EveryDeal(int handCount, const uint64_t* known, const int* open, Score& score)
        : handCount_(handCount)
        , known_(known)
        , open_(open)
        , score_(score)
    {
    }

    void Run(uint64_t free) { Deal(0, free); }

private:
    void Deal(int hand, uint64_t free)
    {
        if (hand == handCount_) {
            score_(cards_);
            return;
        }
        Take(hand, free, open_[hand], 0, 0);
    }
    void Take(int hand, uint64_t free, int left, int from, uint64_t taken)
    {
        if (left == 0) {
            cards_[hand] = known_[hand] | taken;
            Deal(hand + 1, free & ~taken);
            return;
        }
        for (int c = from; c < 52; ++c)
            if ((free >> c) & 1)
                Take(hand, free, left - 1, c + 1, taken | (uint64_t(1) << c));
    }

    int handCount_;
    const uint64_t* known_;
    const int* open_;
    Score& score_;
    uint64_t cards_[8] = {};
};

// Every deal of hands given by their typed cards ((rank, suit) pairs), each filled up to
// `handSize`, with the `dead` cards out of the deck.
template <class Score>
void DealEvery(const std::vector<std::vector<std::pair<int, int>>>& hands,
    const std::vector<std::pair<int, int>>& dead, int handSize, Score& score)
{
    uint64_t known[8] = {};
    int open[8] = {};
    uint64_t taken = 0;
    for (size_t h = 0; h < hands.size(); ++h) {
        for (const auto& [rank, suit] : hands[h])
            known[h] |= uint64_t(1) << (suit * 13 + rank);
        open[h] = handSize - int(hands[h].size());
        taken |= known[h];
    }
    for (const auto& [rank, suit] : dead)
        taken |= uint64_t(1) << (suit * 13 + rank);
    EveryDeal<Score> every(int(hands.size()), known, open, score);
    every.Run(((uint64_t(1) << 52) - 1) & ~taken);
}

} // namespace oddsmill::test
