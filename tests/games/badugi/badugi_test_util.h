// Helpers the Badugi tests share: cards from short text, simulation records from hand texts.
#pragma once

#include <array>
#include <cctype>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cards/card.h"
#include "games/badugi/engine.h"

namespace oddsmill::test {

// (rank, suit) pairs of a text such as "Ah 2c 3d"; the tests' own reading, independent of
// the card-list parser.
inline std::vector<std::pair<int, int>> CardsOf(std::string_view text)
{
    std::vector<std::pair<int, int>> cards;
    for (size_t i = 0; i + 1 < text.size(); ++i) {
        const char* rank = std::strchr(kRankChars, std::toupper(text[i]));
        const char* suit = std::strchr(kSuitChars, std::tolower(text[i + 1]));
        if (text[i] != ' ' && text[i + 1] != ' ' && rank != nullptr && suit != nullptr) {
            cards.emplace_back(int(rank - kRankChars), int(suit - kSuitChars));
            ++i;
        }
    }
    return cards;
}

inline int IndexOf(std::string_view card)
{
    const auto cards = CardsOf(card);
    return CardIndex(cards.at(0).first, cards.at(0).second);
}

// The four card indexes of a four-card text.
inline std::array<uint8_t, 4> HandOf(std::string_view text)
{
    const auto cards = CardsOf(text);
    std::array<uint8_t, 4> hand {};
    for (int i = 0; i < 4; ++i)
        hand[i] = uint8_t(CardIndex(cards.at(i).first, cards.at(i).second));
    return hand;
}

// The obvious definition: the best over every subset with pairwise different suits and
// ranks, more cards first, then the lower rank bits.
inline BadugiValue SlowBadugi(const uint8_t cards[4])
{
    BadugiValue best = kBadugiWorst;
    for (int subset = 1; subset < 16; ++subset) {
        uint32_t ranks = 0, suits = 0;
        int n = 0;
        bool valid = true;
        for (int i = 0; i < 4; ++i) {
            if (((subset >> i) & 1) == 0)
                continue;
            const uint32_t rank = 1u << AceLow(cards[i] % kRankCount);
            const uint32_t suit = 1u << (cards[i] / kRankCount);
            valid = valid && (ranks & rank) == 0 && (suits & suit) == 0;
            ranks |= rank;
            suits |= suit;
            ++n;
        }
        const BadugiValue value = (uint32_t(5 - n) << 16) | ranks;
        if (valid && value < best)
            best = value;
    }
    return best;
}

// Standard ranks written as rank characters, highest first ("Q8" -> Q, 8, K, K).
inline DrawStandard StandardOf(std::string_view ranks)
{
    DrawStandard standard = kKingStandard;
    for (size_t i = 0; i < ranks.size() && i < 4; ++i)
        standard.ranks[i] = uint8_t(std::strchr(kRankChars, ranks[i]) - kRankChars);
    return standard;
}

struct HandInput {
    std::string cards; // typed cards, "" for a hand typed as "0"
    std::string draw2; // standard ranks, highest first
    std::string draw3;
};

// A simulation record of these hands and dead cards, as a run would fill it.
inline void FillSim(BadugiSim& sim, const std::vector<HandInput>& hands, std::string_view dead,
    int trials, int draws)
{
    sim = BadugiSim {};
    sim.trials = trials;
    sim.draws = draws;
    sim.handCount = int(hands.size());
    for (size_t h = 0; h < hands.size(); ++h) {
        BadugiHand& hand = sim.hands[h];
        const auto cards = CardsOf(hands[h].cards);
        for (int p = 0; p < 4; ++p) {
            if (p < int(cards.size())) {
                hand.slots[p].rank = uint8_t(cards[p].first);
                hand.slots[p].suit = uint8_t(cards[p].second);
                hand.slots[p].known = 1;
            }
        }
        hand.standard2 = StandardOf(hands[h].draw2);
        hand.standard3 = StandardOf(hands[h].draw3);
    }
    for (const auto& [rank, suit] : CardsOf(dead)) {
        CardSlot& slot = sim.dead[sim.deadCount++];
        slot.rank = uint8_t(rank);
        slot.suit = uint8_t(suit);
        slot.known = 1;
    }
}

} // namespace oddsmill::test
