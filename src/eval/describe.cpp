// Hand value descriptions.
#include "eval/describe.h"

#include "cards/card.h"

namespace oddsmill {

namespace {

    // Indexed by rank, 0 for the deuce up to 12 for the ace; the plurals below must keep the same
    // order.
    constexpr const char* kRankNames[kRankCount] = { "deuce", "three", "four", "five", "six",
        "seven", "eight", "nine", "ten", "jack", "queen", "king", "ace" };
    constexpr const char* kRankPlurals[kRankCount] = { "deuces", "threes", "fours", "fives",
        "sixes", "sevens", "eights", "nines", "tens", "jacks", "queens", "kings", "aces" };

    // An index outside the table gives "?". This also covers a TopBit of -1, which turns into a
    // huge number when cast to unsigned.
    std::string Name(uint32_t rank) { return rank < kRankCount ? kRankNames[rank] : "?"; }
    std::string Plural(uint32_t rank) { return rank < kRankCount ? kRankPlurals[rank] : "?"; }

    // Index of the highest set bit, or -1 for an empty mask: binary 10100 gives 4. Bit 31 must be
    // clear, since the loop would otherwise shift by the full width.
    int TopBit(uint32_t mask)
    {
        int top = -1;
        for (int bit = 0; mask >> bit != 0; ++bit)
            top = bit;
        return top;
    }

    // "K-9-7-5-3": the ranks of a RankMask, highest first.
    std::string RankSequence(uint32_t mask)
    {
        std::string text;
        for (int rank = kRankCount - 1; rank >= 0; --rank) {
            if ((mask & (1u << rank)) == 0)
                continue;
            if (!text.empty())
                text += '-';
            text += kRankChars[rank];
        }
        return text;
    }

    // Ranks written ace-low: bit 0 the ace, bit k (k >= 1) rank index k - 1.
    std::string AceLowSequence(uint32_t mask, int bits)
    {
        std::string text;
        for (int bit = bits - 1; bit >= 0; --bit) {
            if ((mask & (1u << bit)) == 0)
                continue;
            if (!text.empty())
                text += '-';
            // The ace sits below the deuce here, so other ranks are shifted by one: binary 11111
            // reads 5-4-3-2-A.
            text += bit == 0 ? 'A' : kRankChars[bit - 1];
        }
        return text;
    }

} // namespace

std::string DescribeHigh(HandValue value)
{
    const uint32_t main = MainRankOf(value);
    const uint32_t second = SecondRankOf(value);
    // Flushes and high-card hands are built with a main rank of 0 and their cards in the kickers,
    // so their top card must come from here; the main rank would name a deuce.
    const int topKicker = TopBit(KickersOf(value));
    switch (CategoryOf(value)) {
    case kStraightFlush:
        return "straight flush, " + Name(main) + " high";
    case kFourOfAKind:
        return "four of a kind, " + Plural(main);
    case kFullHouse:
        return "full house, " + Plural(main) + " full of " + Plural(second);
    case kFlush:
        return "flush, " + Name(uint32_t(topKicker)) + " high";
    case kStraight:
        return "straight, " + Name(main) + " high";
    case kThreeOfAKind:
        return "three of a kind, " + Plural(main);
    case kTwoPair:
        return "two pair, " + Plural(main) + " and " + Plural(second);
    case kOnePair:
        return "one pair, " + Plural(main);
    case kHighCard:
        return "high card, " + Name(uint32_t(topKicker));
    default:
        return "not a hand value";
    }
}

// Lists the cards where they alone decide between hands. The evaluator counts A-2-3-4-5 as no
// straight, so that hand arrives as a high card and reads A-5-4-3-2.
std::string DescribeDeuceToSeven(HandValue value)
{
    switch (CategoryOf(value)) {
    case kHighCard:
        return RankSequence(KickersOf(value));
    case kFlush:
        return "flush, " + RankSequence(KickersOf(value));
    default:
        return DescribeHigh(value);
    }
}

std::string DescribeLowEight(uint16_t low)
{
    constexpr int kLowBits = 8; // ace .. eight
    // Tested first because an empty mask would yield an empty sequence and leave just " low".
    if (low == 0)
        return "no low";
    return AceLowSequence(low, kLowBits) + " low";
}

} // namespace oddsmill
