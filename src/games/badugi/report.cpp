// Composing the Badugi report. The part from the end of the dead-card line through the
// standards description is the same in both versions: it is written into the plain text
// and then copied over to the forum text from a mark.
#include "games/badugi/report.h"

#include <cstring>
#include <memory>
#include <string>

#include "app/report.h"
#include "app/shell.h"
#include "games/badugi/final_hands.h"
#include "games/final_hand_rows.h"
#include "games/report_parts.h"

namespace oddsmill {

namespace {

    // The final-hands rows, by BadugiFinalRow.
    constexpr FinalHandKind kBadugiFinalKinds[kBadugiFinalRows] = {
        { "size_4", "4 cards" },
        { "badugi_4", "Badugi, 4 high", true, "size_4" },
        { "badugi_5", "Badugi, 5 high", true, "size_4" },
        { "badugi_6", "Badugi, 6 high", true, "size_4" },
        { "badugi_7", "Badugi, 7 high", true, "size_4" },
        { "badugi_8", "Badugi, 8 high", true, "size_4" },
        { "badugi_9", "Badugi, 9 high", true, "size_4" },
        { "badugi_t", "Badugi, T high", true, "size_4" },
        { "badugi_j", "Badugi, J high", true, "size_4" },
        { "badugi_q", "Badugi, Q high", true, "size_4" },
        { "badugi_k", "Badugi, K high", true, "size_4" },
        { "size_3", "3 cards" },
        { "size_2", "2 cards" },
        { "size_1", "1 card" },
    };

    // Both versions of the report in one block, each buffer kReportCapacity bytes long, the bound
    // that the append calls below pass for either text.
    struct ReportTexts {
        char plain[kReportCapacity];
        char forum[kReportCapacity];
    };

    // Appends one draw's standard, from the four-card limit down to sub-hands one card larger than
    // the typed part. Entry k of the ranks belongs to a sub-hand of 4 - k cards: with two typed
    // cards k runs 0 and 1, giving "keep X badugi, 3 card Y". With four typed cards the loop
    // writes nothing.
    void AppendStandard(char* plain, const DrawStandard& standard, int typedCards)
    {
        char line[kLineCapacity];
        for (int k = 0; k <= kBadugiHandSize - 1 - typedCards; ++k) {
            const char rank = kRankChars[standard.ranks[k]];
            if (k == 0)
                FormatText(line, sizeof line, "keep %c badugi", rank);
            else
                FormatText(line, sizeof line, ", %d card %c", kBadugiHandSize - k, rank);
            AppendText(plain, kReportCapacity, line);
        }
    }

    // Writes into the plain text only; ComposeBadugiReport copies the passage to the forum text
    // afterwards. Whatever is added here must therefore read the same in both versions, which is
    // why the cards use shortText. The caller comes here only with two draws or more, so the 2nd
    // draw needs no test.
    void AppendStandards(char* plain, const BadugiSim& sim, const BadugiReportInput& input)
    {
        char line[kLineCapacity];
        for (int j = 0; j < sim.handCount; ++j) {
            const BadugiHand& hand = sim.hands[j];
            FormatText(line, sizeof line, "Hand %d: %s %s %s %s: ", j, hand.slots[0].shortText,
                hand.slots[1].shortText, hand.slots[2].shortText, hand.slots[3].shortText);
            AppendText(plain, kReportCapacity, line);
            // AppendStandard would leave this line without a standard, so a fully typed hand gets
            // its own wording and skips both draws.
            if (input.typedCards[j] == kBadugiHandSize) {
                AppendText(plain, kReportCapacity, "standing pat\n");
                continue;
            }
            AppendText(plain, kReportCapacity, "2nd draw: ");
            AppendStandard(plain, hand.standard2, input.typedCards[j]);
            if (sim.draws == 3) {
                AppendText(plain, kReportCapacity, ".  3rd draw: ");
                AppendStandard(plain, hand.standard3, input.typedCards[j]);
            }
            AppendText(plain, kReportCapacity, "\n");
        }
        // The blank line that parts the standards from the result lines; it belongs to the shared
        // passage and so reaches the forum text too.
        AppendText(plain, kReportCapacity, "\n");
    }

    // The EV figure stands between [b] and [/b] in the forum version only.
    void AppendResultLine(char* text, const BadugiHand& hand, int j, bool forum)
    {
        auto card
            = [&](int k) { return forum ? hand.slots[k].forumText : hand.slots[k].shortText; };
        char line[kLineCapacity];
        FormatText(
            line, sizeof line, "Hand %d: %s %s %s %s : EV ", j, card(0), card(1), card(2), card(3));
        AppendText(text, kReportCapacity, line);
        // Both formats take exactly one double, so the choice between them leaves the argument as
        // it is.
        FormatText(line, sizeof line, forum ? "[b]%.1f%%[/b]" : "%.1f%%", hand.pct.ev);
        AppendText(text, kReportCapacity, line);
        FormatText(line, sizeof line,
            " - WIN/LOSE/TIE %%: total %.1f/%.1f/%.1f - badugi %.1f/%.1f/%.1f - 3 cards "
            "%.1f/%.1f/%.1f - 2 or 1 card %.1f/%.1f/%.1f\n",
            hand.pct.win, hand.pct.lose, hand.pct.tie, hand.badugiWinPct, hand.badugiLosePct,
            hand.badugiTiePct, hand.threeWinPct, hand.threeLosePct, hand.threeTiePct,
            hand.shortWinPct, hand.shortLosePct, hand.shortTiePct);
        AppendText(text, kReportCapacity, line);
    }

} // namespace

// Fills the figures from the same BadugiSim as the text report. The trials actually run, not the
// number asked for, are the base of every error and row below.
void FillBadugiFigures(const BadugiSim& sim, RunFigures& figures)
{
    const uint64_t trials = TrialsRun(sim);
    // The step through uint32_t widens without sign: a 32-bit -1 becomes 4294967295, not a 64-bit
    // value with all bits set.
    BeginRunFigures(figures, "badugi", uint64_t(uint32_t(sim.trials)), trials);
    figures.finalHands = sim.countedFinalHands;
    for (int j = 0; j < sim.handCount; ++j) {
        const BadugiHand& hand = sim.hands[j];
        HandFigures& h = AddHandFigures(
            figures, hand.slots, kBadugiHandSize, hand.pct, StandardErrors(hand.counts, trials));
        // The percentage is taken as already computed; the count serves only for its error. Each
        // call must pass the two for the same outcome and size, as nothing here checks that they
        // match.
        const auto add = [&](const char* name, double pct, uint64_t count) {
            AddExtraFigure(h, name, pct, ProportionError(count, trials));
        };
        add("badugi_win", hand.badugiWinPct, hand.winsBadugi);
        add("badugi_lose", hand.badugiLosePct, hand.lossesBadugi);
        add("badugi_tie", hand.badugiTiePct, hand.tiesBadugi);
        add("three_win", hand.threeWinPct, hand.winsThree);
        add("three_lose", hand.threeLosePct, hand.lossesThree);
        add("three_tie", hand.threeTiePct, hand.tiesThree);
        add("short_win", hand.shortWinPct, hand.winsShort);
        add("short_lose", hand.shortLosePct, hand.lossesShort);
        add("short_tie", hand.shortTiePct, hand.tiesShort);
        // Counts meet their names by position, so kBadugiFinalKinds has to follow BadugiFinalRow.
        // A king-high badugi has top bit 12, giving row 1 + 12 - 3 = 10, which is "badugi_k".
        if (sim.countedFinalHands)
            h.finalHands = FinalHandRows(hand.finalHands, trials, kBadugiFinalKinds);
    }
    AddDealRuleFigure(figures, kShuffledDiscardsRule, sim.shuffledTrials, trials);
}

// Both buffers must hold kReportCapacity bytes. The order of the steps matters: the forum text
// starts as a copy of the plain heading, and later takes over everything in plain from the mark
// on.
void ComposeBadugiReport(
    const BadugiSim& sim, const BadugiReportInput& input, char* plain, char* forum)
{
    // 1. Heading and the start of the dead-card line, in both versions.
    plain[0] = '\0';
    AppendDrawRunHeading("Badugi", sim.trials, sim.exactDeals, sim.draws, plain);
    AppendText(plain, kReportCapacity, "Dead cards: ");
    FormatText(forum, kReportCapacity, "%s", plain);

    // 2, 3. The dead cards differ between the versions; what follows them does not.
    const size_t mark = AppendDeadCards(sim.dead, sim.deadCount, plain, forum);

    // 4. The standards, with later draws only.
    if (sim.draws >= 2)
        AppendStandards(plain, sim, input);

    // 5. The shared passage into the forum version.
    AppendText(forum, kReportCapacity, plain + mark);

    // 6. One result line per hand in each version.
    for (int j = 0; j < sim.handCount; ++j) {
        // The copy is done, so from here each version needs its own append; a line added to plain
        // alone would not reach the forum text.
        AppendResultLine(plain, sim.hands[j], j, false);
        AppendResultLine(forum, sim.hands[j], j, true);
    }
    AppendDealRuleLine(kShuffledDiscardsRule, sim.shuffledTrials, TrialsRun(sim), plain, forum);
}

void ShowBadugiReport(
    Shell& shell, const BadugiSim& sim, const BadugiReportInput& input, const RunRounds& rounds)
{
    // make_unique zeroes both buffers, and they are freed when this function returns.
    auto texts = std::make_unique<ReportTexts>();
    ComposeBadugiReport(sim, input, texts->plain, texts->forum);
    FillBadugiFigures(sim, shell.figures);
    ShowRunReport(shell, rounds, texts->plain, texts->forum);
}

} // namespace oddsmill
