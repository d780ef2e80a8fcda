// Badugi draw standards: which kept cards a hand is still willing to hold before a later
// draw, typed as a few ranks ("Q8", "KJ", "K").
#pragma once

#include "cards/bmi2.h"
#include <bit>
#include <cstdint>

#include "games/badugi/evaluator.h"

namespace oddsmill {

class Shell;

constexpr int kStandardRanks = 4;
constexpr uint8_t kStandardDefaultRank = 11; // the king: never rejects a card

// Entry 0 limits the highest card of a kept four-card hand, entry 1 the third-lowest kept
// card, entry 2 the second-lowest, entry 3 the lowest. Rank indexes, highest first (by
// ace-low value); entries not given hold the king.
struct DrawStandard {
    uint8_t ranks[kStandardRanks];
};

constexpr DrawStandard kKingStandard = { { kStandardDefaultRank, kStandardDefaultRank,
    kStandardDefaultRank, kStandardDefaultRank } };

// The message shown when a standard box holds the wrong number of ranks (ends with a blank).
extern const char kDrawStandardHelp[];

// Reads a standard box (upper-cased in place): up to four rank characters, anything else
// skipped; sorted highest first by ace-low value, aces last. Returns the number of ranks
// read (0..4); the entries beyond it hold the king.
int ParseDrawStandard(char16_t* text, DrawStandard& standard);

// The count rule: the ranks of a standard and the typed cards of its hand make four.
constexpr bool StandardCountFits(int rankCount, int typedCards)
{
    return rankCount + typedCards == kBadugiHandSize;
}

// Shows the help message as an error (no forum text), with a line after its first that
// names the box that failed: the hand's row (0-based), the draw (2 or 3) and the box's id.
void ShowDrawStandardHelp(Shell& shell, int row, int draw, int box);

// A standard as the trial loop reads it: allowed[j] holds the ace-low rank bits the card in
// KeepList entry j may have and still be kept (every bit up to its standard entry's rank).
struct KeepLimits {
    uint16_t allowed[kBadugiHandSize];
    bool rejects; // false when every entry is the king, which never rejects a card
};

constexpr KeepLimits LimitsOf(const DrawStandard& standard)
{
    KeepLimits limits {};
    for (int j = 0; j < kBadugiHandSize; ++j) {
        const int limit = AceLow(standard.ranks[kBadugiHandSize - 1 - j]);
        limits.allowed[j] = uint16_t((2u << limit) - 1);
        limits.rejects = limits.rejects || limits.allowed[j] != 0x1FFF;
    }
    return limits;
}

namespace badugi_discards {
    // For each set of positions a KeepList names: the other positions, lowest first, one
    // per byte.
    constexpr uint32_t UnnamedList(uint32_t named)
    {
        uint32_t list = 0;
        int count = 0;
        for (int p = 0; p < kBadugiHandSize; ++p) {
            if (((named >> p) & 1u) == 0)
                list |= uint32_t(p) << (8 * count++);
        }
        return list;
    }
    struct UnnamedTable {
        uint32_t list[16];
    };
    constexpr UnnamedTable MakeUnnamedTable()
    {
        UnnamedTable table {};
        for (uint32_t named = 0; named < 16; ++named)
            table.list[named] = UnnamedList(named);
        return table;
    }
    inline constexpr UnnamedTable kUnnamed = MakeUnnamedTable();

    // The positions a KeepList names, by the low three bits of its four entries packed
    // side by side (entry k in bits 3k..3k+2): an entry past the size reads 7 and names
    // none of the four positions.
    constexpr int kEntryCodes = 1 << (3 * kBadugiHandSize);
    struct NamedTable {
        uint8_t named[kEntryCodes];
    };
    constexpr NamedTable MakeNamedTable()
    {
        NamedTable table {};
        for (uint32_t code = 0; code < uint32_t(kEntryCodes); ++code) {
            uint32_t named = 0;
            for (int k = 0; k < kBadugiHandSize; ++k)
                named |= 1u << ((code >> (3 * k)) & 7u);
            table.named[code] = uint8_t(named & 0xFu);
        }
        return table;
    }
    inline constexpr NamedTable kNamed = MakeNamedTable();

    // The set of positions (bit p for position p) that a KeepList names.
    inline uint32_t NamedPositions(KeepList keep)
    {
#if ODDSMILL_BMI2
        return kNamed.named[_pext_u32(keep, 0x07070707u)];
#else
        uint32_t named = 0;
        for (int j = 0; j < kBadugiHandSize; ++j)
            named |= 1u << (KeepEntry(keep, j) & 7);
        return named & 0xFu;
#endif
    }

    // The bytes of `bytes` whose bit is set in `select` (bit k for byte k), packed low first.
    inline uint32_t PackBytes(uint32_t bytes, uint32_t select)
    {
#if ODDSMILL_BMI2
        return uint32_t(_pext_u32(bytes, _pdep_u32(select, 0x01010101u) * 0xFFu));
#else
        uint32_t packed = 0;
        int count = 0;
        for (int k = 0; k < kBadugiHandSize; ++k) {
            if ((select >> k) & 1u)
                packed |= ((bytes >> (8 * k)) & 0xFFu) << (8 * count++);
        }
        return packed;
#endif
    }
} // namespace badugi_discards

// The positions a hand throws before a later draw, in the order they are replaced, one per
// byte from the lowest: first the kept cards that fail their limit, from KeepList entry 3
// down to 0, then every position the KeepList does not name, in increasing order. `ranks`
// are the rank bits of the kept cards (those of the value); `count` receives the number of
// positions (0: stand pat). No branches: the trial loop calls it for every hand and draw.
inline uint32_t PackDiscards(KeepList keep, uint32_t ranks, const KeepLimits& limits, int& count)
{
    // Entry j holds the j-th lowest kept rank, which fails when fewer than j + 1 kept ranks
    // are allowed by its limit.
    const uint32_t named = badugi_discards::NamedPositions(keep);
    if (!limits.rejects) {
        count = kBadugiHandSize - std::popcount(named);
        return badugi_discards::kUnnamed.list[named];
    }

    uint32_t failedFromTop = 0; // bit k: entry 3 - k fails
#if ODDSMILL_BMI2
    // The same test on the entry's own rank bit (none past the size): it fails when the
    // bit lies above its limit.
    for (int j = 0; j < kBadugiHandSize; ++j) {
        const uint32_t fails = uint32_t(_pdep_u32(1u << j, ranks) > limits.allowed[j]);
        failedFromTop |= fails << (kBadugiHandSize - 1 - j);
    }
#else
    const int size = std::popcount(ranks);
    for (int j = 0; j < kBadugiHandSize; ++j) {
        const uint32_t fails
            = uint32_t(j < size) & uint32_t(std::popcount(ranks & limits.allowed[j]) <= j);
        failedFromTop |= fails << (kBadugiHandSize - 1 - j);
    }
#endif
    const uint32_t thrownKept = badugi_discards::PackBytes(__builtin_bswap32(keep), failedFromTop);
    const int failed = std::popcount(failedFromTop);
    const uint64_t list
        = uint64_t(thrownKept) | uint64_t(badugi_discards::kUnnamed.list[named]) << (8 * failed);
    count = failed + kBadugiHandSize - std::popcount(named);
    return uint32_t(list);
}

// The same as a list of positions, from the hand's cards and KeepList; returns the count.
inline int ChooseDiscards(const uint8_t cards[kBadugiHandSize], KeepList keep,
    const KeepLimits& limits, uint8_t positions[kBadugiHandSize])
{
    uint32_t ranks = 0;
    for (int j = 0; j < kBadugiHandSize; ++j) {
        const uint8_t position = KeepEntry(keep, j);
        if (position != kKeepNone)
            ranks |= 1u << kBadugiCardCodes.aceLow[cards[position]];
    }
    int count = 0;
    const uint32_t list = PackDiscards(keep, ranks, limits, count);
    for (int k = 0; k < kBadugiHandSize; ++k)
        positions[k] = uint8_t(list >> (8 * k));
    return count;
}

} // namespace oddsmill
