// `oddsmill serve` as a process: its address line, stopping on SIGTERM in the middle of a
// run, a port already taken, the warning for a non-loopback address, and --open.
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "web_client.h"

extern char** environ;

namespace oddsmill::web {
namespace {

    using testing::AvailableGames;
    using testing::json;
    using testing::WebClient;

    int FreePort()
    {
        const int probe = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof(address));
        socklen_t length = sizeof(address);
        getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length);
        close(probe);
        return ntohs(address.sin_port);
    }

    // The server binary with its standard output and error read through pipes.
    class ServeProcess {
    public:
        ServeProcess(const std::vector<std::string>& args, const std::vector<std::string>& env)
        {
            int outPipe[2], errPipe[2];
            EXPECT_EQ(pipe(outPipe), 0);
            EXPECT_EQ(pipe(errPipe), 0);
            posix_spawn_file_actions_t actions;
            posix_spawn_file_actions_init(&actions);
            posix_spawn_file_actions_adddup2(&actions, outPipe[1], 1);
            posix_spawn_file_actions_adddup2(&actions, errPipe[1], 2);
            posix_spawn_file_actions_addclose(&actions, outPipe[0]);
            posix_spawn_file_actions_addclose(&actions, errPipe[0]);
            posix_spawn_file_actions_addclose(&actions, outPipe[1]);
            posix_spawn_file_actions_addclose(&actions, errPipe[1]);
            std::vector<std::string> argvText = { ODDSMILL_BINARY, "serve" };
            argvText.insert(argvText.end(), args.begin(), args.end());
            std::vector<char*> argv;
            for (auto& text : argvText)
                argv.push_back(text.data());
            argv.push_back(nullptr);
            std::vector<std::string> envText = env;
            std::vector<char*> envp;
            for (auto& text : envText)
                envp.push_back(text.data());
            envp.push_back(nullptr);
            EXPECT_EQ(
                posix_spawn(&pid_, ODDSMILL_BINARY, &actions, nullptr, argv.data(), envp.data()),
                0);
            posix_spawn_file_actions_destroy(&actions);
            close(outPipe[1]);
            close(errPipe[1]);
            out_ = outPipe[0];
            err_ = errPipe[0];
        }

        ~ServeProcess()
        {
            if (pid_ > 0 && !exited_) {
                kill(pid_, SIGKILL);
                waitpid(pid_, nullptr, 0);
            }
            if (out_ >= 0)
                close(out_);
            if (err_ >= 0)
                close(err_);
        }

        // Reads both outputs until `pattern` shows in standard output (true) or it closes.
        bool WaitForOutput(const std::regex& pattern)
        {
            while (!std::regex_search(out, pattern)) {
                if (!ReadSome())
                    return false;
            }
            return true;
        }

        // Waits for the process to end; its exit status, or -1 when a signal ended it.
        int Wait()
        {
            while (ReadSome()) { }
            int status = 0;
            waitpid(pid_, &status, 0);
            exited_ = true;
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }

        void Signal(int signal) { kill(pid_, signal); }

        std::string out, err;

    private:
        // Reads what is there; false once both outputs have closed (or nothing came for a minute).
        bool ReadSome()
        {
            int* fds[2] = { &out_, &err_ };
            pollfd watch[2] = { { out_, POLLIN, 0 }, { err_, POLLIN, 0 } };
            if (out_ < 0 && err_ < 0)
                return false;
            if (poll(watch, 2, 60000) <= 0)
                return false;
            char buffer[4096];
            for (int i = 0; i < 2; ++i) {
                if (watch[i].fd < 0 || (watch[i].revents & (POLLIN | POLLHUP)) == 0)
                    continue;
                const ssize_t got = read(watch[i].fd, buffer, sizeof(buffer));
                if (got > 0) {
                    (i == 0 ? out : err).append(buffer, size_t(got));
                } else {
                    close(*fds[i]);
                    *fds[i] = -1; // poll skips it from now on
                }
            }
            return out_ >= 0 || err_ >= 0;
        }

        pid_t pid_ = -1;
        int out_ = -1, err_ = -1;
        bool exited_ = false;
    };

    std::vector<std::string> EnvironmentWithout(const std::vector<std::string>& names)
    {
        std::vector<std::string> env;
        for (char** entry = environ; *entry != nullptr; ++entry) {
            const std::string text = *entry;
            bool drop = false;
            for (const auto& name : names)
                drop = drop || text.rfind(name + "=", 0) == 0;
            if (!drop)
                env.push_back(text);
        }
        return env;
    }

    const std::regex kAddress(R"(Oddsmill serves http://127\.0\.0\.1:(\d+)/)");

    TEST(ServeProcess, SigtermDuringARunCancelsItAndExitsCleanly)
    {
        const int port = FreePort();
        ServeProcess server(
            { "--port", std::to_string(port), "--threads", "2" }, EnvironmentWithout({}));
        ASSERT_TRUE(server.WaitForOutput(kAddress)) << server.out << server.err;
        const auto games = AvailableGames();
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
        EXPECT_EQ(server.Wait(), 0) << server.err;
        EXPECT_NE(server.out.find("Stopping"), std::string::npos);
    }

    TEST(ServeProcess, APortInUseIsAnError)
    {
        const int port = FreePort();
        ServeProcess first({ "--port", std::to_string(port) }, EnvironmentWithout({}));
        ASSERT_TRUE(first.WaitForOutput(kAddress));
        ServeProcess second({ "--port", std::to_string(port) }, EnvironmentWithout({}));
        EXPECT_EQ(second.Wait(), 1);
        EXPECT_NE(second.err.find("cannot listen"), std::string::npos) << second.err;
        first.Signal(SIGINT);
        EXPECT_EQ(first.Wait(), 0);
    }

    TEST(ServeProcess, ANonLoopbackAddressIsServedWithAWarning)
    {
        const int port = FreePort();
        ServeProcess server(
            { "--host", "0.0.0.0", "--port", std::to_string(port) }, EnvironmentWithout({}));
        ASSERT_TRUE(server.WaitForOutput(kAddress));
        server.Signal(SIGTERM);
        EXPECT_EQ(server.Wait(), 0);
        EXPECT_NE(server.err.find("Warning: serving on 0.0.0.0"), std::string::npos) << server.err;
    }

    // --open hands the address to xdg-open as its single argument, and only with a display.
    TEST(ServeProcess, OpenStartsTheBrowserOnlyWithADisplay)
    {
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
        const std::string path = "PATH=" + dir.string() + ":" + std::getenv("PATH");

        const int port = FreePort();
        auto env = EnvironmentWithout({ "PATH", "DISPLAY", "WAYLAND_DISPLAY" });
        env.push_back(path);
        {
            ServeProcess headless({ "--port", std::to_string(port), "--open" }, env);
            ASSERT_TRUE(headless.WaitForOutput(std::regex("No display found")));
            headless.Signal(SIGTERM);
            EXPECT_EQ(headless.Wait(), 0);
            EXPECT_FALSE(std::filesystem::exists(record));
        }
        env.push_back("DISPLAY=:99");
        {
            ServeProcess desktop({ "--port", std::to_string(port), "--open" }, env);
            ASSERT_TRUE(desktop.WaitForOutput(kAddress));
            for (int i = 0; i < 1000 && !std::filesystem::exists(record); ++i)
                usleep(10000);
            desktop.Signal(SIGTERM);
            EXPECT_EQ(desktop.Wait(), 0);
        }
        std::ifstream in(record);
        const std::string recorded(
            (std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(recorded, "1\nhttp://127.0.0.1:" + std::to_string(port) + "/\n");
        std::filesystem::remove_all(dir);
    }

} // namespace
} // namespace oddsmill::web
