#include "games/draw_exact.h"

namespace oddsmill {

EngineStatus CountDrawDeals(DrawExactPlan& plan)
{
    int left = std::popcount(plan.freeCards);
    plan.deals = 1;
    for (int h = 0; h < plan.handCount; ++h) {
        if (plan.open[h] > left)
            return EngineStatus::DeckRanOut;
        plan.deals = SaturatingProduct(plan.deals, SetCount(left, plan.open[h]));
        left -= plan.open[h];
    }
    return EngineStatus::Ok;
}

namespace draw_exact_detail {

    std::vector<uint64_t> SetsOf(uint64_t free, int count)
    {
        int cards[kDeckSize];
        int n = 0;
        for (uint64_t rest = free; rest != 0; rest &= rest - 1)
            cards[n++] = std::countr_zero(rest);
        std::vector<uint64_t> sets;
        if (count > n)
            return sets;
        int pick[kDeckSize];
        for (int i = 0; i < count; ++i)
            pick[i] = i;
        for (;;) {
            uint64_t set = 0;
            for (int i = 0; i < count; ++i)
                set |= uint64_t(1) << cards[pick[i]];
            sets.push_back(set);
            int i = count - 1;
            while (i >= 0 && pick[i] == n - count + i)
                --i;
            if (i < 0)
                return sets;
            ++pick[i];
            for (int j = i + 1; j < count; ++j)
                pick[j] = pick[j - 1] + 1;
        }
    }

} // namespace draw_exact_detail

} // namespace oddsmill
