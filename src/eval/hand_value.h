// HandValue: one 32-bit number per poker hand; higher is the better high hand.
//
//   bits 24..27  category   9 straight flush, 8 quads, 7 full house, 6 flush, 5 straight,
//                           4 trips, 3 two pair, 2 one pair, 1 high card
//   bits 20..23  main rank  straight top (3 for the wheel), quads, trips, higher pair, pair
//   bits 16..19  second     pair of a full house, lower pair of two pair
//   bits  0..12  kickers    a RankMask
#pragma once

#include <cstdint>

namespace oddsmill {

using HandValue = uint32_t;

enum HandCategory : uint32_t {
    kHighCard = 1,
    kOnePair = 2,
    kTwoPair = 3,
    kThreeOfAKind = 4,
    kStraight = 5,
    kFlush = 6,
    kFullHouse = 7,
    kFourOfAKind = 8,
    kStraightFlush = 9,
};

constexpr HandValue MakeHandValue(
    uint32_t category, uint32_t mainRank, uint32_t secondRank, uint32_t kickers)
{
    return (category << 24) | (mainRank << 20) | (secondRank << 16) | kickers;
}
constexpr uint32_t CategoryOf(HandValue v) { return (v >> 24) & 0xF; }
constexpr uint32_t MainRankOf(HandValue v) { return (v >> 20) & 0xF; }
constexpr uint32_t SecondRankOf(HandValue v) { return (v >> 16) & 0xF; }
constexpr uint32_t KickersOf(HandValue v) { return v & 0x1FFF; }

// The two directions hand values are compared in. Engines use these, never a bare `<`.
constexpr bool HighBeats(HandValue a, HandValue b) { return a > b; } // high poker
constexpr bool LowBeats(uint32_t a, uint32_t b) { return a < b; } // 2-7, eight-low, Badugi

} // namespace oddsmill
