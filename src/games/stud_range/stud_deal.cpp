/*
 * Prepares a stud deal from the slot layout, works out how many trials to run and traces the
 * results. SetupStudDeal claims the cards first and then splits the unknown slots into per-hand
 * deal lists. StudTrialsToRun rounds the trials to an equal number per combination, and
 * TraceActualSims prints such figures.
 */
#include "games/stud_range/stud_deal.h"

namespace oddsmill {

EngineStatus SetupStudDeal(
    const SlotLayout& layout, StudDeal& deal, Trace& trace, uint8_t& dupRank, uint8_t& dupSuit)
{
    const EngineStatus status = ClaimSlots(deal.deck, layout, trace, dupRank, dupSuit);
    // On failure the counts and lists below are not touched, so the deal must not be used.
    if (status != EngineStatus::Ok)
        return status;
    deal.handCount = layout.handCount;
    deal.rangeHand = layout.heldBack > 0;
    deal.dealCount = 0;
    deal.earlyCount = 0;
    deal.seventhHands = 0;
    constexpr int kSeventhStreet = kStudHandSlots - 1;
    for (int h = 0; h < layout.handCount; ++h) {
        const CardSlot* slots = layout.hands[h];
        deal.knownCards[h] = 0;
        for (int s = 0; s < kStudHandSlots; ++s) {
            if (slots[s].known) {
                deal.knownCards[h] |= CardBit(slots[s].rank, slots[s].suit);
            } else if (!layout.HeldBack(h, s)) {
                // One entry per card to deal, naming its hand. Held-back slots enter neither these
                // lists nor knownCards. A hand with its last slot and three others open adds four
                // entries here, three to earlyHand and its bit to seventhHands.
                deal.dealHand[deal.dealCount++] = uint8_t(h);
                if (s == kSeventhStreet)
                    deal.seventhHands |= 1u << h;
                else
                    deal.earlyHand[deal.earlyCount++] = uint8_t(h);
            }
        }
    }
    return EngineStatus::Ok;
}

uint64_t StudTrialsToRun(bool rangeHand, int64_t trials, int comboCount, uint64_t* perCombo)
{
    if (!rangeHand || comboCount <= 0) {
        *perCombo = 0;
        return trials > 0 ? uint64_t(trials) : 0;
    }
    *perCombo = trials > 0 ? uint64_t(trials) / uint64_t(comboCount) : 0;
    // Gives each combination the same number of trials: 1000 over 300 combinations is 3 each, so
    // 900 run. Fewer trials than combinations give 0.
    return *perCombo * uint64_t(comboCount);
}

void TraceActualSims(Trace& trace, uint64_t runTrials, uint64_t perCombo, int comboCount)
{
    trace.Print("Actual number of sims: %llu (%llu per range hand combo, %d combos)\n",
        static_cast<unsigned long long>(runTrials), static_cast<unsigned long long>(perCombo),
        comboCount);
}

void TraceHighRangeBreakdown(Trace& trace, const RangeBlock& range)
{
    // The straights are printed as a sum first and then by gap count.
    const uint32_t* c = range.categoryCounts;
    trace.Print("Range breakdown:\nrolled up: %u\nsplit pair: %u\nwired pair: %u\n3-flush: %u\n"
                "3 straight: %u (0 gap: %u, 1 gap: %u, 2 gap: %u)\n hi cards: %u\n",
        c[kRolledUpCategory], c[kSplitPairCategory], c[kWiredPairCategory], c[kThreeFlushCategory],
        c[kStraight0GapCategory] + c[kStraight1GapCategory] + c[kStraight2GapCategory],
        c[kStraight0GapCategory], c[kStraight1GapCategory], c[kStraight2GapCategory],
        c[kHiCardsCategory]);
}

} // namespace oddsmill
