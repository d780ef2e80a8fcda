// The server through real HTTP: its page, its sessions, and every kind of refused request,
// each a 4xx with a JSON error that changes nothing.
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "registry/games.h"
#include "resources/templates.h"
#include "web/assets.h"
#include "web_client.h"

namespace oddsmill::web {
namespace {

    using testing::Answer;
    using testing::AvailableGames;
    using testing::ControlNamed;
    using testing::json;
    using testing::Launch;
    using testing::WebClient;

    // GoogleTest builds a new fixture for each test, so a test starts with its own server and none
    // of the sessions another test made. The server runs inside the test process, while the
    // requests still travel over a socket.
    class ServerTest : public ::testing::Test {
    protected:
        void SetUp() override { Restart({}); }

        // SetUp calls this with default limits. A test that needs other limits calls it again,
        // which drops the first server with all its sessions. Launches made before such a call
        // mean nothing to the new server.
        void Restart(const ServerLimits& limits)
        {
            // The old server is destroyed before the new one is built, so the two never run side
            // by side. Until the last line of this method, client_ still points at the old port.
            server_.reset();
            ServeOptions options;
            // Port 0 lets the system pick a free port, so test runs on one machine do not fight
            // over a fixed number.
            options.port = 0;
            options.threads = 2;
            server_ = std::make_unique<WebServer>(options, limits);
            ASSERT_TRUE(server_->Start());
            // The client is made last because the real port number is known only once Start has
            // succeeded.
            client_ = std::make_unique<WebClient>(server_->Port());
        }

        const WebClient& Client() const { return *client_; }
        int Port() const { return server_->Port(); }

        // Members are destroyed in reverse order, so client_ goes before the server it talks to.
        std::unique_ptr<WebServer> server_;
        std::unique_ptr<WebClient> client_;
    };

    // Checks the shape that refusals share: the expected status and a JSON object with a string
    // under "error". `what` goes into each failure message, which tells table-driven cases apart.
    void ExpectRefused(const Answer& answer, int status, const std::string& what)
    {
        EXPECT_EQ(answer.status, status) << what;
        // A failed ASSERT leaves this helper but not the test that called it, so the caller's loop
        // goes on to its next case.
        ASSERT_TRUE(answer.body.is_object()) << what;
        // contains() has to come first: the body is const, and operator[] on a const object must
        // not be given a key that is absent.
        EXPECT_TRUE(answer.body.contains("error") && answer.body["error"].is_string()) << what;
    }

    TEST_F(ServerTest, ServesOnlyItsEmbeddedFiles)
    {
        // A plain httplib client is used because files are compared as raw bytes, while Answer
        // holds its body as JSON.
        httplib::Client client("127.0.0.1", Port());
        // The asset table has no count. An entry with a null name marks its end.
        for (const Asset* asset = Assets(); asset->name != nullptr; ++asset) {
            auto result = client.Get(std::string("/") + asset->name);
            // The result is false when no response arrived at all, so it must be tested before it
            // is dereferenced.
            ASSERT_TRUE(result) << asset->name;
            EXPECT_EQ(result->status, 200) << asset->name;
            // The size is passed explicitly, so an asset that contains zero bytes is compared in
            // full and not cut at the first one.
            EXPECT_EQ(result->body, std::string(asset->data, asset->size)) << asset->name;
        }
        auto page = client.Get("/");
        ASSERT_TRUE(page);
        EXPECT_EQ(page->status, 200);
        EXPECT_NE(page->get_header_value("Content-Type").find("text/html"), std::string::npos);
        EXPECT_NE(page->body.find("app.js"), std::string::npos);
        // The paths cover a name that is not in the table, climbing out with ".." both plain and
        // percent-encoded, an asset asked for by its source path, and an API path that takes POST
        // but is asked for with GET.
        for (const char* path : { "/nothing.html", "/../CMakeLists.txt", "/api/sessions",
                 "/%2e%2e/etc/passwd", "/src/web/assets/app.js" }) {
            auto missing = client.Get(path);
            ASSERT_TRUE(missing) << path;
            EXPECT_EQ(missing->status, 404) << path;
            // With exceptions switched off, a body that is not JSON parses to a discarded value,
            // for which contains() is false. The check then fails with the path in its message
            // instead of throwing.
            EXPECT_TRUE(json::parse(missing->body, nullptr, false).contains("error")) << path;
        }
    }

    TEST_F(ServerTest, ServesTheGuideAsItIsWrittenWithItsPage)
    {
        // Binary mode keeps line ends as they are on disk, which the byte-for-byte comparison
        // below depends on.
        std::ifstream file(ODDSMILL_SOURCE_DIR "/docs/guide.md", std::ios::binary);
        ASSERT_TRUE(file);
        // The empty braces make a default iterator, which stands for the end of the stream, so the
        // whole file is read.
        const std::string written((std::istreambuf_iterator<char>(file)), {});
        httplib::Client client("127.0.0.1", Port());
        auto guide = client.Get("/guide.md");
        ASSERT_TRUE(guide);
        EXPECT_EQ(guide->status, 200);
        EXPECT_EQ(guide->get_header_value("Content-Type"), "text/markdown; charset=utf-8");
        EXPECT_EQ(guide->body, written);
        auto page = client.Get("/guide.html");
        ASSERT_TRUE(page);
        EXPECT_EQ(page->status, 200);
        EXPECT_NE(page->body.find("guide.js"), std::string::npos);
    }

    TEST_F(ServerTest, NewSessionShowsTheSelectionDialog)
    {
        // Creating a session takes no token. The answer hands one out, and later calls for that
        // session must send it.
        const Answer created = Client().Call("POST", "/api/sessions", "");
        ASSERT_EQ(created.status, 201);
        const json& body = created.body;
        EXPECT_EQ(body["state"], "selection");
        EXPECT_EQ(body["template"], kSelectionTemplate);
        EXPECT_EQ(body["caption"], "Oddsmill");
        EXPECT_EQ(body["token"].get<std::string>().size(), 48u);
        ASSERT_EQ(body["games"].size(), AllGames().size());
        // Each button is expected to be enabled, even for a game whose formProc is null. Such a
        // game is turned down when it is opened, as GamesThatHaveNotLandedAreRefused checks, and
        // not by greying out its button.
        for (const GameInfo& game : AllGames()) {
            const json button = ControlNamed(body, game.name);
            ASSERT_TRUE(button.is_object()) << game.name;
            EXPECT_EQ(button["id"], game.selectButton);
            EXPECT_TRUE(button["enabled"].get<bool>());
        }
        // Two launches never share a session or a token.
        const Launch other = Client().NewLaunch();
        EXPECT_NE(other.session, body["session"]);
        EXPECT_NE(other.token, body["token"]);
    }

    TEST_F(ServerTest, TemplatesAreServedAsData)
    {
        // The session is needed just for its token. Template paths name no session, but they are
        // refused without a valid token.
        const Launch launch = Client().NewLaunch();
        for (const DialogTemplate* dialog : AllTemplates()) {
            const Answer answer = Client().Call(
                "GET", "/api/templates/" + std::to_string(dialog->id), launch.token);
            ASSERT_EQ(answer.status, 200) << dialog->id;
            const json& body = answer.body;
            EXPECT_EQ(body["caption"], dialog->caption);
            EXPECT_EQ(body["width"], dialog->width);
            EXPECT_EQ(body["height"], dialog->height);
            // The counts must match before the loop, since it indexes the received array by the
            // size of the built-in one.
            ASSERT_EQ(body["controls"].size(), dialog->controls.size());
            for (size_t i = 0; i < dialog->controls.size(); ++i) {
                const ControlTemplate& control = dialog->controls[i];
                const json& sent = body["controls"][i];
                EXPECT_EQ(sent["id"], control.id);
                EXPECT_EQ(sent["text"], control.text);
                EXPECT_EQ(sent["rect"],
                    json::array({ control.rect.x, control.rect.y, control.rect.width,
                        control.rect.height }));
                // A control without a name is sent as JSON null. The test on the pointer is needed
                // because building a JSON string from a null pointer is undefined.
                EXPECT_EQ(sent["name"], control.name ? json(control.name) : json(nullptr));
                // Flags are packed as bits in the template but sent as separate booleans, so each
                // is masked out and turned into true or false before comparing.
                EXPECT_EQ(sent["digitsOnly"], (control.flags & kDigitsOnly) != 0);
                EXPECT_EQ(sent["disabled"], (control.flags & kDisabled) != 0);
            }
        }
        ExpectRefused(Client().Call("GET", "/api/templates/999", launch.token), 404, "unknown id");
        ExpectRefused(Client().Call("GET", "/api/templates/131", ""), 403, "no token");
        ExpectRefused(Client().Call("GET", "/api/templates/131", "0123"), 403, "wrong token");
    }

    // Each bad request, sent to a session in the selection dialog: a 4xx, a JSON error, and the
    // session's state afterwards exactly as before.
    TEST_F(ServerTest, BadRequestsChangeNothing)
    {
        const Launch launch = Client().NewLaunch();
        const std::string commandPath = Client().Path(launch, "/command");
        // This Host has the right port and a foreign name. The "wrong Host port" case turns that
        // round, so both halves of the header are covered.
        const std::string evilHost = "evil.example:" + std::to_string(Port());
        const std::string self = "127.0.0.1:" + std::to_string(Port());
        // One request with the status it must get. An empty token stands for a missing one, and
        // `headers` holds what is sent beyond the usual request.
        struct Case {
            const char* what;
            std::string method, path, token, body;
            httplib::Headers headers;
            int status;
        };
        // Each entry is meant to be wrong in one respect, so that its status points at one check.
        // The wrong token has the 48 characters of a real one, so its length cannot give it away.
        // 400 marks a bad body, 409 a call that does not suit the session's present state, and the
        // last body, with 2 << 20 = 2,097,152 filler characters, must get 413.
        const std::vector<Case> cases = {
            { "wrong Host", "POST", commandPath, launch.token, R"({"id": 1019})",
                { { "Host", evilHost } }, 403 },
            { "wrong Host port", "GET", Client().Path(launch), launch.token, "",
                { { "Host", "127.0.0.1:1" } }, 403 },
            { "cross-site Origin", "POST", commandPath, launch.token, R"({"id": 1019})",
                { { "Origin", "http://evil.example" } }, 403 },
            { "null Origin", "POST", commandPath, launch.token, R"({"id": 1019})",
                { { "Origin", "null" } }, 403 },
            { "cross-site fetch", "POST", commandPath, launch.token, R"({"id": 1019})",
                { { "Sec-Fetch-Site", "cross-site" } }, 403 },
            { "missing token", "POST", commandPath, "", R"({"id": 1019})", {}, 403 },
            { "wrong token", "POST", commandPath, std::string(48, '0'), R"({"id": 1019})", {},
                403 },
            { "token of the state call", "GET", Client().Path(launch), "x", "", {}, 403 },
            { "malformed JSON", "POST", commandPath, launch.token, R"({"id": 1019)", {}, 400 },
            { "not an object", "POST", commandPath, launch.token, "[1019]", {}, 400 },
            { "no id", "POST", commandPath, launch.token, R"({"controls": []})", {}, 400 },
            { "unknown control id", "POST", commandPath, launch.token, R"({"id": 4242})", {}, 400 },
            { "unknown control name", "POST", commandPath, launch.token, R"({"id": "nope"})", {},
                400 },
            { "label id", "POST", commandPath, launch.token, R"({"id": -1})", {}, 400 },
            { "unknown control in controls", "POST", commandPath, launch.token,
                R"({"id": 1019, "controls": [{"id": 4242, "text": "x"}]})", {}, 400 },
            { "text for a button", "POST", commandPath, launch.token,
                R"({"id": 1019, "controls": [{"id": 1020, "text": "x"}]})", {}, 400 },
            { "controls not an array", "POST", commandPath, launch.token,
                R"({"id": 1019, "controls": {"trials": "1"}})", {}, 400 },
            { "unknown game", "POST", Client().Path(launch, "/open"), launch.token,
                R"({"game": "chess"})", {}, 400 },
            { "open without a game", "POST", Client().Path(launch, "/open"), launch.token, "{}", {},
                400 },
            { "cancel with no run", "POST", Client().Path(launch, "/cancel"), launch.token, "", {},
                409 },
            { "unknown session", "GET", "/api/sessions/0123456789abcdef", launch.token, "", {},
                404 },
            { "unknown call", "POST", Client().Path(launch, "/format"), launch.token, "{}", {},
                404 },
            { "body too large", "POST", commandPath, launch.token,
                R"({"id": 1019, "pad": ")" + std::string(2 << 20, 'x') + "\"}", {}, 413 },
        };
        // One snapshot serves for the whole table. If a case did change the state, the cases after
        // it would fail too, so the first failure is the one to look at.
        const Answer before = Client().State(launch);
        ASSERT_EQ(before.status, 200);
        for (const Case& c : cases) {
            ExpectRefused(
                Client().Call(c.method, c.path, c.token, c.body, c.headers), c.status, c.what);
            // The state is read back with the good token and compared as a whole JSON document, so
            // a change in any field that it reports shows up.
            const Answer after = Client().State(launch);
            EXPECT_EQ(after.body, before.body) << c.what;
        }
        // The page's own origin is welcome.
        const Answer same = Client().Call("GET", Client().Path(launch), launch.token, "",
            { { "Origin", "http://" + self }, { "Sec-Fetch-Site", "same-origin" } });
        // This guards against a server that passes the table by refusing whatever carries an
        // Origin or Sec-Fetch-Site header.
        EXPECT_EQ(same.status, 200);
    }

    TEST_F(ServerTest, NewSessionsNeedTheRightHostAndOrigin)
    {
        const std::string port = std::to_string(Port());
        // "localhost.evil.example" starts with an accepted name, so comparing just the beginning
        // of Host would let it through. The https origin has the right address and port and
        // differs in its scheme alone. The last two entries show that localhost and the IPv6
        // loopback address are accepted.
        const std::vector<std::pair<httplib::Headers, int>> cases = {
            { { { "Host", "evil.example:" + port } }, 403 },
            { { { "Host", "localhost.evil.example:" + port } }, 403 },
            { { { "Origin", "http://evil.example:" + port } }, 403 },
            { { { "Origin", "https://127.0.0.1:" + port } }, 403 },
            { { { "Host", "localhost:" + port }, { "Origin", "http://localhost:" + port } }, 201 },
            { { { "Host", "[::1]:" + port } }, 201 },
        };
        for (const auto& [headers, status] : cases) {
            const Answer answer = Client().Call("POST", "/api/sessions", "", "", headers);
            // Headers are kept sorted by name, so for the entry with two of them the message shows
            // the Host value.
            EXPECT_EQ(answer.status, status) << headers.begin()->second;
        }
        EXPECT_EQ(server_ != nullptr, true);
    }

    TEST_F(ServerTest, SixtyFifthSessionIsRefused)
    {
        std::vector<Launch> launches;
        // These 64 launches fill the default limit exactly, so the next request is the first to go
        // over it.
        for (int i = 0; i < 64; ++i)
            launches.push_back(Client().NewLaunch());
        ExpectRefused(Client().Call("POST", "/api/sessions", ""), 429, "65th session");
        // The 64 are untouched, and closing one makes room for one more.
        for (const Launch& launch : launches)
            EXPECT_EQ(Client().State(launch).body["state"], "selection");
        EXPECT_EQ(
            Client().Call("DELETE", Client().Path(launches[0]), launches[0].token).status, 200);
        // A closed session answers 404 even to its own token, just like one that never existed.
        EXPECT_EQ(Client().State(launches[0]).status, 404);
        EXPECT_EQ(Client().Call("POST", "/api/sessions", "").status, 201);
        // One session was closed and one created, so the count is 64 - 1 + 1 = 64 again and the
        // next must be refused.
        ExpectRefused(Client().Call("POST", "/api/sessions", ""), 429, "full again");
    }

    TEST_F(ServerTest, IdleSessionsExpire)
    {
        // With no idle time allowed, every session has expired by the next request.
        ServerLimits limits;
        limits.sessionIdle = std::chrono::seconds(0);
        Restart(limits);
        Launch last;
        // 70 launches are more than the 64 that fit at once, so the loop also shows that expired
        // sessions give their places back.
        for (int i = 0; i < 70; ++i)
            last = Client().NewLaunch();
        EXPECT_EQ(Client().State(last).status, 404);
    }

    TEST_F(ServerTest, EscapeInTheSelectionDialogEndsTheLaunch)
    {
        const Launch launch = Client().NewLaunch();
        // Command 2 is what both Escape and a dialog's close box send. The answer to it still
        // reports the final state, and the session is gone for the call after it.
        const Answer ended = Client().Command(launch, 2);
        EXPECT_EQ(ended.status, 200);
        EXPECT_EQ(ended.body["state"], "ended");
        ExpectRefused(Client().State(launch), 404, "after the end");
    }

    TEST_F(ServerTest, TheEnterKeysCommandIsNotHandled)
    {
        const Launch launch = Client().NewLaunch();
        const Answer before = Client().State(launch);
        const Answer enter = Client().Command(launch, 1);
        EXPECT_EQ(enter.status, 200);
        // Command 1 is accepted with 200 and reported as not handled. This differs from an id the
        // dialog does not know, which gets 400.
        EXPECT_FALSE(enter.body["handled"].get<bool>());
        EXPECT_EQ(Client().State(launch).body, before.body);
    }

    TEST_F(ServerTest, GamesThatHaveNotLandedAreRefused)
    {
        for (const GameInfo& game : AllGames()) {
            // Each game gets a launch of its own, because a session that already shows a form
            // refuses a second open.
            const Launch launch = Client().NewLaunch();
            const Answer opened = Client().Open(launch, game.name);
            // A null formProc marks a game that cannot be opened yet, so the expected result
            // follows the registry and needs no edit here when a game gains its form.
            if (game.formProc == nullptr) {
                ExpectRefused(opened, 409, game.name);
                EXPECT_EQ(opened.body["error"], std::string(game.name) + " is not available yet");
                EXPECT_EQ(Client().State(launch).body["state"], "selection");
                // Its selection button is refused the same way.
                ExpectRefused(Client().Command(launch, game.selectButton), 409, game.name);
            } else {
                ASSERT_EQ(opened.status, 200) << game.name;
                EXPECT_EQ(opened.body["state"], "form");
                EXPECT_EQ(opened.body["game"], game.name);
                EXPECT_EQ(opened.body["template"], game.templateId);
                EXPECT_EQ(ControlNamed(opened.body, "trials")["text"], "100000");
                EXPECT_EQ(opened.body["output"], "");
                // Even the same game is refused here. The error is 409 because the request is well
                // formed but the session has left the selection dialog.
                ExpectRefused(Client().Open(launch, game.name), 409, "second open");
            }
        }
    }

    TEST_F(ServerTest, SelectionButtonOpensTheForm)
    {
        const auto games = AvailableGames();
        // The skip returns from the test, so games[0] below is not reached with an empty list.
        if (games.empty())
            GTEST_SKIP() << "no game has landed yet";
        const Launch launch = Client().NewLaunch();
        const Answer opened = Client().Command(launch, games[0]->selectButton);
        ASSERT_EQ(opened.status, 200);
        EXPECT_EQ(opened.body["state"], "form");
        // The expected caption is looked up in the template of the game, so rewording a dialog
        // does not break this test.
        EXPECT_EQ(opened.body["caption"], FindTemplate(games[0]->templateId)->caption);
        // The close box ends the launch; the selection dialog does not come back.
        EXPECT_EQ(Client().Command(launch, 2).body["state"], "ended");
        EXPECT_EQ(Client().State(launch).status, 404);
    }

    // Refusals that need an open form: fields too long, disabled controls, bad values.
    TEST_F(ServerTest, BadFormCommandsChangeNothing)
    {
        const auto games = AvailableGames();
        if (games.empty())
            GTEST_SKIP() << "no game has landed yet";
        const Launch launch = Client().NewLaunch();
        ASSERT_EQ(Client().Open(launch, games[0]->name).status, 200);
        const Answer before = Client().State(launch);
        // The example button is a valid command, so where it is used the refusal must come from
        // the controls sent along with it.
        const int example = games[0]->exampleId;
        struct Case {
            const char* what;
            json id;
            // The id and the controls are raw JSON because ids may be numbers or names and some
            // cases need values of the wrong type.
            json controls;
            int status;
        };
        // The entry with one good and one bad control matters most: "5000" for trials is
        // acceptable by itself, yet it must not be kept when id 4242 beside it is unknown. The
        // 2560 characters are one more than the longest text accepted at the end of this test.
        std::vector<Case> cases = {
            { "field of 100,000 characters", example,
                json::array({ { { "id", "dead" }, { "text", std::string(100000, 'a') } } }), 400 },
            { "field of 2560 characters", example,
                json::array({ { { "id", "dead" }, { "text", std::string(2560, 'a') } } }), 400 },
            { "text that is not a string", example,
                json::array({ { { "id", "trials" }, { "text", 5000 } } }), 400 },
            { "checked on an edit", example,
                json::array({ { { "id", "trials" }, { "checked", true } } }), 400 },
            { "one good and one bad entry", example,
                json::array({ { { "id", "trials" }, { "text", "5000" } },
                    { { "id", 4242 }, { "text", "x" } } }),
                400 },
            { "the output pane as a command", games[0]->outputId, json::array(), 400 },
            { "an edit as a command", "trials", json::array(), 400 },
        };
        // Not every form need have a "hand7" control, so this case is added where one is found.
        // The status is 409 and not 400 because the control exists but is disabled.
        if (ControlNamed(before.body, "hand7").is_object())
            cases.push_back({ "writing the disabled hand", example,
                json::array({ { { "id", "hand7" }, { "text", "as" } } }), 409 });
        for (const Case& c : cases) {
            ExpectRefused(Client().Command(launch, c.id, c.controls), c.status, c.what);
            EXPECT_EQ(Client().State(launch).body, before.body) << c.what;
        }
        // 2559 characters fit the input buffer; a numeric id in text form works too.
        const Answer longest = Client().Command(launch, std::to_string(games[0]->clearId),
            json::array({ { { "id", "dead" }, { "text", std::string(2559, 'a') } } }));
        EXPECT_EQ(longest.status, 200);
    }

} // namespace
} // namespace oddsmill::web
