// The server's hold on its connections, with limits small enough to reach at once: the
// deadline of a whole request, the idle timeout, the caps that close the longest idle
// connection first, and the interim answer for a client waiting to send its body.
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "raw_http.h"
#include "web/assets.h"
#include "web_client.h"

namespace oddsmill::web {
namespace {

    using std::chrono::milliseconds;
    using testing::RawAnswer;
    using testing::RawConnection;

    class ConnectionsTest : public ::testing::Test {
    protected:
        void Start(const ServerLimits& limits)
        {
            ServeOptions options;
            options.port = 0;
            options.threads = 1;
            server_ = std::make_unique<WebServer>(options, limits);
            ASSERT_TRUE(server_->Start());
        }

        int Port() const { return server_->Port(); }

        std::string Request(const std::string& method, const std::string& path,
            const std::string& headers = "") const
        {
            return method + " " + path + " HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(Port())
                + "\r\n" + headers + "\r\n";
        }

        // A connection that has been answered once and is kept alive.
        std::unique_ptr<RawConnection> Served() const
        {
            auto connection = std::make_unique<RawConnection>(Port());
            EXPECT_TRUE(connection->Send(Request("GET", "/style.css")));
            const auto answer = connection->Read();
            EXPECT_TRUE(answer && answer->status == 200);
            return connection;
        }

        std::unique_ptr<WebServer> server_;
    };

    TEST_F(ConnectionsTest, AWholeRequestMustArriveWithinItsDeadline)
    {
        ServerLimits limits;
        limits.requestDeadline = milliseconds(300);
        limits.idleTimeout = milliseconds(300);
        Start(limits);
        // Every byte comes soon after the one before, but the request as a whole is late.
        RawConnection slow(Port());
        const std::string request = Request("GET", "/");
        std::optional<RawAnswer> answer;
        for (size_t i = 0; i < request.size() && !answer; ++i) {
            slow.Send(request.substr(i, 1));
            answer = slow.Read(milliseconds(60));
        }
        ASSERT_TRUE(answer) << "the whole request was read";
        EXPECT_EQ(answer->status, 408);
        EXPECT_TRUE(answer->Json().contains("error"));
        slow.CloseWrite();
        EXPECT_TRUE(slow.EndsWithin(milliseconds(3000)));
        // A connection that never sends a byte is closed after the idle time, unanswered.
        RawConnection silent(Port());
        EXPECT_TRUE(silent.EndsWithin(milliseconds(3000)));
        EXPECT_FALSE(silent.Read(milliseconds(10)));
    }

    // With room for three connections, a fourth closes the longest idle one, even when an
    // older connection is still sending its request; the connection being served stays.
    TEST_F(ConnectionsTest, ANewConnectionClosesTheLongestIdleOneFirst)
    {
        ServerLimits perClient;
        perClient.maxClientConnections = 3;
        ServerLimits total;
        total.maxConnections = 3;
        for (const ServerLimits& limits : { perClient, total }) {
            Start(limits);
            RawConnection partial(Port());
            ASSERT_TRUE(partial.Send("GET /style.css HTTP/1.1\r\n"));
            std::this_thread::sleep_for(milliseconds(20));
            const auto first = Served();
            const auto second = Served();
            const auto third = Served(); // closes the first, which has been idle longest
            EXPECT_TRUE(first->EndsWithin(milliseconds(2000)));
            // The second answers again, so the third has now been idle longest.
            ASSERT_TRUE(second->Send(Request("GET", "/style.css")));
            const auto again = second->Read();
            ASSERT_TRUE(again);
            EXPECT_EQ(again->status, 200);
            const auto fourth = Served();
            EXPECT_TRUE(third->EndsWithin(milliseconds(2000)));
            // The partial request was left alone while idle connections could make room.
            ASSERT_TRUE(partial.Send("Host: 127.0.0.1:" + std::to_string(Port()) + "\r\n\r\n"));
            const auto finished = partial.Read();
            ASSERT_TRUE(finished);
            EXPECT_EQ(finished->status, 200);
            server_.reset();
        }
    }

    TEST_F(ConnectionsTest, AClientWaitingToSendItsBodyIsToldToGoOnOrRefusedAtOnce)
    {
        Start({});
        RawConnection waiting(Port());
        ASSERT_TRUE(waiting.Send(
            Request("POST", "/api/sessions", "Expect: 100-continue\r\nContent-Length: 2\r\n")));
        const auto goOn = waiting.Read();
        ASSERT_TRUE(goOn);
        EXPECT_EQ(goOn->status, 100);
        ASSERT_TRUE(waiting.Send("{}"));
        const auto created = waiting.Read();
        ASSERT_TRUE(created);
        EXPECT_EQ(created->status, 201);

        RawConnection tooLarge(Port());
        ASSERT_TRUE(tooLarge.Send(Request(
            "POST", "/api/sessions", "Expect: 100-continue\r\nContent-Length: 2000000\r\n")));
        const auto refused = tooLarge.Read();
        ASSERT_TRUE(refused);
        EXPECT_EQ(refused->status, 413);
    }

    TEST_F(ConnectionsTest, HeadAnswersWithoutTheBody)
    {
        Start({});
        RawConnection connection(Port());
        ASSERT_TRUE(connection.Send(Request("HEAD", "/") + Request("GET", "/nothing.html")));
        const auto head = connection.Read(milliseconds(10000), false);
        ASSERT_TRUE(head);
        EXPECT_EQ(head->status, 200);
        EXPECT_TRUE(head->body.empty());
        // The length is the page's, and the next answer follows right after the head.
        const Asset* page = Assets();
        while (std::string_view(page->name) != "index.html")
            ++page;
        EXPECT_NE(
            head->head.find("Content-Length: " + std::to_string(page->size)), std::string::npos);
        const auto missing = connection.Read();
        ASSERT_TRUE(missing);
        EXPECT_EQ(missing->status, 404);
    }

} // namespace
} // namespace oddsmill::web
