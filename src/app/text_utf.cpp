// UTF-8 <-> UTF-16 for field texts and reports.
#include "app/text_utf.h"

#include <cstdint>

namespace oddsmill {

namespace {

    constexpr char32_t kReplacement = 0xFFFD;

    // Writes the shortest form that holds c: the lead byte carries the length and the top bits,
    // each further byte six more bits. U+20AC takes the three-byte branch and becomes E2 82 AC.
    // Nothing is checked here, so a caller must not pass a surrogate or a value past U+10FFFF.
    void AppendUtf8(std::string& out, char32_t c)
    {
        if (c < 0x80) {
            out.push_back(char(c));
        } else if (c < 0x800) {
            out.push_back(char(0xC0 | (c >> 6)));
            out.push_back(char(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            out.push_back(char(0xE0 | (c >> 12)));
            out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(char(0x80 | (c & 0x3F)));
        } else {
            out.push_back(char(0xF0 | (c >> 18)));
            out.push_back(char(0x80 | ((c >> 12) & 0x3F)));
            out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(char(0x80 | (c & 0x3F)));
        }
    }

    bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
    bool IsLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

    // Above U+FFFF the offset from 0x10000 fits in 20 bits, ten for each half of the pair: U+1F600
    // leaves 0xF600, which gives D83D DE00.
    void AppendUtf16(std::u16string& out, char32_t c)
    {
        if (c >= 0x10000) {
            out.push_back(char16_t(0xD800 + ((c - 0x10000) >> 10)));
            out.push_back(char16_t(0xDC00 + ((c - 0x10000) & 0x3FF)));
        } else {
            out.push_back(char16_t(c));
        }
    }

    // The code point of the UTF-8 sequence at text[i] and its length in bytes; 0 when no
    // well-formed sequence starts there.
    size_t DecodeUtf8(std::string_view text, size_t i, char32_t* code)
    {
        const auto lead = uint8_t(text[i]);
        size_t length = 0;
        char32_t c = 0;
        if (lead < 0x80) {
            length = 1;
            c = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            length = 2;
            c = lead & 0x1F;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3;
            c = lead & 0x0F;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4;
            c = lead & 0x07;
        } else {
            return 0;
        }
        // A sequence cut off by the end of the text is refused before its missing bytes would be
        // read.
        if (i + length > text.size())
            return 0;
        for (size_t k = 1; k < length; ++k) {
            const auto next = uint8_t(text[i + k]);
            if ((next & 0xC0) != 0x80)
                return 0;
            c = (c << 6) | (next & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
        static constexpr char32_t kMinimum[5] = { 0, 0, 0x80, 0x800, 0x10000 };
        // The minimum is looked up by length: C0 80 decodes to 0 in two bytes, below 0x80, and is
        // refused.
        if (c < kMinimum[length] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
            return 0;
        *code = c;
        return length;
    }

} // namespace

std::string ToUtf8(std::u16string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (IsHighSurrogate(c) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
            AppendUtf8(out, 0x10000 + ((char32_t(c) - 0xD800) << 10) + (text[i + 1] - 0xDC00));
            // The low half is already used; without this step it would be read again as an
            // unpaired surrogate.
            ++i;
        } else if (IsHighSurrogate(c) || IsLowSurrogate(c)) {
            AppendUtf8(out, kReplacement);
        } else {
            AppendUtf8(out, c);
        }
    }
    return out;
}

bool FromUtf8(std::string_view text, std::u16string& out)
{
    out.clear();
    // No UTF-8 sequence yields more UTF-16 units than it has bytes, so this much always suffices.
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        char32_t c = 0;
        const size_t length = DecodeUtf8(text, i, &c);
        // Unlike WidenNarrow, this gives up at the first malformed sequence; out then holds what
        // came before it.
        if (length == 0)
            return false;
        AppendUtf16(out, c);
        i += length;
    }
    return true;
}

size_t WidenNarrow(const char* narrow, char16_t* wide, size_t capacity)
{
    // With no room even for the NUL, nothing may be written.
    if (capacity == 0)
        return 0;
    size_t written = 0;
    if (narrow != nullptr) {
        const std::string_view text(narrow);
        size_t i = 0;
        while (i < text.size()) {
            char32_t c = 0;
            size_t length = DecodeUtf8(text, i, &c);
            // A stray E9 becomes U+00E9. Taking one byte keeps the loop moving and lets decoding
            // start afresh at the next byte.
            if (length == 0) {
                c = uint8_t(text[i]);
                length = 1;
            }
            // The extra 1 in the test below keeps room for the NUL: with capacity 4, "ab" and then
            // a pair would need 2 + 2 + 1 = 5, so the text ends at "ab".
            const size_t units = c >= 0x10000 ? 2 : 1;
            // A pair is never cut in half: the text ends before it instead.
            if (written + units + 1 > capacity)
                break;
            if (units == 2) {
                wide[written++] = char16_t(0xD800 + ((c - 0x10000) >> 10));
                wide[written++] = char16_t(0xDC00 + ((c - 0x10000) & 0x3FF));
            } else {
                wide[written++] = char16_t(c);
            }
            i += length;
        }
    }
    // The loop leaves written below capacity, so this store fits; a null narrow text ends up
    // empty.
    wide[written] = u'\0';
    return written;
}

std::string QuoteTypedText(std::u16string_view text)
{
    std::u16string shown;
    size_t characters = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        // Tested before a character is added, so a text of exactly 40 characters gets no dots and
        // only a 41st brings them.
        if (characters == kQuotedTextLength) {
            shown += u"...";
            break;
        }
        char16_t c = text[i];
        // Control characters would act on the terminal or the page instead of showing.
        if (c < 0x20 || (c >= 0x7F && c <= 0x9F) || (c >= 0x202A && c <= 0x202E)
            || (c >= 0x2066 && c <= 0x2069))
            c = u'?';
        shown += c;
        // A surrogate pair is copied whole and counts as one character, so the cut never splits
        // it. Unpaired halves pass through and are replaced in ToUtf8.
        if (IsHighSurrogate(c) && i + 1 < text.size() && IsLowSurrogate(text[i + 1]))
            shown += text[++i];
        ++characters;
    }
    return ToUtf8(shown);
}

} // namespace oddsmill
