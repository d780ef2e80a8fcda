// The trial driver: cuts a run into blocks of consecutive trials, runs them on worker
// threads, and sums the workers' counters. A run's result depends only on its run key and
// trial count, never on the number of threads.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

#include "cards/rng.h"
#include "sim/status.h"

namespace oddsmill {

constexpr uint64_t kBlockTrials = 16384;

// How a run is carried out; owned by the caller (the launch's run options).
struct RunControl {
    int threads = 0;                               // 0: every hardware thread
    std::atomic<uint64_t>* progress = nullptr;     // trials done so far, when set
    const std::atomic<bool>* cancel = nullptr;     // checked between blocks, when set
};

int ResolveThreadCount(int requested);

// A Kernel is a copyable worker state (its own Deck and counters) with
//   EngineStatus RunBlock(Rng& rng, uint64_t firstTrial, uint64_t count);
//       runs trials firstTrial .. firstTrial + count - 1 in order, drawing every random
//       number from rng; returns Ok, or the status that stops the run;
//   void Merge(const Kernel& other);   adds other's counters to its own.
// Workers are made with Kernel's copy constructor, so a kernel that keeps pointers into its
// own Deck must re-point them when copied (or keep card indexes instead).
// `kernel` is the prototype: each worker starts from a copy of it, and at the end the
// prototype receives the sum of the workers' counters (so its own must start at zero).
// Returns Ok, the status of the earliest failing block, or Cancelled.
template <class Kernel>
EngineStatus RunTrials(Kernel& kernel, uint64_t trials, uint64_t runKey, const RunControl& control)
{
    const uint64_t blockCount = (trials + kBlockTrials - 1) / kBlockTrials;
    const int threadCount =
        int(std::min<uint64_t>(uint64_t(ResolveThreadCount(control.threads)),
                               std::max<uint64_t>(blockCount, 1)));
    std::atomic<uint64_t> nextBlock{0};
    std::atomic<uint64_t> failedBlock{UINT64_MAX};
    std::atomic<bool> cancelled{false};
    std::mutex failMutex;
    EngineStatus failStatus = EngineStatus::Ok;

    auto work = [&](Kernel& worker) {
        for (;;) {
            if (control.cancel != nullptr && control.cancel->load(std::memory_order_relaxed)) {
                cancelled.store(true, std::memory_order_relaxed);
                return;
            }
            const uint64_t block = nextBlock.fetch_add(1, std::memory_order_relaxed);
            if (block >= blockCount || block > failedBlock.load(std::memory_order_relaxed))
                return;
            const uint64_t first = block * kBlockTrials;
            const uint64_t count = std::min(kBlockTrials, trials - first);
            Rng rng(runKey, block);
            const EngineStatus status = worker.RunBlock(rng, first, count);
            if (status != EngineStatus::Ok) {
                std::lock_guard lock(failMutex);
                if (block < failedBlock.load(std::memory_order_relaxed)) {
                    failedBlock.store(block, std::memory_order_relaxed);
                    failStatus = status;
                }
                return;
            }
            if (control.progress != nullptr)
                control.progress->fetch_add(count, std::memory_order_relaxed);
        }
    };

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
    if (failStatus != EngineStatus::Ok)
        return failStatus;
    if (cancelled.load())
        return EngineStatus::Cancelled;
    return EngineStatus::Ok;
}

}  // namespace oddsmill
