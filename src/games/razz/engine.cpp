// Razz: every open position dealt at random as in stud high, every hand valued as the best
// ace-to-five low of its seven cards, the lowest value taking the trial or sharing it.
#include "games/razz/engine.h"

#include <bit>

#include "eval/evaluators.h"
#include "eval/hand_value.h"
#include "games/razz/evaluator.h"
#include "games/stud_range/low_range.h"

namespace oddsmill {

namespace {

    // Worse than every razz value, so the first hand's value always replaces it.
    constexpr RazzValue kNoRazzValue = UINT32_MAX;

    // A hand's razz value from its cards (CardIndex bits). Suits never count, so a keyed
    // hand whose key flags five of a suit is valued as any other.
    struct RazzEvaluation {
        RazzValue operator()(uint64_t cards) const
        {
            return EvaluateRazzPacked(PackSuitMasks(SuitMasksOf(cards)));
        }
    };

    // One worker: its own Deck (inside the dealer) and counters. Workers sit side by side
    // in one array; the alignment keeps one's counters off another's cache lines.
    // kCommunity: the table is short of seventh-street cards (DealsCommunityCard).
    template <bool kCommunity> class alignas(64) RazzKernel {
    public:
        // tables: built for deal (BuildStudValueTables), outliving the kernel; used only
        // without kCommunity.
        RazzKernel(const StudDeal& deal, const RangeBlock* range, uint64_t perCombo,
            const StudValueTables<RazzValue>* tables)
            : dealer_(deal, range, perCombo)
            , handCount_(deal.handCount)
            , range_(deal.rangeHand ? range : nullptr)
            , perCombo_(perCombo)
            , tables_(tables)
            , comboValues_(deal, perCombo)
        {
        }

        EngineStatus RunBlock(Rng& rng, uint64_t firstTrial, uint64_t count)
        {
            dealer_.BeginBlock(firstTrial);
            return PlayByCategory(range_, perCombo_, firstTrial, firstTrial + count, outcomes_,
                handCount_, categories_,
                [&](uint64_t first, uint64_t end) { return PlayRun(rng, first, end); });
        }

        void Merge(const RazzKernel& other)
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
        // Trials [firstTrial, end), consecutive after BeginBlock: dealt one by one while the
        // generator is scripted (or the table deals a community card), then on the fast path.
        EngineStatus PlayRun(Rng& rng, uint64_t firstTrial, uint64_t end)
        {
            uint64_t trial = firstTrial;
            for (; trial < end && (kCommunity || rng.Scripted()); ++trial) {
                // Step 1-2: hole cards of the trial's combination, then the deal list.
                uint64_t cards[kStudMaxHands];
                if (!dealer_.template DealTrial<kCommunity>(rng, trial, cards))
                    return EngineStatus::DeckRanOut;
                // Step 3: values, the lowest one and how many share it. Razz ties often
                // (suits never count), so the passes avoid branches on the outcome.
                RazzValue values[kStudMaxHands];
                RazzValue best = kNoRazzValue;
                for (int h = 0; h < handCount_; ++h) {
                    values[h] = EvaluateRazzPacked(PackSuitMasks(SuitMasksOf(cards[h])));
                    best = LowBeats(values[h], best) ? values[h] : best;
                }
                int sharing = 0;
                for (int h = 0; h < handCount_; ++h)
                    sharing += values[h] == best ? 1 : 0;
                // Step 4: score: worse than the best a loss (0), else the number sharing the
                // best (1 a win alone).
                for (int h = 0; h < handCount_; ++h)
                    ++outcomes_[h].bySharers[values[h] == best ? sharing : 0];
                // Step 5: the dealt cards go back; the hole cards stay with their combination.
                dealer_.ReturnDealt();
            }
            if constexpr (!kCommunity) {
                if (trial < end)
                    PlayPlain(rng, trial, end);
            }
            return EngineStatus::Ok;
        }

        // The fast path: a generator without scripted values, cards enough for every hand.
        // The hands get their values from the deal (tables, rank keys: StudDealer::DealValues),
        // and a trial bumps one counter, that of the set of hands on the lowest value: that
        // set alone gives every hand's score (its size for those in it, 0 for the rest).
        void PlayPlain(Rng& rng, uint64_t firstTrial, uint64_t end)
        {
            StudComboValues<RazzValue>* combo
                = comboValues_.values.empty() ? nullptr : &comboValues_;
            WithHandCount(handCount_, [&](auto hands) {
                constexpr int kHands = hands();
                uint64_t tally[1u << kHands] = {};
                // The deals whose shape is fixed at compile time: StudDealer's two-hand
                // shapes, and three known cards each.
                constexpr uint32_t kTwoTables = StudDealer::kTwoTables;
                constexpr uint32_t kFiveAgainstThree = StudDealer::kFiveAgainstThree;
                const uint32_t shape = StudDealer::ShapeOf(*tables_, combo, kHands);
                if (kHands == 2
                    && StudDealer::ShapeOfOwnTable(*tables_, combo, kHands) == kTwoTables)
                    PlayLowest<kHands, kTwoTables, false>(rng, firstTrial, end, combo, tally);
                else if (kHands == 2 && shape == kFiveAgainstThree)
                    PlayLowest<kHands, kFiveAgainstThree, true>(rng, firstTrial, end, combo, tally);
                else if (shape == StudDealer::FourEach(kHands))
                    PlayLowest<kHands, StudDealer::FourEach(kHands), true>(
                        rng, firstTrial, end, combo, tally);
                else if (StudDealer::UsesKeys(*tables_, combo, kHands))
                    PlayLowest<kHands, 0, true>(rng, firstTrial, end, combo, tally);
                else
                    PlayLowest<kHands, 0, false>(rng, firstTrial, end, combo, tally);
                AddTalliesBySharing(tally, kHands, outcomes_);
            });
        }

        // One trial loop a shape, each a function of its own: the registers of one loop's
        // deal then owe nothing to another's. Each works on a local copy of the generator,
        // whose state so stays in registers.
        template <int kHands, uint32_t kShape, bool kKeyed>
        [[gnu::noinline]] __attribute__((flatten)) void PlayLowest(Rng& blockRng,
            uint64_t firstTrial, uint64_t end, StudComboValues<RazzValue>* combo, uint64_t* tally)
        {
            Rng rng = blockRng;
            for (uint64_t trial = firstTrial; trial < end; ++trial) {
                RazzValue values[kStudMaxHands];
                dealer_.template DealValues<kShape, kKeyed>(
                    rng, trial, *tables_, combo, kHands, values, RazzEvaluation {});
                RazzValue best = kNoRazzValue;
                for (int h = 0; h < kHands; ++h)
                    best = LowBeats(values[h], best) ? values[h] : best;
                uint32_t sharing = 0;
                for (int h = 0; h < kHands; ++h)
                    sharing |= uint32_t(values[h] == best) << h;
                ++tally[sharing];
            }
            blockRng = rng;
        }

        StudDealer dealer_;
        int handCount_;
        const RangeBlock* range_;
        uint64_t perCombo_;
        const StudValueTables<RazzValue>* tables_;
        StudComboValues<RazzValue> comboValues_; // this worker's, for the range hand
        OutcomeCounts outcomes_[kStudMaxHands];
        CategoryOutcomes categories_;
    };

    // The trials on the kernel of the table's kind; with Ok, the merged counts into sim.
    template <bool kCommunity>
    EngineStatus PlayTrials(RazzSim& sim, const StudDeal& deal, uint64_t runTrials, uint64_t runKey,
        const RunControl& control)
    {
        const RangeBlock* range = sim.rangeHand != 0 ? &sim.range : nullptr;
        StudValueTables<RazzValue> tables;
        if constexpr (!kCommunity)
            BuildStudValueTables(deal, tables, RazzEvaluation {});
        RazzKernel<kCommunity> kernel(deal, range, sim.perCombo, &tables);
        const EngineStatus status = RunTrials(kernel, runTrials, runKey, control);
        if (status != EngineStatus::Ok)
            return status;
        for (int h = 0; h < sim.handCount; ++h)
            sim.hands[h].counts = kernel.Counts(h);
        sim.categories = kernel.Categories();
        sim.communityTrials = kernel.CommunityTrials();
        return status;
    }

    void TraceLowRangeBreakdown(Trace& trace, const RangeBlock& range)
    {
        const uint32_t* c = range.categoryCounts;
        trace.Print(
            "Range breakdown:\n3 card low: %u\n2 card low: %u\n2 card low with 3 flush: %u\n",
            c[kThreeCardLowCategory], c[kTwoCardLowCategory], c[kThreeFlushTwoCardLowCategory]);
    }

    void WriteResults(RazzSim& sim, Trace& trace)
    {
        trace.Print("----------\nResults:\n");
        for (int h = 0; h < sim.handCount; ++h) {
            RazzHand& hand = sim.hands[h];
            hand.pct = Percentages(hand.counts, sim.trialsRun);
            TraceHandResult(trace, h, hand.pct);
        }
    }

} // namespace

EngineStatus RunRazzEngine(RazzSim& sim, Rng& launchRng, const RunControl& control, Trace& trace)
{
    BuildRazzTables(); // a no-op once the process has them
    trace.Print("----------\nRazz sim - %d hands, %d sims\n\n", sim.handCount, sim.trials);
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

    // Setup: claims in hand, slot, dead-card order; placeholders; the deal list.
    StudDeal deal;
    const SlotLayout layout = StudLayout(sim);
    uint64_t runTrials = 0;
    sim.status = PrepareStudRun(layout, sim, deal, trace, runTrials);
    if (sim.status != EngineStatus::Ok)
        return sim.status;
    if (sim.rangeHand != 0)
        TraceLowRangeBreakdown(trace, sim.range);

    // The trials.
    const uint64_t runKey = launchRng.DrawRunKey();
    sim.status = DealsCommunityCard(deal)
        ? PlayTrials<true>(sim, deal, runTrials, runKey, control)
        : PlayTrials<false>(sim, deal, runTrials, runKey, control);
    ForgetSlotCards(layout);
    if (sim.status != EngineStatus::Ok)
        return sim.status;

    // Results.
    sim.trialsRun = runTrials;
    WriteResults(sim, trace);
    return sim.status;
}

} // namespace oddsmill
