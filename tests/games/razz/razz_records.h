// Building razz engine records from card text, running the engine, and the invariants every
// result of it keeps.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "games/razz/engine.h"
#include "razz_exact.h"

namespace oddsmill::razz_test {

inline void SetKnown(CardSlot& slot, const TypedCard& card)
{
    slot = CardSlot {};
    slot.rank = uint8_t(card.rank);
    slot.suit = uint8_t(card.suit);
    slot.known = 1;
}

// A record of regular hands (each text its known cards in slots 0, 1, ...; the rest dealt)
// and dead cards.
inline std::unique_ptr<RazzSim> MakeSim(
    const std::vector<std::string>& hands, const std::string& dead, int trials)
{
    auto sim = std::make_unique<RazzSim>();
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

// Makes hand 0 a range hand: door and board in slots 2 on, its hole cards from `combos`.
inline void MakeRangeHand(
    RazzSim& sim, const std::string& doorAndBoard, const std::vector<std::string>& combos)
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

// Runs the engine as the first run of a launch (or after `earlierRuns` runs of it).
inline EngineStatus Simulate(RazzSim& sim, int threads = 0, int earlierRuns = 0)
{
    Rng launch;
    for (int i = 0; i < earlierRuns; ++i)
        launch.DrawRunKey();
    RunControl control;
    control.threads = threads;
    Trace trace;
    return RunRazzEngine(sim, launch, control, trace);
}

// Every successful result: each hand's counts cover every trial run and its win, lose and
// tie add up to 100; no pot is shared by more hands than there are; the equities add up to
// 100.
inline void ExpectInvariants(const RazzSim& sim)
{
    ASSERT_EQ(sim.status, EngineStatus::Ok);
    double evSum = 0;
    for (int h = 0; h < sim.handCount; ++h) {
        const RazzHand& hand = sim.hands[h];
        EXPECT_EQ(hand.counts.Trials(), sim.trialsRun) << "hand " << h;
        EXPECT_NEAR(hand.pct.win + hand.pct.lose + hand.pct.tie, 100.0, 1e-9) << "hand " << h;
        for (int k = sim.handCount + 1; k <= kMaxSharers; ++k)
            EXPECT_EQ(hand.counts.bySharers[k], 0u) << "hand " << h << ", " << k << " sharing";
        evSum += hand.pct.ev;
    }
    EXPECT_NEAR(evSum, 100.0, 1e-9);
}

} // namespace oddsmill::razz_test
