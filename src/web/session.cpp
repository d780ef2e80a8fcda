/*
 * Keeps the launches of the web UI: each Session owns a shell and the dialog it shows, and
 * SessionTable creates, finds and expires them under its own mutex. ShowDialog swaps dialogs and
 * Deliver passes messages to the current procedure. Ids and tokens come from RandomHex, and
 * TokensEqual checks a presented token.
 */
#include "web/session.h"

#include "registry/games.h"

#include <cstdio>
#include <random>

namespace oddsmill::web {

const char* SessionStateName(SessionState state)
{
    switch (state) {
    case SessionState::Selection:
        return "selection";
    case SessionState::Form:
        return "form";
    case SessionState::Running:
        return "running";
    case SessionState::Ended:
        return "ended";
    }
    // Reached only for a value outside the enumeration. The switch has no default, so a compiler
    // can warn about an unhandled state.
    return "ended";
}

Session::Session(std::string sessionId, std::string sessionToken, int threads)
    : id(std::move(sessionId))
    , token(std::move(sessionToken))
    , shell(AllGames())
{
    shell.options.threads = threads;
    // The shell points into this same object, so a Session must stay where it was built.
    shell.clipboard = &clipboard;
    // Left at 0, the clock's epoch, a new session could count as idle at once.
    lastUsed.store(Clock::now().time_since_epoch().count());
}

bool Deliver(Session& session, MessageKind kind, int id)
{
    if (session.dialog == nullptr || session.proc == nullptr)
        return false;
    return session.proc(session.shell, *session.dialog, Message { kind, id });
}

// The old dialog gets Destroy while its own procedure is still set; the new dialog and procedure
// are both in place before Init.
void ShowDialog(Session& session, const DialogTemplate& dialogTemplate, DialogProc proc)
{
    if (session.dialog != nullptr) {
        Deliver(session, MessageKind::Destroy);
        // The old Dialog is freed below, so a current form that points to it would dangle.
        if (session.shell.currentForm == session.dialog.get())
            session.shell.currentForm = nullptr;
    }
    session.dialog = std::make_unique<Dialog>(dialogTemplate);
    session.proc = proc;
    Deliver(session, MessageKind::Init);
}

SessionTable::SessionTable(int capacity, Clock::duration idleLimit, int threads)
    : capacity_(capacity)
    , idleLimit_(idleLimit)
    , threads_(threads)
{
}

// Reads only atomics, so the session's mutex is not needed. With a limit of 30 minutes, a session
// last used exactly 30 minutes ago is idle; one with a run in progress never is.
bool SessionTable::Idle(Session& session, Clock::time_point now, Clock::duration limit)
{
    if (session.running.load())
        return false;
    const Clock::time_point used { Clock::duration(session.lastUsed.load()) };
    return now - used >= limit;
}

void SessionTable::Expire(Clock::time_point now)
{
    // This drops the table's reference only; a request that still holds the session keeps it
    // alive.
    std::erase_if(sessions_, [&](auto& entry) { return Idle(*entry.second, now, idleLimit_); });
}

std::shared_ptr<Session> SessionTable::Create()
{
    std::lock_guard lock(mutex_);
    // Expired sessions go first, so they take no place from a new one.
    Expire(Clock::now());
    if (int(sessions_.size()) >= capacity_)
        return nullptr;
    std::string id = RandomHex(12);
    while (sessions_.count(id) != 0)
        id = RandomHex(12);
    auto session = std::make_shared<Session>(id, RandomHex(24), threads_);
    const DialogTemplate* selection = FindTemplate(kSelectionTemplate);
    if (selection == nullptr)
        return nullptr;
    // The session is not in the table yet, so no other thread can reach it and its mutex is not
    // taken.
    ShowDialog(*session, *selection, SelectionProc);
    sessions_.emplace(id, session);
    return session;
}

std::shared_ptr<Session> SessionTable::Find(std::string_view id)
{
    std::lock_guard lock(mutex_);
    const Clock::time_point now = Clock::now();
    auto found = sessions_.find(std::string(id));
    if (found == sessions_.end())
        return nullptr;
    // Only the session asked for is checked here, so an expired one is refused even before Expire
    // has swept the table.
    if (Idle(*found->second, now, idleLimit_)) {
        sessions_.erase(found);
        return nullptr;
    }
    found->second->lastUsed.store(now.time_since_epoch().count());
    return found->second;
}

void SessionTable::Remove(std::string_view id)
{
    std::lock_guard lock(mutex_);
    sessions_.erase(std::string(id));
}

std::vector<std::shared_ptr<Session>> SessionTable::All()
{
    // Returns a copy, so the caller can go through it without holding the table's lock.
    std::lock_guard lock(mutex_);
    std::vector<std::shared_ptr<Session>> all;
    all.reserve(sessions_.size());
    for (auto& entry : sessions_)
        all.push_back(entry.second);
    return all;
}

int SessionTable::Count()
{
    std::lock_guard lock(mutex_);
    Expire(Clock::now());
    return int(sessions_.size());
}

std::string RandomHex(size_t bytes)
{
    std::string raw(bytes, '\0');
    bool filled = false;
    if (std::FILE* source = std::fopen("/dev/urandom", "rb")) {
        // A short read counts as failure, and every byte is then drawn again from random_device.
        filled = std::fread(raw.data(), 1, bytes, source) == bytes;
        std::fclose(source);
    }
    if (!filled) {
        std::random_device device;
        for (auto& byte : raw)
            byte = char(device() & 0xFF);
    }
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(bytes * 2);
    for (const char byte : raw) {
        // Two digits per byte, high half first: 0x3F becomes "3f", and 12 bytes give 24
        // characters.
        hex += kDigits[(uint8_t(byte) >> 4) & 0xF];
        hex += kDigits[uint8_t(byte) & 0xF];
    }
    return hex;
}

bool TokensEqual(std::string_view presented, std::string_view expected)
{
    if (presented.size() != expected.size())
        return false;
    // Collects differing bits over the full length instead of stopping at the first: 'a' against
    // 'c' is 0x61 ^ 0x63 = 0x02, which stays set to the end.
    unsigned difference = 0;
    for (size_t i = 0; i < expected.size(); ++i)
        difference |= unsigned(uint8_t(presented[i]) ^ uint8_t(expected[i]));
    return difference == 0;
}

} // namespace oddsmill::web
