// The readers every form's START uses for what all the games' forms have: the number of
// trials, the number of draws, the hand fields in use, and card fields. Each returns null
// when the field passed, or the message the run shows.
//
// Every card field of every form is read through ReadFieldCards, so that a change to how
// card text is read reaches all of them at once.
#pragma once

#include <cstdint>
#include <span>

#include "app/shell.h"
#include "cards/card.h"
#include "cards/text.h"

namespace oddsmill {

// The number of trials every form accepts.
constexpr uint32_t kMinTrials = 5000;
constexpr uint32_t kMaxTrials = 2000000000;

extern const char kTrialsMessage[];
extern const char kDrawsMessage[];
extern const char kUnreadableHandMessage[];
// The draw games' messages for fewer than two hands and a Deck that ran out.
extern const char kDrawTooFewHandsMessage[];
extern const char kDrawDeckRanOutMessage[];

// Reads the number of trials (kMinTrials to kMaxTrials) of field `id`.
const char* ReadTrials(Shell& shell, int id, int32_t* trials);

// Reads the number of draws (1 to maxDraws) of field `id`.
const char* ReadDraws(Shell& shell, int id, int maxDraws, int32_t* draws);

// The fields of `ids` that hold any text (a blank counts), in order, into `filled`; returns
// how many there are.
int ListFilledFields(Shell& shell, std::span<const int> ids, int* filled);

// Reads a card field into the launch's CardList and returns it; the field's text stays in
// shell.inputText (upper-cased).
const CardList& ReadFieldCards(Shell& shell, int id);

// How one game reads a hand field.
struct HandFieldRules {
    int maxCards;                 // more is refused with tooManyMessage
    const char* tooManyMessage;
    bool zeroIsNoCards = false;   // the text "0" is a hand with no known card (draw games)
    bool emptyIsNoCards = false;  // an empty field is no cards (a range hand's board)
};

// Reads hand field `id` into slots[0 .. slotCount): the typed cards first, in the order
// typed, the rest open; *typed the number of typed cards. Text that reads as no card is
// kUnreadableHandMessage (but see the rules).
const char* ReadHandField(Shell& shell, int id, const HandFieldRules& rules, CardSlot* slots,
                          int slotCount, int* typed);

// Reads the dead-card field `id` into dead (known slots) and returns how many it holds.
// Text that does not read as cards gives no dead cards and no message.
int ReadDeadCards(Shell& shell, int id, CardSlot dead[kCardListSize]);

// A slot holding the typed card (rank, suit); the engine claims it.
void SetKnownSlot(CardSlot& slot, int rank, int suit);

}  // namespace oddsmill
