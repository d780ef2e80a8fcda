// `oddsmill run GAME ...`: one calculation from the command line. The form is opened as the
// web page opens it, the actions are applied in command-line order, then START runs on a
// worker thread while this thread draws the progress bar and Ctrl+C cancels.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <mutex>
#include <thread>

#include "app/text_utf.h"
#include "cli/commands.h"
#include "cli/json_figures.h"
#include "cli/progress_bar.h"
#include "front/figures_json.h"

namespace oddsmill::cli {

namespace {

    constexpr auto kProgressInterval = std::chrono::milliseconds(100);

    // The cancel flag of the run in progress. Storing to a lock-free atomic is safe in a
    // signal handler.
    std::atomic<std::atomic<bool>*> gCancelFlag { nullptr };
    static_assert(std::atomic<bool>::is_always_lock_free);
    static_assert(std::atomic<std::atomic<bool>*>::is_always_lock_free);

    extern "C" void OnInterrupt(int)
    {
        if (std::atomic<bool>* flag = gCancelFlag.load())
            flag->store(true);
    }

    // Ctrl+C cancels the run in progress; a second one ends the process as usual.
    class InterruptCancels {
    public:
        explicit InterruptCancels(std::atomic<bool>& flag)
        {
            gCancelFlag.store(&flag);
            struct sigaction action = {};
            action.sa_handler = OnInterrupt;
            action.sa_flags = SA_RESETHAND;
            sigemptyset(&action.sa_mask);
            sigaction(SIGINT, &action, &previous_);
        }
        ~InterruptCancels()
        {
            sigaction(SIGINT, &previous_, nullptr);
            gCancelFlag.store(nullptr);
        }
        InterruptCancels(const InterruptCancels&) = delete;
        InterruptCancels& operator=(const InterruptCancels&) = delete;

    private:
        struct sigaction previous_ = {};
    };

    // Delivers START on a worker thread and returns the output pane's text.
    std::string StartWatched(FormSession& form, bool showProgress)
    {
        Shell& shell = form.shell();
        InterruptCancels interrupt(shell.options.cancel);
        std::mutex mutex;
        std::condition_variable ended;
        bool finished = false;
        std::string output;
        std::thread worker([&] {
            std::string text = form.Start();
            std::lock_guard lock(mutex);
            output = std::move(text);
            finished = true;
            ended.notify_one();
        });
        ProgressBar bar(stderr, shell.options.exact ? "deals" : "trials");
        {
            std::unique_lock lock(mutex);
            while (!ended.wait_for(lock, kProgressInterval, [&] { return finished; })) {
                if (showProgress)
                    bar.Update(shell.options.progress.load(), shell.options.progressTotal.load());
            }
        }
        worker.join();
        bar.Clear();
        return output;
    }

    void PrintText(std::FILE* out, const std::string& text)
    {
        std::fwrite(text.data(), 1, text.size(), out);
        std::fflush(out);
    }

    // The line that says which control a message is about and what it holds, as a command
    // line would set it: `field hand1: "7c 7d 7x"`, `field rolled_up: not ticked`.
    std::string FieldLine(const Dialog& dialog, int id)
    {
        const ControlState* state = dialog.Find(id);
        if (state == nullptr)
            return {};
        std::string line = "field " + FieldName(*state);
        if (state->control->kind == ControlKind::CheckBox)
            return line + (state->checked ? ": ticked" : ": not ticked");
        return line + ": \"" + QuoteTypedText(state->text) + "\"";
    }

    // The message with the field's line after its first line.
    std::string WithFieldLine(const std::string& message, const std::string& fieldLine)
    {
        if (fieldLine.empty())
            return message;
        const size_t firstBreak = message.find('\n');
        if (firstBreak == std::string::npos)
            return message + "\n" + fieldLine;
        return message.substr(0, firstBreak) + "\n" + fieldLine + message.substr(firstBreak);
    }

} // namespace

int RunCommand(const RunRequest& request)
{
    std::string why;
    const GameInfo* game = FindAvailableGame(request.game, &why);
    if (game == nullptr)
        return UsageError(why);

    FormSession form(*game);
    Shell& shell = form.shell();
    shell.options.threads = request.threads;
    shell.options.seed = request.seed;
    shell.options.precision = request.precision;
    shell.options.finalHands = request.detail;
    shell.options.exact = request.exact;
    for (const FormAction& action : request.actions) {
        const std::string problem = form.Apply(action);
        if (!problem.empty())
            return UsageError(problem);
    }
    if (!form.dialog().IsEnabled(game->startId))
        return UsageError("START is disabled");

    // The trace goes out while the run goes on, before the report.
    if (request.trace)
        shell.trace.SetOutput(stdout);
    const std::string output = StartWatched(form, request.progress);
    std::fflush(stdout);
    shell.trace.SetOutput(nullptr);

    if (IsErrorMessage(output) || output.empty()) {
        const std::string message = output.empty() ? "Error: the run showed no report" : output;
        const ControlState* field
            = output.empty() ? nullptr : form.dialog().Find(shell.messageField);
        if (request.format == OutputFormat::Json)
            PrintText(stdout, RunErrorJson(game->name, message, field).dump(2) + "\n");
        else
            PrintText(stderr,
                WithFieldLine(
                    message, field != nullptr ? FieldLine(form.dialog(), shell.messageField) : "")
                    + "\n");
        return kExitError;
    }
    switch (request.format) {
    case OutputFormat::Plain:
    case OutputFormat::Forum:
        PrintText(stdout,
            ToUtf8(request.format == OutputFormat::Plain ? shell.reports.plainReport
                                                         : shell.reports.forumReport));
        if (request.detail && shell.figures.valid)
            PrintText(stdout, DetailLines(shell.figures));
        break;
    case OutputFormat::Json:
        // The JSON comes from the run's own figures; a report without them has nothing true
        // to give, so it is not dressed up as a result.
        if (!shell.figures.valid) {
            PrintText(
                stdout, RunErrorJson(game->name, "Error: the run left no figures").dump(2) + "\n");
            return kExitError;
        }
        PrintText(stdout, RunFiguresJson(shell).dump(2) + "\n");
        break;
    }
    // A cancelled run shows what it kept, but it did not do what was asked.
    return shell.figures.valid && shell.figures.cancelled ? kExitError : kExitOk;
}

} // namespace oddsmill::cli
