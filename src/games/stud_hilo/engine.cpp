#include "games/stud_hilo/engine.h"

#include <vector>

#include "eval/evaluators.h"
#include "games/stud_range/category_outcomes.h"

namespace oddsmill {

namespace {

    // One worker: its own Deck (inside the dealer) and counters. Copyable, pointer-free apart
    // from the shared read-only setup. kCommunity: the table is short of seventh-street
    // cards (DealsCommunityCard).
    template <bool kCommunity> class HiLoKernel {
    public:
        HiLoKernel(const StudDeal& deal, const RangeBlock* range, uint64_t perCombo)
            : dealer_(deal, range, perCombo)
            , handCount_(deal.handCount)
            , range_(deal.rangeHand ? range : nullptr)
            , perCombo_(perCombo)
            , categories_(range_ != nullptr ? kCategoryCount : 1)
            , counts_(size_t(categories_) * kStudMaxHands)
            , tallies_(handCount_ <= kHiLoTallyMaxHands ? categories_ : 0)
        {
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

    private:
        // Trials [firstTrial, end), consecutive after BeginBlock, into counting_ (or, with
        // few hands, tally_). Members rather than arguments: the loop has no register to spare.
        EngineStatus PlayRun(Rng& rng, uint64_t firstTrial, uint64_t end)
        {
            for (uint64_t trial = firstTrial; trial < end; ++trial) {
                // Step 1. Deal: the range hand's combination, then every open position.
                uint64_t cards[kStudMaxHands];
                if (!dealer_.template DealTrial<kCommunity>(rng, trial, cards))
                    return EngineStatus::DeckRanOut;
                // Step 2. Evaluate each hand once for high and once for low.
                HandValue highs[kStudMaxHands];
                uint16_t lows[kStudMaxHands];
                for (int h = 0; h < handCount_; ++h) {
                    const SuitMasks masks = SuitMasksOf(cards[h]);
                    highs[h] = EvaluateHighMasks(masks);
                    lows[h] = EvaluateLowEight(RankMask(
                        masks.suits[0] | masks.suits[1] | masks.suits[2] | masks.suits[3]));
                }
                // Step 3. Share the two half pots: tallied by outcome when the hands are few,
                // which keeps the loop free of branches on who won.
                if (handCount_ <= kHiLoTallyMaxHands)
                    ++tally_->trials[HiLoOutcome(highs, lows, handCount_)];
                else
                    ScoreHiLoTrial(highs, lows, handCount_, counting_);
                // Step 4. Return the dealt cards; the hole cards stay with their combination.
                dealer_.ReturnDealt();
            }
            return EngineStatus::Ok;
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
        int categories_; // counter sets: one per category with a range hand, else one
        std::vector<HiLoCounters> counts_; // kStudMaxHands per set
        std::vector<HiLoTally> tallies_; // one per set, with few hands only
        // The set of the combination being played, pointed anew before every run of trials
        // (a worker copies the prototype's pointers with it).
        HiLoCounters* counting_ = nullptr;
        HiLoTally* tally_ = nullptr; // its tally
    };

    // The trials on the kernel of the table's kind; with Ok, the merged counts into sim.
    template <bool kCommunity>
    EngineStatus PlayTrials(StudHiLoSim& sim, const StudDeal& deal, uint64_t trialsToRun,
        uint64_t runKey, const RunControl& control)
    {
        HiLoKernel<kCommunity> kernel(deal, sim.rangeHand ? &sim.range : nullptr, sim.perCombo);
        const EngineStatus status = RunTrials(kernel, trialsToRun, runKey, control);
        if (status != EngineStatus::Ok)
            return status;
        for (int h = 0; h < sim.handCount; ++h)
            sim.hands[h].counts = kernel.Counts(h);
        if (sim.rangeHand)
            for (int c = 0; c < kCategoryCount; ++c)
                for (int h = 0; h < sim.handCount; ++h)
                    sim.categories[c][h] = kernel.CategoryCounts(c, h);
        sim.communityTrials = kernel.CommunityTrials();
        return status;
    }

} // namespace

EngineStatus RunStudHiLoEngine(
    StudHiLoSim& sim, Rng& launchRng, const RunControl& control, Trace& trace)
{
    sim.exactDeals = 0;
    if (control.exact)
        return sim.status = EngineStatus::NoExactMode;
    BuildRankTables(); // a no-op once the process has them
    trace.Print("----------\nStud/8 sim - %d hands, %d sims\n\n", sim.handCount, sim.trials);
    for (int h = 0; h < sim.handCount; ++h) {
        sim.hands[h].counts = HiLoCounters {};
        sim.hands[h].pct = HiLoPercentages {};
    }
    sim.trialsRun = 0;
    sim.communityTrials = 0;
    for (auto& category : sim.categories)
        for (HiLoCounters& counts : category)
            counts = HiLoCounters {};

    // Setup: claims in hand, slot, dead-card order; placeholders; the deal list.
    StudDeal deal;
    const SlotLayout layout = StudLayout(sim);
    uint64_t trialsToRun = 0;
    sim.status = PrepareStudRun(layout, sim, deal, trace, trialsToRun);
    if (sim.status != EngineStatus::Ok)
        return sim.status;
    if (sim.rangeHand) {
        TraceHighRangeBreakdown(trace, sim.range);
        const uint32_t* c = sim.range.categoryCounts;
        trace.Print("3 card low: %u, 2 card low: %u, 2 card low with 3 flush: %u\n",
            c[kThreeCardLowCategory], c[kTwoCardLowCategory], c[kThreeFlushTwoCardLowCategory]);
    }

    // The trials.
    const uint64_t key = launchRng.DrawRunKey();
    sim.status = DealsCommunityCard(deal) ? PlayTrials<true>(sim, deal, trialsToRun, key, control)
                                          : PlayTrials<false>(sim, deal, trialsToRun, key, control);
    ForgetSlotCards(layout);
    if (sim.status != EngineStatus::Ok)
        return sim.status;

    // Results.
    sim.trialsRun = trialsToRun;
    trace.Print("----------\nResults:\n");
    for (int h = 0; h < sim.handCount; ++h) {
        StudHiLoHand& hand = sim.hands[h];
        hand.pct = HiLoResults(hand.counts, trialsToRun);
        const HiLoPercentages& p = hand.pct;
        trace.Print("Hand %d: EV %.1f%% ---- scoop %.1f%%, HI win %.1f%%, lose %.1f%%, tie %.1f%%, "
                    "LO win %.1f%%, lose %.1f%%, tie %.1f%%\n",
            h, p.ev, p.scoop, p.hiWin, p.hiLose, p.hiTie, p.loWin, p.loLose, p.loTie);
    }
    return sim.status;
}

} // namespace oddsmill
