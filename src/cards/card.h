// Cards, the Deck of one run, and the slots that hold a hand's cards.
#pragma once

#include <cstdint>

namespace oddsmill {

class Rng;

constexpr int kRankCount = 13;  // rank index 0..12: 2 3 4 5 6 7 8 9 T J Q K A
constexpr int kSuitCount = 4;   // suit index 0..3: clubs diamonds hearts spades
constexpr int kDeckSize = 52;   // card index = suit * 13 + rank
constexpr int kShortTextSize = 3;   // "Ah" and its NUL
constexpr int kForumTextSize = 12;  // "A:heart:" and its NUL; the longest, "T:diamond:", is 10

constexpr char kRankChars[] = "23456789TJQKA";
constexpr char kSuitChars[] = "cdhs";
constexpr const char* kForumSuitCodes[kSuitCount] = {":club:", ":diamond:", ":heart:", ":spade:"};

// One card of a Deck. Cards never move and are never copied: slots point at them.
struct Card {
    uint8_t rank;
    uint8_t suit;
    uint8_t dealt;  // 1 while out of the Deck (claimed or dealt)
    char shortText[kShortTextSize];
    char forumText[kForumTextSize];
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
    Open,      // "--" / "--": dealt in every trial
    HoleCard,  // "xx" / "xx-": a stud range hand's hidden hole card
};

// One card position of a hand, or one dead card. The run fills rank, suit and known; the
// engine fills card and the texts, once, when the run starts.
struct CardSlot {
    uint8_t rank;
    uint8_t suit;
    uint8_t known;  // 1: typed by the user; 0: dealt by the engine
    Card* card;
    char shortText[kShortTextSize];
    char forumText[kForumTextSize];
};

inline int CardIndex(int rank, int suit) { return suit * kRankCount + rank; }
inline int CardIndex(const Deck& deck, const Card* card) { return int(card - deck.cards); }

// Sets every card free with its texts; remaining = 52.
void BuildDeck(Deck& deck);

// Takes the named card out of the Deck. Null, with nothing changed, when it is already out.
Card* ClaimCard(Deck& deck, int rank, int suit);

// Deals one random free card: r = rng.Next() mod remaining, the r-th free card in index
// order. Consumes exactly one random value; null (and no value consumed) when the Deck is
// empty.
Card* DealCard(Deck& deck, Rng& rng);

// Puts a dealt or claimed card back into the Deck.
void ReturnCard(Deck& deck, Card* card);

// Prepares one slot at the start of a run. A known slot claims its card and copies its
// texts (false when the card is already out: a duplicate); an open slot gets no card and
// the placeholder texts of `kind`. The caller appends open slots to its own deal list.
bool PrepareSlot(Deck& deck, CardSlot& slot, SlotKind kind = SlotKind::Open);

// Writes the short text of (rank, suit) into out ("Ah").
void CardShortText(int rank, int suit, char out[kShortTextSize]);

}  // namespace oddsmill
