// The card-list, rank-set and rank parsers on the documented examples, on text far longer
// than a hand, and on characters outside ASCII.
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cards/card.h"
#include "cards/rng.h"
#include "cards/text.h"

namespace oddsmill {
namespace {

    // A writable, NUL-terminated copy of ASCII (or wide) text, as the input buffer holds it.
    std::vector<char16_t> Buffer(const std::u16string& text)
    {
        std::vector<char16_t> buffer(text.begin(), text.end());
        buffer.push_back(u'\0');
        return buffer;
    }

    std::u16string Wide(const char* text) { return std::u16string(text, text + std::strlen(text)); }

    std::string CardsOf(const CardList& list)
    {
        std::string out;
        for (int i = 0; i < list.count; ++i) {
            char text[kShortTextSize];
            CardShortText(list.ranks[i], list.suits[i], text);
            if (i > 0)
                out += ' ';
            out += text;
        }
        return out;
    }

    TEST(ParseCardList, Examples)
    {
        struct Case {
            const char* text;
            const char* cards;
        };
        const Case cases[] = {
            { "ah 2c", "Ah 2c" },
            { "AH,2C", "Ah 2c" },
            { "ah2c", "Ah 2c" },
            { "td jh qc ks", "Td Jh Qc Ks" },
            { "ah 2", "Ah" },
            { "ah 2x 3c", "Ah" },
            { "ah 2c x 3d", "Ah 2c" },
            { "10h", "" },
            { "", "" },
            { "  -- / ,", "" },
            { "0", "" },
            { "a", "" },
            { "As-Kd/qH", "As Kd Qh" },
            { "ah 1c", "Ah" },
        };
        for (const Case& c : cases) {
            std::vector<char16_t> text = Buffer(Wide(c.text));
            CardList list;
            list.count = 99;
            ParseCardList(text.data(), list);
            EXPECT_EQ(CardsOf(list), c.cards) << '"' << c.text << '"';
        }
        std::vector<char16_t> text = Buffer(u"td jh qc ks");
        CardList list;
        ParseCardList(text.data(), list);
        ASSERT_EQ(list.count, 4);
        const int ranks[] = { 8, 9, 10, 11 };
        const int suits[] = { 1, 2, 0, 3 };
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(list.ranks[i], ranks[i]);
            EXPECT_EQ(list.suits[i], suits[i]);
        }
        EXPECT_EQ(std::u16string(text.data()), u"TD JH QC KS") << "upper-cased in place";
    }

    // The list sits before a guard so that a write past its 52 entries shows.
    struct GuardedList {
        CardList list;
        int32_t guard[64];
    };

    TEST(ParseCardList, LongTextStopsAfterTheLastEntry)
    {
        const std::u16string patterns[] = { u"ah", u"ah ", u"2c3d4h5s", u"kd,", u"as" };
        for (const std::u16string& pattern : patterns) {
            std::u16string text;
            while (text.size() + pattern.size() <= size_t(kInputTextSize - 1))
                text += pattern;
            text.resize(kInputTextSize - 1, u'q');
            ASSERT_EQ(text.size(), 2559u);
            std::vector<char16_t> buffer = Buffer(text);
            GuardedList guarded;
            for (int32_t& g : guarded.guard)
                g = 0x5A5A5A5A;
            ParseCardList(buffer.data(), guarded.list);
            EXPECT_EQ(guarded.list.count, kCardListSize);
            for (int32_t g : guarded.guard)
                ASSERT_EQ(g, 0x5A5A5A5A);
        }
    }

    TEST(ParseCardList, NonAsciiNeverCrashesNorOverflows)
    {
        // Wide letters that look like ranks or suits are neither letters nor digits here.
        std::vector<char16_t> text = Buffer(u"\u00E1 \uFF21 ah \u00DF2c");
        CardList list;
        ParseCardList(text.data(), list);
        EXPECT_EQ(CardsOf(list), "Ah 2c");
        EXPECT_EQ(text[0], u'\u00E1') << "only ASCII is upper-cased";

        const char16_t pool[] = { u'a', u'A', u's', u'S', u'c', u'C', u'2', u'3', u'd', u'h', u'k',
            u'q', u'T', u'J', u' ', 0x00FF, 0xD800, 0xDFFF, 0xFFFF, 0x0130 };
        Rng rng(7, 7);
        for (int round = 0; round < 200; ++round) {
            std::u16string random;
            for (int i = 0; i < kInputTextSize - 1; ++i) {
                char16_t c = char16_t((rng.Next() << 1) ^ rng.Next());
                if (round % 2 == 0)
                    c = pool[rng.Next() % 20];
                random += c == 0 ? u' ' : c;
            }
            std::vector<char16_t> buffer = Buffer(random);
            GuardedList guarded;
            for (int32_t& g : guarded.guard)
                g = 0x5A5A5A5A;
            ParseCardList(buffer.data(), guarded.list);
            ASSERT_GE(guarded.list.count, 0);
            ASSERT_LE(guarded.list.count, kCardListSize);
            for (int i = 0; i < guarded.list.count; ++i) {
                ASSERT_GE(guarded.list.ranks[i], 0);
                ASSERT_LT(guarded.list.ranks[i], kRankCount);
                ASSERT_GE(guarded.list.suits[i], 0);
                ASSERT_LT(guarded.list.suits[i], kSuitCount);
            }
            for (int32_t g : guarded.guard)
                ASSERT_EQ(g, 0x5A5A5A5A);
            std::vector<char16_t> again = Buffer(random);
            ParseRankSet(again.data());
            ParseRank(again.data());
        }
    }

    RankMask Ranks(const char* ranks)
    {
        RankMask mask = 0;
        for (const char* p = ranks; *p != '\0'; ++p)
            mask = RankMask(mask | (1u << RankOfChar(char16_t(*p))));
        return mask;
    }

    TEST(ParseRankSet, Examples)
    {
        struct Case {
            const char* text;
            RankMask expected;
        };
        const Case cases[] = {
            { "6-8,J+", Ranks("678JQKA") },
            { "2-8,Q+", Ranks("2345678QKA") },
            { "2-8,A", Ranks("2345678A") },
            { "8-6", Ranks("678") },
            { "6-8", Ranks("678") },
            { "-8", 0 },
            { "KQ", Ranks("KQ") },
            { "kq", Ranks("KQ") },
            { "Q8", Ranks("Q8") },
            { "J+", Ranks("JQKA") },
            { "A+", Ranks("A") },
            { "+", 0 },
            { "", 0 },
            { "*", kAllRanks },
            { "5*", kAllRanks },
            { "K0", 0 },
            { "2-A", kAllRanks },
            { "5, +", Ranks("5") }, // the separator ends the run: "+" has no last rank
            { "3-5-7", Ranks("34567") }, // the range keeps its first rank as the last one
            { "9- 7", Ranks("789") }, // a separator inside range mode changes nothing
            { "9 - 7", Ranks("9") }, // but before the dash it leaves no first rank
            { "T+2", Ranks("TJQKA") }, // nothing after "+" is read
            { "x1", 0 },
        };
        for (const Case& c : cases) {
            std::vector<char16_t> text = Buffer(Wide(c.text));
            EXPECT_EQ(ParseRankSet(text.data()), c.expected) << '"' << c.text << '"';
        }
    }

    TEST(ParseRank, Examples)
    {
        struct Case {
            const char* text;
            int expected;
        };
        const Case cases[] = {
            { " k", 11 },
            { "10", -1 },
            { "", -1 },
            { "Q8", 10 },
            { "--a", 12 },
            { "2", 0 },
            { "t", 8 },
            { "x2", -1 },
            { " ,/", -1 },
        };
        for (const Case& c : cases) {
            std::vector<char16_t> text = Buffer(Wide(c.text));
            EXPECT_EQ(ParseRank(text.data()), c.expected) << '"' << c.text << '"';
        }
    }

    TEST(CharacterTables, RanksAndSuits)
    {
        const char16_t rankChars[] = u"23456789TJQKA";
        for (int r = 0; r < kRankCount; ++r)
            EXPECT_EQ(RankOfChar(rankChars[r]), r);
        const char16_t suitChars[] = u"CDHS";
        for (int s = 0; s < kSuitCount; ++s)
            EXPECT_EQ(SuitOfChar(suitChars[s]), s);
        for (char16_t c : { u'0', u'1', u'a', u't', u'c', u'X', u'\u0100', u'\uFF34' }) {
            EXPECT_EQ(RankOfChar(c), -1) << int(c);
            EXPECT_EQ(SuitOfChar(c), -1) << int(c);
        }
        EXPECT_TRUE(IsAlphaNumeric(u'z'));
        EXPECT_FALSE(IsAlphaNumeric(u'\u00E9'));
        EXPECT_FALSE(IsAlphaNumeric(u'-'));
    }

} // namespace
} // namespace oddsmill
