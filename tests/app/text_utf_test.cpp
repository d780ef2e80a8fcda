// The UTF-8 <-> UTF-16 conversions both front ends use for field texts and reports.
#include <gtest/gtest.h>

#include <string>

#include "app/text_utf.h"

namespace oddsmill {
namespace {

    TEST(TextUtf, Utf8RoundTripsEveryPlane)
    {
        const std::u16string wide = u"As \u2660 K\u2665 \U0001F0A1 \u00e9";
        std::u16string back;
        ASSERT_TRUE(FromUtf8(ToUtf8(wide), back));
        EXPECT_EQ(back, wide);
        EXPECT_EQ(ToUtf8(u"\u2660"), "\xE2\x99\xA0");
        EXPECT_EQ(ToUtf8(std::u16string(1, char16_t(0xD800))), "\xEF\xBF\xBD");
    }

    TEST(TextUtf, MalformedUtf8IsRefused)
    {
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

        for (const char* bad :
            { "\x80", "\xC0\xAF", "\xE2\x99", "\xED\xA0\x80", "\xF4\x90\x80\x80", "a\xFF" }) {
            std::u16string out;
            EXPECT_FALSE(FromUtf8(bad, out)) << bad;
        }
    }

} // namespace
} // namespace oddsmill
