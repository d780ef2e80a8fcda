// The razz tables, the value of hands that must pair, and the description of a value.
#include "games/razz/evaluator.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <mutex>

namespace oddsmill {

RazzRankTables gRazzTables;

namespace {

    constexpr int kAce = kRankCount - 1;

    // Rank index (deuce 0 .. ace 12) of ace-low value k (ace 0 .. king 12).
    constexpr int RankOfAceLow(int k) { return k == 0 ? kAce : k - 1; }

    // Walks the ranks from the ace up, collecting the first five m holds.
    uint16_t LowFiveOf(RankMask m)
    {
        uint16_t result = 0;
        int collected = 0;
        for (int k = 0; k < kRankCount && collected < 5; ++k) {
            if (m & (1u << RankOfAceLow(k))) {
                result = uint16_t(result | (1u << k));
                ++collected;
            }
        }
        return collected == 5 ? result : 0;
    }

    std::once_flag gBuildOnce;

    constexpr uint32_t LowestBit(uint32_t mask) { return mask & (0u - mask); }
    inline uint32_t RankOf(uint32_t bit) { return uint32_t(std::countr_zero(bit)); }

} // namespace

const RazzRankTables& BuildRazzTables()
{
    std::call_once(gBuildOnce, [] {
        for (int m = 0; m < kRankMaskCount; ++m)
            gRazzTables.lowFive[m] = LowFiveOf(RankMask(m));
    });
    return gRazzTables;
}

// Every rank the hand holds must play, since leaving one out only adds a duplicate. What
// is left to choose is which ranks fill the other places, and the lowest that can always
// do: the lowest pair, the two lowest pairs, the lower rank as the trips.
RazzValue EvaluateRazzPaired(uint64_t packed)
{
    const RankMultiplicity m = CountRanks(packed);
    const uint32_t all = AceLowRanks(m.all);
    const uint32_t twice = AceLowRanks(m.all & ~m.singles); // held two or more times
    const uint32_t thrice = AceLowRanks(m.trips | m.quads);
    const int distinct = std::popcount(all);
    // Five ranks would have been a no-pair hand: the tables were not built.
    assert(distinct >= 2 && distinct <= 4 && "BuildRazzTables() must run first");

    if (distinct == 4) {
        const uint32_t pair = LowestBit(twice);
        return MakeHandValue(kOnePair, RankOf(pair), 0, all & ~pair);
    }
    if (distinct == 3) {
        if (std::popcount(twice) >= 2) {
            const uint32_t low = LowestBit(twice);
            const uint32_t high = LowestBit(twice & ~low);
            return MakeHandValue(kTwoPair, RankOf(high), RankOf(low), all & ~(low | high));
        }
        // One rank held more than once fills two places: it is held three or four times.
        return MakeHandValue(kThreeOfAKind, RankOf(twice), 0, all & ~twice);
    }
    // Two ranks: a full house when one is held three times and the other twice (the lower
    // one as the trips when either can be), else four of a kind and the other rank.
    const uint32_t low = LowestBit(all);
    const uint32_t high = all & ~low;
    if ((thrice & low) != 0 && (twice & high) != 0)
        return MakeHandValue(kFullHouse, RankOf(low), RankOf(high), 0);
    if ((thrice & high) != 0 && (twice & low) != 0)
        return MakeHandValue(kFullHouse, RankOf(high), RankOf(low), 0);
    const uint32_t quads = AceLowRanks(m.quads);
    return MakeHandValue(kFourOfAKind, RankOf(quads), 0, all & ~quads);
}

namespace {

    constexpr char kAceLowChars[] = "A23456789TJQK";
    constexpr const char* kAceLowPlurals[kRankCount] = { "aces", "deuces", "threes", "fours",
        "fives", "sixes", "sevens", "eights", "nines", "tens", "jacks", "queens", "kings" };

    const char* Plural(uint32_t rank) { return rank < kRankCount ? kAceLowPlurals[rank] : "?"; }

    // "8-6-4": the ranks of an ace-low mask, highest first, into a buffer of at least 26.
    void Sequence(uint32_t mask, char* out)
    {
        size_t length = 0;
        for (int bit = kRankCount - 1; bit >= 0; --bit) {
            if ((mask & (1u << bit)) == 0)
                continue;
            if (length != 0)
                out[length++] = '-';
            out[length++] = kAceLowChars[bit];
        }
        out[length] = '\0';
    }

} // namespace

size_t DescribeRazzValue(RazzValue value, char* out, size_t capacity)
{
    if (capacity == 0)
        return 0;
    constexpr size_t kSequenceSize = 2 * kRankCount; // 13 ranks, 12 dashes, the NUL
    char kickers[kSequenceSize];
    Sequence(KickersOf(value), kickers);
    const uint32_t main = MainRankOf(value);
    const uint32_t second = SecondRankOf(value);
    char text[96];
    switch (CategoryOf(value)) {
    case kHighCard:
        std::snprintf(text, sizeof text, "%s low", kickers);
        break;
    case kOnePair:
        std::snprintf(text, sizeof text, "pair of %s, %s", Plural(main), kickers);
        break;
    case kTwoPair:
        std::snprintf(
            text, sizeof text, "two pair, %s and %s, %s", Plural(main), Plural(second), kickers);
        break;
    case kThreeOfAKind:
        std::snprintf(text, sizeof text, "three of a kind, %s, %s", Plural(main), kickers);
        break;
    case kFullHouse:
        std::snprintf(text, sizeof text, "full house, %s full of %s", Plural(main), Plural(second));
        break;
    case kFourOfAKind:
        std::snprintf(text, sizeof text, "four of a kind, %s, %s", Plural(main), kickers);
        break;
    default:
        std::snprintf(text, sizeof text, "not a razz value");
        break;
    }
    const size_t copied = std::min(std::strlen(text), capacity - 1);
    std::memcpy(out, text, copied);
    out[copied] = '\0';
    return copied;
}

} // namespace oddsmill
