// What the stud engines share: preparing a record's slots, the range hand's walk through
// its hole-card combinations, and dealing the open positions of one trial, with the
// community card of a table whose Deck cannot give every hand its seventh-street card.
//
// How an engine uses it:
//   1. Setup, on the record the run filled:
//        StudDeal deal;
//        const SlotLayout layout = StudLayout(record);
//        EngineStatus status = SetupStudDeal(layout, deal, trace, record.dupRank,
//                                            record.dupSuit);
//      It claims the typed cards in hand, slot, dead-card order (ClaimSlots: the later copy
//      of a card typed twice is reported as DuplicateCard), gives open slots their
//      placeholders ("xx"/"xx-" for the range hand's two hole cards, "--" for the rest),
//      traces every hand line and the dead-card line, and builds the deal list. The engine
//      zeroes its own counters and traces its own header line before, and its EmptyRange
//      check after; ForgetSlotCards(layout) once the run is over.
//   2. uint64_t perCombo; uint64_t runTrials = StudTrialsToRun(record.rangeHand,
//      record.trials, record.range.comboCount, &perCombo);
//      PrepareStudRun(layout, record, deal, trace, runTrials) does steps 1 and 2 together,
//      with the EmptyRange check, for a record with the usual fields.
//   3. The trial kernel, a template on kCommunity, holds one StudDealer (a plain value:
//      copying the kernel for a worker copies its Deck, and the dealer keeps card indexes,
//      never pointers into it); the engine runs Kernel<DealsCommunityCard(deal)>:
//        EngineStatus RunBlock(Rng& rng, uint64_t first, uint64_t count) {
//            dealer.BeginBlock(first);
//            for (uint64_t t = first; t < first + count; ++t) {
//                uint64_t cards[kStudMaxHands];
//                if (!dealer.DealTrial<kCommunity>(rng, t, cards))
//                    return EngineStatus::DeckRanOut;
//                ... SuitMasksOf(cards[h]) -> EvaluateHighMasks, score ...
//                dealer.ReturnDealt();
//            }
//            return EngineStatus::Ok;
//        }
//        void Merge(const Kernel& other) { dealer.Merge(other.dealer); ... }
//      and the engine reports dealer.CommunityTrials() of the merged kernel.
//      Trial t plays combination t / perCombo. The range hand's hole cards stay claimed in
//      the worker's Deck while consecutive trials play the same combination; the dealer
//      returns them and claims the next one when the combination changes, including at
//      the start of a block that continues with another combination than the worker held.
#pragma once

#include <cassert>
#include <cstdint>
#include <cstring>

#include "cards/card.h"
#include "cards/rng.h"
#include "eval/evaluators.h"
#include "games/stud_range/combo_table.h"
#include "sim/slot_setup.h"
#include "sim/status.h"
#include "sim/trace.h"

namespace oddsmill {

constexpr int kStudMaxHands = 8;
constexpr int kStudHandSlots = 7;
constexpr int kStudMaxDead = kDeckSize;
constexpr int kStudMaxDeals = kStudMaxHands * kStudHandSlots; // 56
constexpr int kStudHoleSlots = 2; // a range hand's slots 0 and 1

static_assert(kStudMaxHands <= kMaxLayoutHands);

// The slots of a stud record (hands[h].slots, handCount, dead, deadCount, rangeHand).
template <class Record> SlotLayout StudLayout(Record& record)
{
    return LayoutOf(record, kStudHandSlots, record.rangeHand != 0 ? kStudHoleSlots : 0);
}

// The trial-invariant outcome of setup.
struct StudDeal {
    Deck deck; // every typed card claimed: each worker's Deck starts as a copy
    int handCount = 0;
    bool rangeHand = false;
    uint64_t knownCards[kStudMaxHands] = {}; // bit CardIndex(rank, suit) per typed card
    int dealCount = 0;
    uint8_t dealHand[kStudMaxDeals] = {}; // the hand of each deal-list position, in order
    // The deal list without its seventh-street positions, and the hands those were for: a
    // table that runs short deals these, then one community card for all of those hands.
    int earlyCount = 0;
    uint8_t earlyHand[kStudMaxDeals] = {};
    uint32_t seventhHands = 0; // bit h: hand h's seventh-street card is dealt
};

// Setup of the stud engines (see above). Returns Ok, or DuplicateCard with the card in
// dupRank and dupSuit; then the hands after the failing slot are not prepared.
EngineStatus SetupStudDeal(
    const SlotLayout& layout, StudDeal& deal, Trace& trace, uint8_t& dupRank, uint8_t& dupSuit);

// The number of trials actually run: `trials`, or with a range hand perCombo * comboCount
// where perCombo = trials / comboCount (set to 0 without a range hand). comboCount must be
// above 0 with a range hand.
uint64_t StudTrialsToRun(bool rangeHand, int64_t trials, int comboCount, uint64_t* perCombo);

// Traces "Actual number of sims: ..." of a range run.
void TraceActualSims(Trace& trace, uint64_t runTrials, uint64_t perCombo, int comboCount);

// Steps 1 and 2 for a record whose counters the engine has zeroed: setup, the EmptyRange
// check of a range hand without combinations, then the trials to run (record.perCombo set,
// "Actual number of sims" traced with a range hand). On failure the slots are forgotten,
// runTrials is 0 and the status is returned for the engine to end with.
template <class Record>
EngineStatus PrepareStudRun(
    const SlotLayout& layout, Record& record, StudDeal& deal, Trace& trace, uint64_t& runTrials)
{
    runTrials = 0;
    EngineStatus status = SetupStudDeal(layout, deal, trace, record.dupRank, record.dupSuit);
    if (status == EngineStatus::Ok && record.rangeHand != 0 && record.range.comboCount <= 0)
        status = EngineStatus::EmptyRange;
    if (status != EngineStatus::Ok) {
        ForgetSlotCards(layout);
        return status;
    }
    const bool rangeHand = record.rangeHand != 0;
    runTrials
        = StudTrialsToRun(rangeHand, record.trials, record.range.comboCount, &record.perCombo);
    if (rangeHand)
        TraceActualSims(trace, runTrials, record.perCombo, record.range.comboCount);
    return status;
}

// Traces the "Range breakdown:" lines of the high categories, through " hi cards: N".
void TraceHighRangeBreakdown(Trace& trace, const RangeBlock& range);

// The four per-suit rank masks of a set of cards given by CardIndex bits.
inline SuitMasks SuitMasksOf(uint64_t cards)
{
    SuitMasks masks;
#if ODDSMILL_BMI2
    // One deposit spreads the four 13-bit suits to 16 bits apart: the layout of SuitMasks.
    static_assert(sizeof(SuitMasks) == sizeof(uint64_t));
    const uint64_t spread = _pdep_u64(cards, 0x1FFF1FFF1FFF1FFFull);
    std::memcpy(&masks, &spread, sizeof masks);
#else
    for (int s = 0; s < kSuitCount; ++s)
        masks.suits[s] = uint16_t((cards >> (s * kRankCount)) & kAllRanks);
#endif
    return masks;
}

inline uint64_t CardBit(int rank, int suit) { return uint64_t(1) << CardIndex(rank, suit); }

// Every trial needs the same number of cards, so whether the Deck can give every hand its
// seventh-street card is known before the first trial. When it cannot, the standard rule
// applies in every trial: the positions up to sixth street are dealt in deal-list order,
// then one community card, which is the seventh card of every hand that needed one. A Deck
// that runs out even so (before seventh street) makes DealTrial fail. A table with cards
// enough deals exactly as without the rule.
//
// True when the trials of `deal` need the community card. A kernel's trial loop deals with
// DealTrial<true> then, DealTrial<false> otherwise: a template flag rather than a branch
// in every trial.
inline bool DealsCommunityCard(const StudDeal& deal)
{
    // The cards of a trial: what the claims left, less the hole cards of a combination.
    return deal.deck.remaining - (deal.rangeHand ? kStudHoleSlots : 0) < deal.dealCount;
}

// One worker's dealing state. `range` must outlive it; `deal` is copied.
class StudDealer {
public:
    // range may be null (no range hand); perCombo from StudTrialsToRun.
    StudDealer(const StudDeal& deal, const RangeBlock* range, uint64_t perCombo)
        : deck_(deal.deck)
        , range_(deal.rangeHand ? range : nullptr)
        , perCombo_(perCombo)
        , dealCount_(deal.dealCount)
    {
        for (int h = 0; h < kStudMaxHands; ++h)
            knownCards_[h] = deal.knownCards[h];
        for (int i = 0; i < kStudMaxDeals; ++i)
            dealHand_[i] = deal.dealHand[i];
        if (DealsCommunityCard(deal)) {
            dealCount_ = deal.earlyCount;
            for (int i = 0; i < kStudMaxDeals; ++i)
                dealHand_[i] = deal.earlyHand[i];
            communityHands_ = deal.seventhHands;
        }
    }

    // Before the first trial of a block: holds the block's first combination.
    void BeginBlock(uint64_t firstTrial)
    {
        if (range_ != nullptr)
            HoldCombo(int(firstTrial / perCombo_));
    }

    // Deals trial `trial` (consecutive within a block): holds its combination, then deals
    // every position of the deal list in order. cards[h] receives the CardIndex bits of
    // hand h's seven cards. False when the Deck ran out (the trial is then void).
    // kCommunity must be DealsCommunityCard(deal): it deals the positions up to sixth
    // street, then the community card.
    //
    // Each card is drawn exactly as DealCard draws it (one value, r = value mod remaining,
    // the r-th free card in index order), but on a copy of the Deck's free mask held in a
    // register: the Deck itself is not written, so putting the trial's cards back costs
    // nothing, and the hot loop has no stores that the compiler must assume alias the mask.
    template <bool kCommunity>
    bool DealTrial(Rng& rng, uint64_t trial, uint64_t cards[kStudMaxHands])
    {
        if (range_ != nullptr && trial >= nextSwitch_)
            HoldCombo(held_ + 1);
        // All eight, whatever the hand count: a fixed-size copy compiles to a few moves.
        for (int h = 0; h < kStudMaxHands; ++h)
            cards[h] = knownCards_[h];
        cards[0] |= hole_;
        uint64_t freeMask = deck_.freeMask;
        uint32_t remaining = uint32_t(deck_.remaining);
        for (int i = 0; i < dealCount_; ++i) {
            if (remaining == 0) [[unlikely]]
                return false;
            const uint32_t r = ModDeckCount(uint32_t(rng.Next()), remaining);
            const uint64_t bit = SelectBitMask(freeMask, int(r));
            freeMask &= ~bit;
            --remaining;
            cards[dealHand_[i]] |= bit;
        }
        if constexpr (kCommunity)
            return DealCommunityCard(rng, freeMask, remaining, cards);
        return true;
    }

    // Puts the cards of the last trial back; the hole cards stay with their combination.
    // (DealTrial leaves the Deck as it was, so there is nothing to undo.)
    void ReturnDealt() { }

    int HeldCombo() const { return held_; }

    // Trials so far that were dealt a community card.
    uint64_t CommunityTrials() const { return communityTrials_; }
    // Adds another worker's count of community cards to this one's.
    void Merge(const StudDealer& other) { communityTrials_ += other.communityTrials_; }

private:
    // The seventh-street card every hand in communityHands_ shares, dealt as DealCard
    // deals; false when no card is left for it.
    bool DealCommunityCard(
        Rng& rng, uint64_t freeMask, uint32_t remaining, uint64_t cards[kStudMaxHands])
    {
        if (remaining == 0)
            return false;
        const uint32_t r = ModDeckCount(uint32_t(rng.Next()), remaining);
        const uint64_t bit = SelectBitMask(freeMask, int(r));
        for (int h = 0; h < kStudMaxHands; ++h) {
            if ((communityHands_ >> h) & 1u)
                cards[h] |= bit;
        }
        ++communityTrials_;
        return true;
    }

    void HoldCombo(int combo)
    {
        nextSwitch_ = uint64_t(combo + 1) * perCombo_;
        if (combo == held_)
            return;
        if (held_ >= 0) {
            ReturnCard(deck_, &deck_.cards[holeIndex_[0]]);
            ReturnCard(deck_, &deck_.cards[holeIndex_[1]]);
        }
        const HolePair& pair = range_->combos[combo];
        const Card* first = ClaimCard(deck_, pair.rank1, pair.suit1);
        const Card* second = ClaimCard(deck_, pair.rank2, pair.suit2);
        // The list holds only combinations free of every typed card.
        assert(first != nullptr && second != nullptr);
        holeIndex_[0] = uint8_t(CardIndex(deck_, first));
        holeIndex_[1] = uint8_t(CardIndex(deck_, second));
        hole_ = (uint64_t(1) << holeIndex_[0]) | (uint64_t(1) << holeIndex_[1]);
        held_ = combo;
    }

    Deck deck_; // the typed cards and the held combination are out; nothing else
    const RangeBlock* range_;
    uint64_t perCombo_;
    int dealCount_;
    uint64_t knownCards_[kStudMaxHands];
    uint8_t dealHand_[kStudMaxDeals];
    int held_ = -1;
    uint64_t nextSwitch_ = 0;
    uint64_t hole_ = 0;
    uint8_t holeIndex_[kStudHoleSlots] = {};
    uint32_t communityHands_ = 0; // bit h: the community card is hand h's seventh card
    uint64_t communityTrials_ = 0;
};

} // namespace oddsmill
