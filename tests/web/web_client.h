// A client of a real server on a free loopback port, for the server tests.
#pragma once

#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>

#include "app/games.h"
#include "registry/games.h"
#include "web/server.h"

namespace oddsmill::web::testing {

using nlohmann::json;

struct Answer {
    int status = 0;
    json body;
};

struct Launch {
    std::string session;
    std::string token;
};

class WebClient {
public:
    explicit WebClient(int port)
        : port_(port)
    {
    }

    // One request on a fresh connection; extra headers override the client's own.
    Answer Call(const std::string& method, const std::string& path, const std::string& token,
        const std::string& body = "", httplib::Headers headers = {}) const
    {
        httplib::Client client("127.0.0.1", port_);
        client.set_read_timeout(30, 0);
        if (!token.empty())
            headers.emplace("X-Oddsmill-Token", token);
        httplib::Result result = method == "GET" ? client.Get(path, headers)
            : method == "DELETE"                 ? client.Delete(path, headers)
                                 : client.Post(path, headers, body, "application/json");
        Answer answer;
        if (!result)
            return answer;
        answer.status = result->status;
        answer.body = json::parse(result->body, nullptr, false);
        return answer;
    }

    Answer Post(const std::string& path, const std::string& token, const json& body) const
    {
        return Call("POST", path, token, body.dump());
    }

    Launch NewLaunch() const
    {
        const Answer created = Call("POST", "/api/sessions", "");
        EXPECT_EQ(created.status, 201);
        if (created.status != 201)
            return {};
        return { created.body["session"], created.body["token"] };
    }

    std::string Path(const Launch& launch, const std::string& rest = "") const
    {
        return "/api/sessions/" + launch.session + rest;
    }

    Answer State(const Launch& launch) const { return Call("GET", Path(launch), launch.token); }

    Answer Open(const Launch& launch, const std::string& game) const
    {
        return Post(Path(launch, "/open"), launch.token, { { "game", game } });
    }

    Answer Command(const Launch& launch, const json& id, const json& controls = json::array()) const
    {
        return Post(
            Path(launch, "/command"), launch.token, { { "id", id }, { "controls", controls } });
    }

    // Polls until the session's run has ended; the final state.
    Answer WaitForRun(const Launch& launch) const
    {
        for (;;) {
            Answer state = State(launch);
            if (state.status != 200 || state.body["state"] != "running")
                return state;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }

private:
    int port_;
};

// The control of a state answer with this field name (null json when there is none).
inline json ControlNamed(const json& state, const std::string& name)
{
    for (const json& control : state["controls"])
        if (control["name"] == name)
            return control;
    return nullptr;
}

// Games whose form works, in the selection dialog's order.
inline std::vector<const GameInfo*> AvailableGames()
{
    std::vector<const GameInfo*> games;
    for (const GameInfo& game : AllGames())
        if (game.formProc != nullptr)
            games.push_back(&game);
    return games;
}

} // namespace oddsmill::web::testing
