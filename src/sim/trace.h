// Where the engines write their plain-text trace of a run's input and results.
#pragma once

#include <cstdio>

namespace oddsmill {

// Writes to the FILE given, or nowhere: nothing reads the trace, so by default it is off.
// Owned by the launch; an engine only prints through it during its setup and results.
class Trace {
public:
    explicit Trace(std::FILE* out = nullptr)
        : out_(out)
    {
    }
    void Print(const char* format, ...) __attribute__((format(printf, 2, 3)));
    bool Enabled() const { return out_ != nullptr; }
    void SetOutput(std::FILE* out) { out_ = out; }
    std::FILE* Output() const { return out_; }

private:
    std::FILE* out_;
};

} // namespace oddsmill
