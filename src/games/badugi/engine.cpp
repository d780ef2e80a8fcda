// The Badugi engine: setup (claims and trace), the trial kernel on the trial driver, and
// the results. Within a trial the random numbers are used in one fixed order: one deal per
// open slot, then per later draw the evaluator's numbers hand by hand followed by one deal
// per replaced card; the showdown uses none.
#include <bit>
#include <cstring>
#include <memory>
#include <type_traits>
#include <vector>

#include "eval/hand_value.h"
#include "games/badugi/evaluate_cases.h"
#include "games/badugi/final_hands.h"
#include "games/badugi/kernel.h"
#include "games/draw_exact.h"
#include "sim/slot_setup.h"

namespace oddsmill {

namespace {

    // Bits 16..23 of a value: 1 four cards, 2 three cards, anything else two or one (every
    // value the evaluator gives has 1 to 4 there).
    constexpr uint8_t kSizeClassOf[8] = { kSizeShort, kSizeBadugi, kSizeThree, kSizeShort,
        kSizeShort, kSizeShort, kSizeShort, kSizeShort };
    inline int SizeClassOf(BadugiValue value) { return kSizeClassOf[(value >> 16) & 7]; }

    // The free cards of one trial. A deal takes what DealCard would: r = the next number mod
    // the count of free cards, the r-th free card in index order.
    struct FreeCards {
        uint64_t mask;
        uint32_t remaining;
    };

    // kPlain: the generator holds no scripted values and the Deck holds enough cards for
    // any trial, so neither needs a check.
    template <bool kPlain, class Gen> inline int NextNumber(Gen& rng)
    {
        if constexpr (kPlain)
            return rng.NextPlain();
        else
            return rng.Next();
    }

    // The dealt card's index; kDeckSize, with no number drawn, when none is left.
    template <bool kPlain, class Gen> inline uint32_t DealFree(FreeCards& free, Gen& rng)
    {
        if constexpr (!kPlain) {
            if (free.remaining == 0) [[unlikely]]
                return kDeckSize;
        }
        const uint32_t r = ModDeckCountByProduct(uint32_t(NextNumber<kPlain>(rng)), free.remaining);
        const uint64_t bit = SelectBitMask(free.mask, int(r));
        free.mask &= ~bit;
        --free.remaining;
        return uint32_t(std::countr_zero(bit));
    }

    // A list of `count` positions (0..3, one per byte, zero past the count) as the plain
    // trial's deal loops read them: a byte 32 + 8 * position each, a shift by its low five
    // bits that is never zero, so that a loop runs while bytes are left.
    constexpr uint32_t kShiftMarks[kBadugiHandSize + 1] = { 0, 0x20, 0x2020, 0x202020, 0x20202020 };
    inline uint32_t ShiftList(uint32_t positions, int count)
    {
        return positions * 8 | kShiftMarks[count];
    }

    // A hand with no open slot: its value is fixed, and so is its KeepList when it keeps all
    // four cards (the one case that can keep all four draws no number).
    void KnowStartEvaluation(BadugiPlan& plan, int h)
    {
        plan.startValue[h] = EvaluateBadugiIndexes(plan.start[h]);
        plan.startValueKnown[h] = true;
        Rng unused;
        KeepList keep = kEmptyKeepList;
        EvaluateBadugiIndexes(plan.start[h], keep, unused);
        if (KeepEntry(keep, kBadugiHandSize - 1) != kKeepNone) {
            plan.startKeep[h] = keep;
            plan.startKeepKnown[h] = true;
            // Standing pat leaves the cards as they are, so the 3rd draw sees the same hand.
            for (int d = 0; d < kBadugiLaterDraws; ++d) {
                int thrown = 0;
                PackDiscards(keep, plan.startValue[h] & 0x1FFF, plan.limits[d][h], thrown);
                plan.startPat[d][h] = thrown == 0 && (d == 0 || plan.startPat[d - 1][h]);
            }
        }
    }

    void ClearCounters(BadugiHand& hand)
    {
        hand.counts = OutcomeCounts {};
        hand.finalHands = FinalHandCounts {};
        hand.pct = OutcomePercentages {};
        hand.winsBadugi = hand.lossesBadugi = hand.tiesBadugi = 0;
        hand.winsThree = hand.lossesThree = hand.tiesThree = 0;
        hand.winsShort = hand.lossesShort = hand.tiesShort = 0;
    }

    void StoreResults(BadugiHand& hand, const BadugiCounters& c, uint64_t trials)
    {
        const auto& win = c.byOutcome[kOutcomeWin];
        const auto& lose = c.byOutcome[kOutcomeLose];
        const auto& tie = c.byOutcome[kOutcomeTie];
        hand.winsBadugi = win[kSizeBadugi];
        hand.winsThree = win[kSizeThree];
        hand.winsShort = win[kSizeShort];
        hand.lossesBadugi = lose[kSizeBadugi];
        hand.lossesThree = lose[kSizeThree];
        hand.lossesShort = lose[kSizeShort];
        hand.tiesBadugi = tie[kSizeBadugi];
        hand.tiesThree = tie[kSizeThree];
        hand.tiesShort = tie[kSizeShort];
        hand.counts = c.shares;
        hand.counts.bySharers[0] = hand.lossesBadugi + hand.lossesThree + hand.lossesShort;
        hand.counts.bySharers[1] = hand.winsBadugi + hand.winsThree + hand.winsShort;
        hand.pct = Percentages(hand.counts, trials);

        const double n = double(trials);
        auto pct = [n](uint64_t counter) { return double(counter) * 100.0 / n; };
        hand.badugiWinPct = pct(hand.winsBadugi);
        hand.badugiLosePct = pct(hand.lossesBadugi);
        hand.badugiTiePct = pct(hand.tiesBadugi);
        hand.threeWinPct = pct(hand.winsThree);
        hand.threeLosePct = pct(hand.lossesThree);
        hand.threeTiePct = pct(hand.tiesThree);
        hand.shortWinPct = pct(hand.winsShort);
        hand.shortLosePct = pct(hand.lossesShort);
        hand.shortTiePct = pct(hand.tiesShort);
    }

} // namespace

template <bool kFinalHands>
BadugiTrialKernel<kFinalHands>::BadugiTrialKernel(const BadugiPlan& plan, const Deck& preparedDeck)
    : plan_(plan)
    , startFree_(preparedDeck.freeMask)
    , startRemaining_(preparedDeck.remaining)
    , roomy_(false)
    , startHands_ {}
    , slotEntries_ {}
    , stayCards_ {}
    , stayMask_ {}
    , slotKeys_ {}
    , openShifts_ {}
    , hands_ {}
    , values_ {}
    , counters_ {}
    , finalCards_ {}
{
    for (int h = 0; h < kBadugiMaxHands; ++h)
        startHands_[h] = hands_[h] = badugi_cases::PackHand(plan_.start[h]);
    uint32_t slots[kBadugiMaxHands] = {};
    int opens[kBadugiMaxHands] = {};
    for (int i = 0; i < plan_.openCount; ++i) {
        const int h = plan_.openPlace[i] / kBadugiHandSize;
        slots[h] |= uint32_t(plan_.openPlace[i] % kBadugiHandSize) << (8 * opens[h]++);
    }
    for (int h = 0; h < kBadugiMaxHands; ++h)
        openShifts_[h] = ShiftList(slots[h], opens[h]);
    // The most a trial can deal: every open slot, then four cards per hand and later draw.
    const int mostDealt = plan_.openCount + plan_.laterDraws * plan_.handCount * kBadugiHandSize;
    roomy_ = startRemaining_ >= mostDealt;

    // Every hand with one or two open slots looks its decisions up while its typed cards
    // stay: its showdown value, and its throw at each later draw. The tables cover every
    // card but the hand's own typed ones, so that discards shuffled back are covered too.
    const int tableDraws = plan_.evaluateEveryHand ? 0
        : plan_.laterDraws > 0                     ? plan_.laterDraws
                                                   : 1;
    auto tables = std::make_shared<std::vector<OpenSlotTable>>(
        size_t(tableDraws) * size_t(plan_.handCount));
    for (int h = 0; h < plan_.handCount; ++h) {
        bool open[kBadugiHandSize] = {};
        for (int i = 0; i < plan_.openCount; ++i) {
            if (plan_.openPlace[i] / kBadugiHandSize == h)
                open[plan_.openPlace[i] % kBadugiHandSize] = true;
        }
        uint64_t cards = (uint64_t(1) << kDeckSize) - 1;
        uint32_t typedMask = 0; // 0xFF in the bytes of the typed slots
        for (int p = 0; p < kBadugiHandSize; ++p) {
            if (!open[p]) {
                typedMask |= 0xFFu << (8 * p);
                cards &= ~(uint64_t(1) << plan_.start[h][p]);
            }
        }
        startHands_[h] &= typedMask;
        for (int d = 0; d < tableDraws; ++d) {
            OpenSlotTable& table = (*tables)[size_t(d * plan_.handCount + h)];
            table = BuildOpenSlotTable(plan_.start[h], open, plan_.limits[d][h], cards);
            if (table.openCount != 0) {
                slotEntries_[d][h] = table.entries.data();
                slotKeys_[h] = table.keys;
            }
        }
        const bool tabled = slotEntries_[0][h] != nullptr;
        stayCards_[h] = tabled ? startHands_[h] : 0xFFFFFFFFu;
        stayMask_[h] = tabled ? typedMask : 0xFFFFFFFFu;
    }
    slotTables_ = std::move(tables);
}

template <bool kFinalHands>
const uint8_t* BadugiTrialKernel<kFinalHands>::FinalCards(int hand) const
{
    uint8_t* cards = &finalCards_[hand * kBadugiHandSize];
    for (int k = 0; k < kBadugiHandSize; ++k)
        cards[k] = uint8_t(badugi_cases::PackedCard(hands_[hand], k));
    return cards;
}

template <bool kFinalHands>
template <bool kPlain, class Gen>
[[gnu::always_inline]] inline uint32_t BadugiTrialKernel<kFinalHands>::Choose(int d, int h,
    uint32_t hand, bool& keepKnown, bool& valueKnown, KeepList& keep, BadugiValue& value, int& n,
    Gen& rng) const
{
    if (TypedStay(h, hand)) {
        // The table's entry draws the numbers the evaluator would. A hand that stands pat
        // chooses again at the next draw, which draws no number for it.
        const OpenSlotEntry entry = slotEntries_[d][h][OpenSlotKey(slotKeys_[h], hand)];
        value = OpenSlotValue(entry);
        const uint32_t outcome
            = OpenSlotOutcome(OpenSlotChoice(entry), [&rng] { return NextNumber<kPlain>(rng); });
        const uint32_t list = OpenSlotDiscards(entry, outcome, n);
        keepKnown = false;
        valueKnown = n == 0;
        return list;
    }
    if (!keepKnown)
        value = badugi_cases::Evaluate<true, Gen>(hand, &keep, &rng);
    const uint32_t list = PackDiscards(keep, value & 0x1FFF, plan_.limits[d][h], n);
    keepKnown = valueKnown = n == 0;
    return list;
}

template <bool kFinalHands>
[[gnu::always_inline]] inline void BadugiTrialKernel<kFinalHands>::Showdown(
    int count, const uint32_t* hands, const bool* valueKnown, BadugiValue* values)
{
#pragma GCC unroll 8
    for (int h = 0; h < count; ++h) {
        if (valueKnown[h])
            continue;
        if (TypedStay(h, hands[h]))
            values[h] = OpenSlotValue(slotEntries_[0][h][OpenSlotKey(slotKeys_[h], hands[h])]);
        else
            values[h] = badugi_cases::Evaluate<false>(hands[h], nullptr, nullptr);
    }
    // The best value and the hands that share it, without branches (which hand is best is as
    // good as random).
    BadugiValue best = kBadugiWorst;
#pragma GCC unroll 8
    for (int h = 0; h < count; ++h)
        best = LowBeats(values[h], best) ? values[h] : best;
    if constexpr (!kFinalHands) {
        uint32_t bestSet = 0;
#pragma GCC unroll 8
        for (int h = 0; h < count; ++h)
            bestSet |= uint32_t(values[h] == best) << h;
        ++byBestSet_[bestSet][(best >> 16) & 7];
#pragma GCC unroll 8
        for (int h = 0; h < count; ++h)
            ++bySize_[h][(values[h] >> 16) & 7];
    } else {
        int sharers = -1;
#pragma GCC unroll 8
        for (int h = 0; h < count; ++h)
            sharers += values[h] == best ? 1 : 0;
            // The tally, and again by the size each hand finished with.
#pragma GCC unroll 8
        for (int h = 0; h < count; ++h) {
            const BadugiValue value = values[h];
            BadugiCounters& c = counters_[h];
            // Without branches: win 0, lose 1, tie 2; a hand that did not tie adds nothing to the
            // ties by size (a lone best value adds its 0 to the wins, which are set at the end).
            const uint32_t lost = LowBeats(best, value);
            const uint32_t tied = (lost ^ 1u) & uint32_t(sharers != 0);
            ++c.byOutcome[lost * kOutcomeLose + tied * kOutcomeTie][SizeClassOf(value)];
            c.shares.bySharers[sharers + 1] += tied;
            // The hands sharing the pot with this one, itself included; 0 when it lost.
            const int sharing = int(lost ^ 1u) * (sharers + 1);
            const uint64_t units = PotUnits(sharing);
            FinalHandCounts& finals = finalHands_[h];
            const int row = BadugiFinalRowOf(value);
            finals.Count(row, sharing == 1, units);
            if (row == kFinalFourCards)
                finals.Count(BadugiFourCardRowOf(value), sharing == 1, units);
        }
    }
}

template <bool kFinalHands>
template <bool kPlain>
[[gnu::always_inline]] inline EngineStatus BadugiTrialKernel<kFinalHands>::Trial(Rng& rng)
{
    using badugi_cases::ReplaceCard;
    // The plan's counts in locals: the stores to the hands could otherwise alias them.
    const int handCount = plan_.handCount;
    const int laterDraws = plan_.laterDraws;
    const int openCount = plan_.openCount;
    FreeCards free { startFree_, uint32_t(startRemaining_) };
    std::memcpy(hands_, startHands_, sizeof hands_);
    if constexpr (!kPlain)
        shuffleCount_ = 0;

    // A hand's last evaluation stays good while its cards are unchanged. Re-evaluating would
    // draw nothing either: only a four-card KeepList can leave a hand unchanged, and that
    // case draws no number.
    bool keepKnown[kBadugiMaxHands];
    bool valueKnown[kBadugiMaxHands];
    KeepList keeps[kBadugiMaxHands];
    // Whole fixed-size arrays: a copy of known length needs no call.
    std::memcpy(keepKnown, plan_.startKeepKnown, sizeof keepKnown);
    std::memcpy(valueKnown, plan_.startValueKnown, sizeof valueKnown);
    std::memcpy(keeps, plan_.startKeep, sizeof keeps);
    std::memcpy(values_, plan_.startValue, sizeof values_);

    // Step 1. Deal the open slots in list order: the first draw.
    for (int i = 0; i < openCount; ++i) {
        const uint32_t card = DealFree<kPlain>(free, rng);
        if (card == kDeckSize) [[unlikely]]
            return EngineStatus::DeckRanOut;
        const int place = plan_.openPlace[i];
        uint32_t& hand = hands_[place / kBadugiHandSize];
        hand = ReplaceCard(hand, place % kBadugiHandSize, card);
    }

    // Step 2. The later draws. Every hand chooses before any replacement is dealt, so the
    // evaluator's numbers of all hands come before the draw's deals.
    for (int d = 0; d < laterDraws; ++d) {
        // Every hand writes four entries and moves on by its count. A local array: byte
        // stores to it cannot alias the kernel's state.
        uint8_t replacePlace[kBadugiMaxOpen]; // hand * 4 + slot
        int replaceCount = 0;
        for (int h = 0; h < handCount; ++h) {
            if (plan_.startPat[d][h])
                continue;
            int n;
            const uint32_t list = Choose<kPlain>(
                d, h, hands_[h], keepKnown[h], valueKnown[h], keeps[h], values_[h], n, rng);
            const uint32_t places = list + 0x04040404u * uint32_t(h);
            std::memcpy(&replacePlace[replaceCount], &places, sizeof places);
            replaceCount += n;
        }
        // The hands as the draw's deals begin: what the drawing hand threw in this draw,
        // should the Deck run out while it draws. Only a Deck that can run out needs it.
        uint32_t drawStart[kBadugiMaxHands];
        if constexpr (!kPlain)
            std::memcpy(drawStart, hands_, sizeof drawStart);
        for (int r = 0; r < replaceCount; ++r) {
            uint32_t card = DealFree<kPlain>(free, rng);
            if (card == kDeckSize) [[unlikely]] {
                if constexpr (kPlain)
                    return EngineStatus::DeckRanOut; // not reached: the Deck holds enough
                else {
                    // Step 2b. The discards go back into the empty Deck.
                    const int drawer = replacePlace[r] / kBadugiHandSize;
                    free.mask = ShuffleDiscardsBack(
                        free.mask, drawStart, replacePlace, replaceCount, drawer);
                    free.remaining = uint32_t(std::popcount(free.mask));
                    card = DealFree<kPlain>(free, rng);
                    if (card == kDeckSize)
                        return EngineStatus::DeckRanOut;
                }
            }
            const int place = replacePlace[r];
            uint32_t& hand = hands_[place / kBadugiHandSize];
            hand = ReplaceCard(hand, place % kBadugiHandSize, card);
        }
    }

    // Steps 3 and 4. Showdown and tally.
    Showdown(handCount, hands_, valueKnown, values_);
    if constexpr (!kPlain)
        shuffledTrials_ += shuffleCount_ > 0 ? 1 : 0;
    // Every dealt card is free again for the next trial: the mask was the trial's own.
    return EngineStatus::Ok;
}

template <bool kFinalHands>
template <int kHands, int kLaterDraws>
[[gnu::always_inline]] inline void BadugiTrialKernel<kFinalHands>::PlainTrial(RngStream& rng)
{
    // Trial<true> with the hand count and the draws fixed: every loop over the hands and the
    // draws unrolls, so the hands, their values and their choices live in registers and each
    // draw reads its tables at fixed offsets. The deals go hand by hand, each through its own
    // slots or discards in order, which is the order of Trial's lists.
    using badugi_cases::ReplaceCard;
    FreeCards free { startFree_, uint32_t(startRemaining_) };
    uint32_t hands[kHands];
    bool keepKnown[kHands], valueKnown[kHands];
    KeepList keeps[kHands];
    BadugiValue values[kHands];
#pragma GCC unroll 8
    for (int h = 0; h < kHands; ++h) {
        hands[h] = startHands_[h];
        keepKnown[h] = plan_.startKeepKnown[h];
        valueKnown[h] = plan_.startValueKnown[h];
        keeps[h] = plan_.startKeep[h];
        values[h] = plan_.startValue[h];
    }

    // Step 1. The open slots.
#pragma GCC unroll 8
    for (int h = 0; h < kHands; ++h) {
        // The open slots of startHands_ hold zero: each card goes in by its shift alone.
        for (uint32_t shifts = openShifts_[h]; shifts != 0; shifts >>= 8)
            hands[h] |= DealFree<true>(free, rng) << (shifts & 31);
    }

    // Step 2. The later draws: every hand chooses, then every hand is dealt.
#pragma GCC unroll 2
    for (int d = 0; d < kLaterDraws; ++d) {
        uint32_t lists[kHands];
        int counts[kHands];
#pragma GCC unroll 8
        for (int h = 0; h < kHands; ++h) {
            counts[h] = 0;
            lists[h] = 0;
            if (plan_.startPat[d][h])
                continue;
            lists[h] = Choose<true>(
                d, h, hands[h], keepKnown[h], valueKnown[h], keeps[h], values[h], counts[h], rng);
        }
#pragma GCC unroll 8
        for (int h = 0; h < kHands; ++h) {
            for (uint32_t shifts = ShiftList(lists[h], counts[h]); shifts != 0; shifts >>= 8) {
                const uint32_t shift = shifts & 31;
                hands[h] = (hands[h] & ~(0xFFu << shift)) | DealFree<true>(free, rng) << shift;
            }
        }
    }

    // Steps 3 and 4. Showdown and tally.
    Showdown(kHands, hands, valueKnown, values);
#pragma GCC unroll 8
    for (int h = 0; h < kHands; ++h) {
        hands_[h] = hands[h];
        values_[h] = values[h];
    }
}

template <bool kFinalHands>
template <int kHands, int kLaterDraws>
void BadugiTrialKernel<kFinalHands>::PlainBlock(Rng& rng, uint64_t count)
{
    // The generator's bare state in a local whose address never escapes, so that it can stay
    // in registers from trial to trial.
    RngStream local = rng.Stream();
    for (uint64_t t = 0; t < count; ++t)
        PlainTrial<kHands, kLaterDraws>(local);
    rng.Resume(local);
}

template <bool kFinalHands>
uint64_t BadugiTrialKernel<kFinalHands>::ShuffleDiscardsBack(uint64_t freeMask,
    const uint32_t drawStart[kBadugiMaxHands], const uint8_t* replacePlace, int replaceCount,
    int drawer)
{
    using badugi_cases::PackedCard;
    uint64_t stayOut = plan_.deadCards;
    for (int h = 0; h < plan_.handCount; ++h) {
        for (int k = 0; k < kBadugiHandSize; ++k)
            stayOut |= uint64_t(1) << PackedCard(hands_[h], k);
    }
    for (int r = 0; r < replaceCount; ++r) {
        const int place = replacePlace[r];
        if (place / kBadugiHandSize == drawer)
            stayOut |= uint64_t(1) << PackedCard(drawStart[drawer], place % kBadugiHandSize);
    }
    constexpr uint64_t kEveryCard = (uint64_t(1) << kDeckSize) - 1;
    const uint64_t back = kEveryCard & ~freeMask & ~stayOut;
    if (shuffleCount_ < kShufflesKept)
        shuffledBack_[shuffleCount_] = back;
    ++shuffleCount_;
    return freeMask | back;
}

template <bool kFinalHands> EngineStatus BadugiTrialKernel<kFinalHands>::RunTrial(Rng& rng)
{
    return Trial<false>(rng);
}

template <bool kFinalHands>
EngineStatus BadugiTrialKernel<kFinalHands>::RunBlock(Rng& rng, uint64_t, uint64_t count)
{
    // A generator with no scripted values left stays so for the whole block: its trials
    // skip the check on every number, and with cards enough the check on every deal.
    if (roomy_ && !rng.Scripted()) {
        using Block = void (BadugiTrialKernel::*)(Rng&, uint64_t);
        static constexpr Block kBlocks[kBadugiMaxHands][kBadugiLaterDraws + 1] = {
            { &BadugiTrialKernel::PlainBlock<1, 0>, &BadugiTrialKernel::PlainBlock<1, 1>,
                &BadugiTrialKernel::PlainBlock<1, 2> },
            { &BadugiTrialKernel::PlainBlock<2, 0>, &BadugiTrialKernel::PlainBlock<2, 1>,
                &BadugiTrialKernel::PlainBlock<2, 2> },
            { &BadugiTrialKernel::PlainBlock<3, 0>, &BadugiTrialKernel::PlainBlock<3, 1>,
                &BadugiTrialKernel::PlainBlock<3, 2> },
            { &BadugiTrialKernel::PlainBlock<4, 0>, &BadugiTrialKernel::PlainBlock<4, 1>,
                &BadugiTrialKernel::PlainBlock<4, 2> },
            { &BadugiTrialKernel::PlainBlock<5, 0>, &BadugiTrialKernel::PlainBlock<5, 1>,
                &BadugiTrialKernel::PlainBlock<5, 2> },
            { &BadugiTrialKernel::PlainBlock<6, 0>, &BadugiTrialKernel::PlainBlock<6, 1>,
                &BadugiTrialKernel::PlainBlock<6, 2> },
        };
        (this->*kBlocks[plan_.handCount - 1][plan_.laterDraws])(rng, count);
        return EngineStatus::Ok;
    }
    for (uint64_t t = 0; t < count; ++t) {
        const EngineStatus status = Trial<false>(rng);
        if (status != EngineStatus::Ok) [[unlikely]]
            return status;
    }
    return EngineStatus::Ok;
}

template <bool kFinalHands> BadugiCounters BadugiTrialKernel<kFinalHands>::Counters(int hand) const
{
    if constexpr (kFinalHands)
        return counters_[hand];
    BadugiCounters c;
    auto& lose = c.byOutcome[kOutcomeLose];
    for (int f = 0; f < kSizeFields; ++f)
        lose[kSizeClassOf[f]] += bySize_[hand][f];
    for (int set = 1; set < (1 << kBadugiMaxHands); ++set) {
        if (((set >> hand) & 1) == 0)
            continue;
        const int sharing = std::popcount(uint32_t(set));
        for (int f = 0; f < kSizeFields; ++f) {
            const uint64_t n = byBestSet_[set][f];
            c.byOutcome[sharing == 1 ? kOutcomeWin : kOutcomeTie][kSizeClassOf[f]] += n;
            lose[kSizeClassOf[f]] -= n;
            if (sharing > 1)
                c.shares.bySharers[sharing] += n;
        }
    }
    return c;
}

template <bool kFinalHands>
void BadugiTrialKernel<kFinalHands>::Merge(const BadugiTrialKernel& other)
{
    for (int h = 0; h < kBadugiMaxHands; ++h) {
        BadugiCounters& mine = counters_[h];
        const BadugiCounters& theirs = other.counters_[h];
        for (int o = 0; o < kOutcomes; ++o) {
            for (int s = 0; s < kSizeClasses; ++s)
                mine.byOutcome[o][s] += theirs.byOutcome[o][s];
        }
        mine.shares.Add(theirs.shares);
        if constexpr (kFinalHands)
            finalHands_[h].Add(other.finalHands_[h]);
        for (int f = 0; f < kSizeFields; ++f)
            bySize_[h][f] += other.bySize_[h][f];
    }
    for (int set = 0; set < (1 << kBadugiMaxHands); ++set) {
        for (int f = 0; f < kSizeFields; ++f)
            byBestSet_[set][f] += other.byBestSet_[set][f];
    }
    shuffledTrials_ += other.shuffledTrials_;
}

template class BadugiTrialKernel<false>;
template class BadugiTrialKernel<true>;

namespace {

    // The trials on the kernel the run asks for; with Ok, the merged counts into sim.
    template <class Kernel>
    EngineStatus PlayTrials(BadugiSim& sim, const BadugiPlan& plan, const Deck& deck,
        uint64_t trials, uint64_t runKey, const RunControl& control)
    {
        Kernel kernel(plan, deck);
        const EngineStatus status = RunTrials(kernel, trials, runKey, control);
        if (status != EngineStatus::Ok)
            return status;
        constexpr bool kCounted = std::is_same_v<Kernel, BadugiFinalHandsKernel>;
        for (int h = 0; h < sim.handCount; ++h) {
            StoreResults(sim.hands[h], kernel.Counters(h), trials);
            if constexpr (kCounted)
                sim.hands[h].finalHands = kernel.FinalHands(h);
        }
        sim.shuffledTrials = kernel.ShuffledTrials();
        sim.countedFinalHands = kCounted;
        return status;
    }

    // Exact mode, one draw: every deal of the open positions by the Badugi value, each hand's
    // deals classed by its final-hands row (the four-card hands by their top card).
    EngineStatus EnumerateDeals(BadugiSim& sim, const Deck& deck, const RunControl& control)
    {
        auto score = [](uint64_t cards) {
            uint8_t indexes[kBadugiHandSize];
            int n = 0;
            for (uint64_t rest = cards; rest != 0; rest &= rest - 1)
                indexes[n++] = uint8_t(std::countr_zero(rest));
            const BadugiValue value = EvaluateBadugiIndexes(indexes);
            const int row = BadugiFinalRowOf(value);
            return std::pair<uint32_t, int> { value,
                row == kFinalFourCards ? BadugiFourCardRowOf(value) : row };
        };
        DrawExactCounts counts[kDrawExactMaxHands];
        const EngineStatus status = EnumerateDrawRecord(sim, deck.freeMask, control, score, counts);
        if (status != EngineStatus::Ok)
            return status;
        for (int h = 0; h < sim.handCount; ++h) {
            BadugiCounters c;
            for (int s = 0; s <= kMaxSharers; ++s) {
                const int outcome = s == 0 ? kOutcomeLose : s == 1 ? kOutcomeWin : kOutcomeTie;
                for (int row = 0; row < kBadugiFinalRows; ++row) {
                    const uint64_t n = counts[h].deals[s][row];
                    const int size = row < kFinalThreeCards ? kSizeBadugi
                        : row == kFinalThreeCards           ? kSizeThree
                                                            : kSizeShort;
                    c.byOutcome[outcome][size] += n;
                    c.shares.bySharers[s] += s >= 2 ? n : 0;
                }
            }
            StoreResults(sim.hands[h], c, sim.exactDeals);
            if (control.finalHands) {
                FinalHandCounts& finals = sim.hands[h].finalHands;
                for (int row = kFinalBadugiFour; row <= kFinalBadugiKing; ++row) {
                    AddFinalHandRow(finals, kFinalFourCards, counts[h], row);
                    AddFinalHandRow(finals, row, counts[h], row);
                }
                for (int row = kFinalThreeCards; row < kBadugiFinalRows; ++row)
                    AddFinalHandRow(finals, row, counts[h], row);
            }
        }
        sim.countedFinalHands = control.finalHands;
        return status;
    }

} // namespace

EngineStatus SetupBadugi(BadugiSim& sim, Deck& deck, BadugiPlan& plan, Trace& trace)
{
    plan = BadugiPlan {};
    plan.handCount = sim.handCount;
    sim.shuffledTrials = 0;
    sim.countedFinalHands = false;
    sim.exactDeals = 0;
    plan.laterDraws = sim.draws > 1 ? sim.draws - 1 : 0;
    trace.Print("----------\nBadigu sim - %d hands, %d sims\n\n", sim.handCount, sim.trials);
    const EngineStatus status
        = ClaimSlots(deck, LayoutOf(sim, kBadugiHandSize), trace, sim.dupRank, sim.dupSuit);
    if (status != EngineStatus::Ok)
        return status;

    for (int h = 0; h < sim.handCount; ++h) {
        BadugiHand& hand = sim.hands[h];
        const int openBefore = plan.openCount;
        for (int p = 0; p < kBadugiHandSize; ++p) {
            const CardSlot& slot = hand.slots[p];
            if (slot.known != 0)
                plan.start[h][p] = uint8_t(CardIndex(deck, slot.card));
            else
                plan.openPlace[plan.openCount++] = uint8_t(h * kBadugiHandSize + p);
        }
        ClearCounters(hand);
        plan.limits[0][h] = LimitsOf(hand.standard2);
        plan.limits[1][h] = LimitsOf(hand.standard3);
        if (plan.openCount == openBefore)
            KnowStartEvaluation(plan, h);
    }
    for (int i = 0; i < sim.deadCount; ++i)
        plan.deadCards |= uint64_t(1) << CardIndex(deck, sim.dead[i].card);
    return EngineStatus::Ok;
}

EngineStatus RunBadugiEngine(
    BadugiSim& sim, Rng& launchRng, const RunControl& control, Trace& trace)
{
    Deck deck;
    BadugiPlan plan;
    const SlotLayout layout = LayoutOf(sim, kBadugiHandSize);
    sim.status = SetupBadugi(sim, deck, plan, trace);
    if (sim.status != EngineStatus::Ok) {
        ForgetSlotCards(layout);
        return sim.status;
    }

    if (control.exact) {
        sim.status
            = sim.draws == 1 ? EnumerateDeals(sim, deck, control) : EngineStatus::NoExactMode;
    } else {
        const uint64_t runKey = launchRng.DrawRunKey();
        const uint64_t trials = uint64_t(uint32_t(sim.trials));
        sim.status = control.finalHands
            ? PlayTrials<BadugiFinalHandsKernel>(sim, plan, deck, trials, runKey, control)
            : PlayTrials<BadugiKernel>(sim, plan, deck, trials, runKey, control);
    }
    ForgetSlotCards(layout);
    if (sim.status != EngineStatus::Ok)
        return sim.status;

    trace.Print("----------\nResults:\n");
    for (int h = 0; h < sim.handCount; ++h)
        TraceHandResult(trace, h, sim.hands[h].pct);
    return sim.status;
}

} // namespace oddsmill
