// Parsers of the short texts typed into the forms: card lists, rank sets, single ranks.
// The three forgiving scanners never report errors: what they cannot read is simply missing
// from the result. ReadCardField reads a card field whole and says what it could not read.
#pragma once

#include <cstdint>
#include <string_view>

namespace oddsmill {

constexpr int kInputTextSize = 2560; // a form field read into the input buffer, NUL included
constexpr int kCardListSize = 52;

using RankMask = uint16_t; // bit i set for rank index i (bit 0 deuce ... bit 12 ace)
constexpr RankMask kAllRanks = 0x1FFF;

// The cards one ParseCardList call read. Belongs to its launch (the Shell).
struct CardList {
    int32_t ranks[kCardListSize];
    int32_t suits[kCardListSize];
    int32_t count;
};

// ASCII upper-casing and the alphanumeric test on wide text; any other character is neither
// a letter nor a digit.
inline bool IsAlphaNumeric(char16_t c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}
void UpperCase(char16_t* text);

// Rank index of a rank character (upper case), or -1.
int RankOfChar(char16_t c);
// Suit index of a suit character (upper case), or -1.
int SuitOfChar(char16_t c);

// Reads cards from `text` (NUL-terminated; upper-cased in place) into `list`. Stops at the
// first thing that is not a card, and after the 52nd card.
void ParseCardList(char16_t* text, CardList& list);

// How the whole text of a card field read (ReadCardField).
enum class CardFieldStatus : uint8_t {
    Cards, // nothing but cards, blanks and commas (blanks alone hold no card)
    NotACard, // a token that is not a card; the cards before it are in the list
    TooManyCards, // a card past the list's 52 entries: a deck has no more, so one repeats
};

// What ReadCardField found. With NotACard the list's count tells the two cases apart: 0 is
// a text with no readable card at all (where a run has its own "unreadable" message), above
// 0 readable cards followed by something that is not a card. The token is given by place so
// that a message can quote it as the player typed it, case and symbols included.
struct CardField {
    CardFieldStatus status = CardFieldStatus::Cards;
    int32_t tokenStart = 0; // characters before the token that NotACard or TooManyCards names
    int32_t tokenLength = 0; // the token runs up to the next blank or comma, or the end

    std::u16string_view Token(const char16_t* text) const
    {
        return status == CardFieldStatus::Cards
            ? std::u16string_view()
            : std::u16string_view(text + tokenStart, size_t(tokenLength));
    }
};

// Reads the whole of a card field (NUL-terminated; not changed) into `list`: cards separated
// by blanks or commas, or written back to back ("ah2c"), and nothing else. A card is a rank
// (2-9, T, J, Q, K, A, or 10 for the ten) and a suit (c, d, h, s, or one of the symbols
// U+2663 U+2666 U+2665 U+2660 and their white forms U+2667 U+2662 U+2661 U+2664, each
// optionally followed by a variation selector), letters in either case. Reading ends at
// the first token that is not a card, or at a card past the 52nd; the cards before it stay
// in the list.
CardField ReadCardField(const char16_t* text, CardList& list);

// Reads a rank set such as "6-8,J+" (upper-cases `text` in place).
RankMask ParseRankSet(char16_t* text);

// Rank index of the first letter or digit of `text` when it is a rank, otherwise -1.
int ParseRank(char16_t* text);

} // namespace oddsmill
