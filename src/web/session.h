// A session of the web UI is one launch: its Shell, the dialog it shows (the selection
// dialog, then the chosen form) and what the page needs to follow a run.
#pragma once

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "app/dialog.h"
#include "app/games.h"
#include "app/report.h"
#include "app/shell.h"

namespace oddsmill::web {

using Clock = std::chrono::steady_clock;

// Keeps what a copy button puts on the clipboard, for the answer to that command.
class CapturedClipboard : public ClipboardSink {
public:
    bool SetText(std::u16string_view text) override
    {
        text_.assign(text);
        taken_ = true;
        return true;
    }
    void Reset() { taken_ = false; }
    bool Taken() const { return taken_; }
    const std::u16string& Text() const { return text_; }

private:
    std::u16string text_;
    bool taken_ = false;
};

enum class SessionState { Selection, Form, Running, Ended };
const char* SessionStateName(SessionState state);

// Everything but the constants and the atomics is guarded by `mutex`, with one exception:
// while the state is Running, the run's thread alone touches the shell and the dialog
// (without the mutex), and request handlers read only the progress counters and the state.
struct Session {
    Session(std::string sessionId, std::string sessionToken, int threads);

    const std::string id;
    const std::string token;
    std::mutex mutex;
    SessionState state = SessionState::Selection;
    Shell shell;
    std::unique_ptr<Dialog> dialog; // the dialog shown; its address is the current form
    DialogProc proc = nullptr;
    const GameInfo* game = nullptr; // set once a form is open
    CapturedClipboard clipboard;
    std::atomic<Clock::rep> lastUsed { 0 }; // of the last request, for the idle expiry
    std::atomic<bool> running { false }; // mirrors state == Running, readable without mutex
    Clock::time_point runStarted, runEnded;
    bool hasRun = false; // a run has started in this launch
    bool endAfterRun = false; // the form was closed while its run went on
};

// Delivers a message to the session's dialog procedure.
bool Deliver(Session& session, MessageKind kind, int id = 0);
// Replaces the shown dialog: destruction for the old one, initialisation for the new one.
void ShowDialog(Session& session, const DialogTemplate& dialogTemplate, DialogProc proc);

// The sessions of one server: at most `capacity`, and one left idle (no request, no run)
// for longer than `idleLimit` is dropped.
class SessionTable {
public:
    SessionTable(int capacity, Clock::duration idleLimit, int threads);

    // A new launch showing the selection dialog; null when the table is full.
    std::shared_ptr<Session> Create();
    // Null when there is no such session (or it has expired). Marks it used.
    std::shared_ptr<Session> Find(std::string_view id);
    void Remove(std::string_view id);
    // Every session, for cancelling their runs at shutdown.
    std::vector<std::shared_ptr<Session>> All();
    int Count();

private:
    // Drops the expired sessions; the table's mutex is held.
    void Expire(Clock::time_point now);
    static bool Idle(Session& session, Clock::time_point now, Clock::duration limit);

    std::mutex mutex_;
    std::unordered_map<std::string, std::shared_ptr<Session>> sessions_;
    int capacity_;
    Clock::duration idleLimit_;
    int threads_;
};

// Hex text of `bytes` random bytes from the system's entropy source.
std::string RandomHex(size_t bytes);
// Compares a presented token with the session's without leaking where they differ.
bool TokensEqual(std::string_view presented, std::string_view expected);

} // namespace oddsmill::web
