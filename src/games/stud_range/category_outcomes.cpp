/*
 * Adds up how the hands did in each range category and turns the result into the report's
 * per-category figures. One FillCategoryFigures derives trials and equities from the tallies, then
 * passes them to the other, which writes the entries.
 */
#include "games/stud_range/category_outcomes.h"

#include "games/stud_range/stud_input.h"

namespace oddsmill {

// Hands from handCount on are left untouched.
void CategoryOutcomes::Add(const CategoryOutcomes& other, int handCount)
{
    for (int c = 0; c < kCategoryCount; ++c)
        for (int h = 0; h < handCount; ++h)
            counts[c][h].Add(other.counts[c][h]);
}

void FillCategoryFigures(const RangeBlock& range, const uint64_t trials[kCategoryCount],
    const double ev[kCategoryCount][kStudMaxHands], int handCount, RangeFigures& figures)
{
    figures.byCategory.clear();
    for (int c = 0; c < kCategoryCount; ++c) {
        // A category that chose no combination gets no entry, so a position in byCategory is not a
        // category index.
        if (range.categoryCounts[c] == 0)
            continue;
        CategoryFigures category;
        category.name = kCategoryJsonNames[c];
        category.label = kCategoryLabels[c];
        category.combos = int(range.categoryCounts[c]);
        category.trials = trials[c];
        // Copies just the hands in play, dropping the unused tail of the fixed-size row.
        category.ev.assign(ev[c], ev[c] + handCount);
        figures.byCategory.push_back(std::move(category));
    }
}

void FillCategoryFigures(const RangeBlock& range, const CategoryOutcomes& categories, int handCount,
    RangeFigures& figures)
{
    uint64_t trials[kCategoryCount] = {};
    double ev[kCategoryCount][kStudMaxHands] = {};
    for (int c = 0; c < kCategoryCount; ++c) {
        // Every hand plays every trial, so hand 0's tally counts the category's trials.
        trials[c] = categories.counts[c][0].Trials();
        for (int h = 0; h < handCount; ++h)
            ev[c][h] = EquityPercent(categories.counts[c][h], trials[c]);
    }
    FillCategoryFigures(range, trials, ev, handCount, figures);
}

} // namespace oddsmill
