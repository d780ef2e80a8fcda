#include "games/report_parts.h"

#include <cstring>

#include "app/report.h"

namespace oddsmill {

void ShowError(Shell& shell, const char* message) { ShowReport(shell, message, nullptr); }

bool ShowEngineFailure(Shell& shell, EngineStatus status, int dupRank, int dupSuit,
                       const char* deckRanOutMessage, const char* otherMessage)
{
    switch (status) {
    case EngineStatus::Ok:
        return false;
    case EngineStatus::DuplicateCard: {
        char card[kShortTextSize];
        CardShortText(dupRank, dupSuit, card);
        char message[kLineCapacity];
        FormatText(message, sizeof message, "Error: duplicate card: %s", card);
        ShowError(shell, message);
        return true;
    }
    case EngineStatus::DeckRanOut:
        ShowError(shell, deckRanOutMessage);
        return true;
    case EngineStatus::Cancelled:
        ShowError(shell, kCancelledMessage);
        return true;
    case EngineStatus::EmptyRange:
        break;
    }
    ShowError(shell, otherMessage);
    return true;
}

size_t AppendDeadCards(const CardSlot* dead, int deadCount, char* plain, char* forum)
{
    for (int i = 0; i < deadCount; ++i) {
        AppendFormat(plain, kReportCapacity, "%s ", dead[i].shortText);
        AppendFormat(forum, kReportCapacity, "%s ", dead[i].forumText);
    }
    const size_t shared = std::strlen(plain);
    AppendText(plain, kReportCapacity, deadCount > 0 ? "\n\n" : "none\n\n");
    return shared;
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

void BeginRunFigures(RunFigures& figures, const char* game, uint64_t trials, uint64_t trialsRun)
{
    figures = RunFigures {};
    figures.valid = true;
    figures.game = game;
    figures.trials = trials;
    figures.trialsRun = trialsRun;
}

HandFigures& AddHandFigures(RunFigures& figures, const CardSlot* slots, int slotCount,
                            const OutcomePercentages& pct)
{
    HandFigures& hand = figures.hands.emplace_back();
    hand.index = int(figures.hands.size()) - 1;
    hand.cards = SlotTexts(slots, slotCount);
    hand.ev = pct.ev;
    hand.win = pct.win;
    hand.lose = pct.lose;
    hand.tie = pct.tie;
    return hand;
}

}  // namespace oddsmill
