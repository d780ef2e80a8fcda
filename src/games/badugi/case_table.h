// The case table of the Badugi evaluator, the reference for every shape. The hand is sorted into a
// fixed case by its number of ranks and suits; each case names the kept cards directly. Where
// several choices are equally good, the case settles it with the generator, and those draws move
// the random sequence of the whole block, so which case draws, how often and how a number is read
// must never change.
#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>

#include "games/badugi/evaluator.h"

namespace oddsmill::badugi_cases {

constexpr BadugiValue MakeValue(int size, uint32_t rankBits)
{
    return (uint32_t(5 - size) << 16) | rankBits;
}

// Per hand: ace-low values, suits, rank bits, and the counts of different ranks and suits.
struct HandShape {
    uint32_t a[kBadugiHandSize];
    uint32_t s[kBadugiHandSize];
    uint32_t bit[kBadugiHandSize];
    uint32_t rankMask;
    uint64_t lanes; // per suit, in its 16-bit lane, the ace-low bits of its cards
    int rankCount;
    int suitCount;
};

inline HandShape ShapeOf(const uint8_t cards[kBadugiHandSize])
{
    HandShape h;
    uint32_t suits = 0;
    h.rankMask = 0;
    h.lanes = 0;
    for (int i = 0; i < kBadugiHandSize; ++i) {
        h.lanes |= kBadugiCardCodes.lane[cards[i]];
        h.a[i] = kBadugiCardCodes.aceLow[cards[i]];
        h.s[i] = kBadugiCardCodes.suit[cards[i]];
        h.bit[i] = 1u << h.a[i];
        h.rankMask |= h.bit[i];
        suits |= 1u << h.s[i];
    }
    h.rankCount = std::popcount(h.rankMask);
    h.suitCount = std::popcount(suits);
    return h;
}

// Four different ranks: the lowest card of every suit that holds cards (cases A1..A4).
// The lowest bit of every 16-bit lane at once: the lane's top bit, never a rank, stops
// the borrow of an empty lane from reaching the next.
inline BadugiValue FourRanksValue(const HandShape& h)
{
    constexpr uint64_t kLaneTop = 0x8000800080008000ULL;
    constexpr uint64_t kLaneOne = 0x0001000100010001ULL;
    const uint64_t low = h.lanes & ~((h.lanes | kLaneTop) - kLaneOne);
    const uint32_t ranks = uint32_t(low | low >> 16 | low >> 32 | low >> 48) & 0x1FFF;
    return MakeValue(h.suitCount, ranks);
}

// The kept positions, ordered by the ace-low value of their cards. Kept cards always
// differ in rank, so the place of a card is the number of kept ranks below its own.
// Written without branches: which positions are kept is as good as random.
inline KeepList MakeKeepList(const HandShape& h, uint32_t keptPositions, BadugiValue value)
{
    KeepList keep = kEmptyKeepList;
    const uint32_t ranks = value & 0x1FFF;
    for (int i = 0; i < kBadugiHandSize; ++i) {
        const uint32_t shift = 8 * uint32_t(std::popcount(ranks & (h.bit[i] - 1)));
        const uint32_t byte = (0u - ((keptPositions >> i) & 1u)) & (0xFFu << shift);
        keep = (keep & ~byte) | ((uint32_t(i) << shift) & byte);
    }
    return keep;
}

inline bool IsEven(int number) { return (number & 1) == 0; }

// Three ranks: the pair at positions (p1, p2), the singles at (x1, x2), all in position
// order; lo and hi are the lower and the higher single.
struct PairShape {
    int p1, p2, x1, x2, lo, hi;
};

// The positions of pair and singles by which of the six position pairs shares a rank.
struct PairPositions {
    uint8_t p1, p2, x1, x2;
};
constexpr PairPositions kPairPositions[6] = {
    { 0, 1, 2, 3 },
    { 0, 2, 1, 3 },
    { 0, 3, 1, 2 },
    { 1, 2, 0, 3 },
    { 1, 3, 0, 2 },
    { 2, 3, 0, 1 },
};

inline PairShape PairShapeOf(const HandShape& h)
{
    const uint32_t equal = uint32_t(h.a[0] == h.a[1]) | uint32_t(h.a[0] == h.a[2]) << 1
        | uint32_t(h.a[0] == h.a[3]) << 2 | uint32_t(h.a[1] == h.a[2]) << 3
        | uint32_t(h.a[1] == h.a[3]) << 4 | uint32_t(h.a[2] == h.a[3]) << 5;
    const PairPositions& p = kPairPositions[std::countr_zero(equal)];
    PairShape e;
    e.p1 = p.p1;
    e.p2 = p.p2;
    e.x1 = p.x1;
    e.x2 = p.x2;
    const bool firstLower = h.a[e.x1] < h.a[e.x2];
    e.lo = firstLower ? e.x1 : e.x2;
    e.hi = firstLower ? e.x2 : e.x1;
    return e;
}

// The card of the pair (p1, p2) outside suit `suit`; the cases that call it have exactly
// one such card.
inline int PairCardOutside(const HandShape& h, int p1, int p2, uint32_t suit)
{
    return h.s[p1] == suit ? p2 : p1;
}

// Every case, from the counts of step 1 on.
template <bool kKeep, class Gen = Rng>
[[gnu::noinline]] BadugiValue EvaluateShaped(
    const uint8_t cards[kBadugiHandSize], KeepList* keep, Gen* rng)
{
    const HandShape h = ShapeOf(cards);

    // Cases A1..A4: four different ranks, the common shape.
    if (h.rankCount == 4) [[likely]] {
        const BadugiValue value = FourRanksValue(h);
        if constexpr (kKeep) {
            uint32_t kept = 0;
            for (int i = 0; i < kBadugiHandSize; ++i)
                kept |= ((value & h.bit[i]) != 0 ? 1u : 0u) << i;
            *keep = MakeKeepList(h, kept, value);
        }
        return value;
    }

    // Case B: four of a kind.
    if (h.rankCount == 1) {
        const BadugiValue value = MakeValue(1, h.rankMask);
        if constexpr (kKeep)
            *keep = MakeKeepList(h, 1u << (rng->Next() & 3), value);
        return value;
    }

    // Cases C and D: two ranks, always two cards.
    if (h.rankCount == 2) {
        const BadugiValue value = MakeValue(2, h.rankMask);
        if constexpr (!kKeep) {
            return value;
        } else {
            int sameAsFirst = 0;
            for (int i = 1; i < kBadugiHandSize; ++i)
                sameAsFirst += h.a[i] == h.a[0] ? 1 : 0;
            uint32_t kept = 0;
            if (sameAsFirst != 1) {
                // C: three of a kind and the odd card at position o.
                int odd = 0;
                if (sameAsFirst == 2) {
                    for (int i = 1; i < kBadugiHandSize; ++i) {
                        if (h.a[i] != h.a[0])
                            odd = i;
                    }
                }
                int other;
                if (h.suitCount == 4) {
                    // C1.
                    other = rng->Next() % 3;
                    if (other == odd)
                        other = 3;
                } else {
                    // C2: the two trips cards outside the odd card's suit.
                    int eligible[2] = { 0, 0 };
                    int n = 0;
                    for (int i = 0; i < kBadugiHandSize; ++i) {
                        if (i != odd && h.s[i] != h.s[odd] && n < 2)
                            eligible[n++] = i;
                    }
                    other = IsEven(rng->Next()) ? eligible[0] : eligible[1];
                }
                kept = (1u << odd) | (1u << other);
            } else {
                // D: two pairs; the first pair holds position 0.
                int q = 1;
                while (h.a[q] != h.a[0])
                    ++q;
                int r[2];
                int n = 0;
                for (int i = 1; i < kBadugiHandSize; ++i) {
                    if (i != q)
                        r[n++] = i;
                }
                int first, second;
                if (h.suitCount == 4) {
                    // D1: one number per pair, the first pair first.
                    first = IsEven(rng->Next()) ? 0 : q;
                    second = IsEven(rng->Next()) ? r[0] : r[1];
                } else if (h.suitCount == 3) {
                    // D2: the shared suit keeps the first pair's card.
                    const bool zeroShares = h.s[0] == h.s[r[0]] || h.s[0] == h.s[r[1]];
                    first = zeroShares ? 0 : q;
                    second = PairCardOutside(h, r[0], r[1], h.s[first]);
                } else {
                    // D3: suit X, the first of the two suits when the number is odd.
                    const uint32_t lowSuit = h.s[0] < h.s[q] ? h.s[0] : h.s[q];
                    const uint32_t highSuit = h.s[0] < h.s[q] ? h.s[q] : h.s[0];
                    const uint32_t x = IsEven(rng->Next()) ? highSuit : lowSuit;
                    first = h.s[0] == x ? 0 : q;
                    second = PairCardOutside(h, r[0], r[1], x);
                }
                kept = (1u << first) | (1u << second);
            }
            *keep = MakeKeepList(h, kept, value);
            return value;
        }
    }

    // Cases E1..E5: one pair and two singles.
    const PairShape e = PairShapeOf(h);
    const uint32_t pairBit = h.bit[e.p1];
    BadugiValue value;
    uint32_t kept = 0;
    if (h.s[e.x1] == h.s[e.x2]) {
        // E3 (three suits) and E5 (two suits): the pair and the lower single.
        value = MakeValue(2, pairBit | h.bit[e.lo]);
        if constexpr (kKeep) {
            int pairCard;
            if (h.suitCount == 3)
                pairCard = IsEven(rng->Next()) ? e.p2 : e.p1;
            else
                pairCard = PairCardOutside(h, e.p1, e.p2, h.s[e.lo]);
            kept = (1u << e.lo) | (1u << pairCard);
        }
    } else if (h.suitCount >= 3) {
        // E1 (four suits) and E2 (three suits): all three ranks.
        value = MakeValue(3, h.rankMask);
        if constexpr (kKeep) {
            int pairCard;
            if (h.suitCount == 4) {
                pairCard = IsEven(rng->Next()) ? e.p2 : e.p1;
            } else {
                // E2: the pair card whose suit holds no other card.
                const bool firstAlone = h.s[e.p1] != h.s[e.x1] && h.s[e.p1] != h.s[e.x2];
                pairCard = firstAlone ? e.p1 : e.p2;
            }
            kept = (1u << e.x1) | (1u << e.x2) | (1u << pairCard);
        }
    } else {
        // E4: each suit holds a pair card and a single.
        if (h.a[e.p1] < h.a[e.hi]) {
            value = MakeValue(2, pairBit | h.bit[e.lo]);
            kept = (1u << e.lo) | (1u << PairCardOutside(h, e.p1, e.p2, h.s[e.lo]));
        } else {
            value = MakeValue(2, h.bit[e.lo] | h.bit[e.hi]);
            kept = (1u << e.lo) | (1u << e.hi);
        }
    }
    if constexpr (kKeep)
        *keep = MakeKeepList(h, kept, value);
    return value;
}

} // namespace oddsmill::badugi_cases
