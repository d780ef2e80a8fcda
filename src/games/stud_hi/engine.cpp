// Seven card stud high: every open position dealt at random, every hand valued as the best
// five of its seven cards, the best value taking the trial or sharing it.
#include "games/stud_hi/engine.h"

#include <bit>

#if defined(__AVX2__)
#include <immintrin.h>
#endif

#include "eval/evaluators.h"
#include "games/stud_hi/final_hands.h"
#include "games/stud_range/stud_exact.h"

namespace oddsmill {

namespace {

    // One worker: its own Deck (inside the dealer) and counters. Workers sit side by side
    // in one array; the alignment keeps one's counters off another's cache lines.
    // kCommunity: the table is short of seventh-street cards (DealsCommunityCard).
    // kFinalHands: also count each hand's final hand by its category (a run that asks for
    // them); the plain instance does nothing more than before.
    template <bool kCommunity, bool kFinalHands = false> class alignas(64) StudHiKernel {
    public:
        // tables: built for deal (BuildStudValueTables), outliving the kernel; used only
        // without kCommunity.
        StudHiKernel(const StudDeal& deal, const RangeBlock* range, uint64_t perCombo,
            const StudValueTables<HandValue>* tables)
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

        void Merge(const StudHiKernel& other)
        {
            dealer_.Merge(other.dealer_);
            for (int h = 0; h < handCount_; ++h)
                outcomes_[h].Add(other.outcomes_[h]);
            categories_.Add(other.categories_, handCount_);
            if constexpr (kFinalHands) {
                for (int h = 0; h < handCount_; ++h)
                    finalHands_[h].Add(other.finalHands_[h]);
                for (int c0 = 0; c0 < kFinalCategories; ++c0)
                    for (int c1 = 0; c1 < kFinalCategories; ++c1)
                        for (int k = 0; k < 3; ++k)
                            finalPairs_[c0][c1][k] += other.finalPairs_[c0][c1][k];
            }
        }

        const OutcomeCounts& Counts(int hand) const { return outcomes_[hand]; }
        // Once the workers are merged.
        const FinalHandCounts& FinalHands(int hand)
        {
            DrainFinalPairs();
            return finalHands_[hand];
        }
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
                // Step 3: values.
                HandValue values[kStudMaxHands];
                for (int h = 0; h < handCount_; ++h)
                    values[h] = EvaluateHighMasks(SuitMasksOf(cards[h]));
                Score(values);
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
        // Two hands (the common case) are tallied by outcome, one counter a trial.
        void PlayPlain(Rng& rng, uint64_t firstTrial, uint64_t end)
        {
            StudComboValues<HandValue>* combo
                = comboValues_.values.empty() ? nullptr : &comboValues_;
            if (handCount_ == 2) {
                // By outcome: hand 0 wins, hand 1 wins, a tie.
                uint64_t tally[3] = {};
                constexpr uint32_t kFiveAgainstThree = StudDealer::kFiveAgainstThree;
                constexpr uint32_t kTwoTables = StudDealer::kTwoTables;
                if (StudDealer::ShapeOf(*tables_, combo, 2) == kFiveAgainstThree)
                    PlayTwo<kFiveAgainstThree, true>(rng, firstTrial, end, combo, tally);
                else if (StudDealer::ShapeOfOwnTable(*tables_, combo, 2) == kTwoTables)
                    PlayTwo<kTwoTables, false>(rng, firstTrial, end, combo, tally);
                else if (StudDealer::UsesKeys(*tables_, combo, 2))
                    PlayTwo<0, true>(rng, firstTrial, end, combo, tally);
                else
                    PlayTwo<0, false>(rng, firstTrial, end, combo, tally);
                outcomes_[0].bySharers[1] += tally[0];
                outcomes_[0].bySharers[0] += tally[1];
                outcomes_[1].bySharers[1] += tally[1];
                outcomes_[1].bySharers[0] += tally[0];
                outcomes_[0].bySharers[2] += tally[2];
                outcomes_[1].bySharers[2] += tally[2];
            } else if constexpr (kFinalHands) {
                WithHandCount(handCount_,
                    [&](auto hands) { PlayScored<hands()>(rng, firstTrial, end, combo); });
            } else {
                // By the set of hands holding the best value, one counter a trial: that set
                // alone gives every hand's score (its size for those in it, 0 for the rest).
                const uint32_t shape = StudDealer::ShapeOf(*tables_, combo, handCount_);
                WithHandCount(handCount_, [&](auto hands) {
                    constexpr int kHands = hands();
                    uint64_t tally[1u << kHands] = {};
                    if (shape == StudDealer::FourEach(kHands))
                        PlayBest<kHands, StudDealer::FourEach(kHands), true>(
                            rng, firstTrial, end, combo, tally);
                    else if (StudDealer::UsesKeys(*tables_, combo, kHands))
                        PlayBest<kHands, 0, true>(rng, firstTrial, end, combo, tally);
                    else
                        PlayBest<kHands, 0, false>(rng, firstTrial, end, combo, tally);
                    AddTalliesBySharing(tally, kHands, outcomes_);
                });
            }
        }

        // A hand's value; Flush for a hand known to hold five of a suit.
        struct Evaluation {
            HandValue operator()(uint64_t cards) const
            {
                return EvaluateHighPacked(PackSuitMasks(SuitMasksOf(cards)));
            }
            HandValue Flush(uint64_t cards) const { return EvaluateHighLadder(SuitMasksOf(cards)); }
        };

        // The trial loops of PlayPlain, each a function of its own: the registers of one
        // loop's deal then owe nothing to another's. Each works on a local copy of the
        // generator, whose state so stays in registers.
        template <uint32_t kShape, bool kKeyed>
        [[gnu::noinline]] __attribute__((flatten)) void PlayTwo(Rng& blockRng, uint64_t firstTrial,
            uint64_t end, StudComboValues<HandValue>* combo, uint64_t* tally)
        {
            Rng rng = blockRng;
            for (uint64_t trial = firstTrial; trial < end; ++trial) {
                HandValue values[2];
                dealer_.template DealValues<kShape, kKeyed>(
                    rng, trial, *tables_, combo, 2, values, Evaluation {});
                const uint32_t outcome
                    = uint32_t(values[0] < values[1]) + 2 * uint32_t(values[0] == values[1]);
                ++tally[outcome];
                if constexpr (kFinalHands)
                    ++finalPairs_[values[0] >> kCategoryShift][values[1] >> kCategoryShift]
                                 [outcome];
            }
            blockRng = rng;
        }

        template <int kHands, uint32_t kShape, bool kKeyed>
        [[gnu::noinline]] __attribute__((flatten)) void PlayBest(Rng& blockRng, uint64_t firstTrial,
            uint64_t end, StudComboValues<HandValue>* combo, uint64_t* tally)
        {
            Rng rng = blockRng;
            for (uint64_t trial = firstTrial; trial < end; ++trial) {
                HandValue values[kStudMaxHands];
                dealer_.template DealValues<kShape, kKeyed>(
                    rng, trial, *tables_, combo, kHands, values, Evaluation {});
                ++tally[BestHands<kHands>(values)];
            }
            blockRng = rng;
        }

        template <int kHands>
        [[gnu::noinline]] __attribute__((flatten)) void PlayScored(
            Rng& blockRng, uint64_t firstTrial, uint64_t end, StudComboValues<HandValue>* combo)
        {
            Rng rng = blockRng;
            for (uint64_t trial = firstTrial; trial < end; ++trial) {
                HandValue values[kStudMaxHands];
                dealer_.DealValues(rng, trial, *tables_, combo, kHands, values, Evaluation {});
                Score<kHands>(values);
            }
            blockRng = rng;
        }

        // Bit h set when hand h holds the best of the kHands values.
        template <int kHands> static uint32_t BestHands(HandValue* values)
        {
#if defined(__AVX2__)
            // Eight lanes at once; the lanes past the hands hold 0, below every hand value.
            static_assert(kStudMaxHands == 8 && sizeof(HandValue) == 4);
            for (int h = kHands; h < kStudMaxHands; ++h)
                values[h] = 0;
            const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(values));
            __m256i best = _mm256_max_epu32(v, _mm256_permute2x128_si256(v, v, 1));
            best = _mm256_max_epu32(best, _mm256_shuffle_epi32(best, _MM_SHUFFLE(1, 0, 3, 2)));
            best = _mm256_max_epu32(best, _mm256_shuffle_epi32(best, _MM_SHUFFLE(2, 3, 0, 1)));
            return uint32_t(_mm256_movemask_ps(_mm256_castsi256_ps(_mm256_cmpeq_epi32(v, best))));
#else
            HandValue best = values[0];
            for (int h = 1; h < kHands; ++h)
                best = HighBeats(values[h], best) ? values[h] : best;
            uint32_t sharing = 0;
            for (int h = 0; h < kHands; ++h)
                sharing |= uint32_t(values[h] == best) << h;
            return sharing;
#endif
        }

        // Steps 3-4: the best value and how many others share it, then each hand's score:
        // below the best a loss (0), else the number sharing the best (1 a win alone).
        // Outcomes are close to coin flips, so the passes avoid branches on them.
        // kHands: handCount_ when known at compile time, else 0.
        template <int kHands = 0> void Score(const HandValue* values)
        {
            const int handCount = kHands > 0 ? kHands : handCount_;
            HandValue best = 0; // below every hand value
            for (int h = 0; h < handCount; ++h)
                best = HighBeats(values[h], best) ? values[h] : best;
            int sharing = 0;
            for (int h = 0; h < handCount; ++h)
                sharing += values[h] == best ? 1 : 0;
            for (int h = 0; h < handCount; ++h) {
                const int sharers = values[h] == best ? sharing : 0;
                ++outcomes_[h].bySharers[sharers];
                if constexpr (kFinalHands)
                    finalHands_[h].Count(
                        StudHiFinalRowOf(values[h]), sharers == 1, PotUnits(sharers));
            }
        }

        // Two hands' final hands, tallied by their rows and the outcome (hand 0 wins, hand 1
        // wins, a tie): one counter a trial, added to finalHands_ once at the end.
        void DrainFinalPairs()
        {
            if constexpr (kFinalHands) {
                // Each hand's share of the pot by outcome, and whether it won alone.
                constexpr uint64_t kUnits[2][3]
                    = { { PotUnits(1), 0, PotUnits(2) }, { 0, PotUnits(1), PotUnits(2) } };
                for (int c0 = kHighCard; c0 < kFinalCategories; ++c0)
                    for (int c1 = kHighCard; c1 < kFinalCategories; ++c1)
                        for (int k = 0; k < 3; ++k) {
                            const uint64_t n = finalPairs_[c0][c1][k];
                            const int rows[2] = { c0 - int(kHighCard), c1 - int(kHighCard) };
                            for (int h = 0; h < 2; ++h) {
                                FinalHandTally& tally = finalHands_[h].rows[rows[h]];
                                tally.trials += n;
                                tally.wins += k == h ? n : 0;
                                tally.units += kUnits[h][k] * n;
                            }
                            finalPairs_[c0][c1][k] = 0;
                        }
            }
        }

        StudDealer dealer_;
        int handCount_;
        const RangeBlock* range_;
        uint64_t perCombo_;
        const StudValueTables<HandValue>* tables_;
        StudComboValues<HandValue> comboValues_; // this worker's, for the range hand
        OutcomeCounts outcomes_[kStudMaxHands];
        CategoryOutcomes categories_;
        FinalHandCounts finalHands_[kStudMaxHands] = {}; // only with kFinalHands
        // By the hands' categories (a value's top bits: StudHiFinalRowOf plus kHighCard)
        // and the outcome; only with kFinalHands.
        static constexpr int kCategoryShift = 24;
        static constexpr int kFinalCategories = kStudHiFinalRows + kHighCard;
        uint64_t finalPairs_[kFinalCategories][kFinalCategories][3] = {};
    };

    // The trials on the kernel of the table's kind; with Ok, the merged counts into sim.
    template <bool kCommunity, bool kFinalHands>
    EngineStatus PlayTrials(StudHiSim& sim, const StudDeal& deal, uint64_t runTrials,
        uint64_t runKey, const RunControl& control)
    {
        StudValueTables<HandValue> tables;
        if constexpr (!kCommunity)
            BuildStudValueTables(
                deal, tables, [](uint64_t cards) { return EvaluateHighMasks(SuitMasksOf(cards)); });
        StudHiKernel<kCommunity, kFinalHands> kernel(deal, &sim.range, sim.perCombo, &tables);
        const EngineStatus status = RunTrials(kernel, runTrials, runKey, control);
        if (status != EngineStatus::Ok)
            return status;
        for (int h = 0; h < sim.handCount; ++h) {
            sim.hands[h].counts = kernel.Counts(h);
            if constexpr (kFinalHands)
                sim.hands[h].finalHands = kernel.FinalHands(h);
        }
        sim.categories = kernel.Categories();
        sim.communityTrials = kernel.CommunityTrials();
        sim.countedFinalHands = kFinalHands;
        return status;
    }

    template <bool kCommunity>
    EngineStatus PlayTrials(StudHiSim& sim, const StudDeal& deal, uint64_t runTrials,
        uint64_t runKey, const RunControl& control)
    {
        return control.finalHands
            ? PlayTrials<kCommunity, true>(sim, deal, runTrials, runKey, control)
            : PlayTrials<kCommunity, false>(sim, deal, runTrials, runKey, control);
    }

    // Exact mode's tally: each hand's counts over every deal, and by range category.
    class StudHiExactTally {
    public:
        static constexpr bool kLows = false;

        explicit StudHiExactTally(int handCount)
            : handCount_(handCount)
        {
        }

        // The deals whose first hand takes completions [first, end) of its table.
        void Play(const CompletionTables& tables, size_t first, size_t end)
        {
            OutcomeCounts gained[kStudMaxHands] = {};
            if (handCount_ == 1) {
                gained[0].bySharers[1] += end - first;
            } else {
                for (size_t i = first; i < end; ++i)
                    Descend(tables, 1, tables.masks[0][i], tables.highs[0][i], 1u, gained);
            }
            for (int h = 0; h < handCount_; ++h) {
                counts_[h].Add(gained[h]);
                categories_.counts[tables.category][h].Add(gained[h]);
            }
        }

        void Merge(const StudHiExactTally& other)
        {
            for (int h = 0; h < handCount_; ++h)
                counts_[h].Add(other.counts_[h]);
            categories_.Add(other.categories_, handCount_);
        }

        const OutcomeCounts& Counts(int hand) const { return counts_[hand]; }
        const CategoryOutcomes& Categories() const { return categories_; }

    private:
        // Hands before `level` hold completions without a shared card (`used`), the best
        // value among them `best`, held by the hands in `sharing`.
        void Descend(const CompletionTables& tables, int level, uint64_t used, HandValue best,
            uint32_t sharing, OutcomeCounts* gained) const
        {
            if (level >= handCount_ - 1 || level >= kStudMaxHands - 1) {
                CountLast(tables, used, best, sharing, gained);
                return;
            }
            const uint64_t* masks = tables.masks[level].data();
            const HandValue* values = tables.highs[level].data();
            const size_t size = tables.masks[level].size();
            const uint32_t bit = 1u << level;
            for (size_t i = 0; i < size; ++i) {
                if ((masks[i] & used) != 0)
                    continue;
                const HandValue value = values[i];
                if (HighBeats(value, best))
                    Descend(tables, level + 1, used | masks[i], value, bit, gained);
                else
                    Descend(tables, level + 1, used | masks[i], best,
                        value == best ? sharing | bit : sharing, gained);
            }
        }

        // The last hand: its completions free of `used` counted by how they compare with
        // `best`, without a branch (the loop vectorises); then every hand's counts.
        void CountLast(const CompletionTables& tables, uint64_t used, HandValue best,
            uint32_t sharing, OutcomeCounts* gained) const
        {
            const int last = handCount_ - 1;
            const uint64_t* masks = tables.masks[last].data();
            const HandValue* values = tables.highs[last].data();
            const size_t size = tables.masks[last].size();
            uint32_t above = 0, level = 0, free = 0;
            for (size_t i = 0; i < size; ++i) {
                const uint32_t disjoint = (masks[i] & used) == 0 ? 1 : 0;
                free += disjoint;
                above += disjoint & (HighBeats(values[i], best) ? 1u : 0u);
                level += disjoint & (values[i] == best ? 1u : 0u);
            }
            const uint32_t below = free - above - level;
            const int sharers = std::popcount(sharing);
            gained[last].bySharers[1] += above;
            gained[last].bySharers[sharers + 1] += level;
            gained[last].bySharers[0] += below;
            for (int h = 0; h < last; ++h) {
                if ((sharing >> h) & 1u) {
                    gained[h].bySharers[sharers] += below;
                    gained[h].bySharers[sharers + 1] += level;
                    gained[h].bySharers[0] += above;
                } else {
                    gained[h].bySharers[0] += free;
                }
            }
        }

        int handCount_;
        OutcomeCounts counts_[kStudMaxHands];
        CategoryOutcomes categories_;
    };

    // Exact mode: every deal enumerated; with Ok, the counts into sim.
    EngineStatus EnumerateDeals(
        StudHiSim& sim, const SlotLayout& layout, const RunControl& control, Trace& trace)
    {
        StudHiExactTally tally(sim.handCount);
        const EngineStatus status = EnumerateStudDeals(
            layout, sim, control, trace, tally, [&] { TraceHighRangeBreakdown(trace, sim.range); });
        if (status != EngineStatus::Ok)
            return status;
        for (int h = 0; h < sim.handCount; ++h)
            sim.hands[h].counts = tally.Counts(h);
        sim.categories = tally.Categories();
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
    if (control.exact)
        trace.Print("----------\nStud hi exact - %d hands\n\n", sim.handCount);
    else
        trace.Print("----------\nStud hi sim - %d hands, %d sims\n\n", sim.handCount, sim.trials);
    sim.exactDeals = 0;
    sim.trialsRun = 0;
    sim.perCombo = 0;
    sim.communityTrials = 0;
    sim.countedFinalHands = false; // exact mode leaves them out
    sim.categories = CategoryOutcomes {};
    if (sim.handCount < 0 || sim.handCount > kStudMaxHands || sim.deadCount < 0
        || sim.deadCount > kStudMaxDead)
        return sim.status = EngineStatus::DeckRanOut; // more positions than any Deck holds
    for (int h = 0; h < sim.handCount; ++h) {
        sim.hands[h].counts = OutcomeCounts {};
        sim.hands[h].finalHands = FinalHandCounts {};
        sim.hands[h].pct = OutcomePercentages {};
    }
    const SlotLayout layout = StudLayout(sim);
    if (control.exact) {
        sim.status = EnumerateDeals(sim, layout, control, trace);
        if (sim.status == EngineStatus::Ok)
            WriteResults(sim, trace);
        return sim.status;
    }
    StudDeal deal;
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
