// Conversions between the forms' UTF-16 texts and the UTF-8 of the front ends.
#pragma once

#include <string>
#include <string_view>

namespace oddsmill {

// UTF-8 of a UTF-16 text; an unpaired surrogate becomes U+FFFD.
std::string ToUtf8(std::u16string_view text);

// UTF-16 of a UTF-8 text; false (and `out` unspecified) when the text is not valid UTF-8.
bool FromUtf8(std::string_view text, std::u16string& out);

} // namespace oddsmill
