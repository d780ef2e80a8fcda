#include "games/stud_hilo/engine.h"

#include "eval/evaluators.h"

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
        {
        }

        EngineStatus RunBlock(Rng& rng, uint64_t firstTrial, uint64_t count)
        {
            dealer_.BeginBlock(firstTrial);
            for (uint64_t trial = firstTrial; trial < firstTrial + count; ++trial) {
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
                    ++tally_.trials[HiLoOutcome(highs, lows, handCount_)];
                else
                    ScoreHiLoTrial(highs, lows, handCount_, counts_);
                // Step 4. Return the dealt cards; the hole cards stay with their combination.
                dealer_.ReturnDealt();
            }
            return EngineStatus::Ok;
        }

        void Merge(const HiLoKernel& other)
        {
            dealer_.Merge(other.dealer_);
            for (int h = 0; h < handCount_; ++h)
                counts_[h].Add(other.counts_[h]);
            if (handCount_ <= kHiLoTallyMaxHands)
                tally_.Add(other.tally_);
        }

        // The hands' counts, once the workers are merged.
        const HiLoCounters& Counts(int hand)
        {
            if (handCount_ <= kHiLoTallyMaxHands)
                tally_.Drain(handCount_, counts_);
            return counts_[hand];
        }
        uint64_t CommunityTrials() const { return dealer_.CommunityTrials(); }

    private:
        StudDealer dealer_;
        int handCount_;
        HiLoCounters counts_[kStudMaxHands];
        HiLoTally tally_;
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
        sim.communityTrials = kernel.CommunityTrials();
        return status;
    }

} // namespace

EngineStatus RunStudHiLoEngine(
    StudHiLoSim& sim, Rng& launchRng, const RunControl& control, Trace& trace)
{
    BuildRankTables(); // a no-op once the process has them
    trace.Print("----------\nStud/8 sim - %d hands, %d sims\n\n", sim.handCount, sim.trials);
    for (int h = 0; h < sim.handCount; ++h) {
        sim.hands[h].counts = HiLoCounters {};
        sim.hands[h].pct = HiLoPercentages {};
    }
    sim.trialsRun = 0;
    sim.communityTrials = 0;

    // Setup: claims in hand, slot, dead-card order; placeholders; the deal list.
    StudDeal deal;
    const SlotLayout layout = StudLayout(sim);
    sim.status = SetupStudDeal(layout, deal, trace, sim.dupRank, sim.dupSuit);
    if (sim.status == EngineStatus::Ok && sim.rangeHand && sim.range.comboCount <= 0)
        sim.status = EngineStatus::EmptyRange;
    if (sim.status != EngineStatus::Ok) {
        ForgetSlotCards(layout);
        return sim.status;
    }
    const uint64_t trialsToRun
        = StudTrialsToRun(sim.rangeHand != 0, sim.trials, sim.range.comboCount, &sim.perCombo);
    if (sim.rangeHand) {
        TraceActualSims(trace, trialsToRun, sim.perCombo, sim.range.comboCount);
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
