/*
 * Runs jobs on a fixed set of threads: TrySubmit queues a job, Work takes it, and Shutdown lets
 * the queue drain and joins. One mutex guards the queue, the count and the stop flag.
 */
#include "web/run_pool.h"

namespace oddsmill::web {

RunPool::RunPool(int capacity)
    : capacity_(capacity)
{
    threads_.reserve(size_t(capacity));
    for (int i = 0; i < capacity; ++i)
        threads_.emplace_back([this] { Work(); });
}

RunPool::~RunPool() { Shutdown(); }

bool RunPool::TrySubmit(std::function<void()> job)
{
    {
        std::lock_guard lock(mutex_);
        // With capacity 4 a fifth job is refused, even if some of the four are still queued.
        if (stopping_ || busy_ >= capacity_)
            return false;
        ++busy_;
        queue_.push_back(std::move(job));
    }
    wake_.notify_one();
    return true;
}

void RunPool::Shutdown()
{
    {
        std::lock_guard lock(mutex_);
        // The destructor comes here again after an explicit Shutdown, with nothing left to join.
        if (stopping_ && threads_.empty())
            return;
        stopping_ = true;
    }
    wake_.notify_all();
    // Joined without the lock, which Work needs to finish.
    for (auto& thread : threads_)
        thread.join();
    threads_.clear();
}

int RunPool::Busy() const
{
    std::lock_guard lock(mutex_);
    return busy_;
}

void RunPool::Work()
{
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock(mutex_);
            // A job accepted before Shutdown still runs: its session is waiting for it.
            wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            if (queue_.empty())
                return;
            job = std::move(queue_.front());
            queue_.pop_front();
        }
        job();
        std::lock_guard lock(mutex_);
        --busy_;
    }
}

} // namespace oddsmill::web
