// Helpers the triple draw tests share: cards from short text and a form opened in a shell.
#pragma once

#include <cctype>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "app/dialog.h"
#include "app/shell.h"
#include "cards/card.h"
#include "games/triple_draw/triple_draw.h"
#include "resources/templates.h"

namespace oddsmill::test {

// (rank, suit) pairs of a text such as "8c 6d 5h"; the test's own reading, independent of
// the parsers under test elsewhere.
inline std::vector<std::pair<int, int>> CardsOf(std::string_view text)
{
    std::vector<std::pair<int, int>> cards;
    for (size_t i = 0; i + 1 < text.size(); ++i) {
        const char* rank = std::strchr(kRankChars, std::toupper(text[i]));
        const char* suit = std::strchr(kSuitChars, std::tolower(text[i + 1]));
        if (text[i] != ' ' && rank != nullptr && suit != nullptr) {
            cards.emplace_back(int(rank - kRankChars), int(suit - kSuitChars));
            ++i;
        }
    }
    return cards;
}

// Fills a hand's slots: the typed cards first, the rest open.
inline void SetHand(TripleDrawHand& hand, std::string_view text, const TripleDrawStandard& second,
    const TripleDrawStandard& third)
{
    const auto cards = CardsOf(text);
    for (int p = 0; p < kTripleDrawHandSize; ++p) {
        hand.slots[p] = {};
        if (p < int(cards.size())) {
            hand.slots[p].rank = uint8_t(cards[p].first);
            hand.slots[p].suit = uint8_t(cards[p].second);
            hand.slots[p].known = 1;
        }
    }
    hand.standards[0] = second;
    hand.standards[1] = third;
}

inline void SetDead(TripleDrawSim& sim, std::string_view text)
{
    sim.deadCount = 0;
    for (const auto& [rank, suit] : CardsOf(text)) {
        CardSlot& slot = sim.dead[sim.deadCount++];
        slot = {};
        slot.rank = uint8_t(rank);
        slot.suit = uint8_t(suit);
        slot.known = 1;
    }
}

inline std::string Narrow(const char16_t* text)
{
    std::string out;
    for (; *text != 0; ++text)
        out += char(*text);
    return out;
}

// A launch with the triple draw form open, as the front ends open it.
struct OpenForm {
    Shell shell;
    Dialog dialog { *FindTemplate(kTripleDrawTemplate) };

    OpenForm()
    {
        shell.options.threads = 2;
        TripleDrawFormProc(shell, dialog, Message { MessageKind::Init, 0 });
    }
    void Set(int id, std::string_view text) { dialog.SetText(id, text); }
    void Press(int id) { TripleDrawFormProc(shell, dialog, Message { MessageKind::Command, id }); }
    std::string Output() const { return Narrow(dialog.Text(triple_draw_ids::kOutput).c_str()); }
    std::string Plain() const { return Narrow(shell.reports.plainReport); }
    std::string Forum() const { return Narrow(shell.reports.forumReport); }
};

} // namespace oddsmill::test
