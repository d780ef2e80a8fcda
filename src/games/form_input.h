// The readers every form's START uses for what all the games' forms have: the number of
// trials, the number of draws, the hand fields in use, and card fields. Each returns the
// empty FieldError when the field passed, or the message the run shows with the control it
// is about.
//
// Every card field of every form is read whole through ReadFieldCards: its text must be
// cards and nothing else, so that a typo is refused rather than played as part of a hand.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "app/shell.h"
#include "cards/card.h"
#include "cards/text.h"
#include "games/report_parts.h"

namespace oddsmill {

// The number of trials every form accepts.
constexpr uint32_t kMinTrials = 5000;
constexpr uint32_t kMaxTrials = 2000000000;

extern const char kTrialsMessage[];
extern const char kDrawsMessage[];
extern const char kUnreadableHandMessage[];
// The draw games' messages for fewer than two hands and a Deck that ran out (with every
// discard that could go back already in it).
extern const char kDrawTooFewHandsMessage[];
extern const char kDrawDeckRanOutMessage[];

// Reads the number of trials (kMinTrials to kMaxTrials) of field `id`.
FieldError ReadTrials(Shell& shell, int id, int32_t* trials);

// Reads the number of draws (1 to maxDraws) of field `id`.
FieldError ReadDraws(Shell& shell, int id, int maxDraws, int32_t* draws);

// The fields of `ids` that hold any text (a blank counts), in order, into `filled`; returns
// how many there are.
int ListFilledFields(Shell& shell, std::span<const int> ids, int* filled);

// The refusal of too few hands: `message` about the first enabled field of `ids` that is
// empty, where the next hand would go.
FieldError TooFewHands(Shell& shell, std::span<const int> ids, const char* message);

// A field in words, for messages: its name, "hand1" read as "hand 1", and "dead cards",
// "door card" and "board" for the fields of those names.
std::string FieldWords(const Shell& shell, int id);

// Reads card field `id` whole into the launch's CardList (ReadCardField) and returns what
// it found; the field's text stays in shell.inputText as typed.
CardField ReadFieldCards(Shell& shell, int id);

// The message for a card field whose text holds `field`'s token that is not a card:
// `Error: hand 1: "7x" is not a card`. The field's text must still be in shell.inputText.
FieldError NotACardError(Shell& shell, int id, const CardField& field);

// How one game reads a hand field.
struct HandFieldRules {
    int maxCards; // more is refused with tooManyMessage
    const char* tooManyMessage;
    bool zeroIsNoCards = false; // the text "0" is a hand with no known card (draw games)
    bool emptyIsNoCards = false; // an empty field is no cards (a range hand's board)
};

// Reads hand field `id` into slots[0 .. slotCount): the typed cards first, in the order
// typed, the rest open; *typed the number of typed cards. Checks in this order: no card
// read at all is kUnreadableHandMessage (but see the rules), more than maxCards read is
// tooManyMessage, and readable cards followed by anything else is NotACardError.
FieldError ReadHandField(
    Shell& shell, int id, const HandFieldRules& rules, CardSlot* slots, int slotCount, int* typed);

// Reads the dead-card field `id` into dead (known slots) and *count. Anything in it that is
// not a card is NotACardError; more cards than a deck holds are refused as the duplicate
// card they must contain.
FieldError ReadDeadCards(Shell& shell, int id, CardSlot dead[kCardListSize], int* count);

// The first of `ids` (card fields, in the order the run read them) in which the card
// (rank, suit) comes a second time counting every field before it; 0 when none does.
int FieldRepeatingCard(Shell& shell, std::span<const int> ids, int rank, int suit);

// A slot holding the typed card (rank, suit); the engine claims it.
void SetKnownSlot(CardSlot& slot, int rank, int suit);

} // namespace oddsmill
