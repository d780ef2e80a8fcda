// The threads the server runs START on, so that no HTTP thread ever waits for a run.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace oddsmill::web {

class RunPool {
public:
    // `capacity` runs at once; the pool refuses a job beyond that rather than queueing it.
    explicit RunPool(int capacity);
    ~RunPool();
    RunPool(const RunPool&) = delete;
    RunPool& operator=(const RunPool&) = delete;

    // Starts `job` on a free thread; false (and `job` dropped) when `capacity` jobs are
    // already running or after Shutdown.
    bool TrySubmit(std::function<void()> job);
    // Refuses new jobs and waits for the running ones to end. Callers cancel them first.
    void Shutdown();
    int Busy() const;

private:
    void Work();

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> queue_;
    int capacity_;
    int busy_ = 0; // queued plus running
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

} // namespace oddsmill::web
