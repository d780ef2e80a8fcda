// `oddsmill serve` as a process: its address line, stopping on SIGTERM in the middle of a
// run, a port already taken, the warning for a non-loopback address, and --open.
#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "serve_process.h"
#include "web_client.h"

namespace oddsmill::web {
namespace {

    using testing::AvailableGames;
    using testing::EnvironmentWithout;
    using testing::FreePort;
    using testing::json;
    using testing::ServeProcess;
    using testing::WebClient;

    // The tests wait for this line as the sign that the server can be reached. It shows the
    // loopback address even when the server was told to listen on 0.0.0.0.
    const std::regex kAddress(R"(Oddsmill serves http://127\.0\.0\.1:(\d+)/)");

    TEST(ServeProcess, SigtermDuringARunCancelsItAndExitsCleanly)
    {
        const int port = FreePort();
        ServeProcess server(
            { "--port", std::to_string(port), "--threads", "2" }, EnvironmentWithout({}));
        ASSERT_TRUE(server.WaitForOutput(kAddress)) << server.out << server.err;
        const auto games = AvailableGames();
        // With no game available the run is left out, and the test still checks that an idle
        // server stops on the signal.
        if (!games.empty()) {
            const WebClient client(port);
            const auto launch = client.NewLaunch();
            ASSERT_EQ(client.Open(launch, games[0]->name).status, 200);
            ASSERT_EQ(client.Command(launch, games[0]->exampleId).status, 200);
            const auto started = client.Command(launch, games[0]->startId,
                json::array({ { { "id", "trials" }, { "text", "2000000000" } } }));
            ASSERT_EQ(started.status, 202);
        }
        server.Signal(SIGTERM);
        // Wait gives -1 for a process that a signal ended, so 0 shows that the server caught
        // SIGTERM and left by itself. It also had to cut the run short, as two billion trials were
        // asked for.
        EXPECT_EQ(server.Wait(), 0) << server.err;
        EXPECT_NE(server.out.find("Stopping"), std::string::npos);
    }

    TEST(ServeProcess, APortInUseIsAnError)
    {
        const int port = FreePort();
        ServeProcess first({ "--port", std::to_string(port) }, EnvironmentWithout({}));
        ASSERT_TRUE(first.WaitForOutput(kAddress));
        // The second server starts only after the first has printed its address, so the port is
        // surely taken by then.
        ServeProcess second({ "--port", std::to_string(port) }, EnvironmentWithout({}));
        EXPECT_EQ(second.Wait(), 1);
        EXPECT_NE(second.err.find("cannot listen"), std::string::npos) << second.err;
        // The first server must have outlived the other's failure. It is stopped with SIGINT here,
        // which has to end it as cleanly as SIGTERM does.
        first.Signal(SIGINT);
        EXPECT_EQ(first.Wait(), 0);
    }

    TEST(ServeProcess, ANonLoopbackAddressIsServedWithAWarning)
    {
        const int port = FreePort();
        ServeProcess server(
            { "--host", "0.0.0.0", "--port", std::to_string(port) }, EnvironmentWithout({}));
        ASSERT_TRUE(server.WaitForOutput(kAddress));
        // It answers to this machine's addresses and to localhost, and to nothing else.
        const WebClient client(port);
        const std::string served = ":" + std::to_string(port);
        // Every request goes to the same server and port; only the Host header differs. A name the
        // server accepts gets its session with 201, and the others get 403 and no session.
        for (const auto& [host, status] : std::vector<std::pair<std::string, int>> {
                 { "127.0.0.1" + served, 201 }, { "localhost" + served, 201 },
                 { "8.8.8.8" + served, 403 }, { "evil.example" + served, 403 } })
            EXPECT_EQ(
                client.Call("POST", "/api/sessions", "", "", { { "Host", host } }).status, status)
                << host;
        server.Signal(SIGTERM);
        EXPECT_EQ(server.Wait(), 0);
        EXPECT_NE(server.err.find("Warning: serving on 0.0.0.0"), std::string::npos) << server.err;
    }

    // --open hands the address to xdg-open as its single argument, and only with a display.
    TEST(ServeProcess, OpenStartsTheBrowserOnlyWithADisplay)
    {
        // The process id in the name keeps test processes that run at the same time out of each
        // other's directory.
        const auto dir = std::filesystem::temp_directory_path()
            / ("oddsmill-open-" + std::to_string(getpid()));
        std::filesystem::create_directories(dir);
        const auto script = dir / "xdg-open";
        const auto record = dir / "arguments";
        {
            std::ofstream out(script);
            out << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > \"" << record.string() << ".tmp\"\n"
                << "mv \"" << record.string() << ".tmp\" \"" << record.string() << "\"\n";
        }
        std::filesystem::permissions(script, std::filesystem::perms::owner_all);
        // The test's directory comes first, so its `xdg-open` is found before a real one. The rest
        // of the path stays because the script needs `mv`.
        const std::string path = "PATH=" + dir.string() + ":" + std::getenv("PATH");

        const int port = FreePort();
        // The display variables are removed so that the outcome does not depend on whether the
        // tests run on a desktop; PATH is dropped because its replacement is added next.
        auto env = EnvironmentWithout({ "PATH", "DISPLAY", "WAYLAND_DISPLAY" });
        env.push_back(path);
        {
            ServeProcess headless({ "--port", std::to_string(port), "--open" }, env);
            ASSERT_TRUE(headless.WaitForOutput(std::regex("No display found")));
            headless.Signal(SIGTERM);
            EXPECT_EQ(headless.Wait(), 0);
            // Looked at only after the server has exited, when it can no longer start a browser.
            EXPECT_FALSE(std::filesystem::exists(record));
        }
        // The same environment with only a display added, so that alone accounts for the different
        // outcome.
        env.push_back("DISPLAY=:99");
        {
            ServeProcess desktop({ "--port", std::to_string(port), "--open" }, env);
            ASSERT_TRUE(desktop.WaitForOutput(kAddress));
            // The script runs as a process of its own and may finish after the address line is
            // printed, so the record gets up to about ten seconds: 1000 waits of 10 ms.
            for (int i = 0; i < 1000 && !std::filesystem::exists(record); ++i)
                usleep(10000);
            desktop.Signal(SIGTERM);
            EXPECT_EQ(desktop.Wait(), 0);
        }
        std::ifstream in(record);
        const std::string recorded(
            (std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // The leading 1 is the argument count, which shows that the address came as one argument
        // with nothing beside it.
        EXPECT_EQ(recorded, "1\nhttp://127.0.0.1:" + std::to_string(port) + "/\n");
        std::filesystem::remove_all(dir);
    }

} // namespace
} // namespace oddsmill::web
