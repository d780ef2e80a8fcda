#include "games/form_input.h"

namespace oddsmill {

const char kTrialsMessage[] = "Error: Number of trials must be between 5000 and 2 billion";
const char kDrawsMessage[] = "Error: Number of draws must be between 1 and 3";
const char kUnreadableHandMessage[] = "Error: unreadable hand";
const char kDrawTooFewHandsMessage[] = "Error: need to specify at least 2 hands";
const char kDrawDeckRanOutMessage[] = "Error: deck ran out of cards, probably too many dead "
                                      "cards? Shuffling discards is not yet supported.";

const char* ReadTrials(Shell& shell, int id, int32_t* trials)
{
    bool ok = false;
    const uint32_t value = shell.ReadUnsigned(id, &ok);
    if (!ok || value < kMinTrials || value > kMaxTrials)
        return kTrialsMessage;
    *trials = int32_t(value);
    return nullptr;
}

const char* ReadDraws(Shell& shell, int id, int maxDraws, int32_t* draws)
{
    bool ok = false;
    const uint32_t value = shell.ReadUnsigned(id, &ok);
    if (!ok || value < 1 || value > uint32_t(maxDraws))
        return kDrawsMessage;
    *draws = int32_t(value);
    return nullptr;
}

int ListFilledFields(Shell& shell, std::span<const int> ids, int* filled)
{
    int count = 0;
    for (int id : ids)
        if (shell.ReadField(id)[0] != u'\0')
            filled[count++] = id;
    return count;
}

const CardList& ReadFieldCards(Shell& shell, int id)
{
    ParseCardList(shell.ReadField(id), shell.cardList);
    return shell.cardList;
}

void SetKnownSlot(CardSlot& slot, int rank, int suit)
{
    slot = CardSlot {};
    slot.rank = uint8_t(rank);
    slot.suit = uint8_t(suit);
    slot.known = 1;
}

const char* ReadHandField(Shell& shell, int id, const HandFieldRules& rules, CardSlot* slots,
                          int slotCount, int* typed)
{
    const CardList& list = ReadFieldCards(shell, id);
    const char16_t* text = shell.inputText;
    const bool noCards = (rules.zeroIsNoCards && text[0] == u'0' && text[1] == u'\0')
        || (rules.emptyIsNoCards && text[0] == u'\0');
    const int count = noCards ? 0 : list.count;
    if (count == 0 && !noCards)
        return kUnreadableHandMessage;
    if (count > rules.maxCards)
        return rules.tooManyMessage;
    for (int s = 0; s < slotCount; ++s) {
        if (s < count)
            SetKnownSlot(slots[s], list.ranks[s], list.suits[s]);
        else
            slots[s] = CardSlot {};
    }
    *typed = count;
    return nullptr;
}

int ReadDeadCards(Shell& shell, int id, CardSlot dead[kCardListSize])
{
    const CardList& list = ReadFieldCards(shell, id);
    for (int d = 0; d < list.count; ++d)
        SetKnownSlot(dead[d], list.ranks[d], list.suits[d]);
    return list.count;
}

}  // namespace oddsmill
