// The trial driver: cuts a run into blocks of consecutive trials, runs them on worker
// threads, and sums the workers' counters. A run's result depends only on its run key and
// trial count, never on the number of threads.
#pragma once

#include <algorithm>
#include <atomic>
#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "cards/rng.h"
#include "sim/status.h"

namespace oddsmill {

constexpr uint64_t kBlockTrials = 16384;

struct RunControl;

// The finished blocks of a run, kept so that a later call of the same run can go on from
// them instead of running them again: a longer run towards a target precision, or the run
// of exactly the trials a cancelled run finished. Owned by the caller, who promises that
// the later call's kernel is set up exactly as the earlier one's (the same engine on the
// same record) and that a trial's cards depend on its index and its block's generator
// alone, not on the trial count; only the run key and the kernel's type are checked.
class RunCarry {
public:
    RunCarry() = default;
    RunCarry(const RunCarry&) = delete;
    RunCarry& operator=(const RunCarry&) = delete;

    // Trials of the finished blocks held: blocks 0, 1, ... without a gap.
    uint64_t Trials() const { return trials_; }
    void Clear()
    {
        held_.reset();
        blocks_ = trials_ = 0;
    }

private:
    template <class Kernel>
    friend EngineStatus RunTrials(Kernel&, uint64_t, uint64_t, const RunControl&);

    struct Held {
        virtual ~Held() = default;
    };
    template <class Kernel> struct HeldKernel : Held {
        explicit HeldKernel(const Kernel& k)
            : kernel(k)
        {
        }
        Kernel kernel;
    };

    // The counters held for this kernel type and run key, when they fit a run of `trials`:
    // they end on a block boundary (a later block starts where they stop) or cover it all.
    template <class Kernel> const Kernel* Find(uint64_t runKey, uint64_t trials) const
    {
        const auto* held = dynamic_cast<const HeldKernel<Kernel>*>(held_.get());
        if (held == nullptr || runKey_ != runKey || trials_ > trials
            || (trials_ % kBlockTrials != 0 && trials_ != trials))
            return nullptr;
        return &held->kernel;
    }
    template <class Kernel>
    void Keep(const Kernel& sum, uint64_t runKey, uint64_t blocks, uint64_t trials)
    {
        held_ = std::make_unique<HeldKernel<Kernel>>(sum);
        runKey_ = runKey;
        blocks_ = blocks;
        trials_ = trials;
    }

    std::unique_ptr<Held> held_;
    uint64_t runKey_ = 0;
    uint64_t blocks_ = 0;
    uint64_t trials_ = 0;
};

// How a run is carried out; owned by the caller (the launch's run options).
struct RunControl {
    int threads = 0; // 0: every hardware thread
    std::atomic<uint64_t>* progress = nullptr; // trials done so far, when set
    const std::atomic<bool>* cancel = nullptr; // checked between blocks, when set
    // When set: the run goes on from the blocks it holds (see RunCarry) and afterwards holds
    // every block finished, also of a cancelled run.
    RunCarry* carry = nullptr;
    // When set: called on a worker thread after each finished block with the trials done so
    // far (in exact mode: after each piece of work, with the deals done); tests cancel at a
    // chosen point through it.
    std::function<void(uint64_t trialsDone)> afterBlock = nullptr;
    // Count each hand's final hands (sim/final_hands.h) beside the plain figures.
    bool finalHands = false;
    // Enumerate every deal instead of sampling trials; progress then counts deals, and an
    // engine that enumerates stores their number here once it knows it, when set.
    bool exact = false;
    std::atomic<uint64_t>* progressTotal = nullptr;
};

int ResolveThreadCount(int requested);

// A Kernel that can run two blocks at once (see RunTrials).
template <class Kernel>
concept RunsBlockPairs = requires(Kernel& kernel, Rng& rng, EngineStatus* status)
{
    {
        kernel.PairsBlocks()
        } -> std::convertible_to<bool>;
    kernel.RunBlockPair(rng, uint64_t(0), uint64_t(0), rng, uint64_t(0), uint64_t(0), status);
};

// A Kernel is a copyable worker state (its own Deck and counters) with
//   EngineStatus RunBlock(Rng& rng, uint64_t firstTrial, uint64_t count);
//       runs trials firstTrial .. firstTrial + count - 1 in order, drawing every random
//       number from rng; returns Ok, or the status that stops the run;
//   void Merge(const Kernel& other);   adds other's counters to its own.
// A Kernel may also run two blocks at once, their trials in lockstep so that one block's
// stalls overlap the other's work:
//   bool PairsBlocks() const;   whether this run gains from it;
//   void RunBlockPair(Rng& a, uint64_t firstA, uint64_t countA, Rng& b, uint64_t firstB,
//       uint64_t countB, EngineStatus status[2]);
//       runs each block's trials as RunBlock would (its numbers from its own generator, in
//       its own order) and stores each block's status.
// Workers are made with Kernel's copy constructor, so a kernel that keeps pointers into its
// own Deck must re-point them when copied (or keep card indexes instead).
// `kernel` is the prototype: each worker starts from a copy of it, and at the end the
// prototype receives the sum of the workers' counters (so its own must start at zero).
// Returns Ok, the status of the earliest failing block, or Cancelled.
//
// A cancel is seen between blocks only: a worker that has taken a block (or a pair) runs it
// to its end. Blocks are taken in order, so the blocks finished when a cancelled run ends are
// always blocks 0 to N-1 without a gap, and the prototype's counters are those of the run's first
// N blocks: exactly a run of that many trials. A run whose every block finished is Ok even
// when the flag came during its last blocks.
template <class Kernel>
EngineStatus RunTrials(Kernel& kernel, uint64_t trials, uint64_t runKey, const RunControl& control)
{
    const uint64_t blockCount = (trials + kBlockTrials - 1) / kBlockTrials;
    const Kernel* carried
        = control.carry != nullptr ? control.carry->Find<Kernel>(runKey, trials) : nullptr;
    const uint64_t firstBlock = carried != nullptr ? control.carry->blocks_ : 0;
    const uint64_t blocksLeft = blockCount - firstBlock;
    const int threadCount = int(std::min<uint64_t>(
        uint64_t(ResolveThreadCount(control.threads)), std::max<uint64_t>(blocksLeft, 1)));
    std::atomic<uint64_t> nextBlock { firstBlock };
    std::atomic<uint64_t> blocksRun { 0 };
    std::atomic<uint64_t> trialsDone { carried != nullptr ? control.carry->trials_ : 0 };
    std::atomic<uint64_t> failedBlock { UINT64_MAX };
    std::mutex failMutex;
    EngineStatus failStatus = EngineStatus::Ok;
    if (control.progress != nullptr && carried != nullptr)
        control.progress->fetch_add(control.carry->trials_, std::memory_order_relaxed);

    // Pairs while every worker can still take one, so that the run's last blocks still
    // spread over all of them.
    bool pairs = false;
    if constexpr (RunsBlockPairs<Kernel>)
        pairs = kernel.PairsBlocks();
    const uint64_t pairsWhileLeft = 2 * uint64_t(threadCount);

    // A finished block's status; false when the worker stops.
    auto finish = [&](uint64_t block, uint64_t count, EngineStatus status) {
        if (status != EngineStatus::Ok) {
            std::lock_guard lock(failMutex);
            if (block < failedBlock.load(std::memory_order_relaxed)) {
                failedBlock.store(block, std::memory_order_relaxed);
                failStatus = status;
            }
            return false;
        }
        blocksRun.fetch_add(1, std::memory_order_relaxed);
        const uint64_t done = trialsDone.fetch_add(count, std::memory_order_relaxed) + count;
        if (control.progress != nullptr)
            control.progress->fetch_add(count, std::memory_order_relaxed);
        if (control.afterBlock)
            control.afterBlock(done);
        return true;
    };
    auto countOf
        = [&](uint64_t block) { return std::min(kBlockTrials, trials - block * kBlockTrials); };

    auto work = [&](Kernel& worker) {
        for (;;) {
            if (control.cancel != nullptr && control.cancel->load(std::memory_order_relaxed))
                return;
            // Another worker may take blocks between the look and the take: that only changes
            // how the last blocks spread, never which blocks run.
            const bool pair = pairs
                && blockCount - std::min(blockCount, nextBlock.load(std::memory_order_relaxed))
                    >= pairsWhileLeft;
            const uint64_t block = nextBlock.fetch_add(pair ? 2 : 1, std::memory_order_relaxed);
            if (block >= blockCount || block > failedBlock.load(std::memory_order_relaxed))
                return;
            if constexpr (RunsBlockPairs<Kernel>) {
                if (pair && block + 1 < blockCount) {
                    Rng rngA(runKey, block);
                    Rng rngB(runKey, block + 1);
                    EngineStatus status[2] = { EngineStatus::Ok, EngineStatus::Ok };
                    worker.RunBlockPair(rngA, block * kBlockTrials, countOf(block), rngB,
                        (block + 1) * kBlockTrials, countOf(block + 1), status);
                    // Both ran: a failure of the first still leaves the second's status to
                    // record, should it fail too (the earliest failure wins either way).
                    const bool first = finish(block, countOf(block), status[0]);
                    const bool second = finish(block + 1, countOf(block + 1), status[1]);
                    if (!first || !second)
                        return;
                    continue;
                }
            }
            Rng rng(runKey, block);
            if (!finish(block, countOf(block),
                    worker.RunBlock(rng, block * kBlockTrials, countOf(block))))
                return;
        }
    };

    // Workers start from the prototype's zero counters; the carried blocks join at the end.
    if (threadCount <= 1) {
        Kernel worker = kernel;
        work(worker);
        kernel.Merge(worker);
    } else {
        std::vector<Kernel> workers(size_t(threadCount), kernel);
        std::vector<std::thread> threads;
        threads.reserve(size_t(threadCount));
        for (int i = 0; i < threadCount; ++i)
            threads.emplace_back([&, i] { work(workers[size_t(i)]); });
        for (auto& t : threads)
            t.join();
        for (const auto& w : workers)
            kernel.Merge(w);
    }
    if (carried != nullptr)
        kernel.Merge(*carried);
    if (failStatus != EngineStatus::Ok) {
        if (control.carry != nullptr)
            control.carry->Clear();
        return failStatus;
    }
    const uint64_t finished = firstBlock + blocksRun.load();
    if (control.carry != nullptr)
        control.carry->Keep(kernel, runKey, finished, std::min(finished * kBlockTrials, trials));
    return finished < blockCount ? EngineStatus::Cancelled : EngineStatus::Ok;
}

} // namespace oddsmill
