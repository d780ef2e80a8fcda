// `oddsmill serve` as a process against what a hostile or careless client on the same
// machine sends, over real sockets: bodies nested deep or streamed past the limit,
// ambiguous framing, foreign Host names, bodiless and pipelined requests, and hundreds of
// connections dripping a byte at a time. Each gets its answer, and everyone else keeps
// getting theirs.
#include <signal.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "raw_http.h"
#include "serve_process.h"
#include "web_client.h"

namespace oddsmill::web {
namespace {

    using std::chrono::milliseconds;
    using testing::Answer;
    using testing::AvailableGames;
    using testing::ControlNamed;
    using testing::EnvironmentWithout;
    using testing::FreePort;
    using testing::json;
    using testing::Launch;
    using testing::RawAnswer;
    using testing::RawConnection;
    using testing::ServeProcess;
    using testing::WebClient;
    using Steady = std::chrono::steady_clock;

    // Nested(3) gives "[[[]]]". A depth of 100,000 makes 200,000 characters, well under the one
    // MiB body limit, so such a body is refused for its depth with 400 and not for its size with
    // 413.
    std::string Nested(int depth)
    {
        return std::string(size_t(depth), '[') + std::string(size_t(depth), ']');
    }

    // Each test starts its own server process on its own port. A crash there shows up as a failed
    // answer or exit status and does not take the test program down with it.
    class StandingServer : public ::testing::Test {
    protected:
        void SetUp() override
        {
            // The port is chosen before the start because it has to go on the command line, and
            // the clients need the same number.
            port_ = FreePort();
            server_ = std::make_unique<ServeProcess>(
                std::vector<std::string> { "--port", std::to_string(port_), "--threads", "2" },
                EnvironmentWithout({}));
            // Waiting for the start-up line keeps the first request from being sent before the
            // server has reported that it is serving.
            ASSERT_TRUE(server_->WaitForOutput(std::regex("Oddsmill serves")))
                << server_->out << server_->err;
            client_ = std::make_unique<WebClient>(port_);
        }

        void TearDown() override
        {
            // TearDown also runs when SetUp failed early, so server_ may still be null. A test
            // that has called StopServer must not signal and wait a second time.
            if (server_ != nullptr && !stopped_) {
                server_->Signal(SIGTERM);
                // This makes a clean exit after SIGTERM part of each test that leaves the server
                // running.
                EXPECT_EQ(server_->Wait(), 0) << server_->err;
            }
        }

        const WebClient& Client() const { return *client_; }

        // A request as written on the wire; `headers` are whole lines ("Name: value\r\n").
        std::string Request(const std::string& method, const std::string& path,
            const std::string& headers = "", const std::string& body = "") const
        {
            // Nothing but Host is added, neither a length nor a token. Tests that care about
            // framing therefore decide exactly what the server is told about the body.
            return method + " " + path + " HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port_)
                + "\r\n" + headers + "\r\n" + body;
        }

        // The server's resident memory in KiB.
        long ResidentKiB() const
        {
            std::ifstream status("/proc/" + std::to_string(server_->Pid()) + "/status");
            std::string line;
            while (std::getline(status, line))
                if (line.rfind("VmRSS:", 0) == 0)
                    return std::stol(line.substr(6));
            // -1 means that no such line could be read, for example because the process is gone.
            return -1;
        }

        // Stops the server with SIGTERM; how long it took to exit.
        milliseconds StopServer()
        {
            const auto start = Steady::now();
            server_->Signal(SIGTERM);
            EXPECT_EQ(server_->Wait(), 0) << server_->err;
            // Set after the wait, this tells TearDown that the process has already been ended and
            // checked.
            stopped_ = true;
            return std::chrono::duration_cast<milliseconds>(Steady::now() - start);
        }

        int port_ = 0;
        std::unique_ptr<ServeProcess> server_;
        std::unique_ptr<WebClient> client_;
        bool stopped_ = false;
    };

    // A body of 100,000 nested arrays once ended the process when its message quoted it.
    TEST_F(StandingServer, DeepBodiesAreRefusedAndTheServerStillAnswers)
    {
        const Launch launch = Client().NewLaunch();
        const std::string command = Client().Path(launch, "/command");
        const Answer before = Client().State(launch);
        struct Case {
            const char* what;
            std::string body;
            std::string error;
        };
        // The enclosing object counts as a level, so Nested(16) under "pad" makes 1 + 16 = 17 and
        // is refused, while Nested(15) below makes 16 and passes. The last two bodies are shallow,
        // valid JSON. Their errors name the type of the id and do not quote its value.
        const std::vector<Case> cases = {
            { "deep id", R"({"id": )" + Nested(100000) + "}", "malformed JSON" },
            { "deep control id", R"({"id": 1019, "controls": [{"id": )" + Nested(100000) + "}]}",
                "malformed JSON" },
            { "seventeen levels", R"({"id": 1, "pad": )" + Nested(16) + "}", "malformed JSON" },
            { "an array as id", R"({"id": [1019, 1020]})", "unknown control: an array" },
            { "an object as control id", R"({"id": 1019, "controls": [{"id": {"a": [1]}}]})",
                "unknown control: an object" },
        };
        for (const Case& c : cases) {
            const Answer refused = Client().Call("POST", command, launch.token, c.body);
            EXPECT_EQ(refused.status, 400) << c.what;
            // The exact text is compared, so a message that repeated part of the body would fail
            // here.
            EXPECT_EQ(refused.body["error"], c.error) << c.what;
            EXPECT_EQ(Client().State(launch).body, before.body) << c.what;
        }
        // Sixteen levels are within the bound (the Enter key's command, which does nothing).
        const Answer shallow = Client().Call(
            "POST", command, launch.token, R"({"id": 1, "pad": )" + Nested(15) + "}");
        EXPECT_EQ(shallow.status, 200);
    }

    TEST_F(StandingServer, ChunkedBodiesAreHeldToTheSameLimit)
    {
        const Launch launch = Client().NewLaunch();
        const std::string token = "X-Oddsmill-Token: " + launch.token + "\r\n";
        const std::string chunked = token + "Transfer-Encoding: chunked\r\n";
        // A chunked body within the limit is read whole and carried out.
        {
            RawConnection small(port_);
            // The first chunk holds the 5 characters {"id" and the second the 4 characters : 1},
            // which join to {"id": 1}. The chunk of size 0 ends the body. Splitting inside the
            // JSON shows that the pieces are put together before parsing.
            ASSERT_TRUE(small.Send(Request("POST", Client().Path(launch, "/command"), chunked,
                "5\r\n{\"id\"\r\n4\r\n: 1}\r\n0\r\n\r\n")));
            const auto answer = small.Read();
            ASSERT_TRUE(answer);
            EXPECT_EQ(answer->status, 200) << answer->body;
        }
        // Three MiB are refused once they pass one, and the server does not keep them.
        const long before = ResidentKiB();
        RawConnection big(port_);
        // Just the headers go out here. The body follows in pieces, and no header announces its
        // total size, so the server has to count as it reads.
        ASSERT_TRUE(big.Send(Request("POST", Client().Path(launch, "/command"), chunked)));
        // Chunk sizes are hexadecimal: 10000 is 65,536 bytes. Sixteen chunks make one MiB and all
        // 48 make three.
        const std::string chunk = "10000\r\n" + std::string(0x10000, 'x') + "\r\n";
        // A failed Send ends the loop without failing the test, since the server may close its
        // side before everything has been sent. The final chunk below goes unchecked for the same
        // reason.
        for (int i = 0; i < 48 && big.Send(chunk); ++i) { }
        big.Send("0\r\n\r\n");
        // Closing just the writing side tells the server that nothing more will come and still
        // lets the answer be read.
        big.CloseWrite();
        const auto answer = big.Read();
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->status, 413);
        EXPECT_TRUE(answer->Json().contains("error"));
        EXPECT_TRUE(big.EndsWithin(milliseconds(3000)));
        const long after = ResidentKiB();
        EXPECT_LT(after - before, 5 * 1024) << before << " KiB before, " << after << " after";
        EXPECT_EQ(Client().State(launch).status, 200);
    }

    // 200 connections each send a request line and then a byte every 100 ms, and reconnect
    // when the server closes them. Another client is still answered at once, and SIGTERM
    // still ends the server at once.
    TEST_F(StandingServer, SlowClientsStarveNoOne)
    {
        constexpr int kSlow = 200;
        const Launch launch = Client().NewLaunch();
        // The head stops in the middle of a header value. Each dripped "a" makes that value longer
        // and no line end follows, so the request is never complete.
        const std::string head = "POST " + Client().Path(launch, "/command") + " HTTP/1.1\r\n"
            + "Host: 127.0.0.1:" + std::to_string(port_) + "\r\nX-Slow: ";
        // Both values are shared between the two threads, hence atomic. `dripping` tells the
        // thread to stop, and `rounds` tells the test how far it has got.
        std::atomic<bool> dripping { true };
        std::atomic<int> rounds { 0 };
        // The thread captures locals by reference, so it must be joined before this test returns.
        std::thread drip([&] {
            std::vector<std::unique_ptr<RawConnection>> slow(kSlow);
            while (dripping.load()) {
                for (auto& connection : slow) {
                    // The pointer is null in the first round, which opens all the connections.
                    // Later a failed Send means that the connection was closed, and a new one
                    // takes its place at once.
                    if (connection == nullptr || !connection->Send("a")) {
                        connection = std::make_unique<RawConnection>(port_);
                        connection->Send(head);
                    }
                }
                rounds.fetch_add(1);
                std::this_thread::sleep_for(milliseconds(100));
            }
        });
        // The first round connects and the next two drip, so measuring starts with all 200 slow
        // clients in place.
        while (rounds.load() < 3)
            std::this_thread::sleep_for(milliseconds(10));

        for (int i = 0; i < 3; ++i) {
            const auto start = Steady::now();
            const Answer state = Client().State(launch);
            const auto took = Steady::now() - start;
            // The checks here are EXPECT and not ASSERT: returning early would destroy a thread
            // that has not been joined, which ends the whole test program.
            EXPECT_EQ(state.status, 200);
            EXPECT_LT(took, std::chrono::seconds(2));
        }
        // The server is stopped while the slow clients are still sending, so a quick exit cannot
        // be owed to their having left.
        EXPECT_LT(StopServer(), std::chrono::seconds(2));
        // The flag has to be cleared before the join, or the thread would loop on and the join
        // would not return.
        dripping.store(false);
        drip.join();
    }

    TEST_F(StandingServer, APostWithoutALengthHasAnEmptyBody)
    {
        RawConnection connection(port_);
        // With no extra headers, this request has neither Content-Length nor Transfer-Encoding.
        ASSERT_TRUE(connection.Send(Request("POST", "/api/sessions")));
        // Well before the request deadline: the server does not wait for a body.
        const auto created = connection.Read(milliseconds(2000));
        ASSERT_TRUE(created);
        ASSERT_EQ(created->status, 201);
        const json body = created->Json();
        const std::string path = "/api/sessions/" + body["session"].get<std::string>();
        // The second POST goes over the same connection, which also shows that the first one was
        // read to its exact end and the connection kept open.
        ASSERT_TRUE(connection.Send(Request("POST", path + "/cancel",
            "X-Oddsmill-Token: " + body["token"].get<std::string>() + "\r\n")));
        const auto cancelled = connection.Read(milliseconds(2000));
        ASSERT_TRUE(cancelled);
        // 409 shows that the request got past the token check and reached the session, which has
        // no run to cancel.
        EXPECT_EQ(cancelled->status, 409);
        EXPECT_EQ(cancelled->Json()["error"], "no run is in progress");
    }

    // Ten commands written at once, each writing its own trial count: ten answers, in order,
    // each showing its own count.
    TEST_F(StandingServer, PipelinedRequestsAreAnsweredInOrder)
    {
        const auto games = AvailableGames();
        if (games.empty())
            GTEST_SKIP() << "no game has landed yet";
        const Launch launch = Client().NewLaunch();
        ASSERT_EQ(Client().Open(launch, games[0]->name).status, 200);
        std::string requests;
        for (int i = 0; i < 10; ++i) {
            // The inner pairs form one object and the braces around it an array, giving
            // "controls": [{"id": "trials", "text": "1000"}] for the first request.
            const std::string body = json {
                { "id", "clear" },
                { "controls", { { { "id", "trials" }, { "text", std::to_string(1000 + i) } } } }
            }.dump();
            // The length tells the server where one request ends and the next begins in the joined
            // text. The tenth also asks for the connection to be closed, which the check after the
            // loop waits for.
            requests += Request("POST", Client().Path(launch, "/command"),
                "X-Oddsmill-Token: " + launch.token
                    + "\r\nContent-Length: " + std::to_string(body.size()) + "\r\n"
                    + (i == 9 ? "Connection: close\r\n" : ""),
                body);
        }
        RawConnection connection(port_);
        // All ten requests are sent before the first answer is read, so the server may find
        // several of them waiting in one read.
        ASSERT_TRUE(connection.Send(requests));
        for (int i = 0; i < 10; ++i) {
            const auto answer = connection.Read();
            ASSERT_TRUE(answer) << "answer " << i;
            EXPECT_EQ(answer->status, 200) << answer->body;
            EXPECT_EQ(ControlNamed(answer->Json(), "trials")["text"], std::to_string(1000 + i));
        }
        EXPECT_TRUE(connection.EndsWithin(milliseconds(3000)));
        // Nothing may follow the tenth answer. An extra one would mean that the stream had been
        // cut into requests at the wrong places.
        EXPECT_FALSE(connection.Read(milliseconds(100)));
        // The commands also took effect in order, so the last count stays: 1000 + 9 = 1009.
        EXPECT_EQ(ControlNamed(Client().State(launch).body, "trials")["text"], "1009");
    }

    // A body whose length the headers do not say unambiguously is refused, not guessed at.
    TEST_F(StandingServer, AmbiguousFramingIsRefusedAndChangesNothing)
    {
        const auto games = AvailableGames();
        if (games.empty())
            GTEST_SKIP() << "no game has landed yet";
        const Launch launch = Client().NewLaunch();
        const std::string body = json { { "game", games[0]->name } }.dump();
        const std::string length = std::to_string(body.size());
        const std::string token = "X-Oddsmill-Token: " + launch.token + "\r\n";
        struct Case {
            const char* what;
            std::string headers;
            int status;
        };
        // `length` is the true size of the body, so where it appears the conflict lies in the
        // headers and not in a wrong number. Even two equal lengths are refused. An unknown coding
        // gets 501, as the server does not support it, while the contradictory headers get 400.
        const std::vector<Case> cases = {
            { "the same length twice",
                "Content-Length: " + length + "\r\nContent-Length: " + length + "\r\n", 400 },
            { "two lengths", "Content-Length: " + length + "\r\nContent-Length: 2\r\n", 400 },
            { "a list of lengths", "Content-Length: " + length + ", " + length + "\r\n", 400 },
            { "a length and chunked",
                "Content-Length: " + length + "\r\nTransfer-Encoding: chunked\r\n", 400 },
            { "an unknown coding", "Transfer-Encoding: gzip\r\n", 501 },
        };
        for (const Case& c : cases) {
            // Each case needs a new connection, since the server closes the one on which it
            // refused a request.
            RawConnection connection(port_);
            ASSERT_TRUE(connection.Send(
                Request("POST", Client().Path(launch, "/open"), token + c.headers, body)));
            const auto answer = connection.Read();
            ASSERT_TRUE(answer) << c.what;
            EXPECT_EQ(answer->status, c.status) << c.what;
            EXPECT_TRUE(answer->Json().contains("error")) << c.what;
            // Once the length is in doubt, the server cannot tell where a next request would
            // start, so it has to announce that it is closing the connection.
            EXPECT_NE(answer->head.find("Connection: close"), std::string::npos) << c.what;
            EXPECT_EQ(Client().State(launch).body["state"], "selection") << c.what;
        }
        // The same token and body with one plain length do open the game. This proves that the
        // refusals above came from the framing headers alone.
        RawConnection connection(port_);
        ASSERT_TRUE(connection.Send(Request("POST", Client().Path(launch, "/open"),
            token + "Content-Length: " + length + "\r\n", body)));
        const auto opened = connection.Read();
        ASSERT_TRUE(opened);
        EXPECT_EQ(opened->status, 200);
        EXPECT_EQ(Client().State(launch).body["state"], "form");
    }

    TEST_F(StandingServer, HostMustNameTheAddressItServes)
    {
        const std::string port = std::to_string(port_);
        const std::vector<std::pair<std::string, int>> cases = {
            { "8.8.8.8:" + port, 403 },
            { "127.0.0.2:" + port, 403 },
            { "[::2]:" + port, 403 },
            { "127.0.0.1:" + port, 201 },
            { "localhost:" + port, 201 },
            { "[::1]:" + port, 201 },
        };
        for (const auto& [host, status] : cases) {
            const Answer answer
                = Client().Call("POST", "/api/sessions", "", "", { { "Host", host } });
            EXPECT_EQ(answer.status, status) << host;
            // The body must fit the status: a new session for 201, an error otherwise.
            EXPECT_TRUE(answer.body.contains(status == 201 ? "session" : "error")) << host;
        }
    }

} // namespace
} // namespace oddsmill::web
