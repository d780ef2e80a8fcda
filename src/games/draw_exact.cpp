/*
 * Multiplies the hands' completion counts into a deal total and refuses an exact run before any
 * deal is enumerated.
 */
#include "games/draw_exact.h"

namespace oddsmill {

EngineStatus CountDrawDeals(DrawExactPlan& plan)
{
    int left = std::popcount(plan.freeCards);
    plan.deals = 1;
    for (int h = 0; h < plan.handCount; ++h) {
        if (plan.open[h] > left)
            return EngineStatus::DeckRanOut;
        // Two hands open by one card with 40 left give 40 * 39 deals.
        plan.deals = SaturatingProduct(plan.deals, SetCount(left, plan.open[h]));
        left -= plan.open[h];
    }
    return EngineStatus::Ok;
}

EngineStatus PrepareDrawExact(DrawExactPlan& plan, uint64_t& exactDeals, const RunControl& control)
{
    const EngineStatus status = CountDrawDeals(plan);
    if (status != EngineStatus::Ok)
        return status;
    // Set before the limit check because the TooManyDeals message shows it.
    exactDeals = plan.deals;
    if (plan.deals > ExactDealLimit(control.threads, kDrawDealsPerSecond))
        return EngineStatus::TooManyDeals;
    if (control.progressTotal != nullptr)
        control.progressTotal->store(plan.deals);
    return status;
}

} // namespace oddsmill
