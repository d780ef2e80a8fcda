/*
 * Turns the text of a form's controls into checked numbers and card slots, or into a refusal tied
 * to a control. Card fields pass through ReadFieldCards, which leaves the text in shell.inputText
 * and the parsed cards in shell.cardList. A further card read replaces both, so the readers copy
 * cards into slots, and build a message quoting the text, before touching another field. Values
 * are stored through the output pointers once the checks pass, except that ReadDeadCards zeroes
 * its count first.
 */
#include "games/form_input.h"

#include <iterator>
#include <string_view>

#include "app/report.h"
#include "app/text_utf.h"

namespace oddsmill {

// The limits are spelled out here, so this text must change together with kMinTrials and
// kMaxTrials.
const char kTrialsMessage[] = "Error: Number of trials must be between 5000 and 2 billion";
const char kDrawsMessage[] = "Error: Number of draws must be between 1 and 3";
const char kUnreadableHandMessage[] = "Error: unreadable hand";
const char kDrawTooFewHandsMessage[] = "Error: need to specify at least 2 hands";
const char kDrawDeckRanOutMessage[]
    = "Error: deck ran out of cards, even after shuffling the discards";

FieldError ReadTrials(Shell& shell, int id, int32_t* trials)
{
    bool ok = false;
    const uint32_t value = shell.ReadUnsigned(id, &ok);
    // The check runs on the unsigned value; 2000000000 is below the int32_t maximum of 2147483647,
    // so the cast that follows cannot overflow.
    if (!ok || value < kMinTrials || value > kMaxTrials)
        return { kTrialsMessage, id };
    *trials = int32_t(value);
    return {};
}

FieldError ReadDraws(Shell& shell, int id, int maxDraws, int32_t* draws)
{
    bool ok = false;
    const uint32_t value = shell.ReadUnsigned(id, &ok);
    if (!ok || value < 1 || value > uint32_t(maxDraws))
        return { kDrawsMessage, id };
    *draws = int32_t(value);
    return {};
}

int ListFilledFields(Shell& shell, std::span<const int> ids, int* filled)
{
    int count = 0;
    // filled needs room for ids.size() entries, since every field may hold text.
    for (int id : ids)
        if (shell.ReadField(id)[0] != u'\0')
            filled[count++] = id;
    return count;
}

FieldError TooFewHands(Shell& shell, std::span<const int> ids, const char* message)
{
    for (int id : ids) {
        const bool enabled = shell.currentForm == nullptr || shell.currentForm->IsEnabled(id);
        if (enabled && shell.ReadField(id)[0] == u'\0')
            return { message, id };
    }
    // No enabled field is empty: point at the first one listed, or at 0 for an empty list.
    return { message, ids.empty() ? 0 : ids[0] };
}

std::string FieldWords(const Shell& shell, int id)
{
    const ControlState* state
        = shell.currentForm != nullptr ? shell.currentForm->Find(id) : nullptr;
    if (state == nullptr || state->control->name == nullptr)
        return "field " + std::to_string(id);
    const std::string_view name = state->control->name;
    if (name == "dead")
        return "dead cards";
    if (name == "door")
        return "door card";
    // The length test leaves a bare "hand" to the last return, while "hand12" becomes "hand 12".
    if (name.starts_with("hand") && name.size() > 4)
        return "hand " + std::string(name.substr(4));
    return std::string(name);
}

CardField ReadFieldCards(Shell& shell, int id)
{
    return ReadCardField(shell.ReadField(id), shell.cardList);
}

FieldError NotACardError(Shell& shell, int id, const CardField& field)
{
    FormatText(shell.messageText, kReportCapacity, "Error: %s: \"%s\" is not a card",
        FieldWords(shell, id).c_str(), QuoteTypedText(field.Token(shell.inputText)).c_str());
    return { shell.messageText, id };
}

void SetKnownSlot(CardSlot& slot, int rank, int suit)
{
    slot = CardSlot {};
    slot.rank = uint8_t(rank);
    slot.suit = uint8_t(suit);
    slot.known = 1;
}

FieldError ReadHandField(
    Shell& shell, int id, const HandFieldRules& rules, CardSlot* slots, int slotCount, int* typed)
{
    const CardField field = ReadFieldCards(shell, id);
    const CardList& list = shell.cardList;
    const char16_t* text = shell.inputText;
    // Only the exact text "0" qualifies; "00" goes on to the ordinary checks.
    const bool noCards = (rules.zeroIsNoCards && text[0] == u'0' && text[1] == u'\0')
        || (rules.emptyIsNoCards && text[0] == u'\0');
    const int count = noCards ? 0 : list.count;
    // The forms' own messages come first: they refuse what they always refused, in their
    // words, and only a hand that would have been played in part gets the new one.
    if (count == 0 && !noCards)
        return { kUnreadableHandMessage, id };
    // maxCards must not exceed slotCount, or the loop below would drop typed cards that *typed
    // still counts.
    if (count > rules.maxCards)
        return { rules.tooManyMessage, id };
    if (!noCards && field.status != CardFieldStatus::Cards)
        return NotACardError(shell, id, field);
    for (int s = 0; s < slotCount; ++s) {
        if (s < count)
            SetKnownSlot(slots[s], list.ranks[s], list.suits[s]);
        else
            slots[s] = CardSlot {};
    }
    *typed = count;
    return {};
}

namespace {

    bool SameCard(const CardList& list, int a, int b)
    {
        return list.ranks[a] == list.ranks[b] && list.suits[a] == list.suits[b];
    }

    // The card a 53rd dead card repeats: the first card of the field that repeats an
    // earlier one, the 53rd itself when the first 52 are all different.
    FieldError FullDeckError(Shell& shell, int id, const CardField& field)
    {
        const CardList& list = shell.cardList;
        // The outer loop walks the later card, so the earliest repeat wins: in As Kd Kd As it
        // reports Kd, not As.
        for (int later = 1; later < list.count; ++later)
            for (int earlier = 0; earlier < later; ++earlier)
                if (SameCard(list, earlier, later))
                    return DuplicateCardError(shell, list.ranks[later], list.suits[later], id);
        // The token is one card of at most four characters ("10" and a suit symbol with its
        // variation selector).
        char16_t token[8] = {};
        // The copy stops at seven units, so the zeroed array still ends in a NUL. Parsing into a
        // separate list leaves shell.cardList as it was.
        const std::u16string_view typed = field.Token(shell.inputText);
        typed.copy(token, std::size(token) - 1);
        CardList last;
        ReadCardField(token, last);
        return DuplicateCardError(shell, last.ranks[0], last.suits[0], id);
    }

} // namespace

FieldError ReadDeadCards(Shell& shell, int id, CardSlot dead[kCardListSize], int* count)
{
    *count = 0;
    const CardField field = ReadFieldCards(shell, id);
    if (field.status == CardFieldStatus::NotACard)
        return NotACardError(shell, id, field);
    if (field.status == CardFieldStatus::TooManyCards)
        return FullDeckError(shell, id, field);
    const CardList& list = shell.cardList;
    // A repeat within a field that fits the list is not refused here: the same card typed twice
    // fills two slots.
    for (int d = 0; d < list.count; ++d)
        SetKnownSlot(dead[d], list.ranks[d], list.suits[d]);
    *count = list.count;
    return {};
}

int FieldRepeatingCard(Shell& shell, std::span<const int> ids, int rank, int suit)
{
    // The count runs across fields: a card in the first and third fields returns the third, and
    // one typed twice in the first returns the first.
    int seen = 0;
    for (int id : ids) {
        ReadFieldCards(shell, id);
        const CardList& list = shell.cardList;
        for (int c = 0; c < list.count; ++c)
            if (list.ranks[c] == rank && list.suits[c] == suit && ++seen == 2)
                return id;
    }
    return 0;
}

} // namespace oddsmill
