// Parsers of the short texts typed into the forms: card lists, rank sets, single ranks.
// They never report errors: what they cannot read is simply missing from the result.
#pragma once

#include <cstdint>

namespace oddsmill {

constexpr int kInputTextSize = 2560;  // a form field read into the input buffer, NUL included
constexpr int kCardListSize = 52;

using RankMask = uint16_t;  // bit i set for rank index i (bit 0 deuce ... bit 12 ace)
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

// Reads a rank set such as "6-8,J+" (upper-cases `text` in place).
RankMask ParseRankSet(char16_t* text);

// Rank index of the first letter or digit of `text` when it is a rank, otherwise -1.
int ParseRank(char16_t* text);

}  // namespace oddsmill
