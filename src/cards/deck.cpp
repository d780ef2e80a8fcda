// Building the Deck, claiming typed cards and preparing the slots of a run.
#include <cstdio>
#include <cstring>

#include "cards/card.h"

namespace oddsmill {

// The indexes are not checked: rank must be 0..12 and suit 0..3.
void CardShortText(int rank, int suit, char out[kShortTextSize])
{
    out[0] = kRankChars[rank];
    out[1] = kSuitChars[suit];
    out[2] = '\0';
}

// Also resets a Deck that was already used. Slots filled earlier would still point at cards that
// now count as free, so they need preparing again.
void BuildDeck(Deck& deck)
{
    for (int suit = 0; suit < kSuitCount; ++suit) {
        for (int rank = 0; rank < kRankCount; ++rank) {
            Card& card = deck.cards[CardIndex(rank, suit)];
            card.rank = uint8_t(rank);
            card.suit = uint8_t(suit);
            card.dealt = false;
            card.packedBit = uint64_t(1) << (suit * 16 + rank);
            CardShortText(rank, suit, card.shortText);
            std::snprintf(
                card.forumText, kForumTextSize, "%c%s", kRankChars[rank], kForumSuitCodes[suit]);
        }
    }
    deck.remaining = kDeckSize;
    // Bits 0 to 51 set, one for each card index, to agree with remaining.
    deck.freeMask = (uint64_t(1) << kDeckSize) - 1;
}

Card* ClaimCard(Deck& deck, int rank, int suit)
{
    // Tested first, because a bad rank could otherwise land on another suit's card: rank 13 of
    // suit 0 has index 13, the deuce of suit 1.
    if (rank < 0 || rank >= kRankCount || suit < 0 || suit >= kSuitCount)
        return nullptr;
    const int index = CardIndex(rank, suit);
    Card& card = deck.cards[index];
    if (card.dealt)
        return nullptr;
    // The flag, the mask and the count change together; DealCard relies on the mask holding
    // exactly remaining bits.
    card.dealt = true;
    deck.freeMask &= ~(uint64_t(1) << index);
    --deck.remaining;
    return &card;
}

bool PrepareSlot(Deck& deck, CardSlot& slot, SlotKind kind)
{
    if (slot.known != 0) {
        Card* card = ClaimCard(deck, slot.rank, slot.suit);
        // Cards claimed for earlier slots stay out of the Deck.
        if (card == nullptr)
            return false;
        slot.card = card;
        std::memcpy(slot.shortText, card->shortText, kShortTextSize);
        std::memcpy(slot.forumText, card->forumText, kForumTextSize);
        return true;
    }
    // Clears any card pointer left from an earlier run.
    slot.card = nullptr;
    const bool hole = kind == SlotKind::HoleCard;
    std::snprintf(slot.shortText, kShortTextSize, "%s", hole ? "xx" : "--");
    std::snprintf(slot.forumText, kForumTextSize, "%s", hole ? "xx-" : "--");
    return true;
}

} // namespace oddsmill
