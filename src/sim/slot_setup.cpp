/*
 * Passes each slot to Prepare, which copies out the slot's rank and suit on failure, so that
 * ClaimSlots can return at the first duplicate. Hands go before dead cards, so a card typed in
 * both is refused as the dead one. ForgetSlotCards later walks the same slots and nulls their card
 * pointers.
 */
#include "sim/slot_setup.h"

namespace oddsmill {

namespace {

    bool Prepare(Deck& deck, CardSlot& slot, SlotKind kind, uint8_t& dupRank, uint8_t& dupSuit)
    {
        if (PrepareSlot(deck, slot, kind))
            return true;
        dupRank = slot.rank;
        dupSuit = slot.suit;
        return false;
    }

} // namespace

EngineStatus ClaimSlots(
    Deck& deck, const SlotLayout& layout, Trace& trace, uint8_t& dupRank, uint8_t& dupSuit)
{
    BuildDeck(deck);
    for (int h = 0; h < layout.handCount; ++h) {
        CardSlot* slots = layout.hands[h];
        for (int s = 0; s < layout.slotsPerHand; ++s) {
            // With heldBack = 2, slots 0 and 1 of hand 0 are HoleCard; slot 2 and every other
            // hand's slots are Open.
            const SlotKind kind = layout.HeldBack(h, s) ? SlotKind::HoleCard : SlotKind::Open;
            if (!Prepare(deck, slots[s], kind, dupRank, dupSuit))
                return EngineStatus::DuplicateCard;
        }
        // Printed once the whole hand is prepared, so a duplicate leaves its own hand out of the
        // trace.
        trace.Print("Hand %d:", h);
        for (int s = 0; s < layout.slotsPerHand; ++s)
            trace.Print(" %s", slots[s].shortText);
        trace.Print("\n");
    }
    for (int d = 0; d < layout.deadCount; ++d)
        if (!Prepare(deck, layout.dead[d], SlotKind::Open, dupRank, dupSuit))
            return EngineStatus::DuplicateCard;
    trace.Print("\nDead cards: ");
    if (layout.deadCount == 0) {
        trace.Print("none\n");
    } else {
        for (int d = 0; d < layout.deadCount; ++d)
            trace.Print("%s ", layout.dead[d].shortText);
        trace.Print("\n");
    }
    return EngineStatus::Ok;
}

void ForgetSlotCards(const SlotLayout& layout)
{
    for (int h = 0; h < layout.handCount; ++h)
        for (int s = 0; s < layout.slotsPerHand; ++s)
            layout.hands[h][s].card = nullptr;
    for (int d = 0; d < layout.deadCount; ++d)
        layout.dead[d].card = nullptr;
}

} // namespace oddsmill
