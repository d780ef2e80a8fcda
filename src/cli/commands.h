// The `oddsmill` subcommands. Each returns the process exit status: 0 success, 1 an error
// message (bad input, or a run that showed "Error: ..."), 2 a usage error.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "eval/eval_kind.h"

#include "cli/form_session.h"

namespace oddsmill::cli {

constexpr int kExitOk = 0;
constexpr int kExitError = 1;
constexpr int kExitUsage = 2;

enum class OutputFormat { Plain, Forum, Json };

// Prints a usage error the way the argument parser does and returns kExitUsage.
int UsageError(const std::string& message);

// The KIND words of `eval`: every game's kinds, in the registry's order.
std::vector<std::string> EvalKindNames();
// The kind of that word, or null.
const EvalKind* FindEvalKind(std::string_view name);
// "high, low8, ..." and, for the help, "high (7 cards), low8 (5-7), ...".
std::string EvalKindNamesText();
std::string EvalKindHelpText();

// `eval KIND CARDS...`
int EvalCommand(
    const std::string& kind, const std::vector<std::string>& hands, OutputFormat format);

struct RunRequest {
    std::string game;
    std::vector<FormAction> actions; // in command-line order
    OutputFormat format = OutputFormat::Plain;
    int threads = 0;
    bool trace = false;
    bool progress = false; // draw the progress bar on standard error
    std::optional<uint64_t> seed; // the launch's sequence; none: the fixed one
    double precision = 0; // a target EV half-width in percentage points; 0: none
    bool exact = false; // enumerate every deal (never with a precision)
    bool detail = false; // each hand's EV with its standard error after the report
};
// `run GAME ...`
int RunCommand(const RunRequest& request);

// `fields GAME`
int FieldsCommand(const std::string& game, OutputFormat format);

// `bench`
int BenchCommand(int threads);

} // namespace oddsmill::cli
