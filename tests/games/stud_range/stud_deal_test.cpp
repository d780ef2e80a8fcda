// The stud engines' shared setup and dealing: claims and placeholders, the deal list, the
// trace, the draw of each card, and the range hand's walk through its combinations; and the
// fast trial path against the plain one it replaces: the one-product modulo against
// ModDeckCount, the value tables against the evaluator, and DealValues against DealTrial
// card for card, generator value for generator value, over every number of known cards a
// hand can hold.
#include <gtest/gtest.h>

#include <bit>
#include <cstdio>
#include <string>
#include <vector>

#include "app/shell.h"
#include "eval/evaluators.h"
#include "eval/rank_tables.h"
#include "games/stud_range/stud_deal.h"
#include "high_low.h"

namespace oddsmill {
namespace {

    // A rank index is the card's value less two, from the deuce at 0 to the ace at 12: the seven
    // is 5, the ten 8.
    constexpr int kSeven = 5, kTen = 8, kJack = 9, kAce = 12, kFour = 2, kNine = 7, kTrey = 1;
    constexpr int kClubs = 0, kDiamonds = 1, kHearts = 2, kSpades = 3;

    // A slot left as built has `known` at 0, and setup takes it for an open position, so a test
    // only types the cards it needs.
    struct Hand {
        CardSlot slots[kStudHandSlots] = {};
    };
    // The plain storage that StudLayout is built over. Setup writes its texts and card pointers
    // through the layout into these slots, which is why the tests can read them from the record
    // afterwards.
    struct Record {
        Hand hands[kStudMaxHands];
        CardSlot dead[kStudMaxDead] = {};
        int handCount = 0;
        int deadCount = 0;
        // Zero means that no hand plays a range. With 1, the first two slots of hand 0 belong to
        // the range's combinations and stay off the deal list.
        uint8_t rangeHand = 0;
    };

    void SetKnown(CardSlot& slot, int rank, int suit)
    {
        // The whole slot is reset first, so that a slot typed over a second time keeps no text or
        // card pointer from before.
        slot = CardSlot {};
        slot.rank = uint8_t(rank);
        slot.suit = uint8_t(suit);
        slot.known = 1;
    }

    // The Example: range hand door 7c board 7s Tc; Js Jc 9h 3d 3h; dead As 4c.
    Record ExampleRecord()
    {
        // Ten cards are typed: three in hand 0, five in hand 1 and two dead. Slots 0 and 1 of hand
        // 0 are left for the range, and slots 5 and 6 of both hands are open.
        Record r;
        r.handCount = 2;
        r.rangeHand = 1;
        SetKnown(r.hands[0].slots[2], kSeven, kClubs);
        SetKnown(r.hands[0].slots[3], kSeven, kSpades);
        SetKnown(r.hands[0].slots[4], kTen, kClubs);
        SetKnown(r.hands[1].slots[0], kJack, kSpades);
        SetKnown(r.hands[1].slots[1], kJack, kClubs);
        SetKnown(r.hands[1].slots[2], kNine, kHearts);
        SetKnown(r.hands[1].slots[3], kTrey, kDiamonds);
        SetKnown(r.hands[1].slots[4], kTrey, kHearts);
        r.deadCount = 2;
        SetKnown(r.dead[0], kAce, kSpades);
        SetKnown(r.dead[1], kFour, kClubs);
        return r;
    }

    // Runs the setup with a trace into a temporary file and returns what was written. The setup's
    // result goes to `status`, so that a caller can check the text of a failed setup too.
    std::string TraceOf(const Record& record, StudDeal& deal, EngineStatus* status)
    {
        // Setup writes into the slots it is given, so it works on a copy and the caller's record
        // stays as typed.
        Record copy = record;
        std::FILE* file = std::tmpfile();
        Trace trace(file);
        uint8_t dupRank = 0, dupSuit = 0;
        *status = SetupStudDeal(StudLayout(copy), deal, trace, dupRank, dupSuit);
        // The same stream is written and then read. C requires a repositioning call between the
        // two, and this one also goes back to the first byte.
        std::rewind(file);
        std::string text;
        // The character is kept as an int until it has been compared, because EOF lies outside the
        // range of byte values.
        for (int c; (c = std::fgetc(file)) != EOF;)
            text.push_back(char(c));
        std::fclose(file);
        return text;
    }

    TEST(SetupStudDeal, ClaimsTypedCardsAndListsTheOpenPositions)
    {
        Record record = ExampleRecord();
        StudDeal deal;
        Trace trace;
        uint8_t dupRank = 0, dupSuit = 0;
        ASSERT_EQ(
            SetupStudDeal(StudLayout(record), deal, trace, dupRank, dupSuit), EngineStatus::Ok);
        // Two placeholders must stay apart: "xx" marks a hole card of the range hand, "--" a
        // position that the deal list fills.
        EXPECT_STREQ(record.hands[0].slots[0].shortText, "xx");
        EXPECT_STREQ(record.hands[0].slots[1].forumText, "xx-");
        // Setup cannot claim a card for a hole slot, since the card changes with the combination
        // being played.
        EXPECT_EQ(record.hands[0].slots[0].card, nullptr);
        EXPECT_STREQ(record.hands[0].slots[4].forumText, "T:club:");
        EXPECT_STREQ(record.hands[0].slots[6].shortText, "--");
        EXPECT_STREQ(record.hands[1].slots[5].forumText, "--");
        EXPECT_STREQ(record.dead[1].shortText, "4c");
        // Hand 0's slots 5 and 6, then hand 1's slots 5 and 6; never the hole cards.
        ASSERT_EQ(deal.dealCount, 4);
        EXPECT_EQ(deal.dealHand[0], 0);
        EXPECT_EQ(deal.dealHand[1], 0);
        EXPECT_EQ(deal.dealHand[2], 1);
        EXPECT_EQ(deal.dealHand[3], 1);
        // Only typed cards are in the mask, here three bits. The hole cards of the current
        // combination are added by the dealer, trial by trial.
        EXPECT_EQ(deal.knownCards[0],
            CardBit(kSeven, kClubs) | CardBit(kSeven, kSpades) | CardBit(kTen, kClubs));
        EXPECT_EQ(std::popcount(deal.knownCards[1]), 5);
        // The range's hole cards are not taken out of the deck at this point: 3 + 5 typed cards
        // and 2 dead ones leave 42.
        EXPECT_EQ(deal.deck.remaining, 52 - 10);
        // A dead card is marked as dealt like a typed one, which keeps it out of every later draw.
        EXPECT_EQ(deal.deck.cards[CardIndex(kFour, kClubs)].dealt, 1);

        EngineStatus status = EngineStatus::Ok;
        EXPECT_EQ(TraceOf(ExampleRecord(), deal, &status),
            "Hand 0: xx xx 7c 7s Tc -- --\nHand 1: Js Jc 9h 3d 3h -- --\n\nDead cards: As 4c \n");
        // Two hands have 14 positions and one of them is typed, so 13 remain for the deal list.
        Record plain;
        plain.handCount = 2;
        SetKnown(plain.hands[0].slots[0], kAce, kHearts);
        EXPECT_EQ(TraceOf(plain, deal, &status),
            "Hand 0: Ah -- -- -- -- -- --\nHand 1: -- -- -- -- -- -- --\n\nDead cards: none\n");
        EXPECT_EQ(deal.dealCount, 13); // without a range hand the first two slots are dealt too
    }

    TEST(SetupStudDeal, ADuplicateStopsAtTheLaterCopy)
    {
        // The 4c among the dead cards is replaced by a card that hand 1 holds. Hands are claimed
        // before dead cards, so the dead copy is the later one.
        Record record = ExampleRecord();
        SetKnown(record.dead[1], kNine, kHearts); // already in hand 1
        StudDeal deal;
        EngineStatus status = EngineStatus::Ok;
        const std::string trace = TraceOf(record, deal, &status);
        EXPECT_EQ(status, EngineStatus::DuplicateCard);
        // Both hand lines are complete, but the line of dead cards is missing: the setup returned
        // before writing it.
        EXPECT_EQ(trace, "Hand 0: xx xx 7c 7s Tc -- --\nHand 1: Js Jc 9h 3d 3h -- --\n");

        Record inHands = ExampleRecord();
        // Here the clash lies between two hands, so it is found before any dead card is looked at.
        // The rank and suit outputs must name the ten of clubs.
        SetKnown(inHands.hands[1].slots[5], kTen, kClubs); // hand 0's board card again
        Trace none;
        uint8_t dupRank = 0, dupSuit = 0;
        EXPECT_EQ(SetupStudDeal(StudLayout(inHands), deal, none, dupRank, dupSuit),
            EngineStatus::DuplicateCard);
        EXPECT_EQ(dupRank, kTen);
        EXPECT_EQ(dupSuit, kClubs);
    }

    // Runs the dealer side by side with a plain loop over DealCard. Both must use the same random
    // numbers in the same order and hand the cards out by the same deal list, or the masks differ
    // from that trial on.
    TEST(StudDealer, DrawsEveryCardAsDealCardDoes)
    {
        Record record;
        record.handCount = 3;
        SetKnown(record.hands[0].slots[0], kAce, kHearts);
        SetKnown(record.hands[2].slots[3], kSeven, kDiamonds);
        SetKnown(record.dead[0], kFour, kClubs);
        record.deadCount = 1;
        StudDeal deal;
        Trace trace;
        uint8_t dupRank = 0, dupSuit = 0;
        ASSERT_EQ(
            SetupStudDeal(StudLayout(record), deal, trace, dupRank, dupSuit), EngineStatus::Ok);
        StudDealer dealer(deal, nullptr, 0);
        // Equal arguments give two generators with the same sequence. One feeds the dealer, the
        // other the reference loop.
        Rng rng(12345, 6), reference(12345, 6);
        // The reference draws from its own copy of the deck as setup left it, so the two sides
        // share no state.
        Deck deck = deal.deck;
        dealer.BeginBlock(0);
        for (uint64_t trial = 0; trial < 2000; ++trial) {
            uint64_t cards[kStudMaxHands];
            // The `false` variant deals each position a card of its own. That is possible here: 21
            // positions less 2 typed ones need 19 cards, and 49 are free.
            ASSERT_TRUE(dealer.DealTrial<false>(rng, trial, cards));
            uint64_t expected[3] = { deal.knownCards[0], deal.knownCards[1], deal.knownCards[2] };
            Card* dealt[kStudMaxDeals];
            // Draw i belongs to the hand in entry i of the deal list. The typed cards are already
            // in `expected`, and each draw adds one bit.
            for (int i = 0; i < deal.dealCount; ++i) {
                dealt[i] = DealCard(deck, reference);
                expected[deal.dealHand[i]] |= uint64_t(1) << CardIndex(deck, dealt[i]);
            }
            for (int h = 0; h < 3; ++h)
                ASSERT_EQ(cards[h], expected[h]) << trial;
            // Without the return the reference deck would shrink by 19 cards a trial: 49, 30, 11,
            // and the third trial could not be dealt.
            for (int i = 0; i < deal.dealCount; ++i)
                ReturnCard(deck, dealt[i]);
            // The masks in `cards` have been compared by now. The dealer needs its cards back
            // before the next trial, just as the reference deck does.
            dealer.ReturnDealt();
        }
    }

    // A trial's number alone fixes its combination: trial / kPerCombo. The test starts blocks in
    // the middle of a combination and goes backwards, so a dealer that merely steps on from the
    // last trial would hold the wrong pair.
    TEST(StudDealer, WalksTheCombinationsAcrossBlocksInAnyOrder)
    {
        Record record = ExampleRecord();
        StudDeal deal;
        Trace trace;
        uint8_t dupRank = 0, dupSuit = 0;
        ASSERT_EQ(
            SetupStudDeal(StudLayout(record), deal, trace, dupRank, dupSuit), EngineStatus::Ok);
        RangeBlock range;
        // The fields are rank, rank, suit, suit, so the first pair is 7d 7h and the fourth 2h 5s.
        // No pair may use a card typed or dead in the example, as those are already claimed.
        const HolePair pairs[] = { { 5, 5, 1, 2 }, { 6, 7, 0, 0 }, { 11, 12, 1, 1 }, { 0, 3, 2, 3 },
            { 10, 10, 0, 3 } };
        for (const HolePair& p : pairs)
            range.combos[range.comboCount++] = p;
        constexpr uint64_t kPerCombo = 3;
        StudDealer dealer(deal, &range, kPerCombo);
        Rng rng(99, 0);
        // Blocks as a worker may meet them: later ones first, then back to the start.
        const uint64_t blockStarts[] = { 7, 13, 0, 4 };
        for (uint64_t first : blockStarts) {
            // Must come before the first trial of a block, to bring the dealer to the right place.
            // Trial 7 is the second of the three trials of combination 2, which spans 6 to 8.
            dealer.BeginBlock(first);
            for (uint64_t trial = first; trial < first + 4 && trial < 15; ++trial) {
                uint64_t cards[kStudMaxHands];
                ASSERT_TRUE(dealer.DealTrial<false>(rng, trial, cards));
                const HolePair& p = pairs[trial / kPerCombo];
                EXPECT_EQ(dealer.HeldCombo(), int(trial / kPerCombo)) << trial;
                const uint64_t hole = CardBit(p.rank1, p.suit1) | CardBit(p.rank2, p.suit2);
                EXPECT_EQ(cards[0] & hole, hole) << trial;
                // Seven bits also show that no card came twice, since a repeated card would set
                // the same bit and leave six.
                EXPECT_EQ(std::popcount(cards[0]), kStudHandSlots);
                EXPECT_EQ(std::popcount(cards[1]), kStudHandSlots);
                EXPECT_EQ(cards[0] & cards[1], 0u);
                // No dealt card is a hole card, a typed card or a dead card.
                const uint64_t dealt
                    = (cards[0] & ~deal.knownCards[0] & ~hole) | (cards[1] & ~deal.knownCards[1]);
                // One bit for each entry of the deal list: two for each hand.
                EXPECT_EQ(std::popcount(dealt), 4);
                EXPECT_EQ(dealt & (CardBit(kAce, kSpades) | CardBit(kFour, kClubs)), 0u);
                dealer.ReturnDealt();
            }
        }
    }

    // Eight open hands (56 positions) and `dead` dead cards of rank index 0 upwards.
    Record EightOpenHands(int dead)
    {
        Record record;
        // Eight hands of seven cards need 56, more than a whole deck, so such a table cannot give
        // each hand its own seventh card.
        record.handCount = 8;
        for (int d = 0; d < dead; ++d)
            SetKnown(record.dead[record.deadCount++], d % kRankCount, d / kRankCount);
        return record;
    }

    TEST(StudDealer, AShortTableSharesOneCommunityCardAsTheSeventhCard)
    {
        // 8 x 6 cards to sixth street and one community card: 49 of the 52, 3 left over.
        Record record = EightOpenHands(3);
        StudDeal deal;
        Trace trace;
        uint8_t dupRank = 0, dupSuit = 0;
        ASSERT_EQ(
            SetupStudDeal(StudLayout(record), deal, trace, dupRank, dupSuit), EngineStatus::Ok);
        EXPECT_EQ(deal.dealCount, 56);
        // The deal list is split: 8 x 6 positions up to sixth street in the early list, and the
        // eight seventh cards as one bit a hand in `seventhHands`.
        EXPECT_EQ(deal.earlyCount, 48);
        EXPECT_EQ(deal.seventhHands, 0xFFu);
        // The community card is needed because 56 positions face only 49 free cards.
        ASSERT_TRUE(DealsCommunityCard(deal));
        StudDealer dealer(deal, nullptr, 0);
        Rng rng(3, 1), reference(3, 1);
        Deck deck = deal.deck;
        dealer.BeginBlock(0);
        // Unlike the `false` variant, this loop makes no ReturnDealt call, and every trial must
        // still match a reference that starts from the full set of 49 cards.
        for (uint64_t trial = 0; trial < 500; ++trial) {
            uint64_t cards[kStudMaxHands];
            ASSERT_TRUE(dealer.DealTrial<true>(rng, trial, cards));
            // Up to sixth street in deal-list order, then the community card: each drawn as
            // DealCard draws.
            uint64_t expected[kStudMaxHands] = {};
            Card* dealt[kStudMaxDeals + 1];
            for (int i = 0; i < deal.earlyCount; ++i) {
                dealt[i] = DealCard(deck, reference);
                expected[deal.earlyHand[i]] |= uint64_t(1) << CardIndex(deck, dealt[i]);
            }
            // The 49th draw takes the last free card. Drawing it earlier would leave the same
            // cards dealt but give them to other hands.
            dealt[deal.earlyCount] = DealCard(deck, reference);
            const uint64_t community = uint64_t(1) << CardIndex(deck, dealt[deal.earlyCount]);
            for (int h = 0; h < kStudMaxHands; ++h) {
                ASSERT_EQ(cards[h], expected[h] | community) << trial;
                ASSERT_EQ(std::popcount(cards[h]), kStudHandSlots);
                // The hands overlap in the community card and nowhere else, so no card of the
                // first six streets was dealt twice.
                for (int other = 0; other < h; ++other)
                    ASSERT_EQ(cards[h] & cards[other], community);
            }
            for (int i = 0; i <= deal.earlyCount; ++i)
                ReturnCard(deck, dealt[i]);
        }
        // The count goes up by one for each trial that shared a card. Merge adds it to the other
        // dealer's count, here 0 + 500.
        EXPECT_EQ(dealer.CommunityTrials(), 500u);
        StudDealer other(deal, nullptr, 0);
        other.Merge(dealer);
        EXPECT_EQ(other.CommunityTrials(), 500u);
    }

    TEST(StudDealer, RunsOutWhenEvenTheCommunityCardFindsNoCard)
    {
        // 4 dead cards leave exactly the 48 cards to sixth street; 5 leave fewer.
        for (int dead : { 4, 5 }) {
            // With 4 dead cards the early streets succeed and the community draw fails. With 5,
            // only 47 cards are free and the failure comes already within the 48 early ones.
            SCOPED_TRACE(dead);
            Record record = EightOpenHands(dead);
            StudDeal deal;
            Trace trace;
            uint8_t dupRank = 0, dupSuit = 0;
            ASSERT_EQ(
                SetupStudDeal(StudLayout(record), deal, trace, dupRank, dupSuit), EngineStatus::Ok);
            ASSERT_TRUE(DealsCommunityCard(deal));
            StudDealer dealer(deal, nullptr, 0);
            Rng rng(1, 0);
            dealer.BeginBlock(0);
            uint64_t cards[kStudMaxHands];
            // A failed deal is reported by the return value and must not be counted as a community
            // trial.
            EXPECT_FALSE(dealer.DealTrial<true>(rng, 0, cards));
            EXPECT_EQ(dealer.CommunityTrials(), 0u);
        }
    }

    TEST(StudDealer, OnlyTheHandsStillInTheDealShareTheCommunityCard)
    {
        // A range hand (door 7c, hole cards As Ks), a hand of six typed diamonds and one of
        // seven typed hearts; every other card dead but 9s Ts Js Qs, and 8s unless
        // `eightDead`. Five positions are dealt: the range hand's slots 3 to 6 and hand 1's
        // slot 6; the hole cards leave four or five free cards for them.
        const HolePair hole = { 11, 12, kSpades, kSpades };
        // The range holds this one pair, Ks As, so the trial's hole cards are known in advance.
        RangeBlock range;
        range.combos[range.comboCount++] = hole;
        for (bool eightDead : { false, true }) {
            SCOPED_TRACE(eightDead);
            Record record;
            record.handCount = 3;
            record.rangeHand = 1;
            SetKnown(record.hands[0].slots[2], kSeven, kClubs);
            for (int s = 0; s < 6; ++s)
                SetKnown(record.hands[1].slots[s], s, kDiamonds);
            for (int s = 0; s < kStudHandSlots; ++s)
                SetKnown(record.hands[2].slots[s], s, kHearts);
            // Everything neither typed nor live becomes a dead card. 14 cards are typed and 7 are
            // live, or 6 without 8s, which makes 31 or 32 dead cards.
            for (int index = 0; index < kDeckSize; ++index) {
                const int rank = index % kRankCount, suit = index / kRankCount;
                const bool typed = (suit == kClubs && rank == kSeven)
                    || (suit == kDiamonds && rank < 6) || (suit == kHearts && rank < 7);
                // Ranks from the nine up are six spades. Two of them are the range's hole cards,
                // so four are left to deal, or five with 8s.
                const bool live = suit == kSpades && (rank >= kNine || (rank == 6 && !eightDead));
                if (!typed && !live)
                    SetKnown(record.dead[record.deadCount++], rank, suit);
            }
            StudDeal deal;
            Trace trace;
            uint8_t dupRank = 0, dupSuit = 0;
            ASSERT_EQ(
                SetupStudDeal(StudLayout(record), deal, trace, dupRank, dupSuit), EngineStatus::Ok);
            // Four open positions in the range hand and one in hand 1. Slots 3 to 5 of the range
            // hand are the early ones, and both slots 6 are seventh cards.
            EXPECT_EQ(deal.dealCount, 5);
            EXPECT_EQ(deal.earlyCount, 3);
            EXPECT_EQ(deal.seventhHands, 0x3u); // hand 2 needs no card
            // The hole cards count as used when the need is weighed: 5 positions against 7 - 2 = 5
            // cards fit, against 6 - 2 = 4 they do not.
            ASSERT_EQ(DealsCommunityCard(deal), eightDead);
            if (!eightDead)
                continue;
            StudDealer dealer(deal, &range, 1);
            Rng rng(5, 0);
            dealer.BeginBlock(0);
            uint64_t cards[kStudMaxHands];
            ASSERT_TRUE(dealer.DealTrial<true>(rng, 0, cards));
            const uint64_t live = CardBit(kNine, kSpades) | CardBit(kTen, kSpades)
                | CardBit(kJack, kSpades) | CardBit(10, kSpades);
            // Hand 1's own cards are all diamonds and the range hand has none typed or live, so a
            // card in both masks can only be the shared one.
            const uint64_t community = cards[0] & cards[1];
            EXPECT_EQ(std::popcount(community), 1);
            EXPECT_EQ(community & live, community);
            EXPECT_EQ(std::popcount(cards[0]), kStudHandSlots);
            EXPECT_EQ(cards[0] & (CardBit(11, kSpades) | CardBit(12, kSpades)),
                CardBit(11, kSpades) | CardBit(12, kSpades));
            EXPECT_EQ(cards[1], deal.knownCards[1] | community);
            // A complete hand takes no part in the deal, so its mask must stay at the seven typed
            // cards and not gain an eighth.
            EXPECT_EQ(cards[2], deal.knownCards[2]);
            // The four live cards: three up to sixth street for the range hand, one shared.
            EXPECT_EQ((cards[0] | cards[1]) & live, live);
        }
    }

    TEST(SuitMasksOf, SplitsCardIndexBitsBySuit)
    {
        Rng rng(7, 7);
        for (int i = 0; i < 1000; ++i) {
            // Seven picks with repeats allowed, so a set holds between one and seven cards. The
            // split must work for any number.
            uint64_t cards = 0;
            for (int c = 0; c < 7; ++c)
                cards |= uint64_t(1) << (rng.Next() % kDeckSize);
            const SuitMasks masks = SuitMasksOf(cards);
            for (int suit = 0; suit < kSuitCount; ++suit)
                for (int rank = 0; rank < kRankCount; ++rank)
                    ASSERT_EQ((masks.suits[suit] >> rank) & 1,
                        (cards & CardBit(rank, suit)) != 0 ? 1 : 0);
            // Nothing may be left above the 13 rank bits, where the bits of the next suit would
            // show up if the mask were cut wrongly.
            for (int suit = 0; suit < kSuitCount; ++suit)
                ASSERT_EQ(masks.suits[suit] & ~kAllRanks, 0);
        }
    }

    TEST(StudTrialsToRun, GivesEveryCombinationTheSameTrials)
    {
        // Starts at a value no case expects, to show that a run without a range hand writes 0 and
        // does not leave the output alone.
        uint64_t perCombo = 7;
        EXPECT_EQ(StudTrialsToRun(false, 100000, 0, &perCombo), 100000u);
        EXPECT_EQ(perCombo, 0u);
        // The request is rounded down to a multiple of the combinations: 100000 / 300 gives 333
        // trials each, and 333 x 300 = 99900.
        EXPECT_EQ(StudTrialsToRun(true, 100000, 300, &perCombo), 99900u);
        EXPECT_EQ(perCombo, 333u);
        EXPECT_EQ(StudTrialsToRun(true, 5000, 1275, &perCombo), 3825u);
        EXPECT_EQ(perCombo, 3u);
        // All 1326 two-card combinations with a very large request: 1508295 trials each make
        // 1999999170, still below the 2000000000 asked for.
        EXPECT_EQ(StudTrialsToRun(true, 2000000000, 1326, &perCombo), 1508295 * 1326u);
    }

    // The evaluation the engines hand to DealValues and BuildStudValueTables.
    HighLow Evaluate(uint64_t cards)
    {
        const SuitMasks m = SuitMasksOf(cards);
        return { EvaluateHighMasks(m),
            EvaluateLowEight(RankMask(m.suits[0] | m.suits[1] | m.suits[2] | m.suits[3])) };
    }

    // Evaluate, with the ladder for the hands a key finds a flush in, as the engines have.
    struct EvaluationWithFlush {
        HighLow operator()(uint64_t cards) const { return Evaluate(cards); }
        HighLow Flush(uint64_t cards) const { return Reference(cards); }
    };

    // Hands h = 0.. with known[h] typed cards each (in slot order), the cards spread over
    // the deck (index 7 i mod 52, all distinct); slots 0 and 1 of a range hand stay open.
    Record MakeRecord(const std::vector<int>& known, bool rangeHand = false)
    {
        Record record;
        record.handCount = int(known.size());
        record.rangeHand = rangeHand ? 1 : 0;
        int next = 0;
        for (int h = 0; h < record.handCount; ++h) {
            const int first = h == 0 && rangeHand ? kStudHoleSlots : 0;
            for (int s = first; s < first + known[size_t(h)]; ++s) {
                const int index = (7 * next++) % kDeckSize;
                SetKnown(record.hands[h].slots[s], index % kRankCount, index / kRankCount);
            }
        }
        return record;
    }

    StudDeal DealOf(Record& record)
    {
        StudDeal deal;
        Trace trace;
        uint8_t dupRank = 0, dupSuit = 0;
        EXPECT_EQ(
            SetupStudDeal(StudLayout(record), deal, trace, dupRank, dupSuit), EngineStatus::Ok);
        EXPECT_FALSE(DealsCommunityCard(deal));
        return deal;
    }

    TEST(ModDeckCountByProduct, AgreesWithModDeckCountForEveryValueAndDeckCount)
    {
        for (uint32_t divisor = 1; divisor <= uint32_t(kDeckSize); ++divisor)
            for (uint32_t value = 0; value <= uint32_t(Rng::kMax); ++value) {
                ASSERT_EQ(ModDeckCountByProduct(value, divisor), ModDeckCount(value, divisor))
                    << value << " mod " << divisor;
                ASSERT_EQ(ModDeckCountByMulx(value, divisor), ModDeckCount(value, divisor))
                    << value << " mod " << divisor;
            }
    }

    TEST(StudValueTables, ValueEveryPairOfFreeCardsAsTheWholeHand)
    {
        BuildRankTables();
        // Hand 0 holds 0..6 known cards; hand 1 always five, so it has a two-card table.
        for (int known = 0; known < kStudHandSlots; ++known) {
            Record record = MakeRecord({ known, 5 });
            const StudDeal deal = DealOf(record);
            StudValueTables<HighLow> tables;
            BuildStudValueTables(deal, tables, Evaluate);
            for (int h = 0; h < 2; ++h) {
                const int open = kStudHandSlots - (h == 0 ? known : 5);
                ASSERT_EQ(tables.open[h], open);
                ASSERT_EQ(tables.table[h] != nullptr, open <= 2) << known << " " << h;
                if (tables.table[h] == nullptr)
                    continue;
                for (int a = 0; a < kDeckSize; ++a) {
                    const uint64_t first = uint64_t(1) << a;
                    if ((deal.deck.freeMask & first) == 0)
                        continue;
                    if (open == 1) {
                        ASSERT_EQ(tables.table[h][tables.Extend(0, first)],
                            Reference(deal.knownCards[h] | first));
                        continue;
                    }
                    for (int b = 0; b < kDeckSize; ++b) {
                        const uint64_t second = uint64_t(1) << b;
                        if (b == a || (deal.deck.freeMask & second) == 0)
                            continue;
                        ASSERT_EQ(tables.table[h][tables.Extend(tables.Extend(0, first), second)],
                            Reference(deal.knownCards[h] | first | second))
                            << known << " " << h << " " << a << " " << b;
                    }
                }
            }
        }
        // The range hand's hole cards change with its combination: no table for it.
        Record record = MakeRecord({ 3, 5 }, true);
        StudValueTables<HighLow> tables;
        BuildStudValueTables(DealOf(record), tables, Evaluate);
        EXPECT_EQ(tables.open[0], 2);
        EXPECT_EQ(tables.table[0], nullptr);
        EXPECT_NE(tables.table[1], nullptr);
    }

    // DealValues and DealTrial on two copies of one block's generator: the same values for
    // every hand in every trial, and the generators in step after each one. perCombo: the
    // trials of each combination of a range hand (from StudComboValues::kMinTrials on, its
    // table is refilled for each one).
    template <bool kKeyed = true, class Evaluation = HighLow (*)(uint64_t)>
    void ExpectSameDeals(const std::vector<int>& known, bool rangeHand, uint64_t perCombo = 0,
        Evaluation evaluate = Evaluate)
    {
        Record record = MakeRecord(known, rangeHand);
        const StudDeal deal = DealOf(record);
        RangeBlock range;
        const HolePair pairs[] = { { 5, 5, 1, 2 }, { 6, 7, 0, 0 }, { 11, 12, 1, 1 }, { 0, 3, 2, 3 },
            { 10, 10, 0, 3 } };
        for (const HolePair& p : pairs) {
            if ((deal.deck.freeMask & CardBit(p.rank1, p.suit1)) != 0
                && (deal.deck.freeMask & CardBit(p.rank2, p.suit2)) != 0)
                range.combos[range.comboCount++] = p;
        }
        ASSERT_TRUE(!rangeHand || range.comboCount >= 2);
        const uint64_t trials = rangeHand ? perCombo * uint64_t(range.comboCount) : 1500;
        StudValueTables<HighLow> tables;
        BuildStudValueTables(deal, tables, Evaluate);
        StudComboValues<HighLow> combo(deal, perCombo);
        EXPECT_EQ(!combo.values.empty(),
            rangeHand && perCombo >= combo.kMinTrials && kStudHandSlots - 2 - known[0] <= 2);
        StudDealer plain(deal, &range, perCombo), fast(deal, &range, perCombo);
        Rng plainRng(4242, 3), fastRng(4242, 3);
        plain.BeginBlock(0);
        fast.BeginBlock(0);
        const int hands = deal.handCount;
        for (uint64_t trial = 0; trial < trials; ++trial) {
            uint64_t cards[kStudMaxHands];
            ASSERT_TRUE(plain.DealTrial<false>(plainRng, trial, cards));
            HighLow values[kStudMaxHands];
            fast.DealValues<0, kKeyed>(fastRng, trial, tables,
                combo.values.empty() ? nullptr : &combo, hands, values, evaluate);
            for (int h = 0; h < hands; ++h)
                ASSERT_EQ(values[h], Reference(cards[h])) << "hand " << h << " trial " << trial;
            ASSERT_TRUE(fastRng.SameState(plainRng)) << trial;
        }
    }

    // The same for DealValues<kShape> at a table of that shape (ShapeOf); false (nothing
    // checked) when the table has another.
    template <uint32_t kShape, class Evaluation = HighLow (*)(uint64_t)>
    bool ExpectSameShapedDeals(const std::vector<int>& known, bool rangeHand, uint64_t perCombo,
        Evaluation evaluate = Evaluate)
    {
        Record record = MakeRecord(known, rangeHand);
        const StudDeal deal = DealOf(record);
        RangeBlock range;
        for (const HolePair& p : { HolePair { 5, 5, 1, 2 }, HolePair { 11, 12, 1, 1 } }) {
            const uint64_t both = CardBit(p.rank1, p.suit1) | CardBit(p.rank2, p.suit2);
            if ((deal.deck.freeMask & both) == both)
                range.combos[range.comboCount++] = p;
        }
        EXPECT_TRUE(!rangeHand || range.comboCount == 2);
        StudValueTables<HighLow> tables;
        BuildStudValueTables(deal, tables, Evaluate);
        StudComboValues<HighLow> combo(deal, perCombo);
        StudComboValues<HighLow>* comboPtr = combo.values.empty() ? nullptr : &combo;
        const int hands = deal.handCount;
        if (StudDealer::ShapeOf(tables, comboPtr, hands) != kShape
            && StudDealer::ShapeOfOwnTable(tables, comboPtr, hands) != kShape)
            return false;
        const uint64_t trials = rangeHand ? perCombo * uint64_t(range.comboCount) : 1500;
        StudDealer plain(deal, &range, perCombo), fast(deal, &range, perCombo);
        Rng plainRng(4242, 3), fastRng(4242, 3);
        plain.BeginBlock(0);
        fast.BeginBlock(0);
        for (uint64_t trial = 0; trial < trials; ++trial) {
            uint64_t cards[kStudMaxHands];
            EXPECT_TRUE(plain.DealTrial<false>(plainRng, trial, cards));
            HighLow values[kStudMaxHands];
            fast.DealValues<kShape>(fastRng, trial, tables, comboPtr, hands, values, evaluate);
            for (int h = 0; h < hands; ++h)
                EXPECT_EQ(values[h], Reference(cards[h])) << "hand " << h << " trial " << trial;
            EXPECT_TRUE(fastRng.SameState(plainRng)) << trial;
            if (testing::Test::HasFailure())
                break;
        }
        return true;
    }

    TEST(StudDealer, DealValuesOfAKnownShapeDealsAndValuesAsDealTrial)
    {
        BuildRankTables();
        // Four bits a hand: its cards to come, plus 8 from a table. Hands of every count of
        // cards to come, with and without tables, alone and at full tables, a range hand
        // among them.
        EXPECT_TRUE(ExpectSameShapedDeals<0x4A>({ 5, 3 }, false, 0));
        EXPECT_TRUE(ExpectSameShapedDeals<0xA4>({ 3, 5 }, false, 0));
        EXPECT_TRUE(ExpectSameShapedDeals<0x49>({ 6, 3 }, false, 0));
        EXPECT_TRUE(ExpectSameShapedDeals<0x444444>({ 3, 3, 3, 3, 3, 3 }, false, 0));
        EXPECT_TRUE(ExpectSameShapedDeals<0x555>({ 2, 2, 2 }, false, 0));
        EXPECT_TRUE(ExpectSameShapedDeals<0x7777777>({ 0, 0, 0, 0, 0, 0, 0 }, false, 0));
        EXPECT_TRUE(ExpectSameShapedDeals<0x9A6A3>({ 4, 5, 1, 5, 6 }, false, 0));
        EXPECT_TRUE(ExpectSameShapedDeals<0x444>({ 1, 3, 3 }, true, 300));
        EXPECT_TRUE(ExpectSameShapedDeals<0x5>({ 0 }, true, 300));
        EXPECT_FALSE(ExpectSameShapedDeals<0x4A>({ 3, 5 }, false, 0)); // the other order
        // Keyed hands' flushes from the ladder at once, as the engines value them.
        EXPECT_TRUE(ExpectSameShapedDeals<0x4A>({ 5, 3 }, false, 0, EvaluationWithFlush {}));
        EXPECT_TRUE(ExpectSameShapedDeals<0x444444>(
            { 3, 3, 3, 3, 3, 3 }, false, 0, EvaluationWithFlush {}));
        EXPECT_TRUE(ExpectSameShapedDeals<0x444>({ 1, 3, 3 }, true, 300, EvaluationWithFlush {}));
        // The range hand from its own table, refilled for each combination, with one or two
        // cards to come, before hands with and without tables.
        constexpr uint64_t kOwnTable = StudComboValues<HighLow>::kMinTrials;
        EXPECT_TRUE(ExpectSameShapedDeals<0xAA>({ 3, 5 }, true, kOwnTable));
        EXPECT_TRUE(ExpectSameShapedDeals<0xA9>({ 4, 5 }, true, kOwnTable));
        EXPECT_TRUE(ExpectSameShapedDeals<0x44A>({ 3, 3, 3 }, true, kOwnTable));
        EXPECT_TRUE(ExpectSameShapedDeals<0x9A>({ 3, 6 }, true, kOwnTable));
        EXPECT_TRUE(ExpectSameShapedDeals<0xAA>({ 3, 5 }, true, kOwnTable, EvaluationWithFlush {}));
    }

    TEST(StudDealer, DealValuesDealsAndValuesAsDealTrial)
    {
        BuildRankTables();
        // Every count of known cards, alone and at tables of up to seven hands (the most
        // a Deck serves without a community card), in turn in every seat.
        const std::vector<std::vector<int>> shapes
            = { { 0 }, { 6 }, { 5, 3 }, { 3, 5 }, { 6, 6 }, { 4, 1 }, { 0, 2, 6 }, { 1, 3, 5, 2 },
                  { 3, 3, 3, 3, 3, 3 }, { 6, 5, 4, 3, 2, 1, 0 }, { 0, 1, 2, 3, 4, 5, 6 } };
        for (const std::vector<int>& known : shapes) {
            SCOPED_TRACE(testing::PrintToString(known));
            ExpectSameDeals(known, false);
            ExpectSameDeals<false>(known, false); // the keyed hands valued as dealt
            ExpectSameDeals(known, false, 0, EvaluationWithFlush {});
        }
        // A range hand (its three board cards and fewer), before hands of each kind, with
        // and without its table.
        const std::vector<std::vector<int>> rangeShapes
            = { { 3, 5 }, { 4, 5 }, { 3, 3 }, { 1, 6, 2 }, { 0, 4, 4, 1 } };
        for (const std::vector<int>& known : rangeShapes) {
            SCOPED_TRACE("range " + testing::PrintToString(known));
            ExpectSameDeals(known, true, 300);
            ExpectSameDeals<false>(known, true, 300);
            ExpectSameDeals(known, true, 300, EvaluationWithFlush {});
            ExpectSameDeals(known, true, StudComboValues<HighLow>::kMinTrials);
        }
    }

    TEST(StudDealer, ShapeOfIsZeroForAHandWithoutCardsOrARangeHandsOwnTable)
    {
        BuildRankTables(); // the tables' hands are valued
        // ShapeOf, and ShapeOfOwnTable when `own`.
        const auto shapeOf
            = [](const std::vector<int>& known, bool rangeHand, uint64_t perCombo, bool own) {
                  Record record = MakeRecord(known, rangeHand);
                  const StudDeal deal = DealOf(record);
                  StudValueTables<HighLow> tables;
                  BuildStudValueTables(deal, tables, Evaluate);
                  StudComboValues<HighLow> combo(deal, perCombo);
                  return own ? StudDealer::ShapeOfOwnTable(tables, &combo, deal.handCount)
                             : StudDealer::ShapeOf(tables, &combo, deal.handCount);
              };
        const auto shape = [&](const std::vector<int>& known, bool rangeHand, uint64_t perCombo) {
            return shapeOf(known, rangeHand, perCombo, false);
        };
        const auto ownTable
            = [&](const std::vector<int>& known, bool rangeHand, uint64_t perCombo) {
                  return shapeOf(known, rangeHand, perCombo, true);
              };
        EXPECT_EQ(shape({ 5, 7 }, false, 0), 0u);
        EXPECT_EQ(shape({ 3, 5 }, true, StudComboValues<HighLow>::kMinTrials), 0u);
        EXPECT_EQ(shape({ 3, 5 }, true, 300), 0xA2u); // without its table
        EXPECT_EQ(ownTable({ 3, 5 }, true, StudComboValues<HighLow>::kMinTrials), 0xAAu);
        EXPECT_EQ(ownTable({ 4, 3 }, true, StudComboValues<HighLow>::kMinTrials), 0x49u);
        EXPECT_EQ(ownTable({ 3, 5 }, true, 300), 0u); // no table of its own
        EXPECT_EQ(ownTable({ 3, 5 }, false, 0), 0u);
        EXPECT_EQ(ownTable({ 3, 7 }, true, StudComboValues<HighLow>::kMinTrials), 0u);
        EXPECT_EQ(StudDealer::FourEach(6), 0x444444u);
        EXPECT_EQ(StudDealer::FourEach(8), 0x44444444u);
    }

} // namespace
} // namespace oddsmill
