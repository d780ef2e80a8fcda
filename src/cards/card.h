// Cards, the Deck of one run, and the slots that hold a hand's cards.
#pragma once

#include "cards/bmi2.h"
#include <bit>
#include <cassert>
#include <cstdint>

#include "cards/rng.h"

namespace oddsmill {

constexpr int kRankCount = 13; // rank index 0..12: 2 3 4 5 6 7 8 9 T J Q K A
constexpr int kSuitCount = 4; // suit index 0..3: clubs diamonds hearts spades
constexpr int kDeckSize = 52; // card index = suit * 13 + rank
constexpr int kShortTextSize = 3; // "Ah" and its NUL
constexpr int kForumTextSize = 12; // "A:heart:" and its NUL; the longest, "T:diamond:", is 10

constexpr char kRankChars[] = "23456789TJQKA";
constexpr char kSuitChars[] = "cdhs";
constexpr const char* kForumSuitCodes[kSuitCount] = { ":club:", ":diamond:", ":heart:", ":spade:" };

// One card of a Deck. Cards never move and are never copied: slots point at them.
struct Card {
    uint8_t rank;
    uint8_t suit;
    // True while out of the Deck (claimed or dealt). A bool rather than a character type:
    // a store to a character may alias anything, so the compiler would have to reload the
    // Deck's mask and the generator's state after every deal.
    bool dealt;
    char shortText[kShortTextSize];
    char forumText[kForumTextSize];
    // 1 << (suit * 16 + rank): the card's bit in a hand's four suit masks packed 16 bits
    // apart, so that an evaluator gathers a hand with one OR per card.
    uint64_t packedBit;
};

// The 52 cards of one engine run. `freeMask` mirrors the dealt flags (bit i set while
// card i can be dealt) so that dealing selects the r-th free card in constant time.
struct Deck {
    Card cards[kDeckSize];
    int32_t remaining;
    uint64_t freeMask;
};

// The two kinds of placeholder an open slot shows in reports.
enum class SlotKind : uint8_t {
    Open, // "--" / "--": dealt in every trial
    HoleCard, // "xx" / "xx-": a stud range hand's hidden hole card
};

// One card position of a hand, or one dead card. The run fills rank, suit and known; the
// engine fills card and the texts, once, when the run starts.
struct CardSlot {
    uint8_t rank;
    uint8_t suit;
    uint8_t known; // 1: typed by the user; 0: dealt by the engine
    Card* card;
    char shortText[kShortTextSize];
    char forumText[kForumTextSize];
};

inline int CardIndex(int rank, int suit) { return suit * kRankCount + rank; }
inline int CardIndex(const Deck& deck, const Card* card) { return int(card - deck.cards); }

// Sets every card free with its texts; remaining = 52.
void BuildDeck(Deck& deck);

// Takes the named card out of the Deck. Null, with nothing changed, when it is already out
// (or when rank or suit is out of range).
Card* ClaimCard(Deck& deck, int rank, int suit);

// Reciprocals ceil(2^32 / d) for d = 0..52 (entry 0 unused): with them a 15-bit value is
// divided by a deck count with one multiplication, exactly, since 2^15 * 52 < 2^32.
struct DealReciprocals {
    uint64_t values[kDeckSize + 1];
};
constexpr DealReciprocals MakeDealReciprocals()
{
    DealReciprocals table {};
    for (uint64_t d = 1; d <= uint64_t(kDeckSize); ++d)
        table.values[d] = ((uint64_t(1) << 32) + d - 1) / d;
    return table;
}
inline constexpr DealReciprocals kDealReciprocals = MakeDealReciprocals();

// value mod divisor for value in 0..32767 and divisor in 1..52.
inline uint32_t ModDeckCount(uint32_t value, uint32_t divisor)
{
    const uint32_t quotient = uint32_t((value * kDealReciprocals.values[divisor]) >> 32);
    return value - quotient * divisor;
}

// value mod divisor for value in 0..32767 and divisor in 1..52, as ModDeckCount, by two
// multiplications instead of three and a subtraction: the fraction value / divisor in 64
// bits, its part above the point times divisor (exact for every 32-bit value and divisor).
struct DealFractions {
    uint64_t values[kDeckSize + 1];
};
constexpr DealFractions MakeDealFractions()
{
    DealFractions table {};
    for (uint64_t d = 1; d <= uint64_t(kDeckSize); ++d)
        table.values[d] = UINT64_MAX / d + 1;
    return table;
}
inline constexpr DealFractions kDealFractions = MakeDealFractions();

inline uint32_t ModDeckCountByProduct(uint32_t value, uint32_t divisor)
{
    const uint64_t fraction = kDealFractions.values[divisor] * value;
    return uint32_t((static_cast<unsigned __int128>(fraction) * divisor) >> 64);
}

// Index of the r-th (from 0) set bit of mask, which holds more than r set bits; the
// processor-independent twin of SelectBit, narrowing by halves with population counts.
inline int SelectBitPortable(uint64_t mask, int r)
{
    int base = 0;
    for (int width = 32; width >= 8; width /= 2) {
        const uint64_t low = mask & ((uint64_t(1) << width) - 1);
        const int count = std::popcount(low);
        if (r >= count) {
            r -= count;
            base += width;
            mask >>= width;
        } else {
            mask = low;
        }
    }
    for (; r > 0; --r)
        mask &= mask - 1;
    return base + std::countr_zero(mask);
}

// The r-th (from 0) set bit of mask, as a one-bit mask; mask holds more than r set bits.
inline uint64_t SelectBitMask(uint64_t mask, int r)
{
#if ODDSMILL_BMI2
    return _pdep_u64(uint64_t(1) << r, mask);
#else
    return uint64_t(1) << SelectBitPortable(mask, r);
#endif
}

inline int SelectBit(uint64_t mask, int r) { return std::countr_zero(SelectBitMask(mask, r)); }

// Deals one random free card: r = rng.Next() mod remaining, the r-th free card in index
// order. Consumes exactly one random value; null (and no value consumed) when the Deck is
// empty.
inline Card* DealCard(Deck& deck, Rng& rng)
{
    if (deck.remaining <= 0) [[unlikely]]
        return nullptr;
    assert(deck.remaining <= kDeckSize && std::popcount(deck.freeMask) == deck.remaining);
    const uint32_t r = ModDeckCount(uint32_t(rng.Next()), uint32_t(deck.remaining));
    // The mask is updated from the selected bit itself, which keeps the dependency from one
    // deal to the next short.
    const uint64_t bit = SelectBitMask(deck.freeMask, int(r));
    deck.freeMask &= ~bit;
    --deck.remaining;
    Card* card = &deck.cards[std::countr_zero(bit)];
    card->dealt = true;
    return card;
}

// Puts a dealt or claimed card back into the Deck. Returning a card that is already free
// changes nothing, so a doubled return cannot break the count of remaining cards.
inline void ReturnCard(Deck& deck, Card* card)
{
    assert(card != nullptr && card >= deck.cards && card < deck.cards + kDeckSize);
    deck.remaining += card->dealt ? 1 : 0;
    card->dealt = false;
    deck.freeMask |= uint64_t(1) << CardIndex(deck, card);
}

// Prepares one slot at the start of a run. A known slot claims its card and copies its
// texts (false when the card is already out: a duplicate); an open slot gets no card and
// the placeholder texts of `kind`. The caller appends open slots to its own deal list.
bool PrepareSlot(Deck& deck, CardSlot& slot, SlotKind kind = SlotKind::Open);

// Writes the short text of (rank, suit) into out ("Ah").
void CardShortText(int rank, int suit, char out[kShortTextSize]);

} // namespace oddsmill
