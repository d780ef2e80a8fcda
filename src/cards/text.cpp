// The forgiving scanners of card lists, rank sets and single ranks.
#include "cards/text.h"

namespace oddsmill {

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
