// START of the triple draw form: reads and checks the form, runs the engine, and writes the
// report in its plain and forum versions (or the first failed check's message).
#include <string>

#include "app/report.h"
#include "games/engine_rounds.h"
#include "games/final_hand_rows.h"
#include "games/form_input.h"
#include "games/report_parts.h"
#include "games/triple_draw/final_hands.h"
#include "games/triple_draw/triple_draw.h"

namespace oddsmill {

namespace {

    using namespace triple_draw_ids;

    constexpr char kTooManyCardsMessage[] = "Error: hand containing more than 5 cards";
    constexpr HandFieldRules kHandRules = { kTripleDrawHandSize, kTooManyCardsMessage, true };
    // Indexed like `standards`: entry 0 is the 2nd draw, because the first draw has no standard.
    constexpr const char* kDrawNames[kTripleDrawLaterDraws] = { "2nd draw: ", "3rd draw: " };

    // The final-hands rows, by TripleDrawFinalRow.
    constexpr FinalHandKind kTripleDrawFinalKinds[kTripleDrawFinalRows] = {
        { "low_7", "7 low" },
        { "low_75432", "7-5-4-3-2", true, "low_7" },
        { "low_8", "8 low" },
        { "low_9", "9 low" },
        { "low_10", "10 low" },
        { "low_j", "J low or worse" },
        { "pair", "Pair or worse" },
    };

    // What the report needs of each taken hand besides the engine record.
    struct TakenHand {
        // Form row 0..5, which is not the hand's index once a row is left blank: with only rows 0
        // and 2 filled, hand 1 has row 2. The standard boxes are found by row, the engine's hands
        // by index.
        int row;
        int typedCount;
        // Kept beside the engine's standards because `standard.keep` has 2, 3, 4, 5, 7 and the
        // typed cards' ranks merged in. A hand typed 2 3 with an 8 in its keep box plays by 2, 3,
        // 4, 5, 7, 8, yet the report must print just the 8.
        TypedDrawSets typedSets;
    };

    // Reads one taken hand into its slots and standards; false (with the message shown) when
    // it is refused.
    bool ReadHand(Shell& shell, int draws, TakenHand& taken, TripleDrawHand& hand)
    {
        int typed = 0;
        if (FieldError error = ReadHandField(
                shell, kHand[taken.row], kHandRules, hand.slots, kTripleDrawHandSize, &typed)) {
            ShowError(shell, error);
            return false;
        }
        taken.typedCount = typed;
        taken.typedSets = {};
        if (typed == kTripleDrawHandSize) {
            // Nothing is left to draw, so the boxes are not read at all and text standing in them
            // cannot refuse the run.
            hand.standards[0] = hand.standards[1] = kAlwaysPatStandard;
        } else if (draws >= 2) {
            // Receives a control id, not a box index; ShowTripleDrawHelp turns it back into hand,
            // draw and box word.
            int failedBox = 0;
            if (!ReadTripleDrawStandards(shell, taken.row, hand.slots, typed, draws, hand.standards,
                    taken.typedSets, &failedBox)) {
                ShowTripleDrawHelp(shell, failedBox);
                return false;
            }
        } else {
            // With a single draw no later draw uses a standard, so the boxes stay unread and both
            // entries are plain zeros.
            hand.standards[0] = hand.standards[1] = { 0, 0, 0, 0 };
        }
        return true;
    }

    // The rank characters of a set in ascending rank order, or `none`.
    void AppendRanks(char* text, RankMask ranks, const char* none)
    {
        if (ranks == 0) {
            AppendText(text, kReportCapacity, none);
            return;
        }
        // Room for all ranks at once plus the terminator.
        char chars[kRankCount + 1];
        int n = 0;
        for (int r = 0; r < kRankCount; ++r) {
            // Bit 0 is the deuce, so a mask of 0x0140 (bits 6 and 8) gives the 8 and then the ten.
            if (ranks & (1u << r))
                chars[n++] = kRankChars[r];
        }
        chars[n] = 0;
        AppendText(text, kReportCapacity, chars);
    }

    // Writes to the plain text only; WriteReport copies the result to the forum version
    // afterwards. Called for two or three draws, so each drawing hand has at least one standard to
    // print.
    void AppendStandards(char* plain, const TripleDrawSim& sim, const TakenHand* taken)
    {
        char line[kLineCapacity];
        for (int h = 0; h < sim.handCount; ++h) {
            const CardSlot* s = sim.hands[h].slots;
            FormatText(line, kLineCapacity, "Hand %d: %s %s %s %s %s: ", h, s[0].shortText,
                s[1].shortText, s[2].shortText, s[3].shortText, s[4].shortText);
            AppendText(plain, kReportCapacity, line);
            // Tested before the standards are printed, since the always-pat standard would
            // otherwise show up as "stand pat on" an ace.
            if (taken[h].typedCount == kTripleDrawHandSize) {
                AppendText(plain, kReportCapacity, "standing pat\n");
                continue;
            }
            // Two draws print the 2nd draw alone, three print both; `standards[1]` is all zeros in
            // a two-draw run and must not be shown.
            const int laterDraws = sim.draws - 1;
            for (int d = 0; d < laterDraws; ++d) {
                AppendText(plain, kReportCapacity, kDrawNames[d]);
                // The pat rank can come straight from the engine's standard, which stores it as
                // typed; the two sets below cannot.
                AppendFormat(plain, kReportCapacity, "stand pat on %c, ",
                    kRankChars[sim.hands[h].standards[d].patRank]);
                AppendText(plain, kReportCapacity, "keep ");
                AppendRanks(plain, taken[h].typedSets.keep[d], "none");
                AppendText(plain, kReportCapacity, ", str8s to break hi: ");
                AppendRanks(plain, taken[h].typedSets.straights[d], "none");
                if (d + 1 < laterDraws)
                    AppendText(plain, kReportCapacity, ", ");
            }
            AppendText(plain, kReportCapacity, "\n");
        }
        AppendText(plain, kReportCapacity, "\n");
    }

    // Serves twice: RunEngineRounds takes it as an argument, and WriteReport calls it on the
    // finished run.
    void FillTripleDrawFigures(const TripleDrawSim& sim, RunFigures& figures)
    {
        // The divisor of the errors and shares below. If 10000 trials were asked for but exact
        // mode enumerated 820 deals, it is 820; the count asked for is passed on separately.
        const uint64_t trials = TrialsRun(sim);
        BeginRunFigures(figures, "triple-draw", uint64_t(uint32_t(sim.trials)), trials);
        figures.finalHands = sim.countedFinalHands;
        for (int h = 0; h < sim.handCount; ++h) {
            const TripleDrawHand& hand = sim.hands[h];
            HandFigures& figure = AddHandFigures(figures, hand.slots, kTripleDrawHandSize, hand.pct,
                StandardErrors(hand.counts, trials));
            if (sim.countedFinalHands)
                figure.finalHands = FinalHandRows(hand.finalHands, trials, kTripleDrawFinalKinds);
        }
        AddDealRuleFigure(figures, kShuffledDiscardsRule, sim.shuffledTrials, trials);
    }

    void WriteReport(
        Shell& shell, const TripleDrawSim& sim, const TakenHand* taken, const RunRounds& rounds)
    {
        char plain[kReportCapacity];
        char forum[kReportCapacity];
        char line[kLineCapacity];
        // The buffer starts uninitialised, and appending needs a terminator to start from.
        plain[0] = 0;
        AppendDrawRunHeading("2-7 triple draw", sim.trials, sim.exactDeals, sim.draws, plain);
        AppendText(plain, kReportCapacity, "Dead cards: ");
        // The forum text begins as a copy of the heading. Going through "%s" keeps a percent sign
        // in the text from being read as a format.
        FormatText(forum, kReportCapacity, "%s", plain);

        // From here the two versions receive the same text until the result lines.
        const size_t afterDead = AppendDeadCards(sim.dead, sim.deadCount, plain, forum);
        if (sim.draws >= 2)
            AppendStandards(plain, sim, taken);
        // Copies what the plain text gained after the offset, the standards included. It has to
        // run before the first result line is appended, or the forum version would get the plain
        // result lines as well as its own.
        AppendText(forum, kReportCapacity, plain + afterDead);

        for (int h = 0; h < sim.handCount; ++h) {
            const TripleDrawHand& hand = sim.hands[h];
            const CardSlot* s = hand.slots;
            FormatText(line, kLineCapacity,
                "Hand %d: %s %s %s %s %s: EV %.1f%% - WIN/LOSE/TIE %%: %.1f/%.1f/%.1f\n", h,
                s[0].shortText, s[1].shortText, s[2].shortText, s[3].shortText, s[4].shortText,
                hand.pct.ev, hand.pct.win, hand.pct.lose, hand.pct.tie);
            AppendText(plain, kReportCapacity, line);
            // Reuses `line`, so the plain version must already have been appended.
            FormatText(line, kLineCapacity,
                "Hand %d: %s %s %s %s %s: EV [b]%.1f%%[/b] - WIN/LOSE/TIE %%: "
                "%.1f/%.1f/%.1f\n",
                h, s[0].forumText, s[1].forumText, s[2].forumText, s[3].forumText, s[4].forumText,
                hand.pct.ev, hand.pct.win, hand.pct.lose, hand.pct.tie);
            AppendText(forum, kReportCapacity, line);
        }
        AppendDealRuleLine(kShuffledDiscardsRule, sim.shuffledTrials, TrialsRun(sim), plain, forum);

        FillTripleDrawFigures(sim, shell.figures);
        ShowRunReport(shell, rounds, plain, forum);
    }

} // namespace

// Checks run in a fixed order: trials, draws, number of hands, each hand with its standards, dead
// cards. The first failure shows its message and returns, so the engine starts only on a form that
// passed them all.
void RunTripleDraw(Shell& shell)
{
    // Zeroing matters beyond tidiness: `exactDeals` at 0 is what makes TrialsRun fall back on the
    // trials typed.
    TripleDrawSim sim = {};
    FieldError error = ReadTrials(shell, kTrials, &sim.trials);
    if (!error)
        error = ReadDraws(shell, kDraws, kTripleDrawMaxDraws, &sim.draws);
    if (error) {
        ShowError(shell, error);
        return;
    }

    TakenHand taken[kTripleDrawMaxHands] = {};
    int fields[kTripleDrawMaxHands];
    const int handCount = ListFilledFields(shell, kHand, fields);
    if (handCount < 2) {
        ShowError(shell, TooFewHands(shell, kHand, kDrawTooFewHandsMessage));
        return;
    }
    sim.handCount = handCount;
    for (int h = 0; h < handCount; ++h) {
        // Relies on the hand ids being consecutive: field 1003 gives row 2. Filled rows are packed
        // into hands 0, 1, ..., and the report numbers hands by that packed index, while the
        // standards help message counts form rows from 1.
        taken[h].row = fields[h] - kHand[0];
        // Needs `sim.draws` already read, as it decides which standard boxes are looked at.
        if (!ReadHand(shell, sim.draws, taken[h], sim.hands[h]))
            return;
    }
    if (FieldError deadError = ReadDeadCards(shell, kDead, sim.dead, &sim.deadCount)) {
        ShowError(shell, deadError);
        return;
    }

    // Disabled only after the last check, so none of the early returns above can leave the button
    // off.
    shell.currentForm->Enable(kStart, false);
    const RunRounds rounds = RunEngineRounds(
        shell, sim, uint64_t(uint32_t(sim.trials)), 0, RunTripleDrawEngine, FillTripleDrawFigures);
    // Comes before the status is looked at, so the button is back after a failed or cancelled run
    // too.
    shell.currentForm->Enable(kStart, true);

    // One entry more than the hands, for the dead cards field.
    int cardFields[kTripleDrawMaxHands + 1];
    for (int h = 0; h < handCount; ++h)
        cardFields[h] = fields[h];
    // The list follows the order in which the engine claims cards, hands first and dead cards
    // last. With two hands 3 of the 7 entries are set, and the span below covers just those.
    cardFields[handCount] = kDead;
    // The report is written only when there was no failure to show, as the percentages mean
    // something only for a completed run.
    if (!ShowEngineFailure(shell, sim.status, sim.dupRank, sim.dupSuit, kDrawDeckRanOutMessage,
            kCancelledMessage, std::span<const int>(cardFields, size_t(handCount + 1))))
        WriteReport(shell, sim, taken, rounds);
}

} // namespace oddsmill
