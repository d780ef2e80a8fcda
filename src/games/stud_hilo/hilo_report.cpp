/*
 * Turns the record of a finished stud/8 run into two report texts, one plain and one with forum
 * markup, and into the run's figures. ReportStudHiLo builds both texts side by side in fixed
 * buffers, heading and dead cards first, then the range line, the hands and the range breakdown,
 * and shows them after filling the figures. The figures and the hand lines read the same
 * percentages stored with each hand, so these must be worked out before either is called. The
 * range parts appear only when the record has a range hand.
 */
#include "games/stud_hilo/hilo_report.h"

#include <cstring>
#include <string>

#include "app/report.h"
#include "games/final_hand_rows.h"
#include "games/report_parts.h"
#include "games/stud_hilo/final_hands.h"
#include "games/stud_range/stud_input.h"

namespace oddsmill {

namespace {

    // Indexed by HiLoFinalRow, so the two orders must change together. The scoop row is marked as
    // standing apart because its trials are also in a low row: a trial scooped with an 8 low
    // counts in both low_8 and scoop, and adding all six rows would count it twice.
    constexpr FinalHandKind kHiLoFinalKinds[kHiLoFinalRows] = {
        { "no_low", "No low" },
        { "low_8", "8 low" },
        { "low_7", "7 low" },
        { "low_6", "6 low" },
        { "low_5", "5 low" },
        { "scoop", "Scoop", true },
    };

    // Matched by position with the extra and errors arrays in FillStudHiLoFigures; a new figure
    // needs an entry at the same place in all three.
    const char* const kHiLoFigureNames[]
        = { "scoop", "hi_win", "hi_lose", "hi_tie", "lo_win", "lo_lose", "lo_tie" };

    void AppendHandLine(int h, const StudHiLoHand& hand, bool forum, char* text, size_t capacity)
    {
        const CardSlot* s = hand.slots;
        auto card = [&](int i) { return forum ? s[i].forumText : s[i].shortText; };
        const HiLoPercentages& p = hand.pct;
        char line[kLineCapacity];
        // Both formats take the same arguments in the same order and differ only in the bold tags
        // around the EV, so a change to one must be made to the other.
        FormatText(line, sizeof line,
            forum ? "Hand %d: %s %s %s %s %s %s %s: EV [b]%.1f%%[/b] - scoop %.1f%%, "
                    "WIN/LOSE/TIE %% hi: %.1f/%.1f/%.1f, lo: %.1f/%.1f/%.1f\n"
                  : "Hand %d: %s %s %s %s %s %s %s: EV %.1f%% - scoop %.1f%%, "
                    "WIN/LOSE/TIE %% hi: %.1f/%.1f/%.1f, lo: %.1f/%.1f/%.1f\n",
            h, card(0), card(1), card(2), card(3), card(4), card(5), card(6), p.ev, p.scoop,
            p.hiWin, p.hiLose, p.hiTie, p.loWin, p.loLose, p.loTie);
        AppendText(text, capacity, line);
    }

} // namespace

void FillStudHiLoFigures(const StudHiLoSim& sim, RunFigures& figures)
{
    BeginRunFigures(figures, "stud-hilo", uint64_t(sim.trials), sim.trialsRun);
    figures.finalHands = sim.countedFinalHands;
    // With a range hand the errors take the trials as plain draws from the whole range,
    // though each combination gets equally many: a little wider than the stratified truth.
    for (int h = 0; h < sim.handCount; ++h) {
        const StudHiLoHand& hand = sim.hands[h];
        const HiLoPercentages& p = hand.pct;
        const HiLoErrors e = HiLoStandardErrors(hand.counts, sim.trialsRun);
        // The common win, lose and tie figures hold the high half only; the low half and the
        // scoops go in as extra figures below, where the high ones appear again under their hi_
        // names.
        HandFigures& f = AddHandFigures(figures, hand.slots, kStudHandSlots,
            OutcomePercentages { p.ev, p.hiWin, p.hiLose, p.hiTie },
            OutcomeErrors { e.ev, e.hiWin, e.hiLose, e.hiTie });
        const double extra[] = { p.scoop, p.hiWin, p.hiLose, p.hiTie, p.loWin, p.loLose, p.loTie };
        const double errors[] = { e.scoop, e.hiWin, e.hiLose, e.hiTie, e.loWin, e.loLose, e.loTie };
        for (size_t i = 0; i < std::size(extra); ++i)
            AddExtraFigure(f, kHiLoFigureNames[i], extra[i], errors[i]);
        if (sim.countedFinalHands)
            f.finalHands = FinalHandRows(hand.finalHands, sim.trialsRun, kHiLoFinalKinds);
    }
    if (sim.rangeHand) {
        figures.range = StudRangeFigures(sim.range, sim.perCombo);
        uint64_t trials[kCategoryCount] = {};
        double ev[kCategoryCount][kStudMaxHands] = {};
        for (int c = 0; c < kCategoryCount; ++c) {
            // Hand 0's high tally gives the category's trial count because a hand has a high in
            // each trial, while its low tally leaves out the trials in which it made no low.
            trials[c] = sim.categories[c][0].high.Trials();
            // A category that got no trials comes out with an EV of 0, as HiLoResults returns
            // zeros for it.
            for (int h = 0; h < sim.handCount; ++h)
                ev[c][h] = HiLoResults(sim.categories[c][h], trials[c]).ev;
        }
        FillCategoryFigures(sim.range, trials, ev, sim.handCount, *figures.range);
    }
    AddDealRuleFigure(figures, kCommunityCardRule, sim.communityTrials, sim.trialsRun);
}

void AppendHiLoRangeLine(
    const RangeInputs& inputs, const LowRangeInputs& low, char* text, size_t capacity)
{
    AppendText(text, capacity, "Hand 0 range: ");
    DescribeLowRange(low, text, capacity);
    AppendCategoryPieces(inputs, text, capacity);
    AppendHiCardsPiece(inputs, true, text, capacity);
    AppendExcludedRanks(low.excluded, text, capacity);
    AppendText(text, capacity, "\n\n");
}

void AppendHiLoBreakdown(const RangeBlock& range, int64_t trials, char* text, size_t capacity)
{
    AppendRangeBreakdownHeader(range, trials, text, capacity);
    AppendLowCategoryBreakdown(range, text, capacity);
    AppendHighCategoryBreakdown(range, text, capacity);
}

void ReportStudHiLo(Shell& shell, const StudHiLoSim& sim, const RangeInputs& inputs,
    const LowRangeInputs& low, const RunRounds& rounds)
{
    char plain[kReportCapacity] = {};
    char forum[kReportCapacity] = {};

    // Title and dead cards; from the mark on, both versions carry the same text.
    AppendRunHeading("7 card stud/8", sim.trials, sim.exactDeals, plain);
    AppendText(plain, kReportCapacity, "Dead cards: ");
    // Copied before the dead cards are added, since those are written differently in the two
    // texts.
    std::strcpy(forum, plain);
    const size_t mark = AppendDeadCards(sim.dead, sim.deadCount, plain, forum);
    if (sim.rangeHand)
        AppendHiLoRangeLine(inputs, low, plain, kReportCapacity);
    // Must come before the hand lines: later, the tail of the plain text would carry the plain
    // card texts into the forum version.
    AppendText(forum, kReportCapacity, plain + mark);

    // One line per hand.
    for (int h = 0; h < sim.handCount; ++h) {
        AppendHandLine(h, sim.hands[h], false, plain, kReportCapacity);
        AppendHandLine(h, sim.hands[h], true, forum, kReportCapacity);
    }
    AppendDealRuleLine(kCommunityCardRule, sim.communityTrials, sim.trialsRun, plain, forum);

    if (sim.rangeHand) {
        AppendHiLoBreakdown(
            sim.range, ReportedTrials(sim.trials, sim.exactDeals), plain, kReportCapacity);
        // The breakdown has no markup, so the same call serves both texts.
        AppendHiLoBreakdown(
            sim.range, ReportedTrials(sim.trials, sim.exactDeals), forum, kReportCapacity);
    }

    FillStudHiLoFigures(sim, shell.figures);
    ShowRunReport(shell, rounds, plain, forum);
}

} // namespace oddsmill
