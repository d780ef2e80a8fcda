#include "games/stud_range/stud_deal.h"

#include "app/shell.h"

namespace oddsmill {

namespace {

    // Claims a known slot's card. False (with the card named) when it is already out.
    bool ClaimKnown(Deck& deck, CardSlot& slot, uint8_t& dupRank, uint8_t& dupSuit)
    {
        if (PrepareSlot(deck, slot, SlotKind::Open))
            return true;
        dupRank = slot.rank;
        dupSuit = slot.suit;
        return false;
    }

} // namespace

int SetupStudDeal(
    const StudSlotsView& view, StudDeal& deal, Trace& trace, uint8_t& dupRank, uint8_t& dupSuit)
{
    BuildDeck(deal.deck);
    deal.handCount = view.handCount;
    deal.rangeHand = view.rangeHand;
    deal.dealCount = 0;
    for (int h = 0; h < view.handCount; ++h) {
        CardSlot* slots = view.hands[h];
        deal.knownCards[h] = 0;
        for (int s = 0; s < kStudHandSlots; ++s) {
            CardSlot& slot = slots[s];
            if (slot.known) {
                if (!ClaimKnown(deal.deck, slot, dupRank, dupSuit))
                    return kStudDuplicate;
                deal.knownCards[h] |= CardBit(slot.rank, slot.suit);
            } else if (view.rangeHand && h == 0 && s < kStudHoleSlots) {
                // The hole cards come from the combination list, never from the deal.
                PrepareSlot(deal.deck, slot, SlotKind::HoleCard);
            } else {
                PrepareSlot(deal.deck, slot, SlotKind::Open);
                deal.dealHand[deal.dealCount++] = uint8_t(h);
            }
        }
        trace.Print("Hand %d: %s %s %s %s %s %s %s\n", h, slots[0].shortText, slots[1].shortText,
            slots[2].shortText, slots[3].shortText, slots[4].shortText, slots[5].shortText,
            slots[6].shortText);
    }
    for (int d = 0; d < view.deadCount; ++d)
        if (!ClaimKnown(deal.deck, view.dead[d], dupRank, dupSuit))
            return kStudDuplicate;
    trace.Print("\nDead cards: ");
    if (view.deadCount == 0)
        trace.Print("none\n");
    else {
        for (int d = 0; d < view.deadCount; ++d)
            trace.Print("%s ", view.dead[d].shortText);
        trace.Print("\n");
    }
    return kStudOk;
}

uint64_t StudTrialsToRun(bool rangeHand, int64_t trials, int comboCount, uint64_t* perCombo)
{
    if (!rangeHand || comboCount <= 0) {
        *perCombo = 0;
        return trials > 0 ? uint64_t(trials) : 0;
    }
    *perCombo = trials > 0 ? uint64_t(trials) / uint64_t(comboCount) : 0;
    return *perCombo * uint64_t(comboCount);
}

void TraceActualSims(Trace& trace, uint64_t runTrials, uint64_t perCombo, int comboCount)
{
    trace.Print("Actual number of sims: %llu (%llu per range hand combo, %d combos)\n",
        static_cast<unsigned long long>(runTrials), static_cast<unsigned long long>(perCombo),
        comboCount);
}

} // namespace oddsmill
