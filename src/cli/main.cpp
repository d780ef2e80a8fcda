// The `oddsmill` command: the web UI by default, and run, fields, eval and bench for scripts.
#include <unistd.h>

#include <cstdio>
#include <map>

#include <CLI/CLI.hpp>

#include "cli/commands.h"
#include "front/run_options.h"
#include "registry/games.h"
#include "web/server.h"

namespace {

using namespace oddsmill;
using namespace oddsmill::cli;

// More engine threads than this only cost memory.
constexpr int kMaxThreads = 256;

// The option checks admit only keys of this map, and the defaults are keys too, so the at() calls
// after parsing find their entry. A format added to a check needs an entry here, or at() throws
// outside the try block.
const std::map<std::string, OutputFormat> kFormats = {
    { "plain", OutputFormat::Plain },
    { "forum", OutputFormat::Forum },
    { "json", OutputFormat::Json },
};

// The form actions of `run`, in the order they were given on the command line.
struct ActionOptions {
    // These pointers belong to the CLI::App and serve as identities: ActionsInOrder compares them
    // with the entries of the parse order, so the app must outlive them.
    CLI::Option* example;
    CLI::Option* clear;
    CLI::Option* press;
    CLI::Option* set;
    CLI::Option* tick;
    CLI::Option* untick;
};

// CLI11 keeps each option's values apart; its parse order (one entry per value given)
// restores their interleaving.
std::vector<FormAction> ActionsInOrder(
    const CLI::App& run, const ActionOptions& options, std::string* problem)
{
    std::vector<FormAction> actions;
    // Counts how many values of each option have been consumed. For "--set a=1 --tick b --set c=2"
    // the parse order is set, tick, set, and the second set takes index 1 of its own results,
    // "c=2".
    std::map<const CLI::Option*, size_t> used;
    for (const CLI::Option* option : run.parse_order()) {
        const size_t index = used[option]++;
        const std::string value
            = index < option->results().size() ? option->results()[index] : std::string();
        using Kind = FormAction::Kind;
        if (option == options.example || option == options.clear) {
            // Resolved by name, so the ids of each form apply.
            actions.push_back({ Kind::Press, option == options.example ? "example" : "clear", {} });
        } else if (option == options.press) {
            actions.push_back({ Kind::Press, value, {} });
        } else if (option == options.tick || option == options.untick) {
            actions.push_back({ option == options.tick ? Kind::Tick : Kind::Untick, value, {} });
        } else if (option == options.set) {
            // The split is at the first equals sign, so the text may contain more of them: "a=b=c"
            // writes "b=c" to field a. "a=" is accepted and writes an empty text, while "=b" has
            // no name and is refused.
            const size_t equals = value.find('=');
            if (equals == std::string::npos || equals == 0) {
                *problem = "--set: '" + value + "' is not NAME=TEXT";
                // The actions gathered so far are dropped; the caller tells this from an empty
                // command line by the problem text.
                return {};
            }
            actions.push_back({ Kind::Set, value.substr(0, equals), value.substr(equals + 1) });
        }
    }
    return actions;
}

CLI::Option* AddListOption(
    CLI::App* app, const std::string& name, const std::string& type, const std::string& help)
{
    // TakeAll keeps the values of a repeated option instead of rejecting the repeat. Without extra
    // arguments each occurrence takes one value, so a following word is not swallowed and the
    // parse order matches the results one to one.
    return app->add_option(name, help)
        ->type_name(type)
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll)
        ->allow_extra_args(false);
}

} // namespace

int main(int argc, char** argv)
{
    CLI::App app { "Oddsmill: all-in equity of stud, stud/8, Badugi and 2-7 triple draw hands "
                   "by Monte Carlo simulation.\nWith no command it serves the web page "
                   "(serve --open).",
        "oddsmill" };
    // No subcommand is allowed, which leads to the web page at the end of main; two at once are an
    // error, so the order of the parsed() tests below does not matter.
    app.require_subcommand(0, 1);

    web::ServeOptions serve;
    CLI::App* serveCommand = app.add_subcommand("serve", "Serve the web page");
    serveCommand->add_option("--host", serve.host, "Address to listen on")->capture_default_str();
    serveCommand->add_option("--port", serve.port, "Port to listen on")
        ->check(CLI::Range(0, 65535))
        ->capture_default_str();
    serveCommand->add_flag("--open", serve.open, "Open a browser on the page");
    serveCommand->add_option("--threads", serve.threads, "Engine threads per run (0: all)")
        ->check(CLI::Range(0, kMaxThreads));

    // The parser writes straight into this request through references, so it has to live until
    // parsing is done. The actions, the format and the progress choice are filled in afterwards.
    RunRequest run;
    std::string runFormat = "plain";
    // Two flags rather than one, so that an explicit yes, an explicit no and no choice at all stay
    // distinct until the terminal test below.
    bool progress = false;
    bool noProgress = false;
    CLI::App* runCommand = app.add_subcommand("run", "Run one calculation of a game's form");
    const std::string gameNames = GameNamesText();
    runCommand->add_option("GAME", run.game, gameNames)->required();
    ActionOptions actions;
    // The two flags are bound to no variable; their place in the parse order is what
    // ActionsInOrder reads.
    actions.example = runCommand->add_flag("--example")->description("Press Example");
    actions.clear = runCommand->add_flag("--clear")->description("Press Clear");
    actions.press = AddListOption(runCommand, "--press", "NAME", "Press a button");
    actions.set = AddListOption(runCommand, "--set", "NAME=TEXT", "Write a field's text");
    actions.tick = AddListOption(runCommand, "--tick", "NAME", "Tick a check box");
    actions.untick = AddListOption(runCommand, "--untick", "NAME", "Clear a check box");
    runCommand->add_option("--format", runFormat, "plain, forum or json")
        ->check(CLI::IsMember({ "plain", "forum", "json" }))
        ->capture_default_str();
    runCommand->add_option("--threads", run.threads, "Engine threads (0: all)")
        ->check(CLI::Range(0, kMaxThreads));
    runCommand->add_flag("--trace", run.trace, "Print the engine trace before the report");
    CLI::Option* progressFlag
        = runCommand->add_flag("--progress", progress, "Draw a progress bar on standard error");
    runCommand->add_flag("--no-progress", noProgress, "Never draw the progress bar")
        ->excludes(progressFlag);
    std::string seedText;
    std::string precisionText;
    runCommand->add_option("--seed", seedText, "Start the random sequence from this seed")
        ->type_name("N")
        ->check([&](const std::string& text) {
            // The check also does the conversion: it stores the seed in the request, and seedText
            // itself is not read again. CLI11 takes an empty string as success and any other as
            // the error message, so a text that yields no seed has to be turned into a message
            // here.
            const char* problem = ReadSeedText(text, &run.seed);
            return problem != nullptr  ? std::string(problem)
                : run.seed.has_value() ? std::string()
                                       : std::string("the seed is missing");
        });
    CLI::Option* precisionOption
        = runCommand
              ->add_option("--precision", precisionText,
                  "Run until every EV's 95% half-width is at most P points (or the trials are run)")
              ->type_name("P")
              ->check([&](const std::string& text) {
                  // Works like the seed check. A precision of 0 means none in the request, so an
                  // option that was given but left it at 0 is refused rather than ignored.
                  const char* problem = ReadPrecisionText(text, &run.precision);
                  return problem != nullptr ? std::string(problem)
                      : run.precision > 0   ? std::string()
                                            : std::string("the precision is missing");
              });
    // The exclusion upholds the request's rule that an exact run never carries a precision.
    runCommand
        ->add_flag("--exact", run.exact, "Enumerate every deal instead of sampling: exact figures")
        ->excludes(precisionOption);
    runCommand->add_flag("--detail", run.detail,
        "After the report, each hand's EV with its standard error and 95% interval, and what "
        "each hand ends with (counted for it)");
    runCommand->footer("Actions are applied in the order given, then START is pressed.");

    std::string fieldsGame;
    std::string fieldsFormat = "plain";
    CLI::App* fieldsCommand
        = app.add_subcommand("fields", "List a form's field names, ids, labels and defaults");
    fieldsCommand->add_option("GAME", fieldsGame, gameNames)->required();
    fieldsCommand->add_option("--format", fieldsFormat, "plain or json")
        ->check(CLI::IsMember({ "plain", "json" }));

    std::string evalKind;
    std::vector<std::string> evalHands;
    std::string evalFormat = "plain";
    CLI::App* evalCommand = app.add_subcommand("eval", "Value hands: one quoted card list each");
    evalCommand->add_option("KIND", evalKind, EvalKindHelpText())
        ->required()
        ->check(CLI::IsMember(EvalKindNames()));
    // Each argument is one whole hand, so its cards must be quoted together; unquoted cards would
    // each arrive as a hand of their own.
    evalCommand->add_option("CARDS", evalHands, "e.g. \"as ks qs js ts 2c 3d\"")->required();
    evalCommand->add_option("--format", evalFormat, "plain or json")
        ->check(CLI::IsMember({ "plain", "json" }));

    int benchThreads = 0;
    CLI::App* benchCommand = app.add_subcommand("bench", "Evaluator rates and one run per game");
    benchCommand->add_option("--threads", benchThreads, "Engine threads (0: all)")
        ->check(CLI::Range(0, kMaxThreads));

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        // A request for help also arrives as a ParseError. exit() prints the help or the message
        // and returns 0 for help; CLI11's various other codes are folded into the single usage
        // status.
        const int status = app.exit(error);
        return status == 0 ? kExitOk : kExitUsage;
    }

    if (runCommand->parsed()) {
        std::string problem;
        run.actions = ActionsInOrder(*runCommand, actions, &problem);
        // The NAME=TEXT form is tested only after parsing, so this error goes through UsageError
        // to look like the parser's own.
        if (!problem.empty())
            return UsageError(problem);
        run.format = kFormats.at(runFormat);
        // With neither flag the bar is drawn only when standard error is a terminal, which keeps
        // carriage returns out of redirected logs.
        run.progress = progress || (!noProgress && isatty(STDERR_FILENO) != 0);
        return RunCommand(run);
    }
    if (fieldsCommand->parsed())
        return FieldsCommand(fieldsGame, kFormats.at(fieldsFormat));
    if (evalCommand->parsed())
        return EvalCommand(evalKind, evalHands, kFormats.at(evalFormat));
    if (benchCommand->parsed())
        return BenchCommand(benchThreads);
    // A bare command opens the browser as well; an explicit serve does so only with --open.
    if (!serveCommand->parsed())
        serve.open = true;
    return web::Serve(serve);
}
