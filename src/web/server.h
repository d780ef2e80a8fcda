// `oddsmill serve`: the local web UI.
#pragma once

#include <chrono>
#include <memory>
#include <string>

namespace oddsmill::web {

struct ServeOptions {
    std::string host = "127.0.0.1";
    int port = 8080;
    bool open = false; // open a browser when a display is present
    int threads = 0; // engine threads per run; 0: every hardware thread
};

// Serves until SIGINT or SIGTERM; returns the process exit status.
int Serve(const ServeOptions& options);

// How much one server takes on; the defaults are the product's, tests may lower them.
struct ServerLimits {
    int maxSessions = 64;
    int maxRuns = 4; // runs at once; one more is refused
    std::chrono::seconds sessionIdle { 30 * 60 }; // an idle session expires after this
    size_t maxRequestBytes = 1 << 20; // the body of one request, however it is framed
    int maxConnections = 256; // open at once, from every client together
    int maxClientConnections = 64; // open at once from one address
    std::chrono::milliseconds requestDeadline { 5000 }; // a whole request, headers and body
    std::chrono::milliseconds idleTimeout { 5000 }; // a connection waiting for a request
};

// One server on a background thread, for Serve and for tests. Port 0 picks a free port.
class WebServer {
public:
    explicit WebServer(const ServeOptions& options, const ServerLimits& limits = {});
    ~WebServer(); // stops
    WebServer(const WebServer&) = delete;
    WebServer& operator=(const WebServer&) = delete;

    // Binds and starts serving; false (with a message on standard error) when the address
    // cannot be bound.
    bool Start();
    int Port() const;
    // The page's address, e.g. "http://127.0.0.1:8080/".
    std::string Url() const;
    // Cancels every run, waits for the runs to end and stops serving: open connections are
    // closed, whatever their clients are doing.
    void Stop();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace oddsmill::web
