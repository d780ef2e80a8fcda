// The card-list, rank-set and rank parsers on the documented examples, on text far longer
// than a hand, and on characters outside ASCII; the strict card-field reader on the texts
// players type.
#include <cstring>
#include <iterator>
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

    // Case labels for failures; the cards module has no UTF-8 of its own.
    std::string ToUtf8ForTest(const std::u16string& text)
    {
        std::string out;
        for (char16_t c : text) {
            if (c < 0x80)
                out += char(c);
            else
                out += "\\u" + std::to_string(int(c));
        }
        return out;
    }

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

    // Every card field the forms have (hands, dead cards, door, board) is read by
    // ReadCardField; these are the texts players type, typos included.
    TEST(ReadCardField, TextsPlayersType)
    {
        using S = CardFieldStatus;
        struct Case {
            std::u16string text;
            const char* cards;
            S status;
            std::u16string token;
        };
        const Case cases[] = {
            // A typo after good cards is named, not dropped with whatever follows it.
            { u"7c 7d 7x", "7c 7d", S::NotACard, u"7x" },
            { u"7s, jh, 2x, 3c", "7s Jh", S::NotACard, u"2x" },
            { u"3d 4h 5z", "3d 4h", S::NotACard, u"5z" },
            { u"ah 2", "Ah", S::NotACard, u"2" },
            { u"ahx kd", "Ah", S::NotACard, u"x" },
            { u"As-Kd/qH", "As", S::NotACard, u"-Kd/qH" },
            { u"ah 1c", "Ah", S::NotACard, u"1c" },
            // No readable card at all: the runs keep their own messages for these.
            { u"x 7c", "", S::NotACard, u"x" },
            { u"0", "", S::NotACard, u"0" },
            { u"10", "", S::NotACard, u"10" },
            { u"\uFF21\uFF28", "", S::NotACard, u"\uFF21\uFF28" },
            // A ten may be written 10.
            { u"10h", "Th", S::Cards, u"" },
            { u"10H 10c,10\u2666", "Th Tc Td", S::Cards, u"" },
            { u"th 10h", "Th Th", S::Cards, u"" },
            // Suit symbols, with or without a variation selector, and their white forms.
            { u"7\u2663 8\u2666 9\u2665 T\u2660", "7c 8d 9h Ts", S::Cards, u"" },
            { u"A\u2660\uFE0F K\u2665\uFE0F q\u2666\uFE0E", "As Kh Qd", S::Cards, u"" },
            { u"Q\u2667 J\u2662 2\u2661 3\u2664", "Qc Jd 2h 3s", S::Cards, u"" },
            { u"7\u2666x", "7d", S::NotACard, u"x" },
            { u"\u2660A", "", S::NotACard, u"\u2660A" },
            { u"ah\uFE0F", "Ah", S::NotACard, u"\uFE0F" },
            { u"ah \u2666", "Ah", S::NotACard, u"\u2666" },
            // Blanks and commas in any number, before, between and after; or none at all.
            { u"ah,2c", "Ah 2c", S::Cards, u"" },
            { u"ah , 2c", "Ah 2c", S::Cards, u"" },
            { u"ah2c", "Ah 2c", S::Cards, u"" },
            { u"AH,2C", "Ah 2c", S::Cards, u"" },
            { u"  js jc 9h   ", "Js Jc 9h", S::Cards, u"" },
            { u"\tks\u00A0kd\u2009kh,", "Ks Kd Kh", S::Cards, u"" },
            { u"td jh qc ks", "Td Jh Qc Ks", S::Cards, u"" },
            // Nothing but separators holds no card and nothing wrong.
            { u"", "", S::Cards, u"" },
            { u"   ", "", S::Cards, u"" },
            { u" , ,", "", S::Cards, u"" },
        };
        for (const Case& c : cases) {
            const std::vector<char16_t> text = Buffer(c.text);
            CardList list;
            list.count = 99;
            const CardField field = ReadCardField(text.data(), list);
            SCOPED_TRACE(testing::Message() << '"' << ToUtf8ForTest(c.text) << '"');
            EXPECT_EQ(CardsOf(list), c.cards);
            EXPECT_EQ(field.status, c.status);
            EXPECT_EQ(field.Token(text.data()), c.token);
            EXPECT_EQ(std::u16string(text.data()), c.text) << "the text is left as typed";
        }
    }

    TEST(ReadCardField, ACardPastTheDecksFiftySecondIsNamed)
    {
        std::u16string text;
        for (int card = 0; card < kDeckSize; ++card)
            text += std::u16string { char16_t(u"23456789TJQKA"[card % 13]),
                char16_t(u"cdhs"[card / 13]), u' ' };
        GuardedList guarded;
        for (int32_t& g : guarded.guard)
            g = 0x5A5A5A5A;
        std::vector<char16_t> buffer = Buffer(text);
        EXPECT_EQ(ReadCardField(buffer.data(), guarded.list).status, CardFieldStatus::Cards);
        EXPECT_EQ(guarded.list.count, kDeckSize);

        buffer = Buffer(text + u"10\u2665 x");
        const CardField field = ReadCardField(buffer.data(), guarded.list);
        EXPECT_EQ(field.status, CardFieldStatus::TooManyCards);
        EXPECT_EQ(field.Token(buffer.data()), u"10\u2665");
        EXPECT_EQ(field.tokenStart, int32_t(text.size()));
        EXPECT_EQ(guarded.list.count, kCardListSize);
        for (int32_t g : guarded.guard)
            ASSERT_EQ(g, 0x5A5A5A5A);
    }

    // On the text the forgiving scanner could read (ASCII letters and digits without "1",
    // blanks and commas), the strict reader reads the same cards and stops where it stopped:
    // only what was silently dropped is now named.
    TEST(ReadCardField, ReadsWhatTheScannerReadAndNamesWhereItStopped)
    {
        const char16_t pool[] = { u'a', u'K', u's', u'H', u'c', u'D', u'2', u'7', u't', u'x', u'0',
            u'9', u' ', u',', u'j', u'q' };
        Rng rng(11, 3);
        for (int round = 0; round < 2000; ++round) {
            std::u16string text;
            const int length = int(rng.Next() % 24);
            for (int i = 0; i < length; ++i)
                text += pool[rng.Next() % std::size(pool)];
            std::vector<char16_t> strict = Buffer(text);
            std::vector<char16_t> forgiving = Buffer(text);
            CardList strictList;
            CardList forgivingList;
            const CardField field = ReadCardField(strict.data(), strictList);
            ParseCardList(forgiving.data(), forgivingList);
            ASSERT_EQ(CardsOf(strictList), CardsOf(forgivingList)) << ToUtf8ForTest(text);
            if (field.status == CardFieldStatus::Cards)
                continue;
            // The token starts at a letter or digit and runs to a separator or the end.
            ASSERT_GE(field.tokenLength, 1);
            const size_t end = size_t(field.tokenStart + field.tokenLength);
            ASSERT_LE(end, text.size());
            ASSERT_TRUE(end == text.size() || text[end] == u' ' || text[end] == u',');
            ASSERT_TRUE(IsAlphaNumeric(text[size_t(field.tokenStart)]));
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
