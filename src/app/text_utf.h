// Conversions between the forms' UTF-16 texts and the UTF-8 of the front ends and of the
// narrow texts the runs compose.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace oddsmill {

// UTF-8 of a UTF-16 text; an unpaired surrogate becomes U+FFFD.
std::string ToUtf8(std::u16string_view text);

// UTF-16 of a UTF-8 text; false (and `out` unspecified) when the text is not valid UTF-8.
bool FromUtf8(std::string_view text, std::u16string& out);

// Widens a narrow NUL-terminated text into `wide` (capacity characters, NUL included; cut
// off when longer): UTF-8 sequences become their characters and any other byte the
// character of its own code, so plain ASCII reads as it always has. Returns the length.
size_t WidenNarrow(const char* narrow, char16_t* wide, size_t capacity);

// Characters of typed text a message quotes before it cuts the rest to "...".
constexpr size_t kQuotedTextLength = 40;

// A piece of what the player typed as UTF-8, fit to stand between quotes in a one-line
// message: at most kQuotedTextLength characters, then "..."; control characters show as '?'.
std::string QuoteTypedText(std::u16string_view text);

} // namespace oddsmill
