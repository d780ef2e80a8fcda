// What each call of the web API does to the sessions, apart from HTTP itself (routing,
// the Host, Origin and token checks, parsing the body), which the server does first.
#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <set>
#include <string_view>
#include <thread>

#include "web/control_input.h"
#include "web/run_pool.h"
#include "web/server.h"
#include "web/session.h"

namespace oddsmill::web {

// An answer: the HTTP status and the JSON body (for refusals {"error": "..."}).
struct ApiReply {
    int status = 200;
    nlohmann::json body;
};

class Api {
public:
    Api(const ServerLimits& limits, int threads);
    ~Api();

    // POST /api/sessions: {session, token, state, games: [{name, button, available}]}.
    ApiReply CreateSession();
    // GET /api/templates/ID.
    static ApiReply Template(std::string_view idText);

    // The calls on one session; the server has found it and checked its token.
    ApiReply State(const std::shared_ptr<Session>& session);
    ApiReply Open(const std::shared_ptr<Session>& session, const nlohmann::json& body);
    // Open's work once the game is known: refused while the game's form has not landed.
    ApiReply OpenGame(const std::shared_ptr<Session>& session, const GameInfo& game);
    ApiReply Command(const std::shared_ptr<Session>& session, const nlohmann::json& body);
    ApiReply Cancel(const std::shared_ptr<Session>& session);
    ApiReply Delete(const std::shared_ptr<Session>& session);

    SessionTable& Sessions() { return sessions_; }
    // Cancels every run and waits for them to end; later STARTs are refused.
    void Shutdown();

private:
    // The dialog ended: open the chosen form, or end the launch. Session mutex held.
    void AfterDialogEnded(Session& session);
    void EndLaunch(Session& session);
    ApiReply ChooseGame(const std::shared_ptr<Session>& session, const GameInfo& game);
    ApiReply StartRun(const std::shared_ptr<Session>& session);
    void FinishRun(const std::shared_ptr<Session>& session);
    void RequestCancel(Session& session);
    nlohmann::json StateJson(Session& session);

    SessionTable sessions_;
    int maxRuns_;
    // The sessions whose run is on, also those closed meanwhile (no longer in the table).
    std::mutex activeMutex_;
    std::set<std::shared_ptr<Session>> active_;
    bool stopping_ = false; // guarded by activeMutex_
    RunPool pool_; // last: destroyed (and joined) first
};

} // namespace oddsmill::web
