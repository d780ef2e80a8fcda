// Seven card stud high: every open position dealt at random, every hand valued as the best
// five of its seven cards, the best value taking the trial or sharing it.
#include "app/shell.h"
#include "eval/evaluators.h"
#include "games/stud_hi/stud_hi_sim.h"

namespace oddsmill {

namespace {

    // A share of a pot split among k + 1 hands, in percent.
    constexpr double kShareWeights[kStudTieSizes]
        = { 100, 50, 33.333333333333336, 25, 20, 16.666666666666668, 14.285714285714286, 12.5 };

    // One worker: its own Deck (inside the dealer) and counters. Workers sit side by side
    // in one array; the alignment keeps one's counters off another's cache lines.
    class alignas(64) StudHiKernel {
    public:
        StudHiKernel(const StudDeal& deal, const RangeBlock* range, uint64_t perCombo)
            : dealer_(deal, range, perCombo)
            , handCount_(deal.handCount)
        {
        }

        int RunBlock(Rng& rng, uint64_t firstTrial, uint64_t count)
        {
            dealer_.BeginBlock(firstTrial);
            const uint64_t end = firstTrial + count;
            for (uint64_t trial = firstTrial; trial < end; ++trial) {
                // Step 1-2: hole cards of the trial's combination, then the deal list.
                uint64_t cards[kStudMaxHands];
                if (!dealer_.DealTrial(rng, trial, cards))
                    return kStudDeckRanOut;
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
                // Step 4: score: below the best a loss (outcome 0), the best alone a win (1),
                // the best shared with k others a tie of size k (outcome k + 1).
                for (int h = 0; h < handCount_; ++h)
                    ++outcomes_[h][values[h] == best ? sharing : 0];
                // Step 5: the dealt cards go back; the hole cards stay with their combination.
                dealer_.ReturnDealt();
            }
            return 0;
        }

        void Merge(const StudHiKernel& other)
        {
            for (int h = 0; h < handCount_; ++h)
                for (int k = 0; k < kOutcomes; ++k)
                    outcomes_[h][k] += other.outcomes_[h][k];
        }

        void CopyCounts(StudHiSim& sim) const
        {
            for (int h = 0; h < handCount_; ++h) {
                StudHand& hand = sim.hands[h];
                hand.losses = uint32_t(outcomes_[h][0]);
                hand.wins = uint32_t(outcomes_[h][1]);
                hand.tiesBySize[0] = 0;
                hand.tiesTotal = 0;
                for (int k = 1; k < kStudTieSizes; ++k) {
                    hand.tiesBySize[k] = uint32_t(outcomes_[h][k + 1]);
                    hand.tiesTotal += hand.tiesBySize[k];
                }
            }
        }

    private:
        StudDealer dealer_;
        int handCount_;
        // Per hand, trials by outcome: 0 lost, 1 won alone, k + 1 shared with k others.
        static constexpr int kOutcomes = kStudTieSizes + 1;
        uint64_t outcomes_[kStudMaxHands][kOutcomes] = {};
    };

    void ZeroCounts(StudHand& hand)
    {
        hand.wins = 0;
        hand.losses = 0;
        hand.tiesTotal = 0;
        for (uint32_t& ties : hand.tiesBySize)
            ties = 0;
        hand.ev = hand.winPct = hand.losePct = hand.tiePct = 0;
    }

    void TraceRangeBreakdown(Trace& trace, const RangeBlock& range)
    {
        const uint32_t* c = range.categoryCounts;
        trace.Print("Range breakdown:\nrolled up: %u\nsplit pair: %u\nwired pair: %u\n3-flush: %u\n"
                    "3 straight: %u (0 gap: %u, 1 gap: %u, 2 gap: %u)\n hi cards: %u\n",
            c[kRolledUpCategory], c[kSplitPairCategory], c[kWiredPairCategory],
            c[kThreeFlushCategory],
            c[kStraight0GapCategory] + c[kStraight1GapCategory] + c[kStraight2GapCategory],
            c[kStraight0GapCategory], c[kStraight1GapCategory], c[kStraight2GapCategory],
            c[kHiCardsCategory]);
    }

    void WriteResults(StudHiSim& sim, Trace& trace)
    {
        const double n = double(sim.trialsRun);
        trace.Print("----------\nResults:\n");
        for (int h = 0; h < sim.handCount; ++h) {
            StudHand& hand = sim.hands[h];
            if (n > 0) {
                hand.winPct = double(hand.wins) * 100 / n;
                hand.losePct = double(hand.losses) * 100 / n;
                hand.tiePct = double(hand.tiesTotal) * 100 / n;
                hand.ev = hand.winPct;
                for (int k = 0; k < kStudTieSizes; ++k)
                    if (hand.tiesBySize[k] != 0)
                        hand.ev += double(hand.tiesBySize[k]) * kShareWeights[k] / n;
            }
            trace.Print("Hand %d: EV %.1f%% ---- win %.1f%%, lose %.1f%%, tie %.1f%%\n", h, hand.ev,
                hand.winPct, hand.losePct, hand.tiePct);
        }
    }

} // namespace

void SimulateStudHi(StudHiSim& sim, Rng& launchRng, const RunControl& control, Trace& trace)
{
    BuildRankTables();
    trace.Print("----------\nStud hi sim - %d hands, %d sims\n\n", sim.handCount, sim.trials);
    sim.trialsRun = 0;
    sim.perCombo = 0;
    if (sim.handCount < 0 || sim.handCount > kStudMaxHands || sim.deadCount < 0
        || sim.deadCount > kStudMaxDead) {
        sim.status = kStudDeckRanOut; // more positions than any Deck holds
        return;
    }
    for (int h = 0; h < sim.handCount; ++h)
        ZeroCounts(sim.hands[h]);
    StudDeal deal;
    sim.status = SetupStudDeal(ViewStudSlots(sim), deal, trace, sim.dupRank, sim.dupSuit);
    if (sim.status != kStudOk)
        return;
    const bool rangeHand = sim.rangeHand != 0;
    if (rangeHand && sim.range.comboCount <= 0) {
        sim.status = kStudEmptyRange;
        return;
    }
    const uint64_t runTrials
        = StudTrialsToRun(rangeHand, sim.trials, sim.range.comboCount, &sim.perCombo);
    if (rangeHand) {
        TraceActualSims(trace, runTrials, sim.perCombo, sim.range.comboCount);
        TraceRangeBreakdown(trace, sim.range);
    }

    StudHiKernel kernel(deal, &sim.range, sim.perCombo);
    const uint64_t runKey = launchRng.DrawRunKey();
    sim.status = RunTrials(kernel, runTrials, runKey, control);
    if (sim.status != kStudOk)
        return;
    kernel.CopyCounts(sim);
    sim.trialsRun = runTrials;
    WriteResults(sim, trace);
}

void SimulateStudHi(StudHiSim& sim, Shell& shell)
{
    uint64_t perCombo = 0;
    const uint64_t runTrials
        = StudTrialsToRun(sim.rangeHand != 0, sim.trials, sim.range.comboCount, &perCombo);
    RunControl control = shell.BeginRun(runTrials);
    control.threads = shell.options.threads;
    SimulateStudHi(sim, shell.rng, control, shell.trace);
}

} // namespace oddsmill
