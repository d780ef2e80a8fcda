// The evaluator as the trial loop calls it, inline so that it evaluates without a call. The
// value alone comes from the suit lanes for every shape; with a KeepList, four ranks and one
// pair are worked out here, and the rarer shapes go to the case table (case_table.h), which
// these paths must match card for card and draw for draw.
#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>
#include <type_traits>

#include "cards/bmi2.h"

#include "games/badugi/case_table.h"
#include "games/badugi/evaluator.h"

namespace oddsmill::badugi_cases {

constexpr uint64_t kLaneTop = 0x8000800080008000ULL;
constexpr uint64_t kLaneOne = 0x0001000100010001ULL;

// The four lanes ORed together, in halving steps.
inline uint32_t FoldLanes(uint64_t lanes)
{
    const uint32_t halves = uint32_t(lanes | lanes >> 32);
    return (halves | halves >> 16) & 0x1FFF;
}

// The value alone from the four suit lanes, every shape at once and without branches (the
// showdown's hands are as good as random). Four ranks: the lowest card of every suit. Three
// ranks (one pair, cases E): all three when the singles are in different suits and three or
// four suits are held; otherwise two cards, the lower single with the pair, or with the
// higher single when that is lower than the pair (possible only with the singles in
// different suits, case E4). Two ranks or one: every rank.
inline BadugiValue ValueOfLanes(uint64_t lanes)
{
    const uint32_t l0 = uint32_t(lanes) & 0xFFFF, l1 = uint32_t(lanes >> 16) & 0xFFFF;
    const uint32_t l2 = uint32_t(lanes >> 32) & 0xFFFF, l3 = uint32_t(lanes >> 48);
    const uint32_t rankMask = l0 | l1 | l2 | l3;
    const int rankCount = std::popcount(rankMask);
    const int suitCount = int(l0 != 0) + int(l1 != 0) + int(l2 != 0) + int(l3 != 0);

    const uint32_t lowest = FoldLanes(lanes & ~((lanes | kLaneTop) - kLaneOne));
    const BadugiValue four = MakeValue(suitCount, lowest);

    const uint32_t pair = (l0 & l1) | (l0 & l2) | (l0 & l3) | (l1 & l2) | (l1 & l3) | (l2 & l3);
    const uint32_t singles = rankMask & ~pair;
    const bool singlesShareSuit = ((l0 & singles) == singles) | ((l1 & singles) == singles)
        | ((l2 & singles) == singles) | ((l3 & singles) == singles);
    const uint32_t low = singles & (0u - singles);
    const uint32_t high = singles ^ low;
    const uint32_t second = singlesShareSuit ? pair : std::min(pair, high);
    const BadugiValue three
        = !singlesShareSuit && suitCount >= 3 ? MakeValue(3, rankMask) : MakeValue(2, low | second);

    const BadugiValue fewer = MakeValue(rankCount, rankMask);
    return rankCount == 4 ? four : rankCount == 3 ? three : fewer;
}

// A hand's four card indexes packed into one word, position k in bits 8k..8k+7: the trial
// loop keeps its hands so, since a store to a byte array may alias anything and would make
// the compiler reload the loop's state after every deal.
using PackedHand = uint32_t;

constexpr uint32_t PackedCard(PackedHand hand, int position)
{
    return (hand >> (8 * position)) & 0xFFu;
}

constexpr PackedHand PackHand(const uint8_t cards[kBadugiHandSize])
{
    return uint32_t(cards[0]) | uint32_t(cards[1]) << 8 | uint32_t(cards[2]) << 16
        | uint32_t(cards[3]) << 24;
}

inline PackedHand ReplaceCard(PackedHand hand, int position, uint32_t card)
{
    const int shift = 8 * position;
    return (hand & ~(0xFFu << shift)) | card << shift;
}

// The KeepList of kept ranks `ranks` from `slots`, which holds at nibble r the position of
// the kept card of ace-low rank r (nibbles of ranks not kept are ignored): the kept nibbles
// gathered lowest rank first and spread one per byte, 255 past the size.
constexpr KeepList KeepListOfSlots(uint64_t slots, uint32_t ranks)
{
#if ODDSMILL_BMI2
    if (!std::is_constant_evaluated()) {
        const uint64_t nibbles = _pdep_u64(ranks, 0x1111111111111ULL) * 0xFu;
        const uint32_t packed = uint32_t(_pext_u64(slots, nibbles));
        const uint32_t fill = uint32_t(~uint64_t(0) << (8 * std::popcount(ranks)));
        return _pdep_u32(packed, 0x0F0F0F0Fu) | fill;
    }
#endif
    KeepList list = kEmptyKeepList;
    uint32_t rest = ranks;
    for (int k = 0; rest != 0; ++k, rest &= rest - 1) {
        const uint32_t position = uint32_t(slots >> (4 * std::countr_zero(rest))) & 0xFu;
        list = (list & ~(0xFFu << (8 * k))) | position << (8 * k);
    }
    return list;
}

// Numbers drawn ahead of a call that reads at most two, handed out in order.
struct DrawnAhead {
    int values[2];
    int used = 0;
    int Next() { return values[used++]; }
};

// What a one-pair hand keeps: its value, and its KeepList for an even number and for an
// odd one, the two alike when the hand draws no number. Sixteen bytes, so that a call
// returns them in registers and the caller draws its number, if any, from a generator that
// never leaves them.
struct OnePairParts {
    KeepList keepEven;
    KeepList keepOdd;
    BadugiValue value;
    uint32_t drawn; // 1 when a number chooses the pair card
};

// The ace-low value and the suit of every position; returns the rank bits.
constexpr uint32_t UnpackCodes(
    PackedHand hand, uint32_t a[kBadugiHandSize], uint32_t s[kBadugiHandSize])
{
    uint32_t rankMask = 0;
    for (int i = 0; i < kBadugiHandSize; ++i) {
        a[i] = kBadugiCardCodes.aceLow[PackedCard(hand, i)];
        s[i] = kBadugiCardCodes.suit[PackedCard(hand, i)];
        rankMask |= 1u << a[i];
    }
    return rankMask;
}

// The parts worked out case by case: the reference the table below is built from.
constexpr OnePairParts OnePairPartsByCases(PackedHand hand)
{
    uint32_t a[kBadugiHandSize], s[kBadugiHandSize];
    UnpackCodes(hand, a, s);
    uint32_t suits = 0;
    for (int i = 0; i < kBadugiHandSize; ++i)
        suits |= 1u << s[i];
    const int suitCount = std::popcount(suits);
    const uint32_t equal = uint32_t(a[0] == a[1]) | uint32_t(a[0] == a[2]) << 1
        | uint32_t(a[0] == a[3]) << 2 | uint32_t(a[1] == a[2]) << 3 | uint32_t(a[1] == a[3]) << 4
        | uint32_t(a[2] == a[3]) << 5;
    const PairPositions& p = kPairPositions[std::countr_zero(equal)];
    const bool firstLower = a[p.x1] < a[p.x2];
    const uint32_t lo = firstLower ? p.x1 : p.x2;
    const uint32_t hi = firstLower ? p.x2 : p.x1;
    const uint32_t pairBit = 1u << a[p.p1], loBit = 1u << a[lo], hiBit = 1u << a[hi];

    // Which ranks are kept, and whether the pair card is chosen by a number (E1, E3) or by
    // its suit: the pair card outside the suit it shares with the lower single (E4, E5) or,
    // failing that, with the higher one (E2).
    const bool singlesShareSuit = s[p.x1] == s[p.x2];
    BadugiValue value;
    bool drawn;
    if (singlesShareSuit) {
        value = MakeValue(2, pairBit | loBit);
        drawn = suitCount == 3;
    } else if (suitCount >= 3) {
        value = MakeValue(3, pairBit | loBit | hiBit);
        drawn = suitCount == 4;
    } else {
        value = MakeValue(2, loBit | (a[p.p1] < a[hi] ? pairBit : hiBit));
        drawn = false;
    }
    const uint64_t singles = uint64_t(lo) << (4 * a[lo]) | uint64_t(hi) << (4 * a[hi]);
    const uint32_t pairShift = 4 * a[p.p1];
    const uint32_t ranks = value & 0x1FFF;
    if (drawn) {
        return { KeepListOfSlots(singles | uint64_t(p.p2) << pairShift, ranks),
            KeepListOfSlots(singles | uint64_t(p.p1) << pairShift, ranks), value, 1 };
    }
    const bool loSharesPair = s[p.p1] == s[lo] || s[p.p2] == s[lo];
    const uint32_t shared = loSharesPair ? s[lo] : s[hi];
    const uint32_t pairCard = s[p.p1] == shared ? p.p2 : p.p1;
    const KeepList keep = KeepListOfSlots(singles | uint64_t(pairCard) << pairShift, ranks);
    return { keep, keep, value, 0 };
}

// The parts depend on the ace-low order of the hand's three ranks position by position and
// on which positions share a suit, not on the ranks themselves beyond the value's bits: one
// entry per order and suit pattern, the value's size and the one rank it leaves out (none
// when it keeps all three) in place of its bits.
struct OnePairEntry {
    KeepList keepEven;
    KeepList keepOdd;
    uint32_t rest; // bits 16..18 the value's size field; bits 0..3 the left-out rank's order
                   // bit (8: none); bit 8 drawn
};

// Of the 81 patterns of three order values (0..2) on four positions packed two bits each, and
// of the 64 sets of equal-suit position pairs, the ones a one-pair hand can show, numbered.
constexpr int kOnePairOrders = 36;
constexpr int kSuitPatterns = 15;
constexpr uint8_t kNoPattern = 255;

// The order value of every position: the hand's ranks below its own.
constexpr uint32_t OnePairOrderKey(const uint32_t a[kBadugiHandSize], uint32_t rankMask)
{
    uint32_t key = 0;
    for (int i = 0; i < kBadugiHandSize; ++i)
        key |= uint32_t(std::popcount(rankMask & ((1u << a[i]) - 1))) << (2 * i);
    return key;
}

// Bit k for the k-th pair of positions (0-1, 0-2, 0-3, 1-2, 1-3, 2-3) sharing a suit.
constexpr uint32_t SuitPairsKey(const uint32_t s[kBadugiHandSize])
{
    return uint32_t(s[0] == s[1]) | uint32_t(s[0] == s[2]) << 1 | uint32_t(s[0] == s[3]) << 2
        | uint32_t(s[1] == s[2]) << 3 | uint32_t(s[1] == s[3]) << 4 | uint32_t(s[2] == s[3]) << 5;
}

struct OnePairTable {
    uint8_t order[256]; // by OnePairOrderKey: 0..35, or kNoPattern
    uint8_t suits[64]; // by SuitPairsKey: 0..14, or kNoPattern
    OnePairEntry entries[kOnePairOrders * kSuitPatterns];
};

// Built at compile time, by the cases, from a hand of every order and suit pattern.
constexpr OnePairTable BuildOnePairTable()
{
    OnePairTable table {};
    std::fill_n(table.order, 256, kNoPattern);
    std::fill_n(table.suits, 64, kNoPattern);
    int orders = 0, patterns = 0;
    for (uint32_t orderKey = 0; orderKey < 256; ++orderKey) {
        uint32_t a[kBadugiHandSize], seen = 0;
        for (int i = 0; i < kBadugiHandSize; ++i) {
            a[i] = (orderKey >> (2 * i)) & 3;
            seen |= 1u << a[i];
        }
        if (seen != 7)
            continue;
        table.order[orderKey] = uint8_t(orders++);
    }
    // The suits of one hand per pattern: every hand of a pattern chooses alike.
    uint32_t shown[kSuitPatterns] = {};
    for (uint32_t suitKey = 0; suitKey < 256; ++suitKey) {
        uint32_t s[kBadugiHandSize];
        for (int i = 0; i < kBadugiHandSize; ++i)
            s[i] = (suitKey >> (2 * i)) & 3;
        uint8_t& pattern = table.suits[SuitPairsKey(s)];
        if (pattern == kNoPattern) {
            shown[patterns] = suitKey;
            pattern = uint8_t(patterns++);
        }
    }
    for (uint32_t orderKey = 0; orderKey < 256; ++orderKey) {
        if (table.order[orderKey] == kNoPattern)
            continue;
        for (const uint32_t suitKey : shown) {
            // Order values 0..2 are the ace-low ranks ace, deuce and trey.
            uint8_t cards[kBadugiHandSize];
            uint64_t used = 0;
            uint32_t s[kBadugiHandSize];
            for (int i = 0; i < kBadugiHandSize; ++i) {
                const uint32_t order = (orderKey >> (2 * i)) & 3;
                const int rank = order == 0 ? kRankCount - 1 : int(order) - 1;
                s[i] = (suitKey >> (2 * i)) & 3;
                cards[i] = uint8_t(int(s[i]) * kRankCount + rank);
                used |= uint64_t(1) << cards[i];
            }
            if (std::popcount(used) != kBadugiHandSize)
                continue; // the pair in one suit: no such hand
            const OnePairParts parts = OnePairPartsByCases(PackHand(cards));
            const uint32_t rankMask = 7;
            const uint32_t left = rankMask & ~parts.value;
            OnePairEntry& entry = table.entries[table.order[orderKey] * kSuitPatterns
                + table.suits[SuitPairsKey(s)]];
            entry.keepEven = parts.keepEven;
            entry.keepOdd = parts.keepOdd;
            entry.rest = (parts.value & 0x70000) | (left != 0 ? left : 8) | parts.drawn << 8;
        }
    }
    return table;
}

inline constexpr OnePairTable kOnePairTable = BuildOnePairTable();

// The rank bit of `mask` that `orderBit` (bit k: the k-th lowest) names; 0 for bit 3 of a
// three-rank mask.
inline uint32_t RankOfOrder(uint32_t mask, uint32_t orderBit)
{
#if ODDSMILL_BMI2
    return _pdep_u32(orderBit, mask);
#else
    for (uint32_t bit = 1; bit < 16; bit <<= 1, mask &= mask - 1) {
        if (orderBit == bit)
            return mask & (0u - mask);
    }
    return 0;
#endif
}

// The parts by the table: the same as OnePairPartsByCases for every one-pair hand. Kept out
// of the trial loops, whose every hand and draw would otherwise hold a copy.
[[gnu::noinline]] inline OnePairParts OnePairPartsOf(PackedHand hand)
{
    uint32_t a[kBadugiHandSize], s[kBadugiHandSize];
    const uint32_t rankMask = UnpackCodes(hand, a, s);
    const OnePairTable& table = kOnePairTable;
    const OnePairEntry& entry
        = table.entries[table.order[OnePairOrderKey(a, rankMask)] * kSuitPatterns
            + table.suits[SuitPairsKey(s)]];
    const BadugiValue value
        = (entry.rest & 0x70000) | (rankMask & ~RankOfOrder(rankMask, entry.rest & 0xF));
    return { entry.keepEven, entry.keepOdd, value, (entry.rest >> 8) & 1 };
}

// The KeepList of the parts, with `number` the number drawn (ignored when none is).
inline KeepList OnePairKeep(const OnePairParts& parts, uint32_t number)
{
    return (number & 1) != 0 ? parts.keepOdd : parts.keepEven;
}

// One pair and two singles (cases E1..E5), the commonest shape after four ranks, worked out
// inline: the same cards and the same draws as the case table (EvaluateShaped), which the
// tests check hand by hand in every order of the positions.
template <class Gen> inline BadugiValue EvaluateOnePair(PackedHand hand, KeepList* keep, Gen* rng)
{
    const OnePairParts parts = OnePairPartsOf(hand);
    *keep = OnePairKeep(parts, parts.drawn != 0 ? uint32_t(rng->Next()) : 0);
    return parts.value;
}

// The evaluator. Four different ranks (cases A1..A4) is the common shape and is worked out
// here without branches: the lowest card of every suit, found lane by lane. The value alone
// needs no case at all; with a KeepList the other shapes go through the case table, which
// draws their numbers. Gen: Rng, or RngStream in a loop that draws plain values only.
template <bool kKeep, class Gen = Rng>
[[gnu::always_inline]] inline BadugiValue Evaluate(
    PackedHand hand, KeepList* keep, std::type_identity_t<Gen>* rng)
{
    const auto& codes = kBadugiCardCodes;
    const uint64_t lanes = codes.lane[PackedCard(hand, 0)] | codes.lane[PackedCard(hand, 1)]
        | codes.lane[PackedCard(hand, 2)] | codes.lane[PackedCard(hand, 3)];
    if (std::popcount(FoldLanes(lanes)) != kBadugiHandSize) [[unlikely]] {
        if constexpr (kKeep) {
            // Its call works out all but the number, drawn here only when needed: a stream
            // never goes to a call.
            if (std::popcount(FoldLanes(lanes)) == kBadugiHandSize - 1) [[likely]]
                return EvaluateOnePair(hand, keep, rng);
            const uint8_t cards[kBadugiHandSize]
                = { uint8_t(PackedCard(hand, 0)), uint8_t(PackedCard(hand, 1)),
                      uint8_t(PackedCard(hand, 2)), uint8_t(PackedCard(hand, 3)) };
            if constexpr (std::is_same_v<Gen, RngStream>) {
                // The call gets the stream's next two numbers drawn ahead, never the stream:
                // it moves on by as many as it used.
                RngStream one = *rng;
                RngStream two = one;
                DrawnAhead ahead;
                ahead.values[0] = two.NextPlain();
                one = two;
                ahead.values[1] = two.NextPlain();
                const BadugiValue value = EvaluateShaped<true>(cards, keep, &ahead);
                if (ahead.used == 1)
                    *rng = one;
                else if (ahead.used == 2)
                    *rng = two;
                return value;
            } else {
                // A copy for the call: the caller's generator, whose address never escapes,
                // can then stay in registers.
                Gen shaped = *rng;
                const BadugiValue value = EvaluateShaped<true>(cards, keep, &shaped);
                *rng = shaped;
                return value;
            }
        } else {
            return ValueOfLanes(lanes);
        }
    }
    const uint32_t ranks = FoldLanes(lanes & ~((lanes | kLaneTop) - kLaneOne));
    if constexpr (kKeep) {
        // Every card's position at the nibble of its rank (position 0 adds nothing; the
        // ranks differ, so no sum carries); the rank bits of the value pick the kept ones.
        const uint64_t slots = codes.nibble[PackedCard(hand, 1)]
            + 2 * codes.nibble[PackedCard(hand, 2)] + 3 * codes.nibble[PackedCard(hand, 3)];
        *keep = KeepListOfSlots(slots, ranks);
    }
    return MakeValue(std::popcount(ranks), ranks);
}

template <bool kKeep>
inline BadugiValue Evaluate(const uint8_t cards[kBadugiHandSize], KeepList* keep, Rng* rng)
{
    return Evaluate<kKeep>(PackHand(cards), keep, rng);
}

} // namespace oddsmill::badugi_cases
