// The progress bar of `oddsmill run` on standard error: trials done, rate and time left.
#pragma once

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>

namespace oddsmill::cli {

class ProgressBar {
public:
    // `unit` names what is counted: "trials", or "deals" in exact mode.
    explicit ProgressBar(std::FILE* out, const char* unit = "trials");
    // Redraws the line for `done` of `total` trials (total 0 while the run has not begun).
    void Update(uint64_t done, uint64_t total);
    // Removes the line again.
    void Clear();

private:
    std::FILE* out_;
    const char* unit_;
    std::chrono::steady_clock::time_point start_;
    size_t width_ = 0; // of the line last drawn
};

// The line the bar shows, e.g. "[#####...............]  25%  2,500,000 / 10,000,000 trials
// 4.1 M/s  0:02 left"; exposed for tests.
std::string ProgressLine(
    uint64_t done, uint64_t total, double seconds, const char* unit = "trials");

} // namespace oddsmill::cli
