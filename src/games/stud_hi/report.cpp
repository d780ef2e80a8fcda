// The stud high report in its two versions, and the figures behind it.
#include <cstring>

#include "app/report.h"
#include "games/final_hand_rows.h"
#include "games/report_parts.h"
#include "games/stud_hi/final_hands.h"
#include "games/stud_hi/stud_hi.h"
#include "games/stud_range/stud_input.h"

namespace oddsmill {

namespace {

    constexpr FinalHandKind kStudHiFinalKinds[kStudHiFinalRows] = {
        { "high_card", "High card" },
        { "pair", "One pair" },
        { "two_pair", "Two pair" },
        { "three_of_a_kind", "Three of a kind" },
        { "straight", "Straight" },
        { "flush", "Flush" },
        { "full_house", "Full house" },
        { "four_of_a_kind", "Four of a kind" },
        { "straight_flush", "Straight flush" },
    };

} // namespace

void ComposeStudHiReport(const StudHiSim& sim, const RangeInputs& inputs, char* plain, char* forum)
{
    plain[0] = 0;
    forum[0] = 0;
    AppendRunHeading("7 card stud hi", sim.trials, sim.exactDeals, plain);
    AppendText(plain, kReportCapacity, "Dead cards: ");
    AppendText(forum, kReportCapacity, plain);
    // From the mark on, both versions read the same: the dead-card line's ending and the
    // range description.
    const size_t mark = AppendDeadCards(sim.dead, sim.deadCount, plain, forum);
    if (sim.rangeHand)
        DescribeRange(inputs, plain, kReportCapacity);
    AppendText(forum, kReportCapacity, plain + mark);

    for (int h = 0; h < sim.handCount; ++h)
        AppendStudHandLine(h, sim.hands[h].slots, sim.hands[h].pct, plain, forum);
    AppendDealRuleLine(kCommunityCardRule, sim.communityTrials, sim.trialsRun, plain, forum);
    if (sim.rangeHand) {
        for (char* text : { plain, forum }) {
            AppendRangeBreakdownHeader(
                sim.range, ReportedTrials(sim.trials, sim.exactDeals), text, kReportCapacity);
            AppendHighCategoryBreakdown(sim.range, text, kReportCapacity);
        }
    }
}

void FillStudHiFigures(const StudHiSim& sim, RunFigures& figures)
{
    BeginRunFigures(figures, "stud-hi", uint64_t(sim.trials), sim.trialsRun);
    figures.finalHands = sim.countedFinalHands;
    // A range hand's trials are stratified, equally many per combination; the errors treat
    // them as plain draws from the whole range, which overstates the spread a little (the
    // spread between combinations does not reach a stratified mean), never understates it.
    for (int h = 0; h < sim.handCount; ++h) {
        const StudHand& hand = sim.hands[h];
        HandFigures& figure = AddHandFigures(figures, hand.slots, kStudHandSlots, hand.pct,
            StandardErrors(hand.counts, sim.trialsRun));
        if (sim.countedFinalHands)
            figure.finalHands = FinalHandRows(hand.finalHands, sim.trialsRun, kStudHiFinalKinds);
    }
    if (sim.rangeHand) {
        figures.range = StudRangeFigures(sim.range, sim.perCombo);
        FillCategoryFigures(sim.range, sim.categories, sim.handCount, *figures.range);
    }
    AddDealRuleFigure(figures, kCommunityCardRule, sim.communityTrials, sim.trialsRun);
}

} // namespace oddsmill
