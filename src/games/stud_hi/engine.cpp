// Seven card stud high: every open position dealt at random, every hand valued as the best
// five of its seven cards, the best value taking the trial or sharing it.
#include "games/stud_hi/engine.h"

#include "eval/evaluators.h"

namespace oddsmill {

namespace {

    // One worker: its own Deck (inside the dealer) and counters. Workers sit side by side
    // in one array; the alignment keeps one's counters off another's cache lines.
    // kCommunity: the table is short of seventh-street cards (DealsCommunityCard).
    template <bool kCommunity> class alignas(64) StudHiKernel {
    public:
        StudHiKernel(const StudDeal& deal, const RangeBlock* range, uint64_t perCombo)
            : dealer_(deal, range, perCombo)
            , handCount_(deal.handCount)
            , range_(deal.rangeHand ? range : nullptr)
            , perCombo_(perCombo)
        {
        }

        EngineStatus RunBlock(Rng& rng, uint64_t firstTrial, uint64_t count)
        {
            dealer_.BeginBlock(firstTrial);
            return PlayByCategory(range_, perCombo_, firstTrial, firstTrial + count, outcomes_,
                handCount_, categories_,
                [&](uint64_t first, uint64_t end) { return PlayRun(rng, first, end); });
        }

        void Merge(const StudHiKernel& other)
        {
            dealer_.Merge(other.dealer_);
            for (int h = 0; h < handCount_; ++h)
                outcomes_[h].Add(other.outcomes_[h]);
            categories_.Add(other.categories_, handCount_);
        }

        const OutcomeCounts& Counts(int hand) const { return outcomes_[hand]; }
        const CategoryOutcomes& Categories() const { return categories_; }
        uint64_t CommunityTrials() const { return dealer_.CommunityTrials(); }

    private:
        // Trials [firstTrial, end), consecutive after BeginBlock.
        EngineStatus PlayRun(Rng& rng, uint64_t firstTrial, uint64_t end)
        {
            for (uint64_t trial = firstTrial; trial < end; ++trial) {
                // Step 1-2: hole cards of the trial's combination, then the deal list.
                uint64_t cards[kStudMaxHands];
                if (!dealer_.template DealTrial<kCommunity>(rng, trial, cards))
                    return EngineStatus::DeckRanOut;
                // Step 3: values, the best one and how many others share it. Outcomes are
                // close to coin flips, so the passes avoid branches on them.
                HandValue values[kStudMaxHands];
                HandValue best = 0; // below every hand value
                for (int h = 0; h < handCount_; ++h) {
                    values[h] = EvaluateHighMasks(SuitMasksOf(cards[h]));
                    best = HighBeats(values[h], best) ? values[h] : best;
                }
                int sharing = 0;
                for (int h = 0; h < handCount_; ++h)
                    sharing += values[h] == best ? 1 : 0;
                // Step 4: score: below the best a loss (0), else the number sharing the best
                // (1 a win alone).
                for (int h = 0; h < handCount_; ++h)
                    ++outcomes_[h].bySharers[values[h] == best ? sharing : 0];
                // Step 5: the dealt cards go back; the hole cards stay with their combination.
                dealer_.ReturnDealt();
            }
            return EngineStatus::Ok;
        }

        StudDealer dealer_;
        int handCount_;
        const RangeBlock* range_;
        uint64_t perCombo_;
        OutcomeCounts outcomes_[kStudMaxHands];
        CategoryOutcomes categories_;
    };

    // The trials on the kernel of the table's kind; with Ok, the merged counts into sim.
    template <bool kCommunity>
    EngineStatus PlayTrials(StudHiSim& sim, const StudDeal& deal, uint64_t runTrials,
        uint64_t runKey, const RunControl& control)
    {
        StudHiKernel<kCommunity> kernel(deal, &sim.range, sim.perCombo);
        const EngineStatus status = RunTrials(kernel, runTrials, runKey, control);
        if (status != EngineStatus::Ok)
            return status;
        for (int h = 0; h < sim.handCount; ++h)
            sim.hands[h].counts = kernel.Counts(h);
        sim.categories = kernel.Categories();
        sim.communityTrials = kernel.CommunityTrials();
        return status;
    }

    void WriteResults(StudHiSim& sim, Trace& trace)
    {
        trace.Print("----------\nResults:\n");
        for (int h = 0; h < sim.handCount; ++h) {
            StudHand& hand = sim.hands[h];
            hand.pct = Percentages(hand.counts, sim.trialsRun);
            TraceHandResult(trace, h, hand.pct);
        }
    }

} // namespace

EngineStatus RunStudHiEngine(
    StudHiSim& sim, Rng& launchRng, const RunControl& control, Trace& trace)
{
    BuildRankTables();
    trace.Print("----------\nStud hi sim - %d hands, %d sims\n\n", sim.handCount, sim.trials);
    sim.trialsRun = 0;
    sim.perCombo = 0;
    sim.communityTrials = 0;
    sim.categories = CategoryOutcomes {};
    if (sim.handCount < 0 || sim.handCount > kStudMaxHands || sim.deadCount < 0
        || sim.deadCount > kStudMaxDead)
        return sim.status = EngineStatus::DeckRanOut; // more positions than any Deck holds
    for (int h = 0; h < sim.handCount; ++h) {
        sim.hands[h].counts = OutcomeCounts {};
        sim.hands[h].pct = OutcomePercentages {};
    }
    StudDeal deal;
    const SlotLayout layout = StudLayout(sim);
    uint64_t runTrials = 0;
    sim.status = PrepareStudRun(layout, sim, deal, trace, runTrials);
    if (sim.status != EngineStatus::Ok)
        return sim.status;
    if (sim.rangeHand != 0)
        TraceHighRangeBreakdown(trace, sim.range);

    const uint64_t runKey = launchRng.DrawRunKey();
    sim.status = DealsCommunityCard(deal)
        ? PlayTrials<true>(sim, deal, runTrials, runKey, control)
        : PlayTrials<false>(sim, deal, runTrials, runKey, control);
    ForgetSlotCards(layout);
    if (sim.status != EngineStatus::Ok)
        return sim.status;
    sim.trialsRun = runTrials;
    WriteResults(sim, trace);
    return sim.status;
}

} // namespace oddsmill
