#include "games/stud_hilo/engine.h"

#include <vector>

#include "eval/evaluators.h"
#include "games/stud_hilo/final_hands.h"
#include "games/stud_range/category_outcomes.h"
#include "games/stud_range/stud_exact.h"

namespace oddsmill {

namespace {

    // A hand's high value and its eight-or-better low (0 for none).
    struct HiLoValue {
        HandValue high;
        uint16_t low;
    };

    // The high value `high` of the hand `masks` with its eight-or-better low.
    inline HiLoValue WithLowEight(HandValue high, const SuitMasks& masks)
    {
        return { high,
            EvaluateLowEight(
                RankMask(masks.suits[0] | masks.suits[1] | masks.suits[2] | masks.suits[3])) };
    }

    inline HiLoValue EvaluateHiLo(uint64_t cards)
    {
        const SuitMasks masks = SuitMasksOf(cards);
        return WithLowEight(EvaluateHighPacked(PackSuitMasks(masks)), masks);
    }

    // EvaluateHiLo, and for a hand known to hold five of a suit the ladder at once.
    struct HiLoEvaluation {
        HiLoValue operator()(uint64_t cards) const { return EvaluateHiLo(cards); }
        HiLoValue Flush(uint64_t cards) const
        {
            const SuitMasks masks = SuitMasksOf(cards);
            return WithLowEight(EvaluateHighLadder(masks), masks);
        }
    };

    // One worker: its own Deck (inside the dealer) and counters. Copyable, pointer-free apart
    // from the shared read-only setup. kCommunity: the table is short of seventh-street
    // cards (DealsCommunityCard). kFinalHands: also count each hand's final hand (a run
    // that asks for them); the plain instance does nothing more than before.
    template <bool kCommunity, bool kFinalHands = false> class HiLoKernel {
    public:
        // tables: built for deal (BuildStudValueTables), outliving the kernel; used only
        // without kCommunity.
        HiLoKernel(const StudDeal& deal, const RangeBlock* range, uint64_t perCombo,
            const StudValueTables<HiLoValue>* tables)
            : dealer_(deal, range, perCombo)
            , handCount_(deal.handCount)
            , range_(deal.rangeHand ? range : nullptr)
            , perCombo_(perCombo)
            , tables_(tables)
            , comboValues_(deal, perCombo)
            , categories_(range_ != nullptr ? kCategoryCount : 1)
            , counts_(size_t(categories_) * kStudMaxHands)
            , tallies_(handCount_ <= kHiLoTallyMaxHands ? categories_ : 0)
        {
            if constexpr (kFinalHands) {
                if (handCount_ <= kHiLoTallyMaxHands)
                    finalTally_.Size(handCount_);
            }
        }

        // With a range hand, each category of combinations has its own counters (and tally),
        // so what a part of the range did costs nothing per trial: a run of one combination
        // just counts into its category's.
        EngineStatus RunBlock(Rng& rng, uint64_t firstTrial, uint64_t count)
        {
            dealer_.BeginBlock(firstTrial);
            return ForEachComboRun(range_, perCombo_, firstTrial, firstTrial + count,
                [&](uint64_t first, uint64_t end, int category) {
                    const size_t slot = range_ != nullptr ? size_t(category) : 0;
                    counting_ = &counts_[slot * kStudMaxHands];
                    tally_ = tallies_.empty() ? nullptr : &tallies_[slot];
                    return PlayRun(rng, first, end);
                });
        }

        void Merge(const HiLoKernel& other)
        {
            dealer_.Merge(other.dealer_);
            for (size_t i = 0; i < counts_.size(); ++i)
                counts_[i].Add(other.counts_[i]);
            for (size_t i = 0; i < tallies_.size(); ++i)
                tallies_[i].Add(other.tallies_[i]);
            if constexpr (kFinalHands) {
                finalTally_.Add(other.finalTally_);
                for (int h = 0; h < handCount_; ++h)
                    finalHands_[h].Add(other.finalHands_[h]);
            }
        }

        // Once the workers are merged: the hands' counts over every category, and a
        // category's (with a range hand).
        HiLoCounters Counts(int hand)
        {
            DrainTallies();
            HiLoCounters total;
            for (int c = 0; c < categories_; ++c)
                total.Add(counts_[size_t(c) * kStudMaxHands + size_t(hand)]);
            return total;
        }
        const HiLoCounters& CategoryCounts(int category, int hand)
        {
            DrainTallies();
            return counts_[size_t(category) * kStudMaxHands + size_t(hand)];
        }
        uint64_t CommunityTrials() const { return dealer_.CommunityTrials(); }
        // Once the workers are merged.
        const FinalHandCounts& FinalHands(int hand)
        {
            finalTally_.Drain(finalHands_);
            return finalHands_[hand];
        }

    private:
        // Trials [firstTrial, end), consecutive after BeginBlock, into counting_ (or, with
        // few hands, tally_). Members rather than arguments: the loop has no register to spare.
        // Dealt one by one while the generator is scripted (or the table deals a community
        // card), then on the fast path.
        EngineStatus PlayRun(Rng& rng, uint64_t firstTrial, uint64_t end)
        {
            uint64_t trial = firstTrial;
            for (; trial < end && (kCommunity || rng.Scripted()); ++trial) {
                // Step 1. Deal: the range hand's combination, then every open position.
                uint64_t cards[kStudMaxHands];
                if (!dealer_.template DealTrial<kCommunity>(rng, trial, cards))
                    return EngineStatus::DeckRanOut;
                // Step 2. Evaluate each hand once for high and once for low.
                HandValue highs[kStudMaxHands];
                uint16_t lows[kStudMaxHands];
                for (int h = 0; h < handCount_; ++h) {
                    const HiLoValue value = EvaluateHiLo(cards[h]);
                    highs[h] = value.high;
                    lows[h] = value.low;
                }
                Score(highs, lows);
                // Step 4. Return the dealt cards; the hole cards stay with their combination.
                dealer_.ReturnDealt();
            }
            if constexpr (!kCommunity) {
                if (trial < end)
                    PlayPlain(rng, trial, end);
            }
            return EngineStatus::Ok;
        }

        // The fast path: a generator without scripted values, cards enough for every hand.
        __attribute__((flatten)) void PlayPlain(Rng& rng, uint64_t firstTrial, uint64_t end)
        {
            StudComboValues<HiLoValue>* combo
                = comboValues_.values.empty() ? nullptr : &comboValues_;
            // Keyed hands (or none) known at compile time: see StudDealer::UsesKeys.
            const bool keys = StudDealer::UsesKeys(*tables_, combo, handCount_);
            // StudDealer's two-hand shapes, each in a loop of its own.
            constexpr uint32_t kFiveAgainstThree = StudDealer::kFiveAgainstThree;
            if (handCount_ == 2 && StudDealer::ShapeOf(*tables_, combo, 2) == kFiveAgainstThree) {
                PlayHandsApart<2, true, kFiveAgainstThree>(rng, firstTrial, end, combo);
                return;
            }
            constexpr uint32_t kTwoTables = StudDealer::kTwoTables;
            if (handCount_ == 2 && StudDealer::ShapeOfOwnTable(*tables_, combo, 2) == kTwoTables) {
                PlayHands<2, false, kTwoTables>(rng, firstTrial, end, combo);
                return;
            }
            WithHandCount(handCount_, [&](auto hands) {
                if (keys)
                    PlayHandsApart<hands(), true>(rng, firstTrial, end, combo);
                else
                    PlayHands<hands(), false>(rng, firstTrial, end, combo);
            });
        }

        // A trial loop of keyed hands in a function of its own: its deal's registers then
        // owe nothing to the other loops'. The loops without keys keep theirs better inside
        // PlayPlain, as measured (fewer instructions a trial either way).
        template <int kHands, bool kKeyed, uint32_t kShape = 0>
        [[gnu::noinline]] __attribute__((flatten)) void PlayHandsApart(
            Rng& rng, uint64_t firstTrial, uint64_t end, StudComboValues<HiLoValue>* combo)
        {
            PlayHands<kHands, kKeyed, kShape>(rng, firstTrial, end, combo);
        }

        // One trial loop, on a local copy of the generator, whose state so stays in registers.
        template <int kHands, bool kKeyed, uint32_t kShape = 0>
        __attribute__((always_inline)) void PlayHands(
            Rng& blockRng, uint64_t firstTrial, uint64_t end, StudComboValues<HiLoValue>* combo)
        {
            Rng rng = blockRng;
            for (uint64_t trial = firstTrial; trial < end; ++trial) {
                HiLoValue values[kStudMaxHands];
                dealer_.template DealValues<kShape, kKeyed>(
                    rng, trial, *tables_, combo, kHands, values, HiLoEvaluation {});
                HandValue highs[kStudMaxHands];
                uint16_t lows[kStudMaxHands];
                for (int h = 0; h < kHands; ++h) {
                    highs[h] = values[h].high;
                    lows[h] = values[h].low;
                }
                Score<kHands>(highs, lows);
            }
            blockRng = rng;
        }

        // Step 3. Share the two half pots: tallied by outcome when the hands are few,
        // which keeps the loop free of branches on who won.
        // kHands: handCount_ when known at compile time, else 0.
        template <int kHands = 0> void Score(const HandValue* highs, const uint16_t* lows)
        {
            const int handCount = kHands > 0 ? kHands : handCount_;
            if constexpr (kFinalHands) {
                const uint32_t outcome = HiLoOutcome(highs, lows, handCount);
                if (handCount <= kHiLoTallyMaxHands) {
                    ++tally_->trials[outcome];
                    finalTally_.Count(outcome, lows, handCount);
                } else {
                    AddHiLoOutcome(outcome, handCount, 1, counting_);
                    for (int h = 0; h < handCount; ++h)
                        CountHiLoFinalHand(
                            outcome, h, handCount, HiLoFinalRowOf(lows[h]), 1, finalHands_[h]);
                }
            } else if (handCount <= kHiLoTallyMaxHands)
                ++tally_->trials[HiLoOutcome(highs, lows, handCount)];
            else
                ScoreHiLoTrial(highs, lows, handCount, counting_);
        }

        void DrainTallies()
        {
            for (size_t c = 0; c < tallies_.size(); ++c)
                tallies_[c].Drain(handCount_, &counts_[c * kStudMaxHands]);
        }

        StudDealer dealer_;
        int handCount_;
        const RangeBlock* range_;
        uint64_t perCombo_;
        const StudValueTables<HiLoValue>* tables_;
        StudComboValues<HiLoValue> comboValues_; // this worker's, for the range hand
        int categories_; // counter sets: one per category with a range hand, else one
        std::vector<HiLoCounters> counts_; // kStudMaxHands per set
        std::vector<HiLoTally> tallies_; // one per set, with few hands only
        // The set of the combination being played, pointed anew before every run of trials
        // (a worker copies the prototype's pointers with it).
        HiLoCounters* counting_ = nullptr;
        HiLoTally* tally_ = nullptr; // its tally
        // Only with kFinalHands: the counts, and with few hands their tally.
        FinalHandCounts finalHands_[kStudMaxHands] = {};
        HiLoFinalTally finalTally_;
    };

    // The trials on the kernel of the table's kind; with Ok, the merged counts into sim.
    template <bool kCommunity, bool kFinalHands>
    EngineStatus PlayTrials(StudHiLoSim& sim, const StudDeal& deal, uint64_t trialsToRun,
        uint64_t runKey, const RunControl& control)
    {
        StudValueTables<HiLoValue> tables;
        if constexpr (!kCommunity)
            BuildStudValueTables(deal, tables, [](uint64_t cards) { return EvaluateHiLo(cards); });
        HiLoKernel<kCommunity, kFinalHands> kernel(
            deal, sim.rangeHand ? &sim.range : nullptr, sim.perCombo, &tables);
        const EngineStatus status = RunTrials(kernel, trialsToRun, runKey, control);
        if (status != EngineStatus::Ok)
            return status;
        for (int h = 0; h < sim.handCount; ++h) {
            sim.hands[h].counts = kernel.Counts(h);
            if constexpr (kFinalHands)
                sim.hands[h].finalHands = kernel.FinalHands(h);
        }
        sim.countedFinalHands = kFinalHands;
        if (sim.rangeHand)
            for (int c = 0; c < kCategoryCount; ++c)
                for (int h = 0; h < sim.handCount; ++h)
                    sim.categories[c][h] = kernel.CategoryCounts(c, h);
        sim.communityTrials = kernel.CommunityTrials();
        return status;
    }

    template <bool kCommunity>
    EngineStatus PlayTrials(StudHiLoSim& sim, const StudDeal& deal, uint64_t trialsToRun,
        uint64_t runKey, const RunControl& control)
    {
        return control.finalHands
            ? PlayTrials<kCommunity, true>(sim, deal, trialsToRun, runKey, control)
            : PlayTrials<kCommunity, false>(sim, deal, trialsToRun, runKey, control);
    }

    // How the last hand's completions free of `used` stand against the best high and low
    // before them: high above / level (else below), low better / level / none (else worse),
    // and the pairs of the two. Apart from its callers, with no pointer that may alias, and
    // with the tests as plain 0/1 conversions (GCC 12 leaves the loop scalar for "? 1 : 0"),
    // so that the loop vectorises.
    struct LastWays {
        uint32_t all = 0, hAbove = 0, hLevel = 0, lBetter = 0, lLevel = 0, lNone = 0;
        uint32_t aboveBetter = 0, aboveLevel = 0, aboveNone = 0;
        uint32_t levelBetter = 0, levelLevel = 0, levelNone = 0;
    };

    [[gnu::noinline]] LastWays CountLastWays(const uint64_t* __restrict masks,
        const HandValue* __restrict highs, const uint32_t* __restrict lows, size_t size,
        uint64_t used, HandValue bestHigh, uint32_t bestLow)
    {
        uint32_t all = 0, hAbove = 0, hLevel = 0, lBetter = 0, lLevel = 0, lNone = 0;
        uint32_t aboveBetter = 0, aboveLevel = 0, aboveNone = 0;
        uint32_t levelBetter = 0, levelLevel = 0, levelNone = 0;
        for (size_t i = 0; i < size; ++i) {
            const uint32_t ok = uint32_t((masks[i] & used) == 0);
            const uint32_t above = ok & uint32_t(HighBeats(highs[i], bestHigh));
            const uint32_t level = ok & uint32_t(highs[i] == bestHigh);
            const uint32_t none = ok & uint32_t(lows[i] == kNoLowKey);
            const uint32_t better = ok & uint32_t(LowBeats(lows[i], bestLow));
            // A hand without a low is level with a best of none only in its key.
            const uint32_t same
                = ok & uint32_t(lows[i] == bestLow) & uint32_t(lows[i] != kNoLowKey);
            all += ok;
            hAbove += above;
            hLevel += level;
            lBetter += better;
            lLevel += same;
            lNone += none;
            aboveBetter += above & better;
            aboveLevel += above & same;
            aboveNone += above & none;
            levelBetter += level & better;
            levelLevel += level & same;
            levelNone += level & none;
        }
        return { all, hAbove, hLevel, lBetter, lLevel, lNone, aboveBetter, aboveLevel, aboveNone,
            levelBetter, levelLevel, levelNone };
    }

    // Exact mode's tally: each hand's counters over every deal, one set per range category
    // with a range hand. Few hands are tallied by outcome, as the trials are.
    class HiLoExactTally {
    public:
        static constexpr bool kLows = true;

        HiLoExactTally(int handCount, bool rangeHand)
            : handCount_(handCount)
            , sets_(rangeHand ? kCategoryCount : 1)
            , counts_(size_t(sets_) * kStudMaxHands)
            , tally_(handCount <= kHiLoTallyMaxHands ? 1 : 0)
        {
        }

        // The deals whose first hand takes completions [first, end) of its table.
        void Play(const CompletionTables& tables, size_t first, size_t end)
        {
            counting_ = &counts_[size_t(sets_ > 1 ? tables.category : 0) * kStudMaxHands];
            if (handCount_ == 1) {
                CountLast(tables, 0, first, end, HiLoState {});
            } else {
                for (size_t i = first; i < end; ++i) {
                    const uint32_t low = tables.lowKeys[0][i];
                    const uint32_t hasLow = low != kNoLowKey ? 1u : 0u;
                    const HiLoState state { tables.highs[0][i], 1u, low, hasLow, hasLow };
                    Descend(tables, 1, tables.masks[0][i], state);
                }
            }
            if (!tally_.empty())
                tally_[0].Drain(handCount_, counting_);
        }

        void Merge(const HiLoExactTally& other)
        {
            for (size_t i = 0; i < counts_.size(); ++i)
                counts_[i].Add(other.counts_[i]);
        }

        HiLoCounters Counts(int hand) const
        {
            HiLoCounters total;
            for (int c = 0; c < sets_; ++c)
                total.Add(counts_[size_t(c) * kStudMaxHands + size_t(hand)]);
            return total;
        }
        const HiLoCounters& CategoryCounts(int category, int hand) const
        {
            return counts_[size_t(category) * kStudMaxHands + size_t(hand)];
        }

    private:
        // The hands before a level: the best high and the hands sharing it, the best low key
        // (kNoLowKey: no low yet) and the hands sharing it, the hands with a low at all.
        struct HiLoState {
            HandValue bestHigh = 0;
            uint32_t highMask = 0;
            uint32_t bestLow = kNoLowKey;
            uint32_t lowMask = 0;
            uint32_t hasLowMask = 0;
        };

        void Descend(const CompletionTables& tables, int level, uint64_t used, const HiLoState& at)
        {
            if (level >= handCount_ - 1 || level >= kStudMaxHands - 1) {
                CountLast(tables, level, 0, tables.masks[level].size(), at, used);
                return;
            }
            const uint64_t* masks = tables.masks[level].data();
            const HandValue* highs = tables.highs[level].data();
            const uint32_t* lows = tables.lowKeys[level].data();
            const size_t size = tables.masks[level].size();
            const uint32_t bit = 1u << level;
            for (size_t i = 0; i < size; ++i) {
                if ((masks[i] & used) != 0)
                    continue;
                HiLoState next = at;
                if (HighBeats(highs[i], at.bestHigh)) {
                    next.bestHigh = highs[i];
                    next.highMask = bit;
                } else if (highs[i] == at.bestHigh) {
                    next.highMask |= bit;
                }
                if (lows[i] != kNoLowKey) {
                    next.hasLowMask |= bit;
                    if (LowBeats(lows[i], at.bestLow)) {
                        next.bestLow = lows[i];
                        next.lowMask = bit;
                    } else if (lows[i] == at.bestLow) {
                        next.lowMask |= bit;
                    }
                }
                Descend(tables, level + 1, used | masks[i], next);
            }
        }

        // The last hand's completions [first, end) free of `used`, counted without a branch
        // by how their high and low compare with the best before them; then each of the
        // twelve ways into the counters.
        void CountLast(const CompletionTables& tables, int last, size_t first, size_t end,
            const HiLoState& at, uint64_t used = 0)
        {
            const LastWays w = CountLastWays(tables.masks[last].data() + first,
                tables.highs[last].data() + first, tables.lowKeys[last].data() + first, end - first,
                used, at.bestHigh, at.bestLow);
            const uint32_t all = w.all, hAbove = w.hAbove, hLevel = w.hLevel;
            const uint32_t lBetter = w.lBetter, lLevel = w.lLevel, lNone = w.lNone;
            const uint32_t aboveBetter = w.aboveBetter, aboveLevel = w.aboveLevel;
            const uint32_t aboveNone = w.aboveNone, levelBetter = w.levelBetter;
            const uint32_t levelLevel = w.levelLevel, levelNone = w.levelNone;
            const uint32_t lWorse = all - lBetter - lLevel - lNone;
            const uint32_t aboveWorse = hAbove - aboveBetter - aboveLevel - aboveNone;
            const uint32_t levelWorse = hLevel - levelBetter - levelLevel - levelNone;
            // [high: above, level, below][low: better, level, worse, none]
            const uint32_t ways[3][4] = {
                { aboveBetter, aboveLevel, aboveWorse, aboveNone },
                { levelBetter, levelLevel, levelWorse, levelNone },
                { lBetter - aboveBetter - levelBetter, lLevel - aboveLevel - levelLevel,
                    lWorse - aboveWorse - levelWorse, lNone - aboveNone - levelNone },
            };
            const uint32_t bit = 1u << last;
            const uint32_t highMasks[3] = { bit, at.highMask | bit, at.highMask };
            const uint32_t lowMasks[4] = { bit, at.lowMask | bit, at.lowMask, at.lowMask };
            const int n = handCount_;
            for (int h = 0; h < 3; ++h) {
                for (int l = 0; l < 4; ++l) {
                    if (ways[h][l] == 0)
                        continue;
                    const uint32_t hasLow = l == 3 ? at.hasLowMask : at.hasLowMask | bit;
                    const uint32_t outcome = highMasks[h] | lowMasks[l] << n | hasLow << (2 * n);
                    if (!tally_.empty())
                        tally_[0].trials[outcome] += ways[h][l];
                    else
                        AddHiLoOutcome(outcome, n, ways[h][l], counting_);
                }
            }
        }

        int handCount_;
        int sets_; // counter sets: one per category with a range hand, else one
        std::vector<HiLoCounters> counts_; // kStudMaxHands per set
        std::vector<HiLoTally> tally_; // one, with few hands only
        HiLoCounters* counting_ = nullptr; // the set of the piece being played
    };

    void TraceHiLoRangeBreakdown(Trace& trace, const RangeBlock& range)
    {
        TraceHighRangeBreakdown(trace, range);
        const uint32_t* c = range.categoryCounts;
        trace.Print("3 card low: %u, 2 card low: %u, 2 card low with 3 flush: %u\n",
            c[kThreeCardLowCategory], c[kTwoCardLowCategory], c[kThreeFlushTwoCardLowCategory]);
    }

    // Exact mode: every deal enumerated; with Ok, the counts into sim.
    EngineStatus EnumerateDeals(
        StudHiLoSim& sim, const SlotLayout& layout, const RunControl& control, Trace& trace)
    {
        HiLoExactTally tally(sim.handCount, sim.rangeHand != 0);
        const EngineStatus status = EnumerateStudDeals(
            layout, sim, control, trace, tally, [&] { TraceHiLoRangeBreakdown(trace, sim.range); });
        if (status != EngineStatus::Ok)
            return status;
        for (int h = 0; h < sim.handCount; ++h)
            sim.hands[h].counts = tally.Counts(h);
        if (sim.rangeHand)
            for (int c = 0; c < kCategoryCount; ++c)
                for (int h = 0; h < sim.handCount; ++h)
                    sim.categories[c][h] = tally.CategoryCounts(c, h);
        return status;
    }

} // namespace

EngineStatus RunStudHiLoEngine(
    StudHiLoSim& sim, Rng& launchRng, const RunControl& control, Trace& trace)
{
    BuildRankTables(); // a no-op once the process has them
    sim.exactDeals = 0;
    if (control.exact)
        trace.Print("----------\nStud/8 exact - %d hands\n\n", sim.handCount);
    else
        trace.Print("----------\nStud/8 sim - %d hands, %d sims\n\n", sim.handCount, sim.trials);
    for (int h = 0; h < sim.handCount; ++h) {
        sim.hands[h].counts = HiLoCounters {};
        sim.hands[h].finalHands = FinalHandCounts {};
        sim.hands[h].pct = HiLoPercentages {};
    }
    sim.countedFinalHands = false; // exact mode leaves them out
    sim.trialsRun = 0;
    sim.communityTrials = 0;
    for (auto& category : sim.categories)
        for (HiLoCounters& counts : category)
            counts = HiLoCounters {};

    const SlotLayout layout = StudLayout(sim);
    if (control.exact) {
        sim.status = EnumerateDeals(sim, layout, control, trace);
        if (sim.status != EngineStatus::Ok)
            return sim.status;
    } else {
        // Setup: claims in hand, slot, dead-card order; placeholders; the deal list.
        StudDeal deal;
        uint64_t trialsToRun = 0;
        sim.status = PrepareStudRun(layout, sim, deal, trace, trialsToRun);
        if (sim.status != EngineStatus::Ok)
            return sim.status;
        if (sim.rangeHand)
            TraceHiLoRangeBreakdown(trace, sim.range);

        // The trials.
        const uint64_t key = launchRng.DrawRunKey();
        sim.status = DealsCommunityCard(deal)
            ? PlayTrials<true>(sim, deal, trialsToRun, key, control)
            : PlayTrials<false>(sim, deal, trialsToRun, key, control);
        ForgetSlotCards(layout);
        if (sim.status != EngineStatus::Ok)
            return sim.status;
        sim.trialsRun = trialsToRun;
    }

    // Results.
    trace.Print("----------\nResults:\n");
    for (int h = 0; h < sim.handCount; ++h) {
        StudHiLoHand& hand = sim.hands[h];
        hand.pct = HiLoResults(hand.counts, sim.trialsRun);
        const HiLoPercentages& p = hand.pct;
        trace.Print("Hand %d: EV %.1f%% ---- scoop %.1f%%, HI win %.1f%%, lose %.1f%%, tie %.1f%%, "
                    "LO win %.1f%%, lose %.1f%%, tie %.1f%%\n",
            h, p.ev, p.scoop, p.hiWin, p.hiLose, p.hiTie, p.loWin, p.loLose, p.loTie);
    }
    return sim.status;
}

} // namespace oddsmill
