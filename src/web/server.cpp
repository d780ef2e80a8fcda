#include "web/server.h"

#include <httplib.h>
#include <netinet/in.h>
#include <pthread.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <string_view>
#include <thread>

#include "web/api.h"
#include "web/assets.h"
#include "web/guard.h"
#include "web/json_io.h"
#include "web/launch_browser.h"

namespace oddsmill::web {

namespace {

    constexpr int kHttpThreads = 24;
    constexpr time_t kKeepAliveSeconds = 2; // short, so that stopping does not wait long
    constexpr const char* kTokenHeader = "X-Oddsmill-Token";
    constexpr const char* kSessionPath = "/api/sessions/([0-9a-f]{1,64})";

    const char* ContentType(std::string_view name)
    {
        auto endsWith = [&](std::string_view suffix) {
            return name.size() >= suffix.size()
                && name.substr(name.size() - suffix.size()) == suffix;
        };
        if (endsWith(".html"))
            return "text/html; charset=utf-8";
        if (endsWith(".js"))
            return "text/javascript; charset=utf-8";
        if (endsWith(".css"))
            return "text/css; charset=utf-8";
        if (endsWith(".png"))
            return "image/png";
        if (endsWith(".svg"))
            return "image/svg+xml";
        return "application/octet-stream";
    }

    const Asset* FindAsset(std::string_view name)
    {
        for (const Asset* asset = Assets(); asset->name != nullptr; ++asset)
            if (name == asset->name)
                return asset;
        return nullptr;
    }

    void Reply(httplib::Response& response, const ApiReply& reply)
    {
        response.status = reply.status;
        response.set_header("Cache-Control", "no-store");
        response.set_content(
            reply.body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace),
            "application/json");
    }

    void ReplyError(httplib::Response& response, int status, std::string_view message)
    {
        Reply(response, { status, nlohmann::json { { "error", std::string(message) } } });
    }

    const char* StatusText(int status)
    {
        switch (status) {
        case 400:
            return "bad request";
        case 404:
            return "not found";
        case 405:
            return "method not allowed";
        case 413:
            return "request too large";
        case 414:
            return "request address too long";
        default:
            return status >= 500 ? "internal error" : "request refused";
        }
    }

    bool ParseBody(
        const httplib::Request& request, httplib::Response& response, nlohmann::json& body)
    {
        body = nlohmann::json::parse(request.body, nullptr, false);
        if (body.is_discarded()) {
            ReplyError(response, 400, "malformed JSON");
            return false;
        }
        return true;
    }

    // cpp-httplib listens with a backlog of 5, too few for a burst of pages opening at once
    // (connections beyond it are dropped and retried a second later). It offers no way to set
    // it, so the listening socket on our port is found among our descriptors and listened on
    // again, which on Linux only raises the backlog.
    void WidenBacklog(int port)
    {
        const long limit = std::min(sysconf(_SC_OPEN_MAX), 65536L);
        for (int fd = 3; fd < limit; ++fd) {
            int listening = 0;
            socklen_t length = sizeof(listening);
            if (getsockopt(fd, SOL_SOCKET, SO_ACCEPTCONN, &listening, &length) != 0 || !listening)
                continue;
            sockaddr_storage address {};
            socklen_t addressLength = sizeof(address);
            if (getsockname(fd, reinterpret_cast<sockaddr*>(&address), &addressLength) != 0)
                continue;
            int boundPort = -1;
            if (address.ss_family == AF_INET)
                boundPort = ntohs(reinterpret_cast<sockaddr_in*>(&address)->sin_port);
            else if (address.ss_family == AF_INET6)
                boundPort = ntohs(reinterpret_cast<sockaddr_in6*>(&address)->sin6_port);
            if (boundPort == port)
                ::listen(fd, SOMAXCONN);
        }
    }

} // namespace

struct WebServer::Impl {
    Impl(const ServeOptions& serveOptions, const ServerLimits& serverLimits)
        : options(serveOptions)
        , limits(serverLimits)
        , api(serverLimits, serveOptions.threads)
    {
    }

    void Routes();
    // The session of the request's address when its token is right; otherwise the refusal
    // is written and null returned.
    std::shared_ptr<Session> Authorize(
        const httplib::Request& request, httplib::Response& response);

    ServeOptions options;
    ServerLimits limits;
    Api api;
    httplib::Server http;
    std::thread thread;
    std::atomic<bool> listenEnded { false };
    int port = -1;
    bool started = false;
};

std::shared_ptr<Session> WebServer::Impl::Authorize(
    const httplib::Request& request, httplib::Response& response)
{
    std::shared_ptr<Session> session = api.Sessions().Find(request.matches[1].str());
    if (session == nullptr) {
        ReplyError(response, 404, "no such session (it may have ended or expired)");
        return nullptr;
    }
    if (!TokensEqual(request.get_header_value(kTokenHeader), session->token)) {
        ReplyError(response, 403, "missing or wrong session token");
        return nullptr;
    }
    return session;
}

void WebServer::Impl::Routes()
{
    http.set_pre_routing_handler(
        [this](const httplib::Request& request, httplib::Response& response) {
            const std::string host = request.get_header_value("Host");
            if (!HostAllowed(host, options.host, port)) {
                ReplyError(response, 403, "this server does not answer to that host name");
                return httplib::Server::HandlerResponse::Handled;
            }
            if (!SameOrigin(request.get_header_value("Origin"),
                    request.get_header_value("Sec-Fetch-Site"), host)) {
                ReplyError(response, 403, "cross-site requests are refused");
                return httplib::Server::HandlerResponse::Handled;
            }
            response.set_header("X-Content-Type-Options", "nosniff");
            response.set_header("X-Frame-Options", "DENY");
            response.set_header("Referrer-Policy", "no-referrer");
            return httplib::Server::HandlerResponse::Unhandled;
        });
    http.set_error_handler(httplib::Server::HandlerWithResponse(
        [](const httplib::Request&, httplib::Response& response) {
            if (!response.body.empty())
                return httplib::Server::HandlerResponse::Unhandled;
            ReplyError(response, response.status, StatusText(response.status));
            return httplib::Server::HandlerResponse::Handled;
        }));
    http.set_exception_handler(
        [](const httplib::Request&, httplib::Response& response, std::exception_ptr) {
            ReplyError(response, 500, "internal error");
        });

    http.Get(
        "/(|[A-Za-z0-9_.-]+)", [](const httplib::Request& request, httplib::Response& response) {
            const std::string name
                = request.matches[1].str().empty() ? "index.html" : request.matches[1].str();
            const Asset* asset = FindAsset(name);
            if (asset == nullptr) {
                ReplyError(response, 404, "not found");
                return;
            }
            response.set_header("Content-Security-Policy",
                "default-src 'self'; img-src 'self' data:; frame-ancestors 'none'");
            response.set_header("Cache-Control", "no-cache");
            response.set_content(asset->data, asset->size, ContentType(name));
        });

    http.Post("/api/sessions", [this](const httplib::Request&, httplib::Response& response) {
        Reply(response, api.CreateSession());
    });
    http.Get("/api/templates/([^/]*)",
        [this](const httplib::Request& request, httplib::Response& response) {
            // The templates are the same for every session, but only a page that holds a
            // session reads them.
            std::shared_ptr<Session> session;
            for (const auto& candidate : api.Sessions().All())
                if (TokensEqual(request.get_header_value(kTokenHeader), candidate->token))
                    session = candidate;
            if (session == nullptr) {
                ReplyError(response, 403, "missing or wrong session token");
                return;
            }
            Reply(response, Api::Template(request.matches[1].str()));
        });
    http.Get(kSessionPath, [this](const httplib::Request& request, httplib::Response& response) {
        if (auto session = Authorize(request, response))
            Reply(response, api.State(session));
    });
    http.Delete(kSessionPath, [this](const httplib::Request& request, httplib::Response& response) {
        if (auto session = Authorize(request, response))
            Reply(response, api.Delete(session));
    });
    const std::string base = kSessionPath;
    http.Post(base + "/open", [this](const httplib::Request& request, httplib::Response& response) {
        nlohmann::json body;
        if (auto session = Authorize(request, response);
            session && ParseBody(request, response, body))
            Reply(response, api.Open(session, body));
    });
    http.Post(
        base + "/command", [this](const httplib::Request& request, httplib::Response& response) {
            nlohmann::json body;
            if (auto session = Authorize(request, response);
                session && ParseBody(request, response, body))
                Reply(response, api.Command(session, body));
        });
    http.Post(
        base + "/cancel", [this](const httplib::Request& request, httplib::Response& response) {
            if (auto session = Authorize(request, response))
                Reply(response, api.Cancel(session));
        });
}

WebServer::WebServer(const ServeOptions& options, const ServerLimits& limits)
    : impl_(std::make_unique<Impl>(options, limits))
{
}

WebServer::~WebServer() { Stop(); }

bool WebServer::Start()
{
    Impl& s = *impl_;
    if (s.started)
        return true;
    s.http.new_task_queue = [] { return new httplib::ThreadPool(kHttpThreads); };
    s.http.set_payload_max_length(s.limits.maxRequestBytes);
    s.http.set_keep_alive_timeout(kKeepAliveSeconds);
    // Only SO_REUSEADDR: with SO_REUSEPORT a second server could share the port unnoticed.
    s.http.set_socket_options([](socket_t sock) {
        int yes = 1;
        setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
    });
    s.Routes();
    if (s.options.port == 0) {
        s.port = s.http.bind_to_any_port(s.options.host);
    } else if (s.http.bind_to_port(s.options.host, s.options.port)) {
        s.port = s.options.port;
    } else {
        s.port = -1;
    }
    if (s.port <= 0) {
        std::fprintf(stderr, "oddsmill serve: cannot listen on %s port %d (in use?)\n",
            s.options.host.c_str(), s.options.port);
        return false;
    }
    WidenBacklog(s.port);
    s.listenEnded.store(false);
    s.thread = std::thread([&s] {
        s.http.listen_after_bind();
        s.listenEnded.store(true);
    });
    // cpp-httplib's stop() does nothing until its loop runs, so a Stop() right after Start()
    // would wait forever: return only once it serves.
    while (!s.http.is_running() && !s.listenEnded.load())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    s.started = true;
    return true;
}

int WebServer::Port() const { return impl_->port; }

std::string WebServer::Url() const
{
    std::string host = impl_->options.host;
    if (host == "0.0.0.0" || host.empty())
        host = "127.0.0.1";
    else if (host == "::")
        host = "::1";
    if (host.find(':') != std::string::npos)
        host = "[" + host + "]";
    return "http://" + host + ":" + std::to_string(impl_->port) + "/";
}

void WebServer::Stop()
{
    Impl& s = *impl_;
    if (!s.started)
        return;
    s.api.Shutdown();
    s.http.stop();
    if (s.thread.joinable())
        s.thread.join();
    s.started = false;
}

int Serve(const ServeOptions& options)
{
    // Every thread of the server inherits this mask, so the stop signals reach only the
    // sigwait below and shutting down is an ordinary step, not a signal handler.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    sigset_t previous;
    pthread_sigmask(SIG_BLOCK, &stopSignals, &previous);
    std::signal(SIGPIPE, SIG_IGN);

    int status = 0;
    {
        WebServer server(options);
        if (!server.Start()) {
            status = 1;
        } else {
            if (!IsLoopback(options.host))
                std::fprintf(stderr,
                    "Warning: serving on %s, so other machines can reach this server; "
                    "anyone who can reach it can use it.\n",
                    options.host.c_str());
            const std::string url = server.Url();
            std::printf("Oddsmill serves %s (Ctrl+C stops it)\n", url.c_str());
            std::fflush(stdout);
            if (options.open) {
                if (HasDisplay())
                    OpenBrowser(url);
                else
                    std::printf("No display found: open %s in a browser.\n", url.c_str());
                std::fflush(stdout);
            }
            int signal = 0;
            sigwait(&stopSignals, &signal);
            std::printf("Stopping: cancelling runs.\n");
            std::fflush(stdout);
            server.Stop();
        }
    }
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    return status;
}

} // namespace oddsmill::web
