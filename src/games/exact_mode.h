// What every game's exact mode shares: how many deals it may enumerate, the words of its
// refusals, and the count written with thousands separators ("116,796,420").
//
// An engine that enumerates keeps `uint64_t exactDeals` in its record: the deals of its
// enumeration (0 in a Monte Carlo run), set also when it refuses TooManyDeals. A record
// without that member belongs to an engine that never enumerates, and the run refuses exact
// mode for it before the engine is called (engine_rounds.h).
#pragma once

#include <atomic>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <thread>
#include <vector>

#include "cards/card.h"
#include "sim/driver.h"

namespace oddsmill {

class Shell;

// A deal count too large for 64 bits: counting saturates here.
constexpr uint64_t kCountBeyondRange = UINT64_MAX;

// a * b, or kCountBeyondRange when the product does not fit.
uint64_t SaturatingProduct(uint64_t a, uint64_t b);

// The number of k-card sets from n cards, saturating.
uint64_t SetCount(int n, int k);

// Every `count`-card set of the cards in `free` (CardIndex bits), in index order.
template <class Visit> void ForEachSet(uint64_t free, int count, Visit visit)
{
    int cards[kDeckSize];
    int n = 0;
    for (uint64_t rest = free; rest != 0; rest &= rest - 1)
        cards[n++] = std::countr_zero(rest);
    if (count > n || count < 0)
        return;
    int pick[kDeckSize + 1];
    for (int i = 0; i < count; ++i)
        pick[i] = i;
    for (;;) {
        uint64_t set = 0;
        for (int i = 0; i < count; ++i)
            set |= uint64_t(1) << cards[pick[i]];
        visit(set);
        // The next set: the last pick that can move moves, the later ones follow it.
        int i = count - 1;
        while (i >= 0 && pick[i] == n - count + i)
            --i;
        if (i < 0)
            return;
        ++pick[i];
        for (int j = i + 1; j < count; ++j)
            pick[j] = pick[j - 1] + 1;
    }
}

// The cancel and progress of an enumeration shared by its workers: Stopped() between pieces
// of work (the cancel flag seen once stops every worker), Report(deals) after each.
class ExactProgress {
public:
    explicit ExactProgress(const RunControl& control)
        : control_(control)
    {
    }

    bool Stopped()
    {
        if (control_.cancel != nullptr && control_.cancel->load(std::memory_order_relaxed))
            stopped_.store(true, std::memory_order_relaxed);
        return stopped_.load(std::memory_order_relaxed);
    }
    void Report(uint64_t deals)
    {
        const uint64_t done = done_.fetch_add(deals, std::memory_order_relaxed) + deals;
        if (control_.progress != nullptr)
            control_.progress->fetch_add(deals, std::memory_order_relaxed);
        if (control_.afterBlock)
            control_.afterBlock(done);
    }
    bool WasStopped() const { return stopped_.load(); }

private:
    const RunControl& control_;
    std::atomic<bool> stopped_ { false };
    std::atomic<uint64_t> done_ { 0 };
};

// work(workers[i]) for every worker, each on a thread of its own (the first on this one).
template <class Worker, class Work> void RunOnWorkers(std::vector<Worker>& workers, Work work)
{
    std::vector<std::thread> pool;
    for (size_t i = 1; i < workers.size(); ++i)
        pool.emplace_back([&, i] { work(workers[i]); });
    if (!workers.empty())
        work(workers[0]);
    for (auto& thread : pool)
        thread.join();
}

// Deals per second one thread enumerates, with room to spare. On this machine the stud
// Examples run at about 4.9 billion (stud high) and 1.9 billion (stud/8) per second on one
// thread (ExactStudHiExample and ExactStudHiLoExample of `make bench`), a deal of four hands
// with two cards each to come at about 1.4 billion (stud/8, every thread); the draw games'
// one-draw deals at about 700 million (their Exact* rows of `make bench`).
constexpr uint64_t kStudDealsPerSecond = 1'000'000'000;
constexpr uint64_t kDrawDealsPerSecond = 500'000'000;

// The most deals an enumeration on `threads` threads (0: every hardware thread) takes on in
// about a minute, at `dealsPerSecondPerThread`.
uint64_t ExactDealLimit(int threads, uint64_t dealsPerSecondPerThread);

// `count` with a comma between each group of three digits, into text (at least 32 chars).
void FormatThousands(uint64_t count, char* text, size_t capacity);

// "Error: exact mode is not available for <what>; ..." into shell.messageText.
void ComposeNoExactMode(Shell& shell, const char* what);

// "Error: exact mode would enumerate N deals, too many ..." into shell.messageText.
void ComposeTooManyDeals(Shell& shell, uint64_t deals);

} // namespace oddsmill
