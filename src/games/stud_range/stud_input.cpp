#include "games/stud_range/stud_input.h"

#include <iterator>

#include "app/report.h"
#include "games/stud_range/stud_deal.h"

namespace oddsmill {

const char kUnreadableDoorMessage[] = "Error: unreadable door card for range hand";
const char kOneDoorCardMessage[] = "Error: only declare 1 door card for range hand";
const char kTwoHandsMessage[]
    = "Error: need to specify at least 2 hands (including optional range-hand)";
const char kHandTooLongMessage[] = "Error: hand containing more than 7 cards";
const char kRangeBoardTooLongMessage[] = "Error: range hand board contains more than 3 cards";
const char kEmptyRangeMessage[] = "Error: empty range";
const char kDeckRanOutMessage[] = "Error: deck ran out of cards, probably too many dead cards? "
                                  "Community river is not yet supported.";

namespace {

    constexpr int kRangeHoleSlots = 2;
    constexpr int kRangeDoorSlot = 2;

    constexpr HandFieldRules kHandRules = { kStudHandSlots, kHandTooLongMessage };
    constexpr HandFieldRules kRangeBoardRules
        = { kMaxRangeBoard, kRangeBoardTooLongMessage, false, true };

} // namespace

const char* ReadDoorCard(Shell& shell, RangeInputs& inputs, bool* rangeHand)
{
    *rangeHand = false;
    const CardList& list = ReadFieldCards(shell, stud_ids::kDoor);
    if (shell.inputText[0] == 0)
        return nullptr;
    if (list.count == 0)
        return kUnreadableDoorMessage;
    if (list.count > 1)
        return kOneDoorCardMessage;
    inputs.doorRank = uint8_t(list.ranks[0]);
    inputs.doorSuit = uint8_t(list.suits[0]);
    *rangeHand = true;
    return nullptr;
}

const char* ListStudHands(Shell& shell, bool rangeHand, StudHandList& list)
{
    constexpr int kHandFields[] = { 1001, 1002, 1003, 1004, 1005, 1006, 1007 };
    static_assert(kHandFields[0] == stud_ids::kFirstHand
        && kHandFields[std::size(kHandFields) - 1] == stud_ids::kLastHand);
    list.count = 0;
    if (rangeHand)
        list.ids[list.count++] = stud_ids::kBoard;
    list.count += ListFilledFields(shell, kHandFields, list.ids + list.count);
    if (list.count < 2)
        return kTwoHandsMessage;
    return nullptr;
}

const char* FillStudHandSlots(Shell& shell, int id, const RangeInputs* rangeDoor, CardSlot slots[7])
{
    int typed = 0;
    if (rangeDoor == nullptr)
        return ReadHandField(shell, id, kHandRules, slots, kStudHandSlots, &typed);
    CardSlot board[kMaxRangeBoard];
    if (const char* message = ReadHandField(shell, id, kRangeBoardRules, board, kMaxRangeBoard, &typed))
        return message;
    for (int s = 0; s < kStudHandSlots; ++s)
        slots[s] = CardSlot {};
    SetKnownSlot(slots[kRangeDoorSlot], rangeDoor->doorRank, rangeDoor->doorSuit);
    for (int b = 0; b < typed; ++b)
        slots[kRangeDoorSlot + 1 + b] = board[b];
    static_assert(kRangeHoleSlots + 1 + kMaxRangeBoard <= kStudHandSlots);
    return nullptr;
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

RangeFigures StudRangeFigures(const RangeBlock& range, uint64_t perCombo)
{
    RangeFigures figures;
    figures.combos = range.comboCount;
    figures.perCombo = int(perCombo);
    for (int c = 0; c < kCategoryCount; ++c)
        figures.categories.emplace_back(kCategoryJsonNames[c], int(range.categoryCounts[c]));
    return figures;
}

} // namespace oddsmill
