// The razz report in its two versions, laid out as the stud high report, and the figures
// behind it.
#include <utility>

#include "app/report.h"
#include "games/razz/razz.h"
#include "games/report_parts.h"
#include "games/stud_range/range_categories.h"
#include "games/stud_range/stud_input.h"

namespace oddsmill {

namespace {

    // The range line: "Hand 0 range: ", the low pieces, the excluded ranks, two line breaks.
    void AppendRazzRangeLine(const LowRangeInputs& low, char* text, size_t capacity)
    {
        AppendText(text, capacity, "Hand 0 range: ");
        DescribeLowRange(low, text, capacity);
        AppendExcludedRanks(low.excluded, text, capacity);
        AppendText(text, capacity, "\n\n");
    }

    constexpr int kLowCategories[]
        = { kThreeCardLowCategory, kTwoCardLowCategory, kThreeFlushTwoCardLowCategory };

} // namespace

void ComposeRazzReport(const RazzSim& sim, const LowRangeInputs& low, char* plain, char* forum)
{
    plain[0] = 0;
    forum[0] = 0;
    AppendFormat(plain, kReportCapacity, "7 card razz sim, %d trials\n", sim.trials);
    AppendText(plain, kReportCapacity, "Dead cards: ");
    AppendText(forum, kReportCapacity, plain);
    // From the mark on, both versions read the same: the dead-card line's ending and the
    // range description.
    const size_t mark = AppendDeadCards(sim.dead, sim.deadCount, plain, forum);
    if (sim.rangeHand)
        AppendRazzRangeLine(low, plain, kReportCapacity);
    AppendText(forum, kReportCapacity, plain + mark);

    for (int h = 0; h < sim.handCount; ++h)
        AppendStudHandLine(h, sim.hands[h].slots, sim.hands[h].pct, plain, forum);
    AppendDealRuleLine(kCommunityCardRule, sim.communityTrials, sim.trialsRun, plain, forum);
    if (sim.rangeHand) {
        for (char* text : { plain, forum }) {
            AppendRangeBreakdownHeader(sim.range, sim.trials, text, kReportCapacity);
            AppendLowCategoryBreakdown(sim.range, text, kReportCapacity);
        }
    }
}

void FillRazzFigures(const RazzSim& sim, RunFigures& figures)
{
    BeginRunFigures(figures, "razz", uint64_t(sim.trials), sim.trialsRun);
    // With a range hand the errors take the trials as plain draws from the whole range,
    // though each combination gets equally many: a little wider than the stratified truth.
    for (int h = 0; h < sim.handCount; ++h) {
        const RazzHand& hand = sim.hands[h];
        AddHandFigures(figures, hand.slots, kStudHandSlots, hand.pct,
            StandardErrors(hand.counts, sim.trialsRun));
    }
    AddDealRuleFigure(figures, kCommunityCardRule, sim.communityTrials, sim.trialsRun);
    if (!sim.rangeHand)
        return;
    // Only the low categories can choose a razz range: the high counts are left out.
    RangeFigures range;
    range.combos = sim.range.comboCount;
    range.perCombo = int(sim.perCombo);
    for (int c : kLowCategories)
        range.categories.emplace_back(kCategoryJsonNames[c], int(sim.range.categoryCounts[c]));
    FillCategoryFigures(sim.range, sim.categories, sim.handCount, range);
    figures.range = std::move(range);
}

} // namespace oddsmill
