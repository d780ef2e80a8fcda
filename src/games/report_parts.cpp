#include "games/report_parts.h"

#include <cstring>

#include "app/report.h"
#include "sim/driver.h"

namespace oddsmill {

void ShowError(Shell& shell, const char* message) { ShowReport(shell, message, nullptr); }

bool ShowEngineFailure(Shell& shell, int status, int dupRank, int dupSuit,
                       const char* deckRanOutMessage, const char* otherMessage)
{
    switch (status) {
    case 0:
        return false;
    case 1: {
        char card[kShortTextSize];
        CardShortText(dupRank, dupSuit, card);
        char message[kLineCapacity];
        FormatText(message, sizeof message, "Error: duplicate card: %s", card);
        ShowError(shell, message);
        return true;
    }
    case 2:
        ShowError(shell, deckRanOutMessage);
        return true;
    case kStatusCancelled:
        ShowError(shell, kCancelledMessage);
        return true;
    default:
        ShowError(shell, otherMessage);
        return true;
    }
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

}  // namespace oddsmill
