/*
 * Supports the round loop of RunEngineRounds: it measures how wide a round's EVs still are, picks
 * the next trial count from that, holds trace text back until the last round is known, and stamps
 * the outcome on the shell's figures. Trial counts are rounded up to whole units first and capped
 * last, so the final round may end off a unit.
 */
#include "games/engine_rounds.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "app/report.h"

namespace oddsmill {

namespace {

    // How far past the foretold trial count a round aims: the foretelling rests on a spread
    // measured on fewer trials, and falling just short costs a whole further round.
    constexpr double kRoundMargin = 1.05;

    uint64_t RoundUp(uint64_t trials, uint64_t unit) { return (trials + unit - 1) / unit * unit; }

} // namespace

double WidestEvHalfWidth(const RunFigures& figures)
{
    double widest = 0;
    for (const HandFigures& hand : figures.hands)
        widest = std::max(widest, kNormal95 * hand.evSe);
    return widest;
}

uint64_t NextRoundTrials(
    uint64_t trials, double halfWidth, double target, uint64_t most, int comboCount)
{
    const double ratio = halfWidth / target;
    // A half-width of 0.2 against a target of 0.1 gives ratio 2, so 1,000,000 trials aim at
    // 4,200,000. The cap comes before the cast, which keeps a huge ratio from overflowing
    // uint64_t; target must be above 0.
    const double aim = std::min(double(most), double(trials) * ratio * ratio * kRoundMargin);
    uint64_t next = uint64_t(std::ceil(aim));
    // The lower bounds keep the loop advancing when the aim barely exceeds the trials already
    // played.
    if (comboCount > 0)
        next = RoundUp(std::max(next, 2 * trials), uint64_t(comboCount));
    else
        next = RoundUp(std::max(next, trials + kBlockTrials), kBlockTrials);
    return std::min(next, most);
}

uint64_t FirstRoundTrials(uint64_t most, int comboCount)
{
    const uint64_t unit = comboCount > 0 ? uint64_t(comboCount) : kBlockTrials;
    return std::min(most, RoundUp(kFirstRoundTrials, unit));
}

RoundTrace::RoundTrace(Trace& live, bool buffered)
    : live_(live)
    , buffered_(buffered && live.Enabled())
{
}

RoundTrace::~RoundTrace() { Drop(); }

void RoundTrace::Drop()
{
    // The order matters: memory_ lets go of the stream before it closes, and the stream closes
    // before its buffer is freed, because fclose can still update text_ and size_.
    memory_.SetOutput(nullptr);
    if (stream_ != nullptr)
        std::fclose(stream_);
    stream_ = nullptr;
    std::free(text_);
    text_ = nullptr;
    size_ = 0;
}

Trace& RoundTrace::Begin()
{
    if (!buffered_)
        return live_;
    Drop();
    stream_ = open_memstream(&text_, &size_);
    if (stream_ == nullptr)
        return live_; // no memory for it: the rounds are traced as they go
    memory_.SetOutput(stream_);
    return memory_;
}

void RoundTrace::End()
{
    // With open_memstream, text_ and size_ are current only after a flush or close.
    if (stream_ != nullptr && std::fflush(stream_) == 0 && live_.Output() != nullptr)
        std::fwrite(text_, 1, size_, live_.Output());
    Drop();
    // From here on Begin hands out the live trace.
    buffered_ = false;
}

void NoteRunKey(Shell& shell, const Rng& before)
{
    if (!shell.rng.SameState(before))
        ++shell.seedRuns;
}

void ShowRunReport(Shell& shell, const RunRounds& rounds, const char* plain, const char* forum)
{
    RunFigures& figures = shell.figures;
    figures.trials = rounds.trialsField;
    figures.precision = rounds.precision;
    figures.cancelled = rounds.cancelled;
    figures.exact = rounds.exact;
    if (rounds.exact) {
        // Nothing was sampled: every figure is the exact one.
        for (HandFigures& hand : figures.hands) {
            hand.evSe = hand.winSe = hand.loseSe = hand.tieSe = 0;
            for (double& error : hand.extraSe)
                error = 0;
        }
    }
    figures.seed = shell.seed;
    figures.seedRun = shell.seedRuns;
    if (!rounds.cancelled) {
        ShowReport(shell, plain, forum);
        return;
    }
    char heading[kLineCapacity];
    // The count finished comes from the figures, so the game must have filled them before this
    // call.
    FormatText(heading, sizeof heading, "Run cancelled after %llu of %u trials\n",
        static_cast<unsigned long long>(figures.trialsRun), rounds.trialsField);
    auto headedPlain = std::make_unique<char[]>(kReportCapacity);
    auto headedForum = std::make_unique<char[]>(kReportCapacity);
    FormatText(headedPlain.get(), kReportCapacity, "%s%s", heading, plain);
    FormatText(headedForum.get(), kReportCapacity, "%s%s", heading, forum);
    ShowReport(shell, headedPlain.get(), headedForum.get());
}

} // namespace oddsmill
