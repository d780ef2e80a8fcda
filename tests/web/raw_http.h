// A client that writes HTTP bytes exactly as given and reads answers off the socket, for
// the tests of framing, pipelining and slow or hostile clients.
#pragma once

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace oddsmill::web::testing {

struct RawAnswer {
    int status = 0;
    std::string head; // status line and headers
    std::string body;

    nlohmann::json Json() const { return nlohmann::json::parse(body, nullptr, false); }
};

class RawConnection {
public:
    explicit RawConnection(int port)
    {
        fd_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(uint16_t(port));
        if (connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) {
            close(fd_);
            fd_ = -1;
        }
    }
    ~RawConnection()
    {
        if (fd_ >= 0)
            close(fd_);
    }
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;

    bool Connected() const { return fd_ >= 0; }

    // Writes all of `bytes`; false once the server has closed or reset the connection.
    bool Send(std::string_view bytes)
    {
        while (fd_ >= 0 && !bytes.empty()) {
            const ssize_t sent = send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
            if (sent <= 0)
                return false;
            bytes.remove_prefix(size_t(sent));
        }
        return fd_ >= 0;
    }

    // Ends the sending side, as a client does that has nothing more to say.
    void CloseWrite()
    {
        if (fd_ >= 0)
            shutdown(fd_, SHUT_WR);
    }

    // The next answer (an interim "100 Continue" too); nothing when the connection ends or
    // no whole answer comes within `timeout`. Answers carry a Content-Length; the answer to
    // a HEAD request (`withBody` false) has none of the body it gives the length of.
    std::optional<RawAnswer> Read(
        std::chrono::milliseconds timeout = std::chrono::seconds(10), bool withBody = true)
    {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        for (;;) {
            const size_t headEnd = buffer_.find("\r\n\r\n");
            if (headEnd != std::string::npos) {
                RawAnswer answer;
                answer.head = buffer_.substr(0, headEnd);
                answer.status = std::atoi(answer.head.c_str() + 9);
                const size_t at = answer.head.find("Content-Length: ");
                const size_t length = at == std::string::npos || !withBody
                    ? 0
                    : size_t(std::atoll(answer.head.c_str() + at + 16));
                if (buffer_.size() >= headEnd + 4 + length) {
                    answer.body = buffer_.substr(headEnd + 4, length);
                    buffer_.erase(0, headEnd + 4 + length);
                    return answer;
                }
            }
            if (!Receive(deadline))
                return std::nullopt;
        }
    }

    // True when the server ends the connection within `timeout` (what it sends first is
    // kept for Read).
    bool EndsWithin(std::chrono::milliseconds timeout)
    {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        while (Receive(deadline)) { }
        return ended_;
    }

private:
    // Reads what comes before `deadline`; false when nothing did or the connection ended.
    bool Receive(std::chrono::steady_clock::time_point deadline)
    {
        if (fd_ < 0 || ended_)
            return false;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd watch { fd_, POLLIN, 0 };
        if (left.count() <= 0 || poll(&watch, 1, int(left.count())) <= 0)
            return false;
        char chunk[65536];
        const ssize_t got = recv(fd_, chunk, sizeof(chunk), 0);
        if (got <= 0) {
            ended_ = true;
            return false;
        }
        buffer_.append(chunk, size_t(got));
        return true;
    }

    int fd_ = -1;
    bool ended_ = false;
    std::string buffer_;
};

} // namespace oddsmill::web::testing
