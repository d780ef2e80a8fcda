// Building stud high-low engine records from card text, and the invariants every result
// of the engine must satisfy.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "cards/text.h"
#include "games/stud_hilo/engine.h"

namespace oddsmill::hilo_test {

inline std::vector<std::pair<int, int>> Cards(const char* ascii)
{
    char16_t text[kInputTextSize] = {};
    for (size_t i = 0; ascii[i] != 0; ++i)
        text[i] = char16_t(ascii[i]);
    CardList list;
    ParseCardList(text, list);
    std::vector<std::pair<int, int>> cards;
    for (int i = 0; i < list.count; ++i)
        cards.emplace_back(list.ranks[i], list.suits[i]);
    return cards;
}

inline void SetKnown(CardSlot& slot, std::pair<int, int> card)
{
    slot = CardSlot {};
    slot.rank = uint8_t(card.first);
    slot.suit = uint8_t(card.second);
    slot.known = 1;
}

// Appends a regular hand: its typed cards in slots 0, 1, ..., the rest open.
inline void AddHand(StudHiLoSim& sim, const char* text)
{
    StudHiLoHand& hand = sim.hands[sim.handCount++];
    const auto cards = Cards(text);
    for (int s = 0; s < kStudHandSlots; ++s) {
        hand.slots[s] = CardSlot {};
        if (s < int(cards.size()))
            SetKnown(hand.slots[s], cards[size_t(s)]);
    }
}

// Makes hand 0 a range hand: hole slots open, door in slot 2, board from slot 3.
inline void AddRangeHand(StudHiLoSim& sim, const char* door, const char* board)
{
    ASSERT_EQ(sim.handCount, 0);
    StudHiLoHand& hand = sim.hands[sim.handCount++];
    for (CardSlot& slot : hand.slots)
        slot = CardSlot {};
    SetKnown(hand.slots[2], Cards(door)[0]);
    const auto cards = Cards(board);
    for (size_t i = 0; i < cards.size(); ++i)
        SetKnown(hand.slots[3 + i], cards[i]);
    sim.rangeHand = 1;
}

inline void AddCombo(StudHiLoSim& sim, const char* twoCards)
{
    const auto cards = Cards(twoCards);
    sim.range.combos[sim.range.comboCount++] = HolePair { uint8_t(cards[0].first),
        uint8_t(cards[1].first), uint8_t(cards[0].second), uint8_t(cards[1].second) };
}

inline void AddDead(StudHiLoSim& sim, const char* text)
{
    for (const auto& card : Cards(text))
        SetKnown(sim.dead[sim.deadCount++], card);
}

inline std::unique_ptr<StudHiLoSim> NewSim(int trials)
{
    auto sim = std::make_unique<StudHiLoSim>();
    sim->trials = trials;
    return sim;
}

// Every successful result: the equities share out the whole pot, each hand's high figures
// cover every trial, and its low figures never exceed them.
inline void ExpectConsistent(const StudHiLoSim& sim)
{
    ASSERT_EQ(sim.status, EngineStatus::Ok);
    double ev = 0;
    for (int h = 0; h < sim.handCount; ++h) {
        const HiLoPercentages& p = sim.hands[h].pct;
        ev += p.ev;
        EXPECT_NEAR(p.hiWin + p.hiLose + p.hiTie, 100.0, 1e-9) << "hand " << h;
        EXPECT_LE(p.loWin + p.loLose + p.loTie, 100.0 + 1e-9) << "hand " << h;
        EXPECT_LE(p.scoop, p.hiWin + 1e-9) << "hand " << h;
    }
    EXPECT_NEAR(ev, 100.0, 1e-9);
}

} // namespace oddsmill::hilo_test
