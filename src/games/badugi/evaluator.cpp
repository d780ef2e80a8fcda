// The public entry points of the Badugi evaluator (the cases live in case_table.h and
// evaluate_cases.h).
#include "games/badugi/evaluator.h"

#include <algorithm>
#include <bit>
#include <cstdio>

#include <cstring>

#include "games/badugi/evaluate_cases.h"

namespace oddsmill {

namespace {

    // Every pointer is dereferenced, so all four must point to a card; position i here is the
    // position a KeepList later refers to.
    inline void IndexesOf(const Card* const cards[kBadugiHandSize], uint8_t out[kBadugiHandSize])
    {
        for (int i = 0; i < kBadugiHandSize; ++i)
            out[i] = uint8_t(CardIndex(cards[i]->rank, cards[i]->suit));
    }

} // namespace

// The null pointers are never touched: without a KeepList the value comes from the suit lanes
// alone and no number is drawn.
BadugiValue EvaluateBadugiIndexes(const uint8_t cards[kBadugiHandSize])
{
    return badugi_cases::Evaluate<false>(cards, nullptr, nullptr);
}

// Four different ranks draw nothing from `rng`; one pair draws a number only when either pair card
// would serve, and its parity picks one.
BadugiValue EvaluateBadugiIndexes(const uint8_t cards[kBadugiHandSize], KeepList& keep, Rng& rng)
{
    return badugi_cases::Evaluate<true>(cards, &keep, &rng);
}

BadugiValue EvaluateBadugi(const Card* const cards[kBadugiHandSize])
{
    uint8_t indexes[kBadugiHandSize];
    IndexesOf(cards, indexes);
    return badugi_cases::Evaluate<false>(indexes, nullptr, nullptr);
}

BadugiValue EvaluateBadugi(const Card* const cards[kBadugiHandSize], KeepList& keep, Rng& rng)
{
    uint8_t indexes[kBadugiHandSize];
    IndexesOf(cards, indexes);
    return badugi_cases::Evaluate<true>(indexes, &keep, &rng);
}

// Returns the length without the terminator, cut to fit `capacity`; with capacity 0 nothing is
// written.
size_t DescribeBadugiValue(BadugiValue value, char* out, size_t capacity)
{
    static constexpr char kAceLowChars[] = "A23456789TJQK";
    if (capacity == 0)
        return 0;
    const int size = BadugiSize(value);
    char text[48];
    int length = std::snprintf(text, sizeof text, size == 4 ? "%d-card badugi " : "%d-card ", size);
    bool first = true;
    // Highest rank first, ace low: rank bits 0x100B (12, 3, 1, 0) give "K-4-2-A".
    for (int bit = 12; bit >= 0; --bit) {
        if (((value >> bit) & 1u) == 0 || size_t(length) + 3 > sizeof text)
            continue;
        if (!first)
            text[length++] = '-';
        text[length++] = kAceLowChars[bit];
        first = false;
    }
    // The appended ranks overwrote snprintf's terminator, so the copy goes by length and adds its
    // own.
    const size_t copied = std::min(size_t(length), capacity - 1);
    std::memcpy(out, text, copied);
    out[copied] = '\0';
    return copied;
}

} // namespace oddsmill
