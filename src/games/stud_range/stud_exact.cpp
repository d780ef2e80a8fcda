/*
 * Counts and builds the exact enumeration of a stud deal. PlanStudExact turns the dealt state into
 * sizes, which callers use to refuse runs that are too large, and Build then expands one setting
 * number of that plan into per-hand tables. Build only reads the plan, so workers can share it
 * while each fills its own tables.
 */
#include "games/stud_range/stud_exact.h"

#include <bit>

#include "eval/evaluators.h"
#include "games/exact_mode.h"

namespace oddsmill {

EngineStatus PlanStudExact(const StudDeal& deal, const RangeBlock* range, StudExactPlan& plan)
{
    // The reset matters because open[] is counted up below.
    plan = StudExactPlan {};
    plan.handCount = deal.handCount;
    plan.community = DealsCommunityCard(deal);
    plan.communityHands = plan.community ? deal.seventhHands : 0;
    plan.freeCards = deal.deck.freeMask;
    const bool rangeHand = deal.rangeHand && range != nullptr;
    plan.range = rangeHand ? range : nullptr;
    plan.combos = rangeHand ? range->comboCount : 1;
    for (int h = 0; h < deal.handCount; ++h)
        plan.known[h] = deal.knownCards[h];
    const int positions = plan.community ? deal.earlyCount : deal.dealCount;
    const uint8_t* hands = plan.community ? deal.earlyHand : deal.dealHand;
    for (int i = 0; i < positions; ++i)
        ++plan.open[hands[i]];

    // The hole cards are still in freeCards, but each combination takes them out before anything
    // is dealt.
    const int free = std::popcount(plan.freeCards) - (rangeHand ? kStudHoleSlots : 0);
    // Passing this check also keeps `left` from going negative in the loop below.
    if (positions + (plan.community ? 1 : 0) > free)
        return EngineStatus::DeckRanOut;
    plan.settingsPerCombo = plan.community ? free : 1;
    int left = free - (plan.community ? 1 : 0);
    plan.dealsPerSetting = 1;
    for (int h = 0; h < plan.handCount; ++h) {
        // Later hands choose from what earlier ones leave: with 40 free cards and hands missing 2
        // and 1, 780 * 38 = 29640 deals.
        const uint64_t sets = SetCount(left, plan.open[h]);
        // Uses `free`, not `left`, because Build lists each hand's sets independently of the other
        // hands' cards.
        plan.largestTable = std::max(plan.largestTable, SetCount(free, plan.open[h]));
        plan.dealsPerSetting = SaturatingProduct(plan.dealsPerSetting, sets);
        left -= plan.open[h];
    }
    plan.dealsPerCombo = SaturatingProduct(plan.dealsPerSetting, uint64_t(plan.settingsPerCombo));
    plan.deals = SaturatingProduct(plan.dealsPerCombo, uint64_t(plan.combos));
    return EngineStatus::Ok;
}

void CompletionTables::Build(const StudExactPlan& plan, int setting, bool lows)
{
    handCount = plan.handCount;
    const int combo = setting / plan.settingsPerCombo;
    uint64_t free = plan.freeCards;
    uint64_t known[kStudMaxHands];
    for (int h = 0; h < handCount; ++h)
        known[h] = plan.known[h];
    category = 0;
    if (plan.range != nullptr) {
        const HolePair& pair = plan.range->combos[combo];
        const uint64_t hole = CardBit(pair.rank1, pair.suit1) | CardBit(pair.rank2, pair.suit2);
        // The range hand is hand 0. Its hole cards must leave `free` before the community card is
        // picked, or the index below would count them.
        known[0] |= hole;
        free &= ~hole;
        category = int(plan.range->comboCategory[combo]);
    }
    if (plan.community) {
        // The setting's community card: the n-th free card.
        uint64_t rest = free;
        // Each step clears the lowest set bit. With 40 settings per combination, setting 85 is
        // combination 2 and n = 5, the sixth lowest free card.
        for (int n = setting % plan.settingsPerCombo; n > 0; --n)
            rest &= rest - 1;
        const uint64_t card = rest & (~rest + 1);
        free &= ~card;
        for (int h = 0; h < handCount; ++h)
            if ((plan.communityHands >> h) & 1u)
                known[h] |= card;
    }
    for (int h = 0; h < handCount; ++h) {
        masks[h].clear();
        highs[h].clear();
        lowKeys[h].clear();
        // Entry i of each table describes the same set. Sets of different hands may share cards,
        // which the masks reveal.
        ForEachSet(free, plan.open[h], [&](uint64_t set) {
            const SuitMasks suits = SuitMasksOf(known[h] | set);
            masks[h].push_back(set);
            highs[h].push_back(EvaluateHighMasks(suits));
            if (lows) {
                const uint16_t low = EvaluateLowEight(
                    RankMask(suits.suits[0] | suits.suits[1] | suits.suits[2] | suits.suits[3]));
                lowKeys[h].push_back(uint32_t(low) - 1u); // 0, no low, wraps to kNoLowKey
            }
        });
    }
}

} // namespace oddsmill
