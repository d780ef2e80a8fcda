/*
 * Works out how many deals an enumeration has and may have, and words its refusals. Counts
 * saturate at kCountBeyondRange rather than wrap round to a small number, and the refusal text
 * then says "more than" that value.
 */
#include "games/exact_mode.h"

#include <thread>

#include "app/report.h"
#include "app/shell.h"
#include "sim/driver.h"

namespace oddsmill {

namespace {

    constexpr uint64_t kSecondsAllowed = 60;

    // How a refusal ends: the way to an answer that does finish.
    constexpr char kAskPrecision[] = "use a precision (--precision) instead";

} // namespace

uint64_t SaturatingProduct(uint64_t a, uint64_t b)
{
    uint64_t product = 0;
    return __builtin_mul_overflow(a, b, &product) ? kCountBeyondRange : product;
}

uint64_t SetCount(int n, int k)
{
    if (k < 0 || n < k)
        return 0;
    // C(n, k) built up as C(n - k + i, i): every step is a whole number.
    unsigned __int128 count = 1;
    for (int i = 1; i <= k; ++i) {
        // Multiplying before dividing keeps the division exact: C(5, 2) goes 1 * 4 / 1 = 4, then 4
        // * 5 / 2 = 10.
        count = count * unsigned(n - k + i) / unsigned(i);
        // The partial counts never shrink, so stopping here is final; it also keeps the next
        // 128-bit product from overflowing.
        if (count > kCountBeyondRange)
            return kCountBeyondRange;
    }
    return uint64_t(count);
}

uint64_t ExactDealLimit(int threads, uint64_t dealsPerSecondPerThread)
{
    const int used = ResolveThreadCount(threads);
    return SaturatingProduct(dealsPerSecondPerThread * kSecondsAllowed, uint64_t(used));
}

void FormatThousands(uint64_t count, char* text, size_t capacity)
{
    char digits[24];
    const int length
        = int(FormatText(digits, sizeof digits, "%llu", static_cast<unsigned long long>(count)));
    size_t at = 0;
    for (int i = 0; i < length && at + 1 < capacity; ++i) {
        // A comma goes in where the digits left are a multiple of three: 1234567 gets one before i
        // = 1 and i = 4. It needs room for itself, a digit and the terminator.
        if (i > 0 && (length - i) % 3 == 0 && at + 2 < capacity)
            text[at++] = ',';
        text[at++] = digits[i];
    }
    text[at] = 0;
}

void ComposeNoExactMode(Shell& shell, const char* what)
{
    FormatText(shell.messageText, kReportCapacity, "Error: exact mode is not available for %s; %s",
        what, kAskPrecision);
}

void ComposeTooManyDeals(Shell& shell, uint64_t deals)
{
    char count[32];
    FormatThousands(deals, count, sizeof count);
    FormatText(shell.messageText, kReportCapacity,
        "Error: exact mode would enumerate %s%s deals, too many to finish in about a minute; %s",
        deals == kCountBeyondRange ? "more than " : "", count, kAskPrecision);
}

} // namespace oddsmill
