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
#include <type_traits>
#include <vector>

#include "cards/card.h"
#include "cards/rng.h"
#include "eval/evaluators.h"
#include "games/stud_range/combo_table.h"
#include "games/stud_range/rank_key.h"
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

// Calls play(std::integral_constant<int, handCount>{}) for handCount 1..kStudMaxHands: a
// trial loop with its hand count fixed at compile time unrolls its loops over the hands.
template <class Play> void WithHandCount(int handCount, Play play)
{
    switch (handCount) {
    case 1:
        return play(std::integral_constant<int, 1> {});
    case 2:
        return play(std::integral_constant<int, 2> {});
    case 3:
        return play(std::integral_constant<int, 3> {});
    case 4:
        return play(std::integral_constant<int, 4> {});
    case 5:
        return play(std::integral_constant<int, 5> {});
    case 6:
        return play(std::integral_constant<int, 6> {});
    case 7:
        return play(std::integral_constant<int, 7> {});
    default:
        return play(std::integral_constant<int, 8> {});
    }
}

// ModDeckCountByProduct with its second product by MULX, which takes the divisor from RDX
// and leaves the high half in any register. Where the deal's shape is fixed the loop holds
// each divisor in RDX already (it indexes the fractions), and GCC's MUL for the plain
// product would first move the fraction to RAX, one instruction a card; in the general
// deal the constraint costs a move instead, so that one keeps the plain product.
inline uint32_t ModDeckCountByMulx(uint32_t value, uint32_t divisor)
{
#if ODDSMILL_BMI2 && defined(__x86_64__)
    const uint64_t fraction = kDealFractions.values[divisor] * value;
    // Both halves written to one register keep the high one.
    uint64_t high;
    asm("mulx %1, %0, %0" : "=r"(high) : "rm"(fraction), "d"(uint64_t(divisor)));
    return uint32_t(high);
#else
    return ModDeckCountByProduct(value, divisor);
#endif
}

// The ranks a hand's key sums (rank_key.h), given its cards to come and whether it is the
// range hand (whose two hole cards count with them); 0 when it is valued otherwise.
constexpr int StudKeyCardsOf(int open, bool rangeHand)
{
    const int cards = open + (rangeHand ? kStudHoleSlots : 0);
    return open >= 1 && cards >= kMinKeyCards && cards <= kMaxKeyCards ? cards : 0;
}

// The value of a keyed hand whose key flags a flush: evaluate.Flush(cards) when the
// evaluation has one (the evaluator's ladder, without the fast path's tests that a flush
// fails anyway), else evaluate(cards).
template <class Evaluate>
__attribute__((always_inline)) inline auto EvaluateFlush(const Evaluate& evaluate, uint64_t cards)
{
    if constexpr (requires { evaluate.Flush(cards); })
        return evaluate.Flush(cards);
    else
        return evaluate(cards);
}

// The values of the hands that get one or two cards a trial, looked up instead of evaluated:
// with the rest of the hand known, a hand's value depends only on those cards, so a table
// built once per run from every pair of free cards replaces a seven-card evaluation (and
// its slow ladder for a third of the hands) with one load. A hand with three or four cards
// to come, and the range hand (whose hole cards change with its combination) with one or two,
// is valued by the ranks of those cards instead (rank_key.h); any other is evaluated as dealt.
template <class Value> struct StudValueTables {
    static constexpr int kMaxTableCards = 2;

    int open[kStudMaxHands] = {}; // the cards hand h is dealt each trial
    // Hand h's values by the Extend index of its dealt cards; empty for a hand without one.
    std::vector<Value> values[kStudMaxHands];
    const Value* table[kStudMaxHands] = {}; // values[h].data(), null without a table

    // Hands with three or four cards to come, and the range hand with one or two (its hole
    // cards counted with them), are valued by the ranks of those cards (rank_key.h):
    // keyCards[h] of them, 0 for a hand valued otherwise. The range hand's table is built
    // from its typed cards alone and serves every combination.
    int keyCards[kStudMaxHands] = {};
    uint32_t keyStart[kStudMaxHands] = {}; // RankKeyStart of the hand's typed cards
    std::vector<Value> keyValues[kStudMaxHands];
    const Value* keyTable[kStudMaxHands] = {}; // keyValues[h].data(), null without a key

    // The index of a hand's dealt cards, first dealt first: index * 52 + card per card.
    static uint32_t Extend(uint32_t index, uint64_t bit)
    {
        return index * uint32_t(kDeckSize) + uint32_t(std::countr_zero(bit));
    }
};

// Tables for the hands of `deal` (no community card) that get one or two cards a trial,
// valued by evaluate(cards) over the CardIndex bits of each whole hand; entries of cards
// that cannot be dealt together stay Value{}.
template <class Value, class Evaluate>
void BuildStudValueTables(const StudDeal& deal, StudValueTables<Value>& tables, Evaluate evaluate)
{
    for (int h = 0; h < kStudMaxHands; ++h) {
        tables.open[h] = 0;
        tables.values[h].clear();
        tables.table[h] = nullptr;
        tables.keyCards[h] = 0;
        tables.keyStart[h] = 0;
        tables.keyValues[h].clear();
        tables.keyTable[h] = nullptr;
    }
    for (int i = 0; i < deal.dealCount; ++i)
        ++tables.open[deal.dealHand[i]];
    const uint64_t free = deal.deck.freeMask;
    for (int h = 0; h < deal.handCount; ++h) {
        const int open = tables.open[h];
        const bool rangeHand = h == 0 && deal.rangeHand;
        if (rangeHand || open > tables.kMaxTableCards) {
            const int keyCards = StudKeyCardsOf(open, rangeHand);
            if (keyCards == 0)
                continue;
            tables.keyCards[h] = keyCards;
            tables.keyStart[h] = RankKeyStart(deal.knownCards[h]);
            BuildRankKeyValues(deal.knownCards[h], keyCards, tables.keyValues[h], evaluate);
            tables.keyTable[h] = tables.keyValues[h].data();
            continue;
        }
        if (open < 1)
            continue;
        std::vector<Value>& values = tables.values[h];
        values.assign(open == 1 ? kDeckSize : kDeckSize * kDeckSize, Value {});
        const uint64_t known = deal.knownCards[h];
        for (uint64_t first = free; first != 0; first &= first - 1) {
            const uint64_t a = first & (~first + 1);
            if (open == 1) {
                values[tables.Extend(0, a)] = evaluate(known | a);
                continue;
            }
            for (uint64_t second = free & ~a; second != 0; second &= second - 1) {
                const uint64_t b = second & (~second + 1);
                values[tables.Extend(tables.Extend(0, a), b)] = evaluate(known | a | b);
            }
        }
        tables.table[h] = values.data();
    }
}

// The range hand's values, refilled by DealValues whenever its dealer holds another
// combination: with one or two cards to come, a table pays for its build (about 1,000
// evaluations) once a combination plays some thousand trials; each worker keeps its own.
template <class Value> struct StudComboValues {
    static constexpr uint64_t kMinTrials = 3000; // per combination, to be worth it

    std::vector<Value> values; // by the Extend index of the hand's dealt cards
    int open = 0; // the range hand's cards to come
    int held = -1; // the combination they are for

    // Sized for `deal` when its range hand gets one or two cards each trial and every
    // combination plays at least kMinTrials; empty otherwise (then unused).
    StudComboValues(const StudDeal& deal, uint64_t perCombo)
    {
        if (!deal.rangeHand || perCombo < kMinTrials)
            return;
        for (int i = 0; i < deal.dealCount; ++i)
            open += deal.dealHand[i] == 0 ? 1 : 0;
        if (open >= 1 && open <= StudValueTables<Value>::kMaxTableCards)
            values.assign(open == 1 ? kDeckSize : kDeckSize * kDeckSize, Value {});
    }
};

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
        int rangeOpen = 0;
        for (int i = 0; i < deal.dealCount; ++i)
            rangeOpen += deal.dealHand[i] == 0 ? 1 : 0;
        holeKeyCards_ = deal.rangeHand ? StudKeyCardsOf(rangeOpen, true) : 0;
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

    // DealTrial for a table with cards enough for every hand (DealsCommunityCard false)
    // and a generator with no scripted value left, valuing each hand as soon as it is
    // dealt: values[h] from its table when it has one, else evaluate(its cards). The same
    // generator values drawn, in the same order, for the same cards as DealTrial: the deal
    // list gives each hand its positions one after another (SetupStudDeal), so dealing
    // hand by hand is dealing in list order. Pass a copy of the generator held in a local
    // variable: then its state stays in registers across the counters' stores.
    // combo: the worker's table of the range hand, or null; used when it is not empty.
    //
    // kShape not 0: how each hand is dealt and valued, known at compile time (ShapeOf), so
    // the loop over the hands makes no choice per hand (but whether hand 0 is the range
    // hand). kKeyed false: the hands with a key are evaluated as dealt (UsesKeys).
    template <uint32_t kShape = 0, bool kKeyed = true, class Value, class Evaluate>
    __attribute__((always_inline)) void DealValues(Rng& rng, uint64_t trial,
        const StudValueTables<Value>& tables, StudComboValues<Value>* combo, int handCount,
        Value* values, Evaluate evaluate)
    {
        if (range_ != nullptr && trial >= nextSwitch_)
            HoldCombo(held_ + 1);
        const Value* comboTable = nullptr;
        if (combo != nullptr) {
            if (combo->held != held_) [[unlikely]]
                FillComboValues(*combo, evaluate);
            comboTable = combo->values.data();
        }
        uint64_t freeMask = deck_.freeMask;
        uint32_t remaining = uint32_t(deck_.remaining);
        // Cards enough for the whole list: no Deck-out test per card.
        assert(int(remaining) >= dealCount_ && communityHands_ == 0);
        // Inlined at every use: a call would keep the generator's state in memory.
        auto draw = [&]() __attribute__((always_inline))
        {
            // The shaped deals, long and unrolled, gain from the generator's update written
            // in place; in the general deal its fixed registers cost moves elsewhere.
            const uint32_t value = uint32_t(kShape != 0 ? rng.NextPlainInPlace() : rng.NextPlain());
            const uint32_t r = kShape != 0 ? ModDeckCountByMulx(value, remaining)
                                           : ModDeckCountByProduct(value, remaining);
            const uint64_t bit = SelectBitMask(freeMask, int(r));
            freeMask &= ~bit;
            --remaining;
            return bit;
        };
        // A keyed hand's dealt cards: its key, and the cards themselves (the Deck's cards
        // that left the mask while it was dealt) for the rare flush.
        uint32_t keys[kStudMaxHands];
        const auto dealKeyed
            = [&](int h, int keyCards, int open, uint64_t& dealt) __attribute__((always_inline))
        {
            const uint32_t* words = kRankKeyWords.words[keyCards];
            uint32_t key = tables.keyStart[h] + (h == 0 ? holeKey_ : 0);
            const uint64_t before = freeMask;
            const auto add = [&]() __attribute__((always_inline))
            {
                key += words[std::countr_zero(draw())];
            };
            // Unrolled for every count a key takes, when it is not a constant already.
            switch (open) {
            case 4:
                add();
                [[fallthrough]];
            case 3:
                add();
                [[fallthrough]];
            case 2:
                add();
                [[fallthrough]];
            default:
                add();
            }
            keys[h] = key;
            dealt = before ^ freeMask;
        };
        // Every card first, then the values: the values' branches (the evaluator's slow
        // ladder, a keyed hand's flush) are the ones mispredicted, and a misprediction amid
        // the deal would throw away the long chain of draws behind it.
        const Value* table[kStudMaxHands];
        const Value* keyed[kStudMaxHands];
        uint64_t cards[kStudMaxHands];
#pragma GCC unroll 8
        for (int h = 0; h < handCount; ++h) {
            if constexpr (kShape != 0) {
                // Constants once the loop is unrolled, but for whether hand 0 is the range
                // hand.
                const uint32_t nibble = (kShape >> (4 * h)) & 15u;
                const int open = int(nibble & 7u);
                // The range hand's own table stands for its table in the shape (ShapeOfOwnTable).
                const bool ownTable = h == 0 && comboTable != nullptr;
                assert(tables.open[h] == open
                    && (ownTable || tables.table[h] != nullptr) == ((nibble & 8u) != 0));
                keyed[h] = nullptr; // unused: the shape tells the keyed hands
                if ((nibble & 8u) != 0) {
                    table[h] = ownTable ? comboTable : tables.table[h];
                    const uint32_t first = tables.Extend(0, draw());
                    cards[h] = open == 1 ? first : tables.Extend(first, draw());
                    continue;
                }
                table[h] = nullptr;
                const bool range = h == 0 && range_ != nullptr;
                const int keyCards = StudKeyCardsOf(open, range);
                assert((tables.keyTable[h] != nullptr) == (keyCards != 0));
                if (keyCards != 0) {
                    dealKeyed(h, keyCards, open, cards[h]);
                    continue;
                }
                cards[h] = knownCards_[h] | (h == 0 ? hole_ : 0);
#pragma GCC unroll 8
                for (int k = 0; k < open; ++k)
                    cards[h] |= draw();
                continue;
            }
            const bool ownTable = h == 0 && comboTable != nullptr;
            table[h] = ownTable ? comboTable : tables.table[h];
            keyed[h] = kKeyed && !ownTable ? tables.keyTable[h] : nullptr;
            if (table[h] != nullptr) {
                const uint32_t first = tables.Extend(0, draw());
                cards[h] = tables.open[h] == 1 ? first : tables.Extend(first, draw());
                continue;
            }
            if (keyed[h] != nullptr) {
                dealKeyed(h, tables.keyCards[h], tables.open[h], cards[h]);
                continue;
            }
            cards[h] = knownCards_[h] | (h == 0 ? hole_ : 0);
            // Unrolled for the common counts: a loop here costs a tenth of each card.
            switch (tables.open[h]) {
            case 4:
                cards[h] |= draw();
                [[fallthrough]];
            case 3:
                cards[h] |= draw();
                cards[h] |= draw();
                cards[h] |= draw();
                break;
            case 2:
                cards[h] |= draw();
                cards[h] |= draw();
                break;
            default:
                for (int k = 0; k < tables.open[h]; ++k)
                    cards[h] |= draw();
            }
        }
        // cards[h]: a table hand's index, a keyed hand's dealt cards, any other hand's cards.
        // Both loops cover the same handCount hands, but where that count is not known at
        // compile time GCC cannot see it and warns that the hands past the first loop's last
        // may be read unset; setting the arrays first would cost every trial a few stores to
        // say so.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#pragma GCC unroll 8
        for (int h = 0; h < handCount; ++h) {
            const Value* keyTable = keyed[h];
            if constexpr (kShape != 0) {
                const uint32_t nibble = (kShape >> (4 * h)) & 15u;
                if ((nibble & 8u) != 0) {
                    values[h] = table[h][cards[h]];
                    continue;
                }
                if (StudKeyCardsOf(int(nibble & 7u), h == 0 && range_ != nullptr) == 0) {
                    values[h] = evaluate(cards[h]);
                    continue;
                }
                keyTable = tables.keyTable[h];
            } else if (table[h] != nullptr) {
                values[h] = table[h][cards[h]];
                continue;
            } else if (keyTable == nullptr) {
                values[h] = evaluate(cards[h]);
                continue;
            }
            if ((keys[h] & kKeyFlushBits) != 0) [[unlikely]]
                values[h]
                    = EvaluateFlush(evaluate, knownCards_[h] | (h == 0 ? hole_ : 0) | cards[h]);
            else
                values[h] = keyTable[keys[h] >> kKeyWeightShift];
        }
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
    }

    // The shape of the first handCount hands for DealValues<kShape>: four bits a hand from
    // bit 0, its cards to come (1 to 7) plus 8 when it is valued from a table (else by its
    // key when StudKeyCardsOf gives it one, else as dealt); 0 when some
    // hand gets no card or the range hand has its own table (combo: as for DealValues).
    template <class Value>
    static uint32_t ShapeOf(
        const StudValueTables<Value>& tables, const StudComboValues<Value>* combo, int handCount)
    {
        if (combo != nullptr && !combo->values.empty())
            return 0;
        uint32_t shape = 0;
        for (int h = 0; h < handCount; ++h) {
            if (tables.open[h] < 1 || tables.open[h] > 7)
                return 0;
            shape |= (uint32_t(tables.open[h]) | (tables.table[h] != nullptr ? 8u : 0u)) << (4 * h);
        }
        return shape;
    }

    // ShapeOf for a range hand with its own table (combo not empty), which counts as a table
    // for its hand: DealValues<kShape> values it from that table. 0 without one.
    template <class Value>
    static uint32_t ShapeOfOwnTable(
        const StudValueTables<Value>& tables, const StudComboValues<Value>* combo, int handCount)
    {
        if (combo == nullptr || combo->values.empty())
            return 0;
        const uint32_t shape
            = ShapeOf(tables, static_cast<const StudComboValues<Value>*>(nullptr), handCount);
        return shape == 0 ? 0 : (shape & ~15u) | uint32_t(combo->open) | 8u;
    }

    // True when some of the first handCount hands is valued by its key (combo: as for
    // DealValues); DealValues<0, false> values them as dealt instead, which leaves the
    // loop of a table without keyed hands the registers it had before keys.
    template <class Value>
    static bool UsesKeys(
        const StudValueTables<Value>& tables, const StudComboValues<Value>* combo, int handCount)
    {
        const bool ownTable = combo != nullptr && !combo->values.empty();
        for (int h = ownTable ? 1 : 0; h < handCount; ++h)
            if (tables.keyTable[h] != nullptr)
                return true;
        return false;
    }

    // The two-hand shapes every stud engine plays in a loop of its own: five known cards
    // (two to come, from a table) against three (four to come, by their key); and the range
    // hand from its own table (ShapeOfOwnTable) against a hand of five known cards, both with
    // two cards to come from a table, the usual range against a hand.
    static constexpr uint32_t kFiveAgainstThree = 0x4Au;
    static constexpr uint32_t kTwoTables = 0xAAu;

    // The shape of handCount hands that each get four cards, without a table: three known
    // cards each, the usual table of many hands.
    static constexpr uint32_t FourEach(int handCount)
    {
        return handCount >= 8 ? 0x44444444u : 0x44444444u & ((1u << (4 * handCount)) - 1);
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
    // The range hand's values for the combination held, over every pair of free cards.
    template <class Value, class Evaluate>
    [[gnu::noinline]] void FillComboValues(StudComboValues<Value>& combo, Evaluate evaluate)
    {
        const uint64_t known = knownCards_[0] | hole_;
        const uint64_t free = deck_.freeMask;
        for (uint64_t first = free; first != 0; first &= first - 1) {
            const uint64_t a = first & (~first + 1);
            const uint32_t indexA = StudValueTables<Value>::Extend(0, a);
            if (combo.open == 1) {
                combo.values[indexA] = evaluate(known | a);
                continue;
            }
            // Each pair valued once, for both orders of its cards.
            for (uint64_t second = free & ~(a | (a - 1)); second != 0; second &= second - 1) {
                const uint64_t b = second & (~second + 1);
                const uint32_t indexB = StudValueTables<Value>::Extend(0, b);
                const Value value = evaluate(known | a | b);
                combo.values[indexA * uint32_t(kDeckSize) + indexB] = value;
                combo.values[indexB * uint32_t(kDeckSize) + indexA] = value;
            }
        }
        combo.held = held_;
    }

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
        if (holeKeyCards_ != 0)
            holeKey_ = kRankKeyWords.words[holeKeyCards_][holeIndex_[0]]
                + kRankKeyWords.words[holeKeyCards_][holeIndex_[1]];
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
    int holeKeyCards_ = 0; // the range hand's StudKeyCardsOf, 0 without a range hand's key
    uint32_t holeKey_ = 0; // the hole cards' words in its key
    uint32_t communityHands_ = 0; // bit h: the community card is hand h's seventh card
    uint64_t communityTrials_ = 0;
};

} // namespace oddsmill
