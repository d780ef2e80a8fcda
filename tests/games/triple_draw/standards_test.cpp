// The discard rule and the reading of the standard boxes.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <random>
#include <string>

#include "eval/evaluators.h"
#include "eval/rank_tables.h"
#include "games/triple_draw/discard_rule.h"
#include "games/triple_draw/triple_draw.h"
#include "test_cards.h"

namespace oddsmill {
namespace {

    using test::CardsOf;
    using test::OpenForm;
    using triple_draw_ids::StandardBox;

    // Ranks count from 0 for the deuce, so an eight is 6, a six is 4, and an ace is 12. Pat ranks,
    // mask bits and the ranks of cards share this scale.
    constexpr int kEight = 6, kNine = 7, kTen = 8;
    constexpr RankMask Bit(int rank) { return RankMask(1u << rank); }
    // The ranks of kWheelKeep are kept whatever the caller passes, so extraKeep lists just the
    // additions. With no additions a six or a nine is outside the keep set, which several of the
    // cases below depend on.
    constexpr TripleDrawStandard Standard(int pat, RankMask extraKeep = 0, RankMask straights = 0)
    {
        // The leading 0 is alwaysPat, followed by the pat rank, the keep set and the straights
        // set. The initializer is positional, so a change in the order of the struct's fields must
        // be followed here.
        return { 0, uint8_t(pat), RankMask(kWheelKeep | extraKeep), straights };
    }

    // The order of the cards in the hand text fixes their positions, and with them the bits of the
    // mask. For "9c 6d 5h 3s Kc" the mask 0x13 has bits 0, 1 and 4 set: the nine, the six and the
    // king go.
    struct DiscardCase {
        const char* name;
        const char* hand;
        TripleDrawStandard standard;
        uint8_t thrown; // bit i: position i
    };

    // Neighbouring rows differ in one condition, so a failure points at one branch of the rule.
    // With 8-8-5-3-2 under a ten, the first eight goes when 8 is not kept and the second goes as a
    // pair, giving 0x03; once 8 is kept just the second goes, 0x02. The seven listed as a straight
    // changes nothing, because a 7-high straight still gives up its six.
    const DiscardCase kDiscardCases[] = {
        { "pat on 8-6-5-3-2 under T", "8c 6d 5h 3s 2c", Standard(kTen, Bit(kEight)), 0x00 },
        { "made hand ignores keep", "9c 6d 5h 3s 2c", Standard(kTen), 0x00 },
        { "nine above an eight", "9c 7d 5h 3s 2c", Standard(kEight), 0x01 },
        { "paired eight, 8 not kept", "8c 8d 5h 3s 2c", Standard(kTen), 0x03 },
        { "paired eight, 8 kept", "8c 8d 5h 3s 2c", Standard(kTen, Bit(kEight)), 0x02 },
        { "trips keep the first", "5c 5d 5h 2c 3d", Standard(kTen), 0x06 },
        { "above pat and unkept", "9c 6d 5h 3s Kc", Standard(kTen), 0x13 },
        { "6-high straight throws the six", "2c 6d 4h 3s 5c", Standard(kTen), 0x02 },
        { "7-high straight throws the six", "7c 6d 5h 4s 3c", Standard(kTen), 0x02 },
        { "7-high straight, 7 in straights", "3c 4d 5h 6s 7c", Standard(kTen, 0, Bit(5)), 0x08 },
        { "9-high straight breaks the eight", "9c 8d 7h 6s 5c", Standard(kTen), 0x02 },
        { "9-high straight, 9 listed", "5c 6d 7h 8s 9c", Standard(kTen, 0, Bit(kNine)), 0x10 },
        { "straight above the pat rank", "Tc 9d 8h 7s 6c", Standard(kNine), 0x17 },
        { "6-high straight flush", "6h 5h 4h 3h 2h", Standard(kTen), 0x01 },
        { "pat flush", "8h 6h 5h 3h 2h", Standard(kTen), 0x00 },
        { "A-2-3-4-5 is no straight", "Ac 2d 3h 4s 5c", Standard(12), 0x00 },
        { "five typed cards never draw", "9c 9d 9h Ks As", kAlwaysPatStandard, 0x00 },
    };

    // Every pat rank with keep and straights sets from none to all, and the hand that always
    // stands pat.
    std::vector<TripleDrawStandard> EveryPatRankStandards()
    {
        // The list holds 53 standards: this one, then four for each of the 13 pat ranks.
        std::vector<TripleDrawStandard> standards = { kAlwaysPatStandard };
        const RankMask keeps[] = { 0, Bit(kEight), Bit(kNine) | Bit(kTen) | Bit(11), kAllRanks };
        // The last set, 0x1FC0, is bits 6 to 12, the eight up to the ace. The middle one also
        // lists the seven (bit 5), a rank that must have no effect on a 7-high straight.
        const RankMask straights[] = { 0, Bit(5) | Bit(kEight) | Bit(kTen), 0x1FC0 };
        for (int pat = 0; pat < kRankCount; ++pat) {
            // Each keep set is paired with one straights set rather than with all of them, which
            // holds the number of standards down. The index wraps, so the fourth keep set, all
            // ranks, meets the empty straights set again.
            for (size_t k = 0; k < std::size(keeps); ++k)
                standards.push_back(Standard(pat, keeps[k], straights[k % std::size(straights)]));
        }
        return standards;
    }

    // The prepared chooser throws what the rule throws, for every sequence of five ranks
    // (five of one rank aside) under every pat rank, with keep and straights sets from none
    // to all, and for the hand that always stands pat.
    TEST(DiscardChooser, ThrowsWhatTheRuleThrowsForEveryRankSequence)
    {
        BuildRankTables();
        const std::vector<TripleDrawStandard> standards = EveryPatRankStandards();
        for (const TripleDrawStandard& standard : standards) {
            // The failure message below gives just the sequence, so the trace supplies the
            // standard it belongs to. The int casts make the byte-sized fields print as numbers
            // instead of characters.
            SCOPED_TRACE(testing::Message()
                << "pat " << int(standard.patRank) << " keep " << standard.keep << " straights "
                << standard.straights << " always " << int(standard.alwaysPat));
            // One chooser serves all sequences of its standard, so the loop also shows that calls
            // to Choose do not disturb later ones.
            const DiscardChooser chooser(standard);
            int failures = 0;
            // The code is a five-digit number in base 13 with position 0 as the lowest digit. Code
            // 20 is 7 + 1 * 13, so position 0 holds a nine, position 1 a three and the other three
            // positions deuces. The count of failures ends the loop early, since ADD_FAILURE
            // itself does not stop the test.
            for (int code = 0; code < 371293 && failures < 5; ++code) { // 13^5 sequences
                uint8_t ranks[kTripleDrawHandSize];
                int held[kRankCount] = {};
                uint64_t bits = 0;
                uint64_t packed = 0;
                bool possible = true;
                for (int p = 0, rest = code; p < kTripleDrawHandSize; ++p, rest /= kRankCount) {
                    ranks[p] = uint8_t(rest % kRankCount);
                    // The suit is the number of cards of that rank seen before, so no card appears
                    // twice. Five different ranks therefore all land in suit 0, and the results
                    // still have to match a rule that is given ranks alone.
                    const int suit = held[ranks[p]]++; // each card of a rank in its own suit
                    possible = possible && suit < 4;
                    if (!possible)
                        break; // a fifth card of a rank: no such hand (and no such bit)
                    // A card's code is suit * 16 + rank, at most 3 * 16 + 12 = 60. The same code
                    // is used twice: as the byte of its position in bits, and as the number of the
                    // bit set in packed. An eight in suit 1 is 22, so it is byte value 22 and bit
                    // 22.
                    bits |= uint64_t(suit * 16 + ranks[p]) << (8 * p);
                    packed |= uint64_t(1) << (suit * 16 + ranks[p]);
                }
                if (!possible)
                    continue;
                const uint8_t expected = ChooseDiscardsByRank(ranks, standard);
                const uint8_t chosen = chooser.Choose(bits, packed);
                // What bytes 5 to 7 hold is not read.
                const uint8_t chosenPast = chooser.Choose(bits | uint64_t(0x1F3F1F) << 40, packed);
                if (chosen != expected || chosenPast != expected) {
                    ++failures;
                    ADD_FAILURE() << "sequence " << code << ": " << int(chosen) << " instead of "
                                  << int(expected);
                }
            }
        }
    }

    // The 2nd draw's tables of a hand with one or two cards to come throw what the rule
    // throws, for every deal into its open positions (first, last, apart or together) under
    // every pat rank with keep and straights sets from none to all, and for the hand that
    // always stands pat; the hand a deal leaves holds the dealt and known cards it keeps, and
    // no card where it threw.
    TEST(FirstThrowTable, ThrowsWhatTheRuleThrowsForEveryDeal)
    {
        BuildRankTables();
        const std::vector<TripleDrawStandard> standards = EveryPatRankStandards();
        // The open mask decides which positions the known cards fill: they go in order into the
        // positions whose bit is clear. With "Tc 9d 7h" and 0x0A, positions 1 and 3 are open and
        // the cards sit at 0, 2 and 4.
        struct Shape {
            const char* known; // in the order of the known positions
            uint32_t open; // bit p: position p is open
        };
        const Shape shapes[] = {
            { "7c 5d 4h 3s", 0x10 },
            { "Kd Kh 2c 9s", 0x01 },
            { "6h 4h 3h 2h", 0x04 },
            { "8c 6d 2s", 0x18 },
            { "5c 5d 5h", 0x03 },
            { "Tc 9d 7h", 0x0A },
            { "Ac Ks 8d", 0x11 },
        };
        for (const Shape& shape : shapes) {
            const auto known = CardsOf(shape.known);
            // The known cards and the open positions must add up to five, or the loop below would
            // read past the end of known or leave a card out.
            ASSERT_EQ(
                known.size() + size_t(std::popcount(shape.open)), size_t(kTripleDrawHandSize));
            uint64_t bits = 0;
            uint64_t packed = 0;
            uint64_t taken = 0;
            int slot[kTripleDrawHandSize] = {}; // card index at a known position, -1 open
            for (int p = 0, k = 0; p < kTripleDrawHandSize; ++p) {
                slot[p] = -1;
                if ((shape.open >> p) & 1u) {
                    // The value 63 cannot be mistaken for a card, as the highest card code is 60.
                    // An open position also sets no bit in packed.
                    bits |= uint64_t(63) << (8 * p); // what an open position holds
                    continue;
                }
                const auto [rank, suit] = known[size_t(k++)];
                // Two numberings are in use. The index is suit * 13 + rank and serves slot and
                // taken; the code is suit * 16 + rank and serves bits and packed. The seven (rank
                // 5) of suit 1 is index 18 but code 21, so the two must not be mixed.
                slot[p] = CardIndex(rank, suit);
                bits |= uint64_t(suit * 16 + rank) << (8 * p);
                packed |= uint64_t(1) << (suit * 16 + rank);
                taken |= uint64_t(1) << slot[p];
            }
            // The lowest and highest open positions: 0x0A gives 1 and 3. With a single open
            // position both are the same, and the deal loop relies on that to tell the two shapes
            // apart.
            const int first = std::countr_zero(shape.open);
            const int last = 31 - std::countl_zero(shape.open);
            // The key depends on the open mask alone, so one object turns every deal of this shape
            // into an index, for both the mask table and the hand table.
            const FirstDealKey key = FirstDealKey::Of(shape.open);
            for (const TripleDrawStandard& standard : standards) {
                SCOPED_TRACE(testing::Message()
                    << shape.known << " open " << shape.open << " pat " << int(standard.patRank)
                    << " keep " << standard.keep << " straights " << standard.straights
                    << " always " << int(standard.alwaysPat));
                const std::vector<uint8_t> table
                    = FirstThrowTable(bits, packed, shape.open, DiscardChooser(standard));
                // The size is the same for one open position as for two. A fatal check is used
                // because the loops below index the table directly.
                ASSERT_EQ(table.size(), size_t(FirstDealKey::kKeys));
                const std::vector<ThrownHand> hands
                    = FirstThrownHands(bits, packed, shape.open, DiscardChooser(standard));
                ASSERT_EQ(hands.size(), size_t(FirstDealKey::kKeys));
                int failures = 0;
                for (int a = 0; a < kDeckSize && failures < 5; ++a) {
                    for (int b = 0; b < kDeckSize && failures < 5; ++b) {
                        // Two open positions take ordered pairs of different cards, so a deal and
                        // its swap are both checked: 49 * 48 = 2352 deals with three known cards.
                        // With one open position just the pairs with b equal to a pass, which
                        // visits each of the 48 free cards once.
                        const bool twoOpen = first != last;
                        if (((taken >> a) & 1u) != 0 || ((taken >> b) & 1u) != 0
                            || (twoOpen ? b == a : b != a))
                            continue;
                        int cards[kTripleDrawHandSize];
                        uint8_t ranks[kTripleDrawHandSize];
                        uint64_t dealt = 0;
                        for (int p = 0; p < kTripleDrawHandSize; ++p) {
                            // When first and last are the same position, the first test wins and
                            // the card is a. The loop has already made b equal to it.
                            cards[p] = p == first ? a : p == last ? b : slot[p];
                            ranks[p] = uint8_t(cards[p] % kRankCount);
                            // The card index is turned back into a code: dividing by 13 gives the
                            // suit, which is then scaled by 16. The key reads the dealt hand in
                            // this form.
                            dealt |= uint64_t(cards[p] / kRankCount * 16 + ranks[p]) << (8 * p);
                        }
                        const uint8_t expected = ChooseDiscardsByRank(ranks, standard);
                        if (table[key(dealt)] != expected) {
                            ++failures;
                            ADD_FAILURE()
                                << "deal " << a << ", " << b << ": " << int(table[key(dealt)])
                                << " instead of " << int(expected);
                        }
                        // The expected hand carries the mask of thrown positions in its top byte,
                        // above the five position bytes. For a mask of 0x06 the top byte is 0x06
                        // and bytes 1 and 2 hold 63.
                        ThrownHand left = { uint64_t(expected) << 56, 0 };
                        for (int p = 0; p < kTripleDrawHandSize; ++p) {
                            const uint64_t code = (dealt >> (8 * p)) & 0xFF;
                            const bool thrown = ((expected >> p) & 1u) != 0;
                            // A thrown position goes back to the value of an open one, and its
                            // card leaves packed too, so the two fields stay in step. The
                            // conditional has the 64-bit type of code, which the shift by 32 for
                            // position 4 needs.
                            left.bits |= (thrown ? 63 : code) << (8 * p);
                            left.packed |= thrown ? 0 : uint64_t(1) << code;
                        }
                        const ThrownHand& got = hands[key(dealt)];
                        if (got.bits != left.bits || got.packed != left.packed) {
                            ++failures;
                            ADD_FAILURE() << "deal " << a << ", " << b << ": hand " << std::hex
                                          << got.bits << " " << got.packed << " instead of "
                                          << left.bits << " " << left.packed;
                        }
                    }
                }
            }
        }
        // Any other count of open positions has no table.
        const DiscardChooser chooser(Standard(kTen));
        // No, three and five open positions. The answer is an empty vector, so a caller has to
        // test for that before indexing with a key.
        for (const uint32_t open : { 0x00u, 0x1Cu, 0x1Fu }) {
            EXPECT_TRUE(FirstThrowTable(0, 0, open, chooser).empty()) << open;
            EXPECT_TRUE(FirstThrownHands(0, 0, open, chooser).empty()) << open;
        }
    }

    class ChooseDiscardsTest : public testing::TestWithParam<DiscardCase> { };

    TEST_P(ChooseDiscardsTest, ThrowsTheWrittenPositions)
    {
        BuildRankTables();
        Deck deck;
        BuildDeck(deck);
        const auto cards = CardsOf(GetParam().hand);
        // CardsOf skips text it cannot read, so a mistyped hand would come out short. Stopping
        // here keeps the loop from reading past its end.
        ASSERT_EQ(cards.size(), 5u);
        const Card* hand[kTripleDrawHandSize];
        // ChooseDiscards takes pointers to cards, so the hand points into the local deck and keeps
        // the order of the text. That order is what the bits of the mask refer to.
        for (int i = 0; i < kTripleDrawHandSize; ++i)
            hand[i] = &deck.cards[CardIndex(cards[i].first, cards[i].second)];
        EXPECT_EQ(ChooseDiscards(hand, GetParam().standard), GetParam().thrown);
    }

    INSTANTIATE_TEST_SUITE_P(
        Cases, ChooseDiscardsTest, testing::ValuesIn(kDiscardCases), [](const auto& param) {
            // GoogleTest accepts just letters, digits and underscores in these names, and they
            // must differ within the suite. Other characters become underscores, so "paired eight,
            // 8 kept" turns into "paired_eight__8_kept"; two cases whose names differ in
            // punctuation alone would collide.
            std::string name;
            for (const char* c = param.param.name; *c; ++c)
                name += std::isalnum(*c) ? *c : '_';
            return name;
        });

    // The rule as written, step by step, with the deuce-to-seven evaluation of the hand.
    uint8_t WrittenDiscards(const Card* const cards[5], const TripleDrawStandard& standard)
    {
        if (standard.alwaysPat)
            return 0;
        const uint32_t category = CategoryOf(EvaluateDeuceToSeven(cards));
        // A straight flush is broken up like a plain straight, while a flush without a straight
        // counts as made and stands pat.
        const bool straight = category == kStraight || category == kStraightFlush;
        uint32_t seen = 0;
        int count = 0;
        uint8_t thrown = 0;
        // This pass builds the mask for a hand that draws and, at the same time, counts the
        // different ranks at or below the pat rank. Of equal ranks the first position is the one
        // that can stay: 5-5-5-2-3 gives 0x06.
        for (int i = 0; i < 5; ++i) {
            const int rank = cards[i]->rank;
            if (rank > standard.patRank || (seen & (1u << rank))) {
                thrown |= uint8_t(1 << i);
                continue;
            }
            seen |= 1u << rank;
            // The count goes up before the keep set is looked at, so a card outside that set still
            // helps to make a hand. In 9-6-5-3-2 under a ten the nine and the six are marked, yet
            // the count reaches 5 and the marks are dropped below.
            ++count;
            if (!(standard.keep & (1u << rank)))
                thrown |= uint8_t(1 << i);
        }
        if (count != 5)
            return thrown;
        if (!straight)
            return 0;
        int top = 0;
        for (int i = 0; i < 5; ++i)
            top = std::max(top, int(cards[i]->rank));
        // The low straights are settled first, so listing a seven has no effect. A 6-high or
        // 7-high straight gives up its six (rank 4). A 9-high one has top 7 and gives up the nine
        // if that rank is listed, otherwise the eight, rank 6.
        const int breakRank = (top == 4 || top == 5) ? 4
            : (standard.straights & (1u << top))     ? top
                                                     : top - 1;
        for (int i = 0; i < 5; ++i) {
            if (cards[i]->rank == breakRank)
                return uint8_t(1 << i);
        }
        // A straight contains both its top card and the rank below it, and a 7-high one contains
        // the six, so the loop finds the card to break. This return closes the function for the
        // compiler.
        return 0;
    }

    TEST(ChooseDiscards, AgreesWithTheWrittenRuleOnRandomHands)
    {
        BuildRankTables();
        Deck deck;
        BuildDeck(deck);
        // The fixed seed repeats the same hands from run to run, so a failure can be reproduced.
        std::mt19937 random(20261218);
        // Pat ranks from seven up, keep and straights sets at random (straights 8 and higher).
        for (int n = 0; n < 200000; ++n) {
            int index[5];
            for (int i = 0; i < 5; ++i) {
                bool fresh;
                do {
                    // A card is drawn again until it differs from those before it, as a hand
                    // cannot hold the same card twice.
                    index[i] = int(random() % 52);
                    fresh = true;
                    for (int j = 0; j < i; ++j)
                        fresh = fresh && index[j] != index[i];
                } while (!fresh);
            }
            // Many draws are straights or made hands only when the ranks are low: bias half of
            // the hands to the ranks 2..9.
            if (n % 2 == 0) {
                for (int i = 0; i < 5; ++i) {
                    int low;
                    bool fresh;
                    do {
                        // Ranks 0 to 7 in any of the four suits. The comparison covers just the
                        // positions before i, which already hold their new cards, so what the
                        // first drawing left in later positions does not matter.
                        low = int(random() % 4) * 13 + int(random() % 8);
                        fresh = true;
                        for (int j = 0; j < i; ++j)
                            fresh = fresh && index[j] != low;
                    } while (!fresh);
                    index[i] = low;
                }
            }
            const Card* hand[5];
            for (int i = 0; i < 5; ++i)
                hand[i] = &deck.cards[index[i]];
            // About one standard in 16 always stands pat. The pat rank runs from 5 to 12, the
            // seven to the ace, and the keep set has at least the ranks of kWheelKeep. The masks
            // cut the random bits down to real ranks and take the low ones out of the straights
            // set.
            const TripleDrawStandard standard = { uint8_t(random() % 16 == 0),
                uint8_t(5 + random() % 8), RankMask(kWheelKeep | (random() & kAllRanks)),
                RankMask(random() & kAllRanks & ~kLowStraightRanks) };
            ASSERT_EQ(ChooseDiscards(hand, standard), WrittenDiscards(hand, standard))
                << "hand " << hand[0]->shortText << hand[1]->shortText << hand[2]->shortText
                << hand[3]->shortText << hand[4]->shortText << " pat " << int(standard.patRank);
        }
    }

    TEST(TripleDrawHelp, IsTheWholeMessage)
    {
        const std::string help = kTripleDrawHelp;
        // The exact length catches a character lost or added anywhere in the text. The searches
        // that follow pin the start and the places where paragraphs and sentences join, including
        // blank lines and double spaces.
        EXPECT_EQ(help.size(), 1163u);
        EXPECT_EQ(help.rfind("Error: invalid draw standards\nWhen doing multiple draws", 0), 0u);
        EXPECT_NE(help.find("stand pat with.  In the KEEP box"), std::string::npos);
        EXPECT_NE(help.find("between draws.\n\nClick on the EXAMPLE"), std::string::npos);
        EXPECT_NE(help.find("discard the 6.\n\nFor hands where"), std::string::npos);
        EXPECT_NE(help.find("the KEEP box.\n\nRead the README.TXT"), std::string::npos);
        EXPECT_EQ(help.back(), '.');
    }

    // The six boxes of one row and the outcome of reading them.
    struct ReadCase {
        const char* name;
        const char* hand;
        // With 2 draws the last three boxes play no part in the outcome.
        int draws;
        const char* boxes[6]; // 2nd pat, keep, straights, 3rd pat, keep, straights
        bool ok;
    };

    // The accepted rows mark the limits next to the refused ones. The hand "5h 2c" has no card
    // above a six, so a 2nd pat of 6 is refused for the rank itself, and 7 is the lowest that
    // passes. The 3rd pat may go down to 5, provided no typed card lies above it: 2-3 passes and
    // 2-6 does not.
    const ReadCase kReadCases[] = {
        { "valid three draws", "5h 6c 7c", 3, { "t", "8", "89", "t", "89t", "9" }, true },
        { "empty 2nd pat", "5h 6c", 3, { "", "8", "", "t", "", "" }, false },
        { "2nd pat not a rank", "5h 6c", 3, { "x9", "", "", "t", "", "" }, false },
        { "2nd pat of 6", "5h 2c", 3, { "6", "", "", "t", "", "" }, false },
        { "2nd pat of 7 accepted", "5h 2c", 3, { "7", "", "", "7", "", "" }, true },
        { "typed card above 2nd pat", "5h 6c 9d", 3, { "8", "", "", "t", "", "" }, false },
        { "2nd straights holding 7", "5h 6c", 3, { "t", "", "7", "t", "", "" }, false },
        { "2nd straights holding 2", "5h 6c", 3, { "t", "", "29", "t", "", "" }, false },
        { "empty 3rd pat", "5h 6c", 3, { "t", "", "", "", "", "" }, false },
        { "3rd pat of 5 accepted", "2h 3c", 3, { "8", "", "", "5", "", "" }, true },
        { "typed card above 3rd pat", "2h 6c", 3, { "8", "", "", "5", "", "" }, false },
        { "3rd straights holding 6", "5h 6c", 3, { "t", "", "9", "t", "", "6-9" }, false },
        { "two draws leave the 3rd boxes unread", "5h 6c", 2, { "t", "", "", "", "", "2" }, true },
    };

    class ReadStandardsTest : public testing::TestWithParam<ReadCase> { };

    TEST_P(ReadStandardsTest, AcceptsOrRefuses)
    {
        const ReadCase& c = GetParam();
        OpenForm form;
        constexpr int kRow = 3;
        // The box number splits into a draw and a column: box 4 is draw 1, column 1, the keep box
        // of the 3rd draw.
        for (int box = 0; box < 6; ++box)
            form.Set(StandardBox(kRow, box / 3, box % 3), c.boxes[box]);
        TripleDrawHand hand = {};
        test::SetHand(hand, c.hand, {}, {});
        int typed = 0;
        // SetHand puts the typed cards first, so the first slot that is not known ends the count.
        while (typed < kTripleDrawHandSize && hand.slots[typed].known)
            ++typed;
        TypedDrawSets sets;
        EXPECT_EQ(ReadTripleDrawStandards(
                      form.shell, kRow, hand.slots, typed, c.draws, hand.standards, sets),
            c.ok);
    }

    INSTANTIATE_TEST_SUITE_P(
        Cases, ReadStandardsTest, testing::ValuesIn(kReadCases), [](const auto& param) {
            std::string name;
            for (const char* c = param.param.name; *c; ++c)
                name += std::isalnum(*c) ? *c : '_';
            return name;
        });

    TEST(ReadStandards, FillsBothDrawsWithTheAddedRanks)
    {
        OpenForm form;
        const char* boxes[6] = { "t", "8", "89", "9", "89t", "9" };
        for (int box = 0; box < 6; ++box)
            form.Set(StandardBox(0, box / 3, box % 3), boxes[box]);
        TripleDrawHand hand = {};
        test::SetHand(hand, "5h 6c 7c", {}, {});
        TypedDrawSets sets;
        ASSERT_TRUE(ReadTripleDrawStandards(form.shell, 0, hand.slots, 3, 3, hand.standards, sets));

        // No keep box names a six. It enters both keep sets through the typed 6c, since a typed
        // card has to be one the hand keeps.
        const RankMask six = Bit(4);
        EXPECT_EQ(hand.standards[0].alwaysPat, 0);
        EXPECT_EQ(hand.standards[0].patRank, kTen);
        EXPECT_EQ(hand.standards[0].keep, kWheelKeep | six | Bit(kEight));
        EXPECT_EQ(hand.standards[0].straights, Bit(kEight) | Bit(kNine));
        EXPECT_EQ(hand.standards[1].patRank, kNine);
        EXPECT_EQ(hand.standards[1].keep, kWheelKeep | six | Bit(kEight) | Bit(kNine) | Bit(kTen));
        EXPECT_EQ(hand.standards[1].straights, Bit(kNine));
        // The typed sets keep only what was typed, for the report.
        EXPECT_EQ(sets.keep[0], Bit(kEight));
        EXPECT_EQ(sets.keep[1], Bit(kEight) | Bit(kNine) | Bit(kTen));
        EXPECT_EQ(sets.straights[0], Bit(kEight) | Bit(kNine));
        EXPECT_EQ(sets.straights[1], Bit(kNine));
    }

    TEST(ReadStandards, TwoDrawsGiveAnUnusedThirdStandard)
    {
        OpenForm form;
        // The 3rd draw's boxes are filled with readable ranks on purpose: with two draws their
        // contents must not reach the standard or the typed sets.
        form.Set(StandardBox(1, 0, 0), "9");
        form.Set(StandardBox(1, 1, 0), "K");
        form.Set(StandardBox(1, 1, 1), "Q");
        TripleDrawHand hand = {};
        test::SetHand(hand, "", {}, {});
        TypedDrawSets sets;
        ASSERT_TRUE(ReadTripleDrawStandards(form.shell, 1, hand.slots, 0, 2, hand.standards, sets));
        EXPECT_EQ(hand.standards[0].patRank, kNine);
        EXPECT_EQ(hand.standards[0].keep, kWheelKeep);
        // A pat rank of 0 could also be a deuce, so the keep set is the clearer sign: a standard
        // that was read would hold at least the ranks of kWheelKeep, as the 2nd draw's does.
        EXPECT_EQ(hand.standards[1].patRank, 0);
        EXPECT_EQ(hand.standards[1].keep, 0);
        EXPECT_EQ(hand.standards[1].straights, 0);
        EXPECT_EQ(sets.keep[1], 0);
    }

} // namespace
} // namespace oddsmill
