// `oddsmill serve` run as a process for the tests, with its outputs read through pipes.
#pragma once

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <regex>
#include <string>
#include <vector>

// POSIX has programs declare this themselves. It points to "NAME=value" strings, with a null
// pointer after the last.
extern char** environ;

namespace oddsmill::web::testing {

// Binds to port 0 on loopback so that the system picks a free port, then asks which one it was.
// The probe is closed before returning, so that the server can bind the number itself; nothing
// keeps it reserved. The result is in host byte order.
inline int FreePort()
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
    // `args` follow the word "serve", and `env` is the child's whole environment, not an addition
    // to the test's own.
    ServeProcess(const std::vector<std::string>& args, const std::vector<std::string>& env)
    {
        int outPipe[2], errPipe[2];
        EXPECT_EQ(pipe(outPipe), 0);
        EXPECT_EQ(pipe(errPipe), 0);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // These steps run in the child in the order they are added: the write ends become outputs
        // 1 and 2 first, and only then are the pipes' own descriptors closed.
        posix_spawn_file_actions_adddup2(&actions, outPipe[1], 1);
        posix_spawn_file_actions_adddup2(&actions, errPipe[1], 2);
        posix_spawn_file_actions_addclose(&actions, outPipe[0]);
        posix_spawn_file_actions_addclose(&actions, errPipe[0]);
        posix_spawn_file_actions_addclose(&actions, outPipe[1]);
        posix_spawn_file_actions_addclose(&actions, errPipe[1]);
        std::vector<std::string> argvText = { ODDSMILL_BINARY, "serve" };
        argvText.insert(argvText.end(), args.begin(), args.end());
        // The pointers lead into `argvText`, so that vector must be complete before they are taken
        // and must live until the spawn call returns. The same holds for `envText`, and both lists
        // end with a null pointer.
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
            posix_spawn(&pid_, ODDSMILL_BINARY, &actions, nullptr, argv.data(), envp.data()), 0);
        posix_spawn_file_actions_destroy(&actions);
        // The parent must drop its copies of the write ends, or reading would never see the end of
        // the output after the child has gone.
        close(outPipe[1]);
        close(errPipe[1]);
        out_ = outPipe[0];
        err_ = errPipe[0];
    }

    ~ServeProcess()
    {
        // A child not yet waited for is killed and reaped. After Wait the process id is no longer
        // ours and may belong to another process.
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
        // The search covers all output so far, so text that came during an earlier call is found
        // at once.
        while (!std::regex_search(out, pattern)) {
            if (!ReadSome())
                return false;
        }
        return true;
    }

    // Waits for the process to end; its exit status, or -1 when a signal ended it.
    int Wait()
    {
        // The pipes are drained before waiting, so a child with much to say cannot block on a full
        // pipe and never exit.
        while (ReadSome()) { }
        int status = 0;
        waitpid(pid_, &status, 0);
        exited_ = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    void Signal(int signal) { kill(pid_, signal); }
    pid_t Pid() const { return pid_; }

    // Everything read since the start; nothing is removed, so tests can look through it after
    // Wait.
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
            // A closed pipe may report only POLLHUP. It is read as well, and the result of 0 leads
            // to the close below.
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

// Copies the test's environment without the named variables. The "=" is part of the comparison, so
// "PATH" drops "PATH=/bin" but keeps "PATHEXT=x". An empty list copies everything.
inline std::vector<std::string> EnvironmentWithout(const std::vector<std::string>& names)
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

} // namespace oddsmill::web::testing
