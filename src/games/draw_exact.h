// Exact mode of the draw games with one draw: every deal of the open positions, each exactly
// once, in place of random trials. With no later draw no standard is played, so a deal is
// each hand's missing cards as an unordered set from the cards left, and a hand's value is
// that of its five (or four) cards.
//
// The game gives each hand's typed cards and open count, and a scorer that turns a hand's
// cards into a key (lower is better, equal keys tie) and a class: the finest kind of final
// hand the game reports on (Badugi: its size, four-card hands by top card; 2-7: the low by
// its top card). The tally counts per hand every deal by (pot sharers, class), which holds
// the plain counts, Badugi's split by size and the final hands alike.
#pragma once

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstdint>
#include <thread>
#include <vector>

#include "cards/card.h"
#include "games/exact_mode.h"
#include "sim/driver.h"
#include "sim/final_hands.h"
#include "sim/outcomes.h"
#include "sim/status.h"

namespace oddsmill {

constexpr int kDrawExactMaxHands = 6;
constexpr int kDrawExactClasses = 16;

struct DrawExactPlan {
    int handCount = 0;
    uint64_t known[kDrawExactMaxHands] = {}; // typed cards, bit i for card index i
    int open[kDrawExactMaxHands] = {};
    uint64_t freeCards = 0; // the Deck after every typed and dead card was claimed
    uint64_t deals = 0; // saturating
};

// The plan of a draw game's record (hands[h].slots, handCount) dealt from `freeCards`: each
// hand's typed cards and the count of its open slots.
template <class Sim> DrawExactPlan DrawPlanOf(const Sim& sim, uint64_t freeCards)
{
    DrawExactPlan plan;
    plan.handCount = sim.handCount;
    plan.freeCards = freeCards;
    for (int h = 0; h < sim.handCount; ++h) {
        for (const CardSlot& slot : sim.hands[h].slots) {
            if (slot.known)
                plan.known[h] |= uint64_t(1) << CardIndex(slot.rank, slot.suit);
            else
                ++plan.open[h];
        }
    }
    return plan;
}

// Fills plan.deals; DeckRanOut when the open positions need more cards than are left.
EngineStatus CountDrawDeals(DrawExactPlan& plan);

// CountDrawDeals, the deals into `exactDeals`, TooManyDeals past what enumerates in about a
// minute, and the deals as the run's progress total.
EngineStatus PrepareDrawExact(DrawExactPlan& plan, uint64_t& exactDeals, const RunControl& control);

// Per hand and deal outcome: deals[sharers][class] (sharers 0: lost).
struct DrawExactCounts {
    uint64_t deals[kMaxSharers + 1][kDrawExactClasses] = {};

    void Add(const DrawExactCounts& other)
    {
        for (int s = 0; s <= kMaxSharers; ++s)
            for (int c = 0; c < kDrawExactClasses; ++c)
                deals[s][c] += other.deals[s][c];
    }
    OutcomeCounts Outcomes() const
    {
        OutcomeCounts counts {};
        for (int s = 0; s <= kMaxSharers; ++s)
            for (int c = 0; c < kDrawExactClasses; ++c)
                counts.bySharers[s] += deals[s][c];
        return counts;
    }
};

namespace draw_exact_detail {

    struct Table {
        std::vector<uint64_t> masks;
        std::vector<uint32_t> keys;
        std::vector<uint8_t> classes;
    };

    class Walker {
    public:
        Walker(int handCount, const Table* tables)
            : handCount_(handCount)
            , tables_(tables)
        {
        }

        void PlayFirst(size_t i, DrawExactCounts* counts)
        {
            const Table& t = tables_[0];
            classes_[0] = t.classes[i];
            if (handCount_ == 1) {
                ++counts[0].deals[1][classes_[0]];
                return;
            }
            Descend(1, t.masks[i], t.keys[i], 1u, counts);
        }

    private:
        void Descend(
            int level, uint64_t used, uint32_t best, uint32_t sharing, DrawExactCounts* counts)
        {
            if (level >= handCount_ - 1 || level >= kDrawExactMaxHands - 1) {
                CountLast(used, best, sharing, counts);
                return;
            }
            const Table& t = tables_[level];
            const uint32_t bit = 1u << level;
            for (size_t i = 0; i < t.masks.size(); ++i) {
                if ((t.masks[i] & used) != 0)
                    continue;
                classes_[level] = t.classes[i];
                const uint32_t key = t.keys[i];
                if (key < best)
                    Descend(level + 1, used | t.masks[i], key, bit, counts);
                else
                    Descend(level + 1, used | t.masks[i], best,
                        key == best ? sharing | bit : sharing, counts);
            }
        }

        // The last hand's completions free of `used`, by how they stand against `best`.
        void CountLast(uint64_t used, uint32_t best, uint32_t sharing, DrawExactCounts* counts)
        {
            const int last = handCount_ - 1;
            const Table& t = tables_[last];
            uint64_t below[kDrawExactClasses] = {}, level[kDrawExactClasses] = {},
                     above[kDrawExactClasses] = {};
            for (size_t i = 0; i < t.masks.size(); ++i) {
                if ((t.masks[i] & used) != 0)
                    continue;
                const uint32_t key = t.keys[i];
                const uint8_t c = t.classes[i];
                below[c] += key < best;
                level[c] += key == best;
                above[c] += key > best;
            }
            uint64_t belowAll = 0, levelAll = 0, aboveAll = 0;
            const int sharers = std::popcount(sharing);
            for (int c = 0; c < kDrawExactClasses; ++c) {
                belowAll += below[c];
                levelAll += level[c];
                aboveAll += above[c];
                counts[last].deals[1][c] += below[c];
                counts[last].deals[sharers + 1][c] += level[c];
                counts[last].deals[0][c] += above[c];
            }
            for (int h = 0; h < last; ++h) {
                uint64_t(&row)[kMaxSharers + 1][kDrawExactClasses] = counts[h].deals;
                const int c = classes_[h];
                if ((sharing >> h) & 1u) {
                    row[sharers][c] += aboveAll;
                    row[sharers + 1][c] += levelAll;
                    row[0][c] += belowAll;
                } else {
                    row[0][c] += belowAll + levelAll + aboveAll;
                }
            }
        }

        int handCount_;
        const Table* tables_;
        uint8_t classes_[kDrawExactMaxHands] = {};
    };

    // Slices of the first hand's completions per thread: small enough to share out evenly.
    constexpr size_t kSlicesPerThread = 8;
    constexpr uint64_t kDealsPerThread = 1'000'000;

} // namespace draw_exact_detail

// Plays every deal of the plan (CountDrawDeals Ok, the deals within ExactDealLimit) on
// every thread; score(cards) gives {key, class} of a hand's cards. Progress, afterBlock
// and cancel as in the stud enumeration; Cancelled leaves `counts` partial.
template <class Score>
EngineStatus EnumerateDrawDeals(const DrawExactPlan& plan, const RunControl& control, Score score,
    DrawExactCounts counts[kDrawExactMaxHands])
{
    using namespace draw_exact_detail;
    // The outcome of a deal does not depend on the order the hands are walked in. The hand
    // with the most completions walks last, in the counting loop; the one with the next
    // most first, so that its completions share the work out among the threads (a pat hand
    // first would leave one piece of work).
    int order[kDrawExactMaxHands];
    for (int h = 0; h < plan.handCount; ++h)
        order[h] = h;
    std::stable_sort(
        order, order + plan.handCount, [&](int a, int b) { return plan.open[a] > plan.open[b]; });
    std::rotate(order, order + 1, order + plan.handCount);
    Table tables[kDrawExactMaxHands];
    for (int i = 0; i < plan.handCount; ++i) {
        const int h = order[i];
        Table& t = tables[i];
        ForEachSet(plan.freeCards, plan.open[h], [&](uint64_t set) {
            const auto [key, kind] = score(plan.known[h] | set);
            t.masks.push_back(set);
            t.keys.push_back(key);
            t.classes.push_back(uint8_t(kind));
        });
    }
    const size_t firsts = tables[0].masks.size();
    const uint64_t dealsPerFirst = firsts > 0 ? plan.deals / firsts : 0;
    // A small table finishes before more threads would start: each takes a million deals.
    const int threads = int(std::clamp<uint64_t>(
        plan.deals / kDealsPerThread, 1, uint64_t(ResolveThreadCount(control.threads))));
    const size_t slices = std::max<size_t>(1, std::min(firsts, kSlicesPerThread * threads));
    const size_t sliceSize = (firsts + slices - 1) / slices;
    std::atomic<size_t> next { 0 };
    ExactProgress progress(control);
    std::vector<std::vector<DrawExactCounts>> workers(
        size_t(std::min<size_t>(size_t(threads), slices)),
        std::vector<DrawExactCounts>(size_t(plan.handCount)));
    RunOnWorkers(workers, [&](std::vector<DrawExactCounts>& mine) {
        Walker walker(plan.handCount, tables);
        while (!progress.Stopped()) {
            const size_t slice = next.fetch_add(1, std::memory_order_relaxed);
            const size_t first = slice * sliceSize;
            if (slice >= slices || first >= firsts)
                return;
            const size_t end = std::min(firsts, first + sliceSize);
            for (size_t i = first; i < end; ++i)
                walker.PlayFirst(i, mine.data());
            progress.Report(dealsPerFirst * (end - first));
        }
    });
    for (const auto& worker : workers)
        for (int i = 0; i < plan.handCount; ++i)
            counts[order[i]].Add(worker[size_t(i)]);
    return progress.WasStopped() ? EngineStatus::Cancelled : EngineStatus::Ok;
}

// An exact run of a draw game's record from its claimed Deck's free cards: DrawPlanOf,
// PrepareDrawExact (into sim.exactDeals) and EnumerateDrawDeals.
template <class Sim, class Score>
EngineStatus EnumerateDrawRecord(Sim& sim, uint64_t freeCards, const RunControl& control,
    Score score, DrawExactCounts counts[kDrawExactMaxHands])
{
    DrawExactPlan plan = DrawPlanOf(sim, freeCards);
    const EngineStatus status = PrepareDrawExact(plan, sim.exactDeals, control);
    if (status != EngineStatus::Ok)
        return status;
    return EnumerateDrawDeals(plan, control, score, counts);
}

// Adds the deals of class `kind` in `counts` to final-hands row `row`.
inline void AddFinalHandRow(
    FinalHandCounts& finals, int row, const DrawExactCounts& counts, int kind)
{
    FinalHandTally& tally = finals.rows[row];
    for (int s = 0; s <= kMaxSharers; ++s) {
        const uint64_t n = counts.deals[s][kind];
        tally.trials += n;
        tally.wins += s == 1 ? n : 0;
        tally.units += n * PotUnits(s);
    }
}

} // namespace oddsmill
