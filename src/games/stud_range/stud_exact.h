// Exact mode of the stud engines: every deal of the open positions, each exactly once, in
// place of random trials.
//
// A deal gives each hand its missing cards as an unordered set from the cards left: the
// distribution the trials sample, since the order of a hand's cards never changes its
// value. A range hand plays every combination, each with every deal (equal weight, as the
// trials give each combination equally many). A table short of seventh-street cards deals
// the community card first (any free card), then the positions up to sixth street.
//
// How an engine uses it, after SetupStudDeal:
//   StudExactPlan plan;
//   EngineStatus status = PlanStudExact(deal, rangeHand ? &range : nullptr, plan);
//   ... plan.deals is the number of deals; refuse above ExactDealLimit ...
//   status = RunStudExact(plan, control, prototype);
// where the prototype is a copyable tally with
//   void Play(const CompletionTables& tables);      every deal of one table set
//   void Merge(const Tally& other);
// and the tables hold, per hand, every set of its open cards and their values. The deals
// of one setting (a combination and community card) are many: Play walks the hands'
// completions as nested loops, the last hand's innermost, which counts by value only.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

#include "games/exact_mode.h"
#include "games/stud_range/combo_table.h"
#include "games/stud_range/stud_deal.h"
#include "sim/driver.h"
#include "sim/status.h"

namespace oddsmill {

// What to enumerate, from the setup of a stud run.
struct StudExactPlan {
    int handCount = 0;
    uint64_t known[kStudMaxHands] = {}; // each hand's typed cards (CardIndex bits)
    int open[kStudMaxHands] = {}; // each hand's cards to deal (not its community card)
    bool community = false; // the table is short: one community card for communityHands
    uint32_t communityHands = 0;
    uint64_t freeCards = 0; // the Deck after the claims (the hole cards still in)
    const RangeBlock* range = nullptr; // with a range hand
    int combos = 1; // the range hand's combinations, 1 without one
    int settingsPerCombo = 1; // community cards to choose from, 1 without the rule
    uint64_t dealsPerSetting = 0; // saturating (exact_mode.h)
    uint64_t dealsPerCombo = 0;
    uint64_t deals = 0;
    uint64_t largestTable = 0; // the most completions of one hand, saturating

    int Settings() const { return combos * settingsPerCombo; }
};

// Fills the plan of `deal` (range: the range hand's block, or null). DeckRanOut when the
// open positions need more cards than are left, as a trial would run out.
EngineStatus PlanStudExact(const StudDeal& deal, const RangeBlock* range, StudExactPlan& plan);

// Every completion of every hand in one setting, with its value.
struct CompletionTables {
    int handCount = 0;
    int category = 0; // the range category of the setting's combination (0 without one)
    std::vector<uint64_t> masks[kStudMaxHands]; // the completions' cards
    std::vector<uint32_t> highs[kStudMaxHands]; // the hand's high value with them
    // With lows: the eight-or-better low less 1 (lower is better), kNoLowKey for none.
    std::vector<uint32_t> lowKeys[kStudMaxHands];

    // Builds the tables of setting `setting` (combination setting / settingsPerCombo).
    void Build(const StudExactPlan& plan, int setting, bool lows);
};

constexpr uint32_t kNoLowKey = UINT32_MAX; // ranks below every low (key 0 is the best)

// The most completions one hand's table may hold (a hand with six or seven open cards).
constexpr uint64_t kMaxCompletions = uint64_t(1) << 24;

namespace exact_detail {

    // The settings are shared out whole when they are many, each worker building its own
    // tables; otherwise each setting's tables are built once and its first hand's
    // completions are shared out in slices.
    constexpr int kItemsPerThread = 8;

    // `play(tally, tables, first, end)` over every setting; see RunStudExact.
    template <class Tally, class Play>
    EngineStatus RunItems(const StudExactPlan& plan, const RunControl& control, bool lows,
        Tally& prototype, Play play)
    {
        const int threads = ResolveThreadCount(control.threads);
        const int settings = plan.Settings();
        ExactProgress progress(control);
        auto cancelled = [&] { return progress.Stopped(); };
        auto report = [&](uint64_t deals) { progress.Report(deals); };
        // Runs work(worker) on `count` workers with zero counters, then merges them into the
        // prototype.
        const Tally zero = prototype;
        auto parallel = [&](int count, auto work) {
            std::vector<Tally> workers(size_t(count), zero);
            RunOnWorkers(workers, work);
            for (const Tally& worker : workers)
                prototype.Merge(worker);
        };

        const bool wholeSettings
            = settings >= kItemsPerThread * threads / 2 && plan.largestTable <= (uint64_t(1) << 20);
        if (wholeSettings) {
            std::atomic<int> next { 0 };
            parallel(std::min(threads, settings), [&](Tally& worker) {
                CompletionTables tables;
                for (;;) {
                    if (cancelled())
                        return;
                    const int setting = next.fetch_add(1, std::memory_order_relaxed);
                    if (setting >= settings)
                        return;
                    tables.Build(plan, setting, lows);
                    play(worker, tables, size_t(0), tables.masks[0].size());
                    report(plan.dealsPerSetting);
                }
            });
        } else {
            CompletionTables tables;
            for (int setting = 0; setting < settings && !cancelled(); ++setting) {
                tables.Build(plan, setting, lows);
                const size_t firsts = tables.masks[0].size();
                const uint64_t dealsPerFirst = firsts > 0 ? plan.dealsPerSetting / firsts : 0;
                const size_t slices = std::min<size_t>(firsts, size_t(kItemsPerThread * threads));
                const size_t sliceSize = slices > 0 ? (firsts + slices - 1) / slices : 0;
                std::atomic<size_t> next { 0 };
                parallel(int(std::min<size_t>(size_t(threads), std::max<size_t>(slices, 1))),
                    [&](Tally& worker) {
                        for (;;) {
                            if (cancelled())
                                return;
                            const size_t slice = next.fetch_add(1, std::memory_order_relaxed);
                            const size_t first = slice * sliceSize;
                            if (slice >= slices || first >= firsts)
                                return;
                            const size_t end = std::min(firsts, first + sliceSize);
                            play(worker, tables, first, end);
                            report(dealsPerFirst * (end - first));
                        }
                    });
            }
        }
        return progress.WasStopped() ? EngineStatus::Cancelled : EngineStatus::Ok;
    }

} // namespace exact_detail

// Plays every deal of the plan on worker copies of `prototype` and merges them into it
// (whose counters must start at zero): tally.Play(tables, first, end) plays the deals whose
// first hand takes completions [first, end) of its table. Cancelled when the cancel flag
// stopped it between pieces of work (the prototype then holds a part of the deals only).
template <class Tally>
EngineStatus RunStudExact(const StudExactPlan& plan, const RunControl& control, Tally& prototype)
{
    return exact_detail::RunItems(plan, control, Tally::kLows, prototype,
        [](Tally& tally, const CompletionTables& tables, size_t first, size_t end) {
            tally.Play(tables, first, end);
        });
}

// Setup and plan of an exact run, for a record whose counters the engine has zeroed (as
// PrepareStudRun for trials): setup, the EmptyRange check, the plan, and the refusal of more
// deals than enumerate in about a minute (TooManyDeals). record.exactDeals gets the deals
// (also when refused), record.perCombo the deals per combination; the run's progress total
// is the deals. On failure the slots are forgotten and the status is returned.
template <class Record>
EngineStatus PrepareStudExact(const SlotLayout& layout, Record& record, StudDeal& deal,
    Trace& trace, const RunControl& control, StudExactPlan& plan)
{
    EngineStatus status = SetupStudDeal(layout, deal, trace, record.dupRank, record.dupSuit);
    if (status == EngineStatus::Ok && record.rangeHand != 0 && record.range.comboCount <= 0)
        status = EngineStatus::EmptyRange;
    if (status == EngineStatus::Ok)
        status = PlanStudExact(deal, record.rangeHand != 0 ? &record.range : nullptr, plan);
    if (status == EngineStatus::Ok) {
        record.exactDeals = plan.deals;
        if (plan.deals > ExactDealLimit(control.threads, kStudDealsPerSecond)
            || plan.largestTable > kMaxCompletions)
            status = EngineStatus::TooManyDeals;
    }
    if (status != EngineStatus::Ok) {
        ForgetSlotCards(layout);
        return status;
    }
    record.perCombo = record.rangeHand != 0 ? plan.dealsPerCombo : 0;
    if (control.progressTotal != nullptr)
        control.progressTotal->store(plan.deals);
    trace.Print("Exact: %llu deals\n", static_cast<unsigned long long>(plan.deals));
    return status;
}

// An exact run of a record from setup to the merged tally: PrepareStudExact, then
// traceRange() with a range hand, the enumeration on `tally`, the slots forgotten. With Ok,
// record.trialsRun counts the deals and record.communityTrials those dealt a community
// card (every deal of a short table); the engine takes its counts from the tally.
template <class Record, class Tally, class TraceRange>
EngineStatus EnumerateStudDeals(const SlotLayout& layout, Record& record, const RunControl& control,
    Trace& trace, Tally& tally, TraceRange traceRange)
{
    StudDeal deal;
    StudExactPlan plan;
    EngineStatus status = PrepareStudExact(layout, record, deal, trace, control, plan);
    if (status != EngineStatus::Ok)
        return status;
    if (record.rangeHand != 0)
        traceRange();
    status = RunStudExact(plan, control, tally);
    ForgetSlotCards(layout);
    if (status != EngineStatus::Ok)
        return status;
    record.trialsRun = plan.deals;
    record.communityTrials = plan.community ? plan.deals : 0;
    return status;
}

} // namespace oddsmill
