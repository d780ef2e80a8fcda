// START of the triple draw form: reads and checks the form, runs the engine, and writes the
// report in its plain and forum versions (or the first failed check's message).
#include <string>

#include "app/report.h"
#include "games/triple_draw/triple_draw.h"
#include "games/report_parts.h"

namespace oddsmill {

namespace {

    using namespace triple_draw_ids;

    constexpr const char* kTrialsMessage
        = "Error: Number of trials must be between 5000 and 2 billion";
    constexpr const char* kDrawsMessage = "Error: Number of draws must be between 1 and 3";
    constexpr const char* kTooFewHandsMessage = "Error: need to specify at least 2 hands";
    constexpr const char* kUnreadableMessage = "Error: unreadable hand";
    constexpr const char* kTooManyCardsMessage = "Error: hand containing more than 5 cards";
    constexpr const char* kDeckOutMessage = "Error: deck ran out of cards, probably too many dead "
                                            "cards? Shuffling discards is not yet supported.";
    constexpr const char* kDrawNames[kTripleDrawLaterDraws] = { "2nd draw: ", "3rd draw: " };

    // What the report needs of each taken hand besides the engine record.
    struct TakenHand {
        int row;
        int typedCount;
        TypedDrawSets typedSets;
    };


    // Reads one taken hand into its slots and standards; false (with the message shown) when
    // it is refused.
    bool ReadHand(Shell& shell, int draws, TakenHand& taken, TripleDrawHand& hand)
    {
        char16_t* text = shell.ReadField(kHand[taken.row]);
        const bool isZero = text[0] == u'0' && text[1] == 0;
        ParseCardList(text, shell.cardList);
        const CardList& list = shell.cardList;
        if (list.count == 0 && !isZero) {
            ShowError(shell, kUnreadableMessage);
            return false;
        }
        if (list.count > kTripleDrawHandSize) {
            ShowError(shell, kTooManyCardsMessage);
            return false;
        }
        taken.typedCount = list.count;
        for (int p = 0; p < kTripleDrawHandSize; ++p) {
            CardSlot& slot = hand.slots[p];
            slot = {};
            if (p < list.count) {
                slot.rank = uint8_t(list.ranks[p]);
                slot.suit = uint8_t(list.suits[p]);
                slot.known = 1;
            }
        }
        taken.typedSets = {};
        if (list.count == kTripleDrawHandSize) {
            hand.standards[0] = hand.standards[1] = kAlwaysPatStandard;
        } else if (draws >= 2) {
            if (!ReadTripleDrawStandards(shell, taken.row, hand.slots, list.count, draws,
                    hand.standards, taken.typedSets)) {
                ShowTripleDrawHelp(shell);
                return false;
            }
        } else {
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
        char chars[kRankCount + 1];
        int n = 0;
        for (int r = 0; r < kRankCount; ++r) {
            if (ranks & (1u << r))
                chars[n++] = kRankChars[r];
        }
        chars[n] = 0;
        AppendText(text, kReportCapacity, chars);
    }

    void AppendStandards(char* plain, const TripleDrawSim& sim, const TakenHand* taken)
    {
        char line[kLineCapacity];
        for (int h = 0; h < sim.handCount; ++h) {
            const CardSlot* s = sim.hands[h].slots;
            FormatText(line, kLineCapacity, "Hand %d: %s %s %s %s %s: ", h, s[0].shortText,
                s[1].shortText, s[2].shortText, s[3].shortText, s[4].shortText);
            AppendText(plain, kReportCapacity, line);
            if (taken[h].typedCount == kTripleDrawHandSize) {
                AppendText(plain, kReportCapacity, "standing pat\n");
                continue;
            }
            const int laterDraws = sim.draws - 1;
            for (int d = 0; d < laterDraws; ++d) {
                AppendText(plain, kReportCapacity, kDrawNames[d]);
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

    void WriteReport(Shell& shell, const TripleDrawSim& sim, const TakenHand* taken)
    {
        char plain[kReportCapacity];
        char forum[kReportCapacity];
        char line[kLineCapacity];
        FormatText(plain, kReportCapacity, "2-7 triple draw sim, %d trials, %d %s:\n", sim.trials,
            sim.draws, sim.draws == 1 ? "draw" : "draws");
        AppendText(plain, kReportCapacity, "Dead cards: ");
        FormatText(forum, kReportCapacity, "%s", plain);

        // From here the two versions receive the same text until the result lines.
        const size_t afterDead = AppendDeadCards(sim.dead, sim.deadCount, plain, forum);
        if (sim.draws >= 2)
            AppendStandards(plain, sim, taken);
        AppendText(forum, kReportCapacity, plain + afterDead);

        for (int h = 0; h < sim.handCount; ++h) {
            const TripleDrawHand& hand = sim.hands[h];
            const CardSlot* s = hand.slots;
            FormatText(line, kLineCapacity,
                "Hand %d: %s %s %s %s %s: EV %.1f%% - WIN/LOSE/TIE %%: %.1f/%.1f/%.1f\n", h,
                s[0].shortText, s[1].shortText, s[2].shortText, s[3].shortText, s[4].shortText,
                hand.ev, hand.win, hand.lose, hand.tie);
            AppendText(plain, kReportCapacity, line);
            FormatText(line, kLineCapacity,
                "Hand %d: %s %s %s %s %s: EV [b]%.1f%%[/b] - WIN/LOSE/TIE %%: "
                "%.1f/%.1f/%.1f\n",
                h, s[0].forumText, s[1].forumText, s[2].forumText, s[3].forumText, s[4].forumText,
                hand.ev, hand.win, hand.lose, hand.tie);
            AppendText(forum, kReportCapacity, line);
        }

        RunFigures& figures = shell.figures;
        figures = {};
        figures.valid = true;
        figures.game = "triple-draw";
        figures.trials = uint64_t(uint32_t(sim.trials));
        figures.trialsRun = figures.trials;
        for (int h = 0; h < sim.handCount; ++h) {
            const TripleDrawHand& hand = sim.hands[h];
            HandFigures& out = figures.hands.emplace_back();
            out.index = h;
            out.cards = SlotTexts(hand.slots, kTripleDrawHandSize);
            out.ev = hand.ev;
            out.win = hand.win;
            out.lose = hand.lose;
            out.tie = hand.tie;
        }
        ShowReport(shell, plain, forum);
    }

} // namespace

void RunTripleDraw(Shell& shell)
{
    bool ok = false;
    const uint32_t trials = shell.ReadUnsigned(kTrials, &ok);
    if (!ok || trials < uint32_t(kTripleDrawMinTrials) || trials > uint32_t(kTripleDrawMaxTrials)) {
        ShowError(shell, kTrialsMessage);
        return;
    }
    const uint32_t draws = shell.ReadUnsigned(kDraws, &ok);
    if (!ok || draws < 1 || draws > uint32_t(kTripleDrawMaxDraws)) {
        ShowError(shell, kDrawsMessage);
        return;
    }

    TakenHand taken[kTripleDrawMaxHands] = {};
    int handCount = 0;
    for (int row = 0; row < kTripleDrawMaxHands; ++row) {
        if (shell.ReadField(kHand[row])[0] != 0)
            taken[handCount++].row = row;
    }
    if (handCount < 2) {
        ShowError(shell, kTooFewHandsMessage);
        return;
    }

    TripleDrawSim sim = {};
    sim.handCount = handCount;
    sim.trials = int32_t(trials);
    sim.draws = int32_t(draws);
    for (int h = 0; h < handCount; ++h) {
        if (!ReadHand(shell, sim.draws, taken[h], sim.hands[h]))
            return;
    }

    ParseCardList(shell.ReadField(kDead), shell.cardList);
    for (int i = 0; i < shell.cardList.count; ++i) {
        CardSlot& slot = sim.dead[sim.deadCount++];
        slot.rank = uint8_t(shell.cardList.ranks[i]);
        slot.suit = uint8_t(shell.cardList.suits[i]);
        slot.known = 1;
    }

    RunControl control = shell.BeginRun(trials);
    control.threads = shell.options.threads;
    shell.currentForm->Enable(kStart, false);
    SimulateTripleDraw(sim, shell.rng, control, shell.trace);
    shell.currentForm->Enable(kStart, true);

    static_assert(kTripleDrawDuplicate == 1 && kTripleDrawDeckOut == 2);
    if (!ShowEngineFailure(
            shell, sim.status, sim.dupRank, sim.dupSuit, kDeckOutMessage, kCancelledMessage))
        WriteReport(shell, sim, taken);
}

} // namespace oddsmill
