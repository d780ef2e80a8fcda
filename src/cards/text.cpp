// The forgiving scanners of card lists, rank sets and single ranks, and the strict reader
// of a whole card field.
#include "cards/text.h"

namespace oddsmill {

namespace {

    // The blanks a player may type or paste between cards: ASCII white space and the
    // Unicode space separators (no-break and thin spaces come with pasted text).
    bool IsBlank(char16_t c)
    {
        return c == u' ' || (c >= u'\t' && c <= u'\r') || c == 0x00A0
            || (c >= 0x2000 && c <= 0x200A) || c == 0x202F || c == 0x205F || c == 0x3000;
    }

    bool IsCardSeparator(char16_t c) { return c == u',' || IsBlank(c); }

    char16_t AsciiUpper(char16_t c)
    {
        return c >= u'a' && c <= u'z' ? char16_t(c - u'a' + u'A') : c;
    }

    // The rank at `p` and the characters it takes ("10" takes two), or -1.
    int RankAt(const char16_t* p, int* length)
    {
        if (p[0] == u'1' && p[1] == u'0') {
            *length = 2;
            return 8;
        }
        *length = 1;
        return RankOfChar(AsciiUpper(p[0]));
    }

    // The suit at `p` and the characters it takes, or -1. U+2660..U+2667 are the suit
    // symbols in the order spade, heart, diamond, club, twice (black and white mixed:
    // black spade, white heart, white diamond, black club, then the opposite colours).
    int SuitAt(const char16_t* p, int* length)
    {
        *length = 1;
        const int letter = SuitOfChar(AsciiUpper(p[0]));
        if (letter >= 0)
            return letter;
        if (p[0] < 0x2660 || p[0] > 0x2667)
            return -1;
        static constexpr int kSymbolSuits[8] = { 3, 2, 1, 0, 3, 2, 1, 0 };
        // Emoji keyboards send the symbol with a presentation selector behind it.
        if (p[1] == 0xFE0E || p[1] == 0xFE0F)
            *length = 2;
        return kSymbolSuits[p[0] - 0x2660];
    }

} // namespace

void UpperCase(char16_t* text)
{
    if (text == nullptr)
        return;
    for (; *text != u'\0'; ++text)
        if (*text >= u'a' && *text <= u'z')
            *text = char16_t(*text - u'a' + u'A');
}

int RankOfChar(char16_t c)
{
    if (c >= u'2' && c <= u'9')
        return int(c - u'2');
    switch (c) {
    case u'T':
        return 8;
    case u'J':
        return 9;
    case u'Q':
        return 10;
    case u'K':
        return 11;
    case u'A':
        return 12;
    default:
        return -1;
    }
}

int SuitOfChar(char16_t c)
{
    switch (c) {
    case u'C':
        return 0;
    case u'D':
        return 1;
    case u'H':
        return 2;
    case u'S':
        return 3;
    default:
        return -1;
    }
}

void ParseCardList(char16_t* text, CardList& list)
{
    list.count = 0;
    if (text == nullptr)
        return;
    UpperCase(text);
    for (const char16_t* p = text; *p != u'\0';) {
        if (!IsAlphaNumeric(*p)) {
            ++p;
            continue;
        }
        // A rank as the very last character has no suit to follow it.
        if (p[1] == u'\0')
            return;
        const int rank = RankOfChar(p[0]);
        if (rank < 0)
            return;
        const int suit = SuitOfChar(p[1]);
        if (suit < 0)
            return;
        list.ranks[list.count] = rank;
        list.suits[list.count] = suit;
        // The list holds 52 entries; card-shaped text beyond them is not read.
        if (++list.count == kCardListSize)
            return;
        p += 2;
    }
}

CardField ReadCardField(const char16_t* text, CardList& list)
{
    list.count = 0;
    CardField field;
    if (text == nullptr)
        return field;
    for (const char16_t* p = text; *p != u'\0';) {
        if (IsCardSeparator(*p)) {
            ++p;
            continue;
        }
        int rankLength = 0;
        int suitLength = 0;
        const int rank = RankAt(p, &rankLength);
        const int suit = rank < 0 ? -1 : SuitAt(p + rankLength, &suitLength);
        if (suit < 0) {
            const char16_t* end = p;
            while (*end != u'\0' && !IsCardSeparator(*end))
                ++end;
            field = { CardFieldStatus::NotACard, int32_t(p - text), int32_t(end - p) };
            return field;
        }
        if (list.count == kCardListSize) {
            field = { CardFieldStatus::TooManyCards, int32_t(p - text), rankLength + suitLength };
            return field;
        }
        list.ranks[list.count] = rank;
        list.suits[list.count] = suit;
        ++list.count;
        p += rankLength + suitLength;
    }
    return field;
}

RankMask ParseRankSet(char16_t* text)
{
    if (text == nullptr)
        return 0;
    UpperCase(text);
    RankMask set = 0;
    int last = -1;
    bool rangeMode = false;
    for (const char16_t* p = text; *p != u'\0'; ++p) {
        switch (*p) {
        case u'*':
            return kAllRanks;
        case u'0':
            return 0;
        case u'+':
            if (last < 0)
                return set;
            return RankMask(set | (kAllRanks & ~((1u << last) - 1)));
        case u'-':
            rangeMode = true;
            continue;
        default:
            break;
        }
        const int rank = RankOfChar(*p);
        if (!rangeMode) {
            // A separator ends a run of ranks, so a later "+" or "-" has nothing to extend.
            last = rank;
            if (rank >= 0)
                set = RankMask(set | (1u << rank));
        } else if (rank >= 0) {
            if (last >= 0) {
                const int low = last < rank ? last : rank;
                const int high = last < rank ? rank : last;
                set = RankMask(set | (((1u << (high + 1)) - 1) & ~((1u << low) - 1)));
            }
            rangeMode = false;
        }
    }
    return set;
}

int ParseRank(char16_t* text)
{
    if (text == nullptr)
        return -1;
    UpperCase(text);
    for (const char16_t* p = text; *p != u'\0'; ++p)
        if (IsAlphaNumeric(*p))
            return RankOfChar(*p);
    return -1;
}

} // namespace oddsmill
