/*
 * Turns run outcomes into what the user sees: error messages tied to a form control, lines
 * appended to the plain and forum report texts, and the numeric figures of a run. Errors go
 * through ShowError, and those with variable parts are first composed in shell.messageText, a
 * single buffer that the next composed message overwrites. The report functions append to text
 * that is already terminated, so the order of calls is the order of the lines. Figures start with
 * BeginRunFigures, and hands and deal rules are added after it.
 */
#include "games/report_parts.h"

#include <cstring>

#include "app/report.h"
#include "app/shell.h"
#include "games/exact_mode.h"
#include "games/form_input.h"

namespace oddsmill {

void ShowError(Shell& shell, const char* message, int field)
{
    ShowReport(shell, message, nullptr);
    // Written even when field is 0, so the control of an earlier error does not linger.
    shell.messageField = field;
}

// Neither message nor line may point into shell.messageText, which is written while both are read.
void ShowErrorWithLine(Shell& shell, const char* message, const char* line, int field)
{
    const char* firstBreak = std::strchr(message, '\n');
    const size_t firstLength
        = firstBreak != nullptr ? size_t(firstBreak - message) : std::strlen(message);
    // The tail starts at the break itself, so its newline ends the inserted line: "A\nB" with line
    // "X" becomes "A\nX\nB". Without a break the result is "A\nX".
    FormatText(shell.messageText, kReportCapacity, "%.*s\n%s%s", int(firstLength), message, line,
        firstBreak != nullptr ? firstBreak : "");
    ShowError(shell, shell.messageText, field);
}

// The returned message points into shell.messageText, so it must be shown before another message
// is composed there.
FieldError DuplicateCardError(Shell& shell, int rank, int suit, int field)
{
    char card[kShortTextSize];
    CardShortText(rank, suit, card);
    FormatText(shell.messageText, kReportCapacity, "Error: duplicate card: %s", card);
    return { shell.messageText, field };
}

bool ShowEngineFailure(Shell& shell, EngineStatus status, int dupRank, int dupSuit,
    const char* deckRanOutMessage, const char* otherMessage, std::span<const int> cardFields)
{
    switch (status) {
    case EngineStatus::Ok:
        return false;
    case EngineStatus::DuplicateCard: {
        const int field = FieldRepeatingCard(shell, cardFields, dupRank, dupSuit);
        ShowError(shell, DuplicateCardError(shell, dupRank, dupSuit, field));
        return true;
    }
    case EngineStatus::DeckRanOut:
        // The dead cards' field is the last one read; back() must not be called on an empty span,
        // hence the 0.
        ShowError(shell, deckRanOutMessage, cardFields.empty() ? 0 : cardFields.back());
        return true;
    case EngineStatus::Cancelled:
        ShowError(shell, kCancelledMessage);
        return true;
    case EngineStatus::NoExactMode:
    case EngineStatus::TooManyDeals:
        ShowError(shell, shell.messageText); // composed by the run that refused
        return true;
    // Leaves the switch for the shared ending, which shows otherMessage.
    case EngineStatus::EmptyRange:
        break;
    }
    ShowError(shell, otherMessage);
    return true;
}

void AppendRunHeading(const char* game, int64_t trials, uint64_t exactDeals, char* plain)
{
    if (exactDeals == 0) {
        AppendFormat(
            plain, kReportCapacity, "%s sim, %lld trials\n", game, static_cast<long long>(trials));
        return;
    }
    // The largest 64-bit count has 20 digits and 6 separators, so 27 characters with the NUL fit.
    char count[32];
    FormatThousands(exactDeals, count, sizeof count);
    AppendFormat(plain, kReportCapacity, "%s, exact: %s deals\n", game, count);
}

void AppendDrawRunHeading(
    const char* game, int64_t trials, uint64_t exactDeals, int draws, char* plain)
{
    const char* drawWord = draws == 1 ? "draw" : "draws";
    if (exactDeals == 0) {
        AppendFormat(plain, kReportCapacity, "%s sim, %lld trials, %d %s:\n", game,
            static_cast<long long>(trials), draws, drawWord);
        return;
    }
    char count[32];
    FormatThousands(exactDeals, count, sizeof count);
    AppendFormat(
        plain, kReportCapacity, "%s, exact: %s deals, %d %s:\n", game, count, draws, drawWord);
}

size_t AppendDeadCards(const CardSlot* dead, int deadCount, char* plain, char* forum)
{
    for (int i = 0; i < deadCount; ++i) {
        AppendFormat(plain, kReportCapacity, "%s ", dead[i].shortText);
        AppendFormat(forum, kReportCapacity, "%s ", dead[i].forumText);
    }
    // Measured before the ending is appended, so the caller's copy from this offset also gives
    // forum its "\n\n" or "none\n\n". Measured later, forum's dead-card line would never be
    // closed.
    const size_t shared = std::strlen(plain);
    AppendText(plain, kReportCapacity, deadCount > 0 ? "\n\n" : "none\n\n");
    return shared;
}

// Reads seven slots whatever the hand holds, so the unfilled ones need valid texts too.
void AppendStudHandLine(
    int hand, const CardSlot* slots, const OutcomePercentages& pct, char* plain, char* forum)
{
    const CardSlot* s = slots;
    AppendFormat(plain, kReportCapacity,
        "Hand %d: %s %s %s %s %s %s %s: EV %.1f%% - WIN/LOSE/TIE %%: "
        "%.1f/%.1f/%.1f\n",
        hand, s[0].shortText, s[1].shortText, s[2].shortText, s[3].shortText, s[4].shortText,
        s[5].shortText, s[6].shortText, pct.ev, pct.win, pct.lose, pct.tie);
    AppendFormat(forum, kReportCapacity,
        "Hand %d: %s %s %s %s %s %s %s: EV [b]%.1f%%[/b] - WIN/LOSE/TIE %%: "
        "%.1f/%.1f/%.1f\n",
        hand, s[0].forumText, s[1].forumText, s[2].forumText, s[3].forumText, s[4].forumText,
        s[5].forumText, s[6].forumText, pct.ev, pct.win, pct.lose, pct.tie);
}

std::string SlotTexts(const CardSlot* slots, int count)
{
    std::string text;
    for (int i = 0; i < count; ++i) {
        if (i > 0)
            text += ' ';
        text += slots[i].shortText;
    }
    return text;
}

namespace {

    // Converts before multiplying, so a large count cannot overflow: 123 of 1000 gives 12.3. Zero
    // trials give 0 instead of a division by zero.
    double SharePercent(uint64_t count, uint64_t trials)
    {
        return trials > 0 ? double(count) * 100.0 / double(trials) : 0.0;
    }

} // namespace

void AppendDealRuleLine(
    const DealRule& rule, uint64_t count, uint64_t trials, char* plain, char* forum)
{
    if (count == 0)
        return;
    char line[kLineCapacity];
    FormatText(
        line, sizeof line, "%s in %.1f%% of trials\n", rule.line, SharePercent(count, trials));
    AppendText(plain, kReportCapacity, line);
    AppendText(forum, kReportCapacity, line);
}

// Uses the same test and share as AppendDealRuleLine, so figure and line agree, though the figure
// is not rounded to one decimal.
void AddDealRuleFigure(RunFigures& figures, const DealRule& rule, uint64_t count, uint64_t trials)
{
    if (count > 0)
        figures.dealRules.emplace_back(rule.key, SharePercent(count, trials));
}

void BeginRunFigures(RunFigures& figures, const char* game, uint64_t trials, uint64_t trialsRun)
{
    // Drops everything a previous run left, hands and deal rules included, so this has to come
    // before any figure is added.
    figures = RunFigures {};
    figures.valid = true;
    figures.game = game;
    figures.trials = trials;
    figures.trialsRun = trialsRun;
}

HandFigures& AddHandFigures(RunFigures& figures, const CardSlot* slots, int slotCount,
    const OutcomePercentages& pct, const OutcomeErrors& errors)
{
    HandFigures& hand = figures.hands.emplace_back();
    // The index is the position in the list, so hands must be added in the order the report
    // numbers them, from 0.
    hand.index = int(figures.hands.size()) - 1;
    hand.cards = SlotTexts(slots, slotCount);
    hand.ev = pct.ev;
    hand.win = pct.win;
    hand.lose = pct.lose;
    hand.tie = pct.tie;
    hand.evSe = errors.ev;
    hand.winSe = errors.win;
    hand.loseSe = errors.lose;
    hand.tieSe = errors.tie;
    return hand;
}

// Entry i of extraSe is the error of entry i of extra, so the two lists must grow together.
void AddExtraFigure(HandFigures& hand, const char* name, double value, double error)
{
    hand.extra.emplace_back(name, value);
    hand.extraSe.push_back(error);
}

} // namespace oddsmill
