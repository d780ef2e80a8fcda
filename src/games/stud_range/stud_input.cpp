#include "games/stud_range/stud_input.h"

#include "app/report.h"

namespace oddsmill {

const char kTrialsMessage[] = "Error: Number of trials must be between 5000 and 2 billion";
const char kUnreadableDoorMessage[] = "Error: unreadable door card for range hand";
const char kOneDoorCardMessage[] = "Error: only declare 1 door card for range hand";
const char kTwoHandsMessage[]
    = "Error: need to specify at least 2 hands (including optional range-hand)";
const char kUnreadableHandMessage[] = "Error: unreadable hand";
const char kHandTooLongMessage[] = "Error: hand containing more than 7 cards";
const char kRangeBoardTooLongMessage[] = "Error: range hand board contains more than 3 cards";
const char kEmptyRangeMessage[] = "Error: empty range";
const char kDeckRanOutMessage[] = "Error: deck ran out of cards, probably too many dead cards? "
                                  "Community river is not yet supported.";

namespace {

    constexpr int kRangeHoleSlots = 2;
    constexpr int kRangeDoorSlot = 2;

    void SetKnown(CardSlot& slot, int rank, int suit)
    {
        slot = CardSlot {};
        slot.rank = uint8_t(rank);
        slot.suit = uint8_t(suit);
        slot.known = 1;
    }

    void SetOpen(CardSlot& slot) { slot = CardSlot {}; }

} // namespace

const char* ReadStudTrials(Shell& shell, int32_t* trials)
{
    bool ok = false;
    const uint32_t value = shell.ReadUnsigned(stud_ids::kTrials, &ok);
    if (!ok || value < kMinTrials || value > kMaxTrials)
        return kTrialsMessage;
    *trials = int32_t(value);
    return nullptr;
}

const char* ReadDoorCard(Shell& shell, RangeInputs& inputs, bool* rangeHand)
{
    *rangeHand = false;
    char16_t* text = shell.ReadField(stud_ids::kDoor);
    if (text[0] == 0)
        return nullptr;
    ParseCardList(text, shell.cardList);
    if (shell.cardList.count == 0)
        return kUnreadableDoorMessage;
    if (shell.cardList.count > 1)
        return kOneDoorCardMessage;
    inputs.doorRank = uint8_t(shell.cardList.ranks[0]);
    inputs.doorSuit = uint8_t(shell.cardList.suits[0]);
    *rangeHand = true;
    return nullptr;
}

const char* ListStudHands(Shell& shell, bool rangeHand, StudHandList& list)
{
    list.count = 0;
    if (rangeHand)
        list.ids[list.count++] = stud_ids::kBoard;
    for (int id = stud_ids::kFirstHand; id <= stud_ids::kLastHand; ++id)
        if (shell.ReadField(id)[0] != 0)
            list.ids[list.count++] = id;
    if (list.count < 2)
        return kTwoHandsMessage;
    return nullptr;
}

const char* FillStudHandSlots(Shell& shell, int id, const RangeInputs* rangeDoor, CardSlot slots[7])
{
    char16_t* text = shell.ReadField(id);
    const bool emptyBoard = rangeDoor != nullptr && text[0] == 0;
    CardList& list = shell.cardList;
    list.count = 0;
    if (!emptyBoard) {
        ParseCardList(text, list);
        if (list.count == 0)
            return kUnreadableHandMessage;
    }
    if (rangeDoor == nullptr) {
        if (list.count > 7)
            return kHandTooLongMessage;
        for (int s = 0; s < 7; ++s) {
            if (s < list.count)
                SetKnown(slots[s], list.ranks[s], list.suits[s]);
            else
                SetOpen(slots[s]);
        }
        return nullptr;
    }
    if (list.count > kMaxRangeBoard)
        return kRangeBoardTooLongMessage;
    for (int s = 0; s < 7; ++s)
        SetOpen(slots[s]);
    SetKnown(slots[kRangeDoorSlot], rangeDoor->doorRank, rangeDoor->doorSuit);
    for (int b = 0; b < list.count; ++b)
        SetKnown(slots[kRangeDoorSlot + 1 + b], list.ranks[b], list.suits[b]);
    static_assert(kRangeHoleSlots + 1 + kMaxRangeBoard <= 7);
    return nullptr;
}

int ReadStudDeadCards(Shell& shell, CardSlot dead[kDeckSize])
{
    ParseCardList(shell.ReadField(stud_ids::kDead), shell.cardList);
    const int count = shell.cardList.count;
    for (int d = 0; d < count; ++d)
        SetKnown(dead[d], shell.cardList.ranks[d], shell.cardList.suits[d]);
    return count;
}

int ParseLowestCard(char16_t* text)
{
    if (text[0] == u'*')
        return 0;
    return ParseRank(text);
}

void ReadHighCategoryInputs(Shell& shell, RangeInputs& inputs)
{
    const Dialog& form = *shell.currentForm;
    inputs.rolledUp = form.IsChecked(stud_ids::kRolledUp);
    inputs.splitPairs = form.IsChecked(stud_ids::kSplitPairs);
    inputs.wiredPairs = form.IsChecked(stud_ids::kWiredPairs);
    inputs.threeFlushes = form.IsChecked(stud_ids::kThreeFlushes);
    inputs.threeStraights = form.IsChecked(stud_ids::kThreeStraights);
    inputs.hiCards = form.IsChecked(stud_ids::kHiCards);
    if (inputs.splitPairs) {
        inputs.splitOffsuit = ParseRankSet(shell.ReadField(stud_ids::kSplitOffsuit));
        inputs.splitTwoFlush = ParseRankSet(shell.ReadField(stud_ids::kSplitTwoFlush));
    }
    if (inputs.wiredPairs) {
        inputs.wiredOffsuit = ParseRankSet(shell.ReadField(stud_ids::kWiredOffsuit));
        inputs.wiredTwoFlush = ParseRankSet(shell.ReadField(stud_ids::kWiredTwoFlush));
    }
    if (inputs.threeFlushes)
        inputs.flushLowest = ParseLowestCard(shell.ReadField(stud_ids::kFlushLowest));
    if (inputs.threeStraights) {
        inputs.straightLowest0 = ParseLowestCard(shell.ReadField(stud_ids::kStraightLowest0));
        inputs.straightLowest1 = ParseLowestCard(shell.ReadField(stud_ids::kStraightLowest1));
        inputs.straightLowest2 = ParseLowestCard(shell.ReadField(stud_ids::kStraightLowest2));
    }
    if (inputs.hiCards) {
        inputs.hiLowest1 = ParseLowestCard(shell.ReadField(stud_ids::kHiLowest1));
        inputs.hiLowest2 = ParseLowestCard(shell.ReadField(stud_ids::kHiLowest2));
    }
}

const char* CheckRangeNotEmpty(const RangeBlock& range)
{
    return range.comboCount == 0 ? kEmptyRangeMessage : nullptr;
}

} // namespace oddsmill
