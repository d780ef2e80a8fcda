/*
 * Turns the edits and check boxes of a stud form into hand slots and range inputs, and turns an
 * empty range into a message the user can act on. Failures travel as a FieldError that pairs a
 * message with the control it concerns, and a default-constructed one means the step passed. The
 * door card decides the shape of the rest: with one, the range hand takes the first place in the
 * hand list, and that entry is filled from the door and the board instead of a hand edit. Card
 * parsing leaves its results in the shell, so they are used right after each read.
 */
#include "games/stud_range/stud_input.h"

#include <initializer_list>
#include <iterator>

#include "app/report.h"
#include "games/stud_range/stud_deal.h"

namespace oddsmill {

// The extern declarations in the header give these const arrays external linkage; without them
// each would be private to this file.
const char kUnreadableDoorMessage[] = "Error: unreadable door card for range hand";
const char kOneDoorCardMessage[] = "Error: only declare 1 door card for range hand";
const char kTwoHandsMessage[]
    = "Error: need to specify at least 2 hands (including optional range-hand)";
const char kHandTooLongMessage[] = "Error: hand containing more than 7 cards";
const char kRangeBoardTooLongMessage[] = "Error: range hand board contains more than 3 cards";
const char kEmptyRangeMessage[] = "Error: empty range";
const char kDeckRanOutMessage[] = "Error: deck ran out of cards before seventh street";

namespace {

    constexpr int kRangeHoleSlots = 2;
    constexpr int kRangeDoorSlot = 2;

    constexpr HandFieldRules kHandRules = { kStudHandSlots, kHandTooLongMessage };
    constexpr HandFieldRules kRangeBoardRules
        = { kMaxRangeBoard, kRangeBoardTooLongMessage, false, true };

} // namespace

FieldError ReadDoorCard(Shell& shell, RangeInputs& inputs, bool* rangeHand)
{
    constexpr int id = stud_ids::kDoor;
    *rangeHand = false;
    const CardField field = ReadFieldCards(shell, id);
    const CardList& list = shell.cardList;
    // An empty edit is a valid answer, so it is tested before the card count; otherwise a form
    // without a range hand would be reported as unreadable.
    if (shell.inputText[0] == 0)
        return {};
    if (list.count == 0)
        return { kUnreadableDoorMessage, id };
    if (list.count > 1)
        return { kOneDoorCardMessage, id };
    // One card was found, but the field as a whole may still have failed to parse. The door is
    // stored only after this last check, so a failed read leaves the inputs unchanged.
    if (field.status != CardFieldStatus::Cards)
        return NotACardError(shell, id, field);
    inputs.doorRank = uint8_t(list.ranks[0]);
    inputs.doorSuit = uint8_t(list.suits[0]);
    *rangeHand = true;
    return {};
}

FieldError ListStudHands(Shell& shell, bool rangeHand, StudHandList& list)
{
    constexpr int kHandFields[] = { 1001, 1002, 1003, 1004, 1005, 1006, 1007 };
    static_assert(kHandFields[0] == stud_ids::kFirstHand
        && kHandFields[std::size(kHandFields) - 1] == stud_ids::kLastHand);
    list.count = 0;
    // The board goes in even when its edit is empty, because FillStudHands treats entry 0 as the
    // range hand. With a door card and edits 1001 and 1003 filled, the list is 1010, 1001, 1003.
    if (rangeHand)
        list.ids[list.count++] = stud_ids::kBoard;
    list.count += ListFilledFields(shell, kHandFields, list.ids + list.count);
    if (list.count < 2)
        return TooFewHands(shell, kHandFields, kTwoHandsMessage);
    return {};
}

int StudCardFields(bool rangeHand, const StudHandList& list, int ids[kMaxStudCardFields])
{
    int count = 0;
    if (rangeHand)
        ids[count++] = stud_ids::kDoor;
    for (int h = 0; h < list.count; ++h)
        ids[count++] = list.ids[h];
    // The dead-card field is added whether or not it was filled. At most 1 + 8 + 1 = 10 ids are
    // written, which is kMaxStudCardFields.
    ids[count++] = stud_ids::kDead;
    return count;
}

FieldError FillStudHandSlots(Shell& shell, int id, const RangeInputs* rangeDoor, CardSlot slots[7])
{
    int typed = 0;
    if (rangeDoor == nullptr)
        return ReadHandField(shell, id, kHandRules, slots, kStudHandSlots, &typed);
    // The board is parsed into a buffer of its own because its cards start at slot 3, not 0; if
    // parsing fails, the caller's slots are untouched.
    CardSlot board[kMaxRangeBoard];
    if (FieldError error
        = ReadHandField(shell, id, kRangeBoardRules, board, kMaxRangeBoard, &typed))
        return error;
    // Resetting all seven slots first leaves those without a typed card in their default state.
    // With two board cards, the door is in slot 2, the board in 3 and 4, and slots 0, 1, 5 and 6
    // stay default.
    for (int s = 0; s < kStudHandSlots; ++s)
        slots[s] = CardSlot {};
    SetKnownSlot(slots[kRangeDoorSlot], rangeDoor->doorRank, rangeDoor->doorSuit);
    for (int b = 0; b < typed; ++b)
        slots[kRangeDoorSlot + 1 + b] = board[b];
    static_assert(kRangeHoleSlots + 1 + kMaxRangeBoard <= kStudHandSlots);
    return {};
}

int ParseLowestCard(char16_t* text)
{
    if (text[0] == u'*')
        return 0;
    return ParseRank(text);
}

// The edits of an unticked category are not read, so their members keep the values the caller
// passed in.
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

bool AnyHighCategory(const RangeInputs& inputs)
{
    return inputs.rolledUp || inputs.splitPairs || inputs.wiredPairs || inputs.threeFlushes
        || inputs.threeStraights || inputs.hiCards;
}

// Rolled-up has no branch because it adds no edit. The other five add at most 2 + 2 + 1 + 3 + 2 =
// 10 ids, so they all fit when count is 6 or less on entry; ids beyond the capacity are dropped.
int TickedHighCategoryBoxes(const RangeInputs& inputs, int boxes[kMaxRangeBoxes], int count)
{
    using namespace stud_ids;
    auto add = [&](std::initializer_list<int> ids) {
        for (const int id : ids)
            if (count < kMaxRangeBoxes)
                boxes[count++] = id;
    };
    if (inputs.splitPairs)
        add({ kSplitOffsuit, kSplitTwoFlush });
    if (inputs.wiredPairs)
        add({ kWiredOffsuit, kWiredTwoFlush });
    if (inputs.threeFlushes)
        add({ kFlushLowest });
    if (inputs.threeStraights)
        add({ kStraightLowest0, kStraightLowest1, kStraightLowest2 });
    if (inputs.hiCards)
        add({ kHiLowest1, kHiLowest2 });
    return count;
}

namespace {

    bool FieldIsBlank(Shell& shell, int id)
    {
        for (const char16_t* c = shell.ReadField(id); *c != u'\0'; ++c)
            if (*c != u' ' && *c != u'\t')
                return false;
        return true;
    }

} // namespace

// The cases run from the most basic cause to the most specific, and the first that holds supplies
// the message. If none picks another field, the error stays on the door card.
FieldError EmptyRangeError(Shell& shell, const EmptyRange& range, int firstCategory)
{
    const char* why = nullptr;
    int field = stud_ids::kDoor;
    if (!range.anyCategory) {
        why = range.lowRanges ? "No category is ticked and the 3 card low range boxes are empty."
                              : "No category is ticked.";
        field = firstCategory;
    } else if (!range.choosesByDoorAlone && range.boxCount > 0) {
        // An empty box is the likelier one to fill in, so it takes the focus first.
        int firstBlank = 0;
        bool allBlank = true;
        // The loop does not stop at the first blank box, since the wording depends on all of them.
        // With 1013 filled and 1014 blank, the message says the boxes take no combination, yet the
        // focus goes to 1014. A firstBlank of 0 means none was found.
        for (int b = 0; b < range.boxCount; ++b) {
            const bool blank = FieldIsBlank(shell, range.boxes[b]);
            if (blank && firstBlank == 0)
                firstBlank = range.boxes[b];
            allBlank = allBlank && blank;
        }
        why = allBlank ? "The ticked categories' boxes are empty."
                       : "The ticked categories' boxes take no combination.";
        field = firstBlank != 0 ? firstBlank : range.boxes[0];
    } else if (range.excludeBox != 0) {
        why = "Every combination the ticked categories take holds a known card or an excluded "
              "rank.";
        field = range.excludeBox;
    } else {
        why = "Every combination the ticked categories take holds a known card.";
    }
    // The returned error points into the shell's message buffer, so its text lasts only until that
    // buffer is next written.
    FormatText(shell.messageText, kReportCapacity, "%s\n%s", kEmptyRangeMessage, why);
    return { shell.messageText, field };
}

RangeFigures StudRangeFigures(const RangeBlock& range, uint64_t perCombo)
{
    RangeFigures figures;
    figures.combos = range.comboCount;
    figures.perCombo = int(perCombo);
    // Categories with a count of zero are listed too; name and count are paired by the same index.
    for (int c = 0; c < kCategoryCount; ++c)
        figures.categories.emplace_back(kCategoryJsonNames[c], int(range.categoryCounts[c]));
    return figures;
}

} // namespace oddsmill
