// Building stud high records for the engine tests, and the invariants every result keeps.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "app/shell.h"
#include "games/stud_hi/engine.h"

namespace oddsmill::test {

struct TypedCard {
    int rank, suit;
};

// "As Kd 7c" -> the cards, in order.
inline std::vector<TypedCard> Cards(const std::string& text)
{
    std::vector<TypedCard> cards;
    for (size_t i = 0; i + 1 < text.size(); ++i) {
        const char* rank = std::strchr(kRankChars, text[i]);
        const char* suit = std::strchr(kSuitChars, text[i + 1]);
        if (text[i] != ' ' && rank != nullptr && suit != nullptr && text[i + 1] != 0) {
            cards.push_back({ int(rank - kRankChars), int(suit - kSuitChars) });
            ++i;
        }
    }
    return cards;
}

inline void SetKnown(CardSlot& slot, const TypedCard& card)
{
    slot = CardSlot {};
    slot.rank = uint8_t(card.rank);
    slot.suit = uint8_t(card.suit);
    slot.known = 1;
}

// A record of regular hands (each text its known cards, the rest dealt) and dead cards.
inline std::unique_ptr<StudHiSim> MakeSim(
    const std::vector<std::string>& hands, const std::string& dead, int trials)
{
    auto sim = std::make_unique<StudHiSim>();
    sim->handCount = int(hands.size());
    sim->trials = trials;
    for (size_t h = 0; h < hands.size(); ++h) {
        const std::vector<TypedCard> cards = Cards(hands[h]);
        for (size_t s = 0; s < cards.size(); ++s)
            SetKnown(sim->hands[h].slots[s], cards[s]);
    }
    const std::vector<TypedCard> deadCards = Cards(dead);
    sim->deadCount = int(deadCards.size());
    for (size_t d = 0; d < deadCards.size(); ++d)
        SetKnown(sim->dead[d], deadCards[d]);
    return sim;
}

// Makes hand 0 a range hand: door and board known, its two hole cards from `combos`.
inline void MakeRangeHand(
    StudHiSim& sim, const std::string& doorAndBoard, const std::vector<std::string>& combos)
{
    sim.rangeHand = 1;
    for (CardSlot& slot : sim.hands[0].slots)
        slot = CardSlot {};
    const std::vector<TypedCard> known = Cards(doorAndBoard);
    for (size_t i = 0; i < known.size(); ++i)
        SetKnown(sim.hands[0].slots[2 + i], known[i]);
    sim.range.comboCount = int(combos.size());
    for (size_t c = 0; c < combos.size(); ++c) {
        const std::vector<TypedCard> pair = Cards(combos[c]);
        sim.range.combos[c] = HolePair { uint8_t(pair[0].rank), uint8_t(pair[1].rank),
            uint8_t(pair[0].suit), uint8_t(pair[1].suit) };
    }
}

inline void Simulate(StudHiSim& sim, int threads = 0, uint64_t launchSeedDraws = 0)
{
    Rng launch;
    for (uint64_t i = 0; i < launchSeedDraws; ++i)
        launch.Next();
    RunControl control;
    control.threads = threads;
    Trace trace;
    RunStudHiEngine(sim, launch, control, trace);
}

// Every successful result: each hand's win + lose + tie is 100, the equities add up to 100,
// and the counts add up to the trials run.
inline void ExpectInvariants(const StudHiSim& sim)
{
    ASSERT_EQ(sim.status, EngineStatus::Ok);
    double evSum = 0;
    for (int h = 0; h < sim.handCount; ++h) {
        const StudHand& hand = sim.hands[h];
        EXPECT_NEAR(hand.pct.win + hand.pct.lose + hand.pct.tie, 100.0, 1e-9) << "hand " << h;
        EXPECT_EQ(hand.counts.Trials(), sim.trialsRun);
        // No pot is shared by more hands than there are.
        for (int k = sim.handCount + 1; k <= kMaxSharers; ++k)
            EXPECT_EQ(hand.counts.bySharers[k], 0u) << "hand " << h << ", " << k << " sharing";
        evSum += hand.pct.ev;
    }
    EXPECT_NEAR(evSum, 100.0, 1e-9);
}

} // namespace oddsmill::test
