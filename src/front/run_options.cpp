/*
 * Both readers trim blanks, set the output to its "none" value, and store a number only once the
 * whole text has passed; a refused text therefore leaves none, not an earlier value. The result is
 * null for success or a pointer to a static message.
 */
#include "front/run_options.h"

#include <charconv>

namespace oddsmill {

const char kSeedMessage[] = "the seed is a whole number from 0 to 18446744073709551615";
const char kPrecisionMessage[]
    = "the precision is a number of percentage points above 0 and at most 100, such as 0.1";
const char kExactWithPrecisionMessage[]
    = "exact mode gives every figure exactly; it takes no precision";

namespace {

    std::string_view Trimmed(std::string_view text)
    {
        const size_t first = text.find_first_not_of(" \t");
        // Without this return, substr would throw on a start of npos.
        if (first == std::string_view::npos)
            return {};
        // For " 42 " first is 1 and the last match 2, giving a length of 2.
        return text.substr(first, text.find_last_not_of(" \t") - first + 1);
    }

    bool AllDigits(std::string_view text)
    {
        return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
    }

} // namespace

const char* ReadSeedText(std::string_view text, std::optional<uint64_t>* seed)
{
    text = Trimmed(text);
    seed->reset();
    if (text.empty())
        return nullptr;
    uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // 18446744073709551616 is all digits but overflows, so only the error code refuses it.
    if (!AllDigits(text) || error != std::errc() || end != text.data() + text.size())
        return kSeedMessage;
    *seed = value;
    return nullptr;
}

const char* ReadPrecisionText(std::string_view text, double* precision)
{
    text = Trimmed(text);
    *precision = 0;
    if (text.empty())
        return nullptr;
    // Digits with at most one point: no sign, exponent, "inf" or "nan" to read otherwise.
    const size_t point = text.find('.');
    const std::string_view whole = text.substr(0, point);
    // With no point, point + 1 would wrap to 0 and repeat the whole text as the fraction.
    const std::string_view fraction
        = point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
    // "5." and ".5" pass, "." alone fails, and "1.2.3" fails because its fraction "2.3" holds a
    // point.
    if ((!whole.empty() && !AllDigits(whole)) || (!fraction.empty() && !AllDigits(fraction))
        || (whole.empty() && fraction.empty()))
        return kPrecisionMessage;
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Zero, as in "0.0", is refused here because 0 already means no precision.
    if (error != std::errc() || end != text.data() + text.size() || !(value > 0)
        || value > kMaxPrecision)
        return kPrecisionMessage;
    *precision = value;
    return nullptr;
}

} // namespace oddsmill
