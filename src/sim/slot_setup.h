// The setup every engine starts with: the typed cards claimed from a fresh Deck, the open
// slots given their placeholders, and the trace of every hand and the dead cards.
//
// How an engine uses it:
//   Deck deck;
//   SlotLayout layout = ...;  // the record's hands (first slot of each) and dead cards
//   EngineStatus status = ClaimSlots(deck, layout, trace, record.dupRank, record.dupSuit);
//   ... build the trial plan from the prepared slots (slot.known tells typed from open) ...
//   ... run the trials ...
//   ForgetSlotCards(layout);  // before the Deck goes: the slots point into it
#pragma once

#include <cstdint>

#include "cards/card.h"
#include "sim/status.h"
#include "sim/trace.h"

namespace oddsmill {

constexpr int kMaxLayoutHands = 8;

struct SlotLayout {
    CardSlot* hands[kMaxLayoutHands] = {}; // each the first of its hand's slots
    int handCount = 0;
    int slotsPerHand = 0;
    // Hand 0's first slots that a stud range hand fills from its combinations: they show
    // the hole-card placeholder and are never dealt. 0 without a range hand.
    int heldBack = 0;
    CardSlot* dead = nullptr;
    int deadCount = 0;

    bool HeldBack(int hand, int slot) const { return hand == 0 && slot < heldBack; }
};

// Builds `deck` and prepares every slot in hand, slot, dead-card order: a typed card is
// claimed (a card already out stops the setup with DuplicateCard, naming it in dupRank and
// dupSuit; the slots after it are left as they were), an open one gets its placeholder
// texts. Traces "Hand h: <slot texts>" per prepared hand, then the dead-card line.
EngineStatus ClaimSlots(
    Deck& deck, const SlotLayout& layout, Trace& trace, uint8_t& dupRank, uint8_t& dupSuit);

// Clears every slot's card reference: the Deck they point into lives only for the engine
// call.
void ForgetSlotCards(const SlotLayout& layout);

// A record's slot layout: `Record` has hands[h].slots, handCount, dead and deadCount.
template <class Record> SlotLayout LayoutOf(Record& record, int slotsPerHand, int heldBack = 0)
{
    SlotLayout layout;
    layout.handCount = record.handCount;
    for (int h = 0; h < record.handCount && h < kMaxLayoutHands; ++h)
        layout.hands[h] = record.hands[h].slots;
    layout.slotsPerHand = slotsPerHand;
    layout.heldBack = heldBack;
    layout.dead = record.dead;
    layout.deadCount = record.deadCount;
    return layout;
}

} // namespace oddsmill
