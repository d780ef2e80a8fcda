// The stud high report in its two versions, and the figures behind it.
#include <cstring>

#include "app/report.h"
#include "games/stud_hi/stud_hi.h"
#include "games/report_parts.h"

namespace oddsmill {

void ComposeStudHiReport(const StudHiSim& sim, const RangeInputs& inputs, char* plain, char* forum)
{
    plain[0] = 0;
    forum[0] = 0;
    AppendFormat(plain, kReportCapacity, "7 card stud hi sim, %d trials\n", sim.trials);
    AppendText(plain, kReportCapacity, "Dead cards: ");
    AppendText(forum, kReportCapacity, plain);
    // From the mark on, both versions read the same: the dead-card line's ending and the
    // range description.
    const size_t mark = AppendDeadCards(sim.dead, sim.deadCount, plain, forum);
    if (sim.rangeHand)
        DescribeRange(inputs, plain, kReportCapacity);
    AppendText(forum, kReportCapacity, plain + mark);

    for (int h = 0; h < sim.handCount; ++h) {
        const StudHand& hand = sim.hands[h];
        const CardSlot* s = hand.slots;
        AppendFormat(plain, kReportCapacity,
            "Hand %d: %s %s %s %s %s %s %s: EV %.1f%% - WIN/LOSE/TIE %%: "
            "%.1f/%.1f/%.1f\n",
            h, s[0].shortText, s[1].shortText, s[2].shortText, s[3].shortText, s[4].shortText,
            s[5].shortText, s[6].shortText, hand.ev, hand.winPct, hand.losePct, hand.tiePct);
        AppendFormat(forum, kReportCapacity,
            "Hand %d: %s %s %s %s %s %s %s: EV [b]%.1f%%[/b] - WIN/LOSE/TIE %%: "
            "%.1f/%.1f/%.1f\n",
            h, s[0].forumText, s[1].forumText, s[2].forumText, s[3].forumText, s[4].forumText,
            s[5].forumText, s[6].forumText, hand.ev, hand.winPct, hand.losePct, hand.tiePct);
    }
    if (sim.rangeHand) {
        for (char* text : { plain, forum }) {
            AppendRangeBreakdownHeader(sim.range, sim.trials, text, kReportCapacity);
            AppendHighCategoryBreakdown(sim.range, text, kReportCapacity);
        }
    }
}

void FillStudHiFigures(const StudHiSim& sim, RunFigures& figures)
{
    figures = RunFigures {};
    figures.valid = true;
    figures.game = "stud-hi";
    figures.trials = uint64_t(sim.trials);
    figures.trialsRun = sim.trialsRun;
    for (int h = 0; h < sim.handCount; ++h) {
        const StudHand& hand = sim.hands[h];
        HandFigures f;
        f.index = h;
        f.cards = SlotTexts(hand.slots, kStudHandSlots);
        f.ev = hand.ev;
        f.win = hand.winPct;
        f.lose = hand.losePct;
        f.tie = hand.tiePct;
        figures.hands.push_back(std::move(f));
    }
    if (sim.rangeHand) {
        RangeFigures range;
        range.combos = sim.range.comboCount;
        range.perCombo = int(sim.perCombo);
        for (int c = 0; c < kCategoryCount; ++c)
            range.categories.emplace_back(kCategoryJsonNames[c], int(sim.range.categoryCounts[c]));
        figures.range = std::move(range);
    }
}

} // namespace oddsmill
