// The HTTP/1.1 front of the web server, on plain sockets. One thread watches every
// connection with epoll and reads requests off them; a few workers run the handler on each
// complete request. A connection holds no worker while a client is slow to send or to read,
// so slow clients cannot starve the others, and every connection is bounded in time and
// size: its idle wait, the whole of each request, the writing of each answer.
//
// When the connections of one client or of all clients reach their cap, a new connection
// closes an old one first: one already answered and waiting to close, then the longest
// idle, then the oldest still sending its request. The newest connections go last, so a
// client that sends its request at once is served however many slow ones are open. Requests on one
// connection (pipelined or not) are answered one after another, in order.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "web/http_request.h"

namespace oddsmill::web {

struct HttpResponse {
    int status = 200;
    std::vector<std::pair<std::string, std::string>> headers; // Content-Length is added
    std::string body;
};

struct HttpLimits {
    ReaderLimits reader;
    int maxConnections = 256; // open at once, from every client together
    int maxClientConnections = 64; // open at once from one address
    std::chrono::milliseconds idleTimeout { 5000 }; // for the first byte of a request
    std::chrono::milliseconds requestDeadline { 5000 }; // from its first byte to its last
    std::chrono::milliseconds writeDeadline { 10000 }; // for the whole of an answer
    int workers = 8; // threads running the handler
};

class HttpServer {
public:
    // Runs on a worker thread, for one request at a time per connection; an exception
    // becomes a 500 answer.
    using Handler = std::function<HttpResponse(const HttpRequest&)>;
    // The answer to a request refused before it reached the handler (status and why).
    using Refusal = std::function<HttpResponse(int status, const std::string& message)>;

    HttpServer(const HttpLimits& limits, Handler handler, Refusal refusal);
    ~HttpServer(); // stops
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    // Binds `host` (an address or a name; empty for every address) and `port` (0 picks a
    // free one) and listens; false with the reason in `error` when it cannot.
    bool Listen(const std::string& host, int port, std::string& error);
    int Port() const;
    // The bound address as text ("127.0.0.1", "::"), once listening.
    const std::string& Address() const;

    // Serves on threads of its own until Stop.
    void Start();
    // Closes the listening socket and every connection at once, whatever the clients are
    // doing, and waits for the handlers that are running.
    void Stop();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace oddsmill::web
