// One launch of the program: everything the forms share lives here, so one process can
// hold many launches side by side (each browser tab, each test). Only the RankTables are
// shared between launches.
#pragma once

#include <atomic>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <span>

#include "app/dialog.h"
#include "app/figures.h"
#include "app/report.h"
#include "cards/rng.h"
#include "cards/text.h"
#include "sim/driver.h"
#include "sim/trace.h"

namespace oddsmill {

struct GameInfo; // app/games.h

// How runs are carried out: threads, the progress and cancel a front end watches, and what a
// front end asks of the next START beyond the form (set before it, read by the run).
struct RunOptions {
    int threads = 0; // 0: every hardware thread
    std::atomic<uint64_t> progress { 0 }; // trials done in the current run
    std::atomic<uint64_t> progressTotal { 0 }; // trials the current run will do
    std::atomic<bool> cancel { false }; // cleared by the front end that starts a run
    // Set: START first restarts the launch's sequence from this seed (Shell::Reseed).
    std::optional<uint64_t> seed;
    // Above 0: START runs rounds of whole blocks until every hand's EV has a 95 % half-width
    // of at most this many percentage points, or the form's trials are reached.
    double precision = 0;
    // Set: START enumerates every deal instead (never together with a precision).
    bool exact = false;
    // Set: the runs count each hand's final hands (the command line's --detail, the page's
    // final-hands table when it is open).
    bool finalHands = false;
    // Handed to every run's RunControl (tests cancel at a chosen block through it).
    std::function<void(uint64_t trialsDone)> afterBlock;
};

class Shell {
public:
    // Builds the RankTables when this is the process's first launch. `games` are the games
    // the selection dialog offers and the start-up chain opens: a front end hands in the
    // registry (registry/games.h); a test may offer stand-ins whose forms are its own.
    explicit Shell(std::span<const GameInfo> games = {});
    Shell(const Shell&) = delete;
    Shell& operator=(const Shell&) = delete;

    const GameInfo* gameChoice = nullptr; // one of offeredGames once chosen
    Dialog* currentForm = nullptr; // the open form; owned by the front end
    int outputControl = 0; // id of the current form's output pane
    char16_t inputText[kInputTextSize] = {}; // every field is read through here
    CardList cardList = {};
    ReportBuffers reports;
    Rng rng; // the launch's random sequence
    uint64_t seed = 0; // the seed rng's sequence started from (0: the fixed one)
    uint64_t seedRuns = 0; // runs that have drawn their key from it since
    ClipboardSink* clipboard = nullptr;
    Trace trace;
    RunOptions options;
    RunFigures figures; // of the last successful run
    // The control the message on show is about (0: none, or a report); ShowReport clears it,
    // the runs' error display sets it after.
    int messageField = 0;
    // Where a run composes a message that is not a fixed text (it quotes what was typed).
    char messageText[kReportCapacity] = {};
    std::span<const GameInfo> offeredGames;

    // Reads a field of the current form into inputText (at most 2559 characters) and
    // returns inputText.
    char16_t* ReadField(int id);
    // Reads a field of the current form as an unsigned number (see Dialog::GetUnsigned).
    uint32_t ReadUnsigned(int id, bool* ok);
    // The RunControl of a run started now: resets progress; the cancel flag stays as it is.
    RunControl BeginRun(uint64_t trials);
    // Starts the launch's random sequence again, from `newSeed`'s starting state.
    void Reseed(uint64_t newSeed);
};

} // namespace oddsmill
