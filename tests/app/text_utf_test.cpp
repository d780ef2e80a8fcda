// The UTF-8 <-> UTF-16 conversions both front ends use for field texts and reports.
#include <gtest/gtest.h>

#include <string>

#include "app/text_utf.h"

namespace oddsmill {
namespace {

    TEST(TextUtf, Utf8RoundTripsEveryPlane)
    {
        // Mixes characters that take one, two, three and four bytes in UTF-8. The last kind,
        // U+1F0A1, is a surrogate pair in UTF-16, so both halves must be joined on the way out and
        // split again on the way back.
        const std::u16string wide = u"As \u2660 K\u2665 \U0001F0A1 \u00e9";
        std::u16string back;
        ASSERT_TRUE(FromUtf8(ToUtf8(wide), back));
        EXPECT_EQ(back, wide);
        EXPECT_EQ(ToUtf8(u"\u2660"), "\xE2\x99\xA0");
        EXPECT_EQ(ToUtf8(std::u16string(1, char16_t(0xD800))), "\xEF\xBF\xBD");
    }

    TEST(TextUtf, MalformedUtf8IsRefused)
    {
        // Covers a stray continuation byte, cut sequences, overlong forms, an encoded surrogate, a
        // value above U+10FFFF and a byte UTF-8 never uses. The last entry shows that a valid
        // beginning does not save a text with a cut end.
        for (const char* bad : { "\x80", "\xC3", "\xC0\xAF", "\xE0\x80\xAF", "\xED\xA0\x80",
                 "\xF4\x90\x80\x80", "\xFF", "ok\xE2\x99" }) {
            std::u16string out;
            EXPECT_FALSE(FromUtf8(bad, out)) << bad;
        }
    }

    TEST(TextUtf, RoundTripsAndRefusesWhatIsNotUtf8)
    {
        const std::string text = "Ah \xE2\x99\xA0 caf\xC3\xA9 \xF0\x9D\x84\x9E";
        std::u16string wide;
        ASSERT_TRUE(FromUtf8(text, wide));
        EXPECT_EQ(wide, u"Ah \u2660 caf\u00E9 \U0001D11E");
        EXPECT_EQ(ToUtf8(wide), text);
        // An unpaired surrogate from a form field becomes the replacement character.
        EXPECT_EQ(ToUtf8(std::u16string(1, char16_t(0xD800))), "\xEF\xBF\xBD");

        // Here the bad byte also comes after good text, as in "a\xFF".
        for (const char* bad :
            { "\x80", "\xC0\xAF", "\xE2\x99", "\xED\xA0\x80", "\xF4\x90\x80\x80", "a\xFF" }) {
            std::u16string out;
            EXPECT_FALSE(FromUtf8(bad, out)) << bad;
        }
    }

    TEST(TextUtf, WidenNarrowReadsUtf8AndKeepsEveryOtherByte)
    {
        struct Case {
            const char* narrow;
            std::u16string wide;
        };
        const Case cases[] = {
            { "7 card stud hi sim, 100000 trials\n", u"7 card stud hi sim, 100000 trials\n" },
            { "\"7\xE2\x99\xA6x\" is not a card", u"\"7\u2666x\" is not a card" },
            { "\xF0\x9F\x82\xA1", u"\U0001F0A1" },
            // Bytes that are no UTF-8 widen to their own codes, as they always did.
            { "a\xE9z", std::u16string { u'a', 0xE9, u'z' } },
            { "\xE2\x99", std::u16string { 0xE2, 0x99 } },
            { "", u"" },
        };
        for (const Case& c : cases) {
            char16_t wide[64];
            // The result counts UTF-16 units without the terminator, so U+1F0A1 gives 2. The next
            // line reads the buffer up to its terminator and so checks that one was written.
            EXPECT_EQ(WidenNarrow(c.narrow, wide, 64), c.wide.size()) << c.narrow;
            EXPECT_EQ(std::u16string(wide), c.wide) << c.narrow;
        }
        // Cut at the capacity, never between the two halves of a pair.
        char16_t wide[4];
        // The capacity includes the terminator, leaving three units. After "ab" one unit is free,
        // the pair needs two, and so it is dropped whole and the count is 2.
        EXPECT_EQ(WidenNarrow("ab\xF0\x9F\x82\xA1", wide, 4), 2u);
        EXPECT_EQ(std::u16string(wide), u"ab");
        EXPECT_EQ(WidenNarrow("abcdef", wide, 4), 3u);
        EXPECT_EQ(std::u16string(wide), u"abc");
        // Null input counts as empty text, and the buffer is still terminated.
        EXPECT_EQ(WidenNarrow(nullptr, wide, 4), 0u);
        EXPECT_EQ(wide[0], u'\0');
    }

    TEST(TextUtf, QuotedTypedTextIsShortAndHarmless)
    {
        EXPECT_EQ(QuoteTypedText(u"7x"), "7x");
        EXPECT_EQ(QuoteTypedText(u"1\u2666\uFE0F"), "1\xE2\x99\xA6\xEF\xB8\x8F");
        EXPECT_EQ(QuoteTypedText(u""), "");
        // The escape character, the direction override U+202E and the delete character each become
        // a question mark, while the printable "[2J" stays.
        EXPECT_EQ(QuoteTypedText(u"\x1B[2Jx\u202Ey\x7F"), "?[2Jx?y?");
        const std::u16string forty(kQuotedTextLength, u'q');
        EXPECT_EQ(QuoteTypedText(forty), ToUtf8(forty));
        // A text of exactly the limit stays whole; beyond it the text is cut there and the dots
        // are added on top.
        EXPECT_EQ(QuoteTypedText(forty + u"rs"), ToUtf8(forty) + "...");
        // A character beyond the first plane counts once and is never split.
        const std::u16string cards = std::u16string(kQuotedTextLength - 1, u'q') + u"\U0001F0A1z";
        // The card takes two UTF-16 units but fills just the last place of the limit, so it is
        // kept and the "z" after it is cut.
        EXPECT_EQ(QuoteTypedText(cards),
            ToUtf8(std::u16string(kQuotedTextLength - 1, u'q')) + "\xF0\x9F\x82\xA1...");
    }

} // namespace
} // namespace oddsmill
