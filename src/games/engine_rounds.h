// How a START carries out its engine beyond one plain run, the same way in every game: the
// seed a front end chose for the launch's sequence, rounds of whole blocks towards a target
// precision, and the figures of the blocks that finished before a cancel.
//
// How a run uses it, once the form is read into the record:
//   const RunRounds rounds = RunEngineRounds(shell, sim, progressTotal, comboCount,
//                                            RunGameEngine, FillGameFigures);
//   if (ShowEngineFailure(shell, sim.status, ...)) return;
//   ... compose the plain and forum texts from sim, FillGameFigures(sim, shell.figures) ...
//   ShowRunReport(shell, rounds, plain, forum);
// Without a seed or a precision this is exactly one engine call with the launch's generator,
// so the reports and figures are those of one plain run.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>

#include "app/figures.h"
#include "app/games.h"
#include "app/shell.h"
#include "games/exact_mode.h"
#include "sim/driver.h"
#include "sim/outcomes.h"
#include "sim/status.h"
#include "sim/trace.h"

namespace oddsmill {

// The first round of a run towards a target precision.
constexpr uint64_t kFirstRoundTrials = 4 * kBlockTrials;

// How a START's run went beyond its engine's status.
struct RunRounds {
    uint32_t trialsField = 0; // the form's trials: all of them, or the most with a precision
    double precision = 0; // the target asked for, in percentage points; 0: none
    int rounds = 0; // engine runs that played trials towards it (1 without one)
    bool cancelled = false; // the record holds the figures of the trials finished
    bool exact = false; // every deal was enumerated (the record's trialsRun counts them)
};

// The widest 95 % half-width, in percentage points, of the hands' EVs.
double WidestEvHalfWidth(const RunFigures& figures);

// The trials of the round after one of `trials` trials whose widest EV half-width was
// `halfWidth` points, towards `target` points, at most `most`. The spread shrinks with the
// square root of the trials, so the next round aims a little past where the last one
// foretells. Without a range hand (comboCount 0) a round continues the last one and ends on
// a whole block. With one, a round runs afresh: it plays a whole number of trials per
// combination and at least doubles, so that all the rounds together cost at most about
// twice the last.
uint64_t NextRoundTrials(
    uint64_t trials, double halfWidth, double target, uint64_t most, int comboCount);

// The first round's trials: kFirstRoundTrials, a whole number per combination of a range
// hand, at most `most`.
uint64_t FirstRoundTrials(uint64_t most, int comboCount);

// Writes each round's trace to memory and only the last round's to the launch's trace, so a
// run towards a precision traces exactly as a plain run of its final trial count.
class RoundTrace {
public:
    RoundTrace(Trace& live, bool buffered);
    ~RoundTrace();
    RoundTrace(const RoundTrace&) = delete;
    RoundTrace& operator=(const RoundTrace&) = delete;

    // The trace of the next round; the previous round's text is dropped.
    Trace& Begin();
    // Writes the last round's text to the launch's trace and goes on live.
    void End();
    Trace& Live() { return live_; }

private:
    void Drop();

    Trace& live_;
    bool buffered_;
    Trace memory_;
    std::FILE* stream_ = nullptr;
    char* text_ = nullptr;
    size_t size_ = 0;
};

// Counts the run in the launch's sequence when the engine drew a run key (the generator
// moved on from `before`).
void NoteRunKey(Shell& shell, const Rng& before);

// Exact mode: one engine call that enumerates every deal; no random number is drawn, and a
// cancel keeps nothing (the deals enumerated so far are no sample of the rest). A record
// without exactDeals (exact_mode.h) is refused with NoExactMode before its engine is called;
// an engine's own refusals get their message here.
template <class Sim, class Engine> RunRounds RunExactEngine(Shell& shell, Sim& sim, Engine engine)
{
    RunRounds rounds;
    rounds.trialsField = uint32_t(sim.trials);
    rounds.rounds = 1;
    rounds.exact = true;
    const char* label = shell.gameChoice != nullptr ? shell.gameChoice->label : "this game";
    char what[kLineCapacity];
    if constexpr (requires(const Sim& s) { s.draws; })
        FormatText(what, sizeof what, "%s with %d draw%s", label, int(sim.draws),
            sim.draws == 1 ? "" : "s");
    else
        FormatText(what, sizeof what, "%s", label);
    if constexpr (!requires(const Sim& s) { s.exactDeals; }) {
        ComposeNoExactMode(shell, what);
        sim.status = EngineStatus::NoExactMode;
    } else {
        RunControl control = shell.BeginRun(0);
        Rng unused = shell.rng;
        engine(sim, unused, control, shell.trace);
        if (sim.status == EngineStatus::NoExactMode)
            ComposeNoExactMode(shell, what);
        else if (sim.status == EngineStatus::TooManyDeals)
            ComposeTooManyDeals(shell, sim.exactDeals);
    }
    return rounds;
}

// The engine calls of one START (see the top of this file). `sim` holds the read form; on
// return it holds the engine's result as a plain run of sim's final trial count would leave
// it: the final round's with a precision; after a cancel, that of the trials finished (its
// status Ok, rounds.cancelled set) or the engine's Cancelled status when no figure is kept.
// `comboCount` is the range hand's number of combinations (0 without one);
// `engine(Sim&, Rng&, const RunControl&, Trace&)` is the game's engine entry point;
// `fill(const Sim&, RunFigures&)` the game's figures, read between rounds for their spread.
//
// A range hand plays trial t on combination t / perCombo, so runs of different lengths deal
// differently: its rounds each run afresh, and a cancel keeps only a round that finished (no
// prefix of its trials covers every combination).
template <class Sim, class Engine, class Fill>
RunRounds RunEngineRounds(
    Shell& shell, Sim& sim, uint64_t progressTotal, int comboCount, Engine engine, Fill fill)
{
    const bool rangeHand = comboCount > 0;
    RunOptions& options = shell.options;
    if (options.seed.has_value())
        shell.Reseed(*options.seed);
    if (options.exact)
        return RunExactEngine(shell, sim, engine);
    RunRounds rounds;
    rounds.trialsField = uint32_t(sim.trials);
    rounds.precision = options.precision > 0 ? options.precision : 0;
    const uint64_t most = rounds.trialsField;
    const bool toPrecision = rounds.precision > 0;

    const auto input = std::make_unique<Sim>(sim);
    const Rng start = shell.rng;
    RunCarry carry;
    std::unique_ptr<Sim> lastRound; // a range hand's last finished round
    RoundTrace trace(shell.trace, toPrecision);
    uint64_t trials = toPrecision ? FirstRoundTrials(most, comboCount) : most;
    for (;;) {
        ++rounds.rounds;
        sim = *input;
        sim.trials = int32_t(trials);
        Rng rng = start;
        RunControl control = shell.BeginRun(progressTotal);
        control.carry = rangeHand ? nullptr : &carry;
        const EngineStatus status = engine(sim, rng, control, trace.Begin());
        shell.rng = rng;
        if (rounds.rounds == 1)
            NoteRunKey(shell, start);
        if (status != EngineStatus::Ok || !toPrecision || trials >= most)
            break;
        RunFigures figures;
        fill(sim, figures);
        const double halfWidth = WidestEvHalfWidth(figures);
        if (halfWidth <= rounds.precision)
            break;
        if (rangeHand)
            lastRound = std::make_unique<Sim>(sim);
        trials = NextRoundTrials(trials, halfWidth, rounds.precision, most, comboCount);
    }
    trace.End();
    if (sim.status != EngineStatus::Cancelled)
        return rounds;

    // Cancelled: keep what finished, as a plain run of that many trials would give it.
    if (rangeHand) {
        if (lastRound != nullptr) {
            sim = *lastRound;
            rounds.cancelled = true;
        }
        return rounds;
    }
    const uint64_t finished = carry.Trials();
    if (finished == 0)
        return rounds;
    trace.Live().Print("Run cancelled after %llu of %llu trials\n",
        static_cast<unsigned long long>(finished), static_cast<unsigned long long>(most));
    sim = *input;
    sim.trials = int32_t(finished);
    Rng rng = start;
    RunControl control = shell.BeginRun(progressTotal);
    control.cancel = nullptr;
    control.afterBlock = nullptr;
    control.carry = &carry; // holds every block: nothing runs again
    engine(sim, rng, control, trace.Live());
    shell.rng = rng;
    rounds.cancelled = sim.status == EngineStatus::Ok;
    return rounds;
}

// Shows a successful run's report: headed "Run cancelled after N of M trials" when Cancel
// cut it short, with the run's seed, precision and trial counts stamped on the launch's
// figures (which the game has filled).
void ShowRunReport(Shell& shell, const RunRounds& rounds, const char* plain, const char* forum);

} // namespace oddsmill
