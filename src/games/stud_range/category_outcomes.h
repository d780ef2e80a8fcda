// How each hand did against each range category of the range hand: the trials of every
// combination tallied into the category that chose it.
//
// A range hand's trials are walked combination by combination (trial t plays combination
// t / perCombo), so a kernel plays each block as runs of one combination and adds what its
// hands' counts gained over a run to that combination's category: nothing is done per
// trial, and the tallies are exact integers whatever the thread count.
#pragma once

#include <algorithm>
#include <cstdint>

#include "games/stud_range/combo_table.h"
#include "games/stud_range/stud_deal.h"
#include "sim/outcomes.h"
#include "sim/status.h"

namespace oddsmill {

struct CategoryOutcomes {
    OutcomeCounts counts[kCategoryCount][kStudMaxHands] = {};

    void Add(const CategoryOutcomes& other, int handCount);
};

// Calls play(first, stop, category) for each run of trials [first, end) that plays one
// combination, with the CategoryCounts index of that combination; without a range (range
// null) once, with category 0.
template <class Play>
EngineStatus ForEachComboRun(
    const RangeBlock* range, uint64_t perCombo, uint64_t first, uint64_t end, Play play)
{
    if (range == nullptr || perCombo == 0)
        return play(first, end, 0);
    for (uint64_t trial = first; trial < end;) {
        const uint64_t combo = trial / perCombo;
        const uint64_t stop = std::min(end, (combo + 1) * perCombo);
        const EngineStatus status = play(trial, stop, int(range->comboCategory[combo]));
        if (status != EngineStatus::Ok)
            return status;
        trial = stop;
    }
    return EngineStatus::Ok;
}

// Plays trials [first, end) with play(first, stop), one combination's run at a time, and
// adds each run's gain in counts[0 .. handCount) to its category.
template <class Play>
EngineStatus PlayByCategory(const RangeBlock* range, uint64_t perCombo, uint64_t first,
    uint64_t end, OutcomeCounts* counts, int handCount, CategoryOutcomes& categories, Play play)
{
    if (range == nullptr)
        return play(first, end);
    return ForEachComboRun(range, perCombo, first, end, [&](uint64_t from, uint64_t stop, int c) {
        OutcomeCounts before[kStudMaxHands];
        std::copy(counts, counts + handCount, before);
        const EngineStatus status = play(from, stop);
        OutcomeCounts* gained = categories.counts[c];
        for (int h = 0; h < handCount; ++h)
            for (int k = 0; k <= kMaxSharers; ++k)
                gained[h].bySharers[k] += counts[h].bySharers[k] - before[h].bySharers[k];
        return status;
    });
}

} // namespace oddsmill
