#include "games/report_parts.h"

#include <cstring>

#include "app/report.h"

namespace oddsmill {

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
