/*
 * Serves the web UI over HTTP: the embedded page files, the templates and the per-session API. A
 * request enters at Handle, which checks its Host and origin, then Route picks a handler by path
 * and method. Session calls are authorized by token before Api does the work, and Reply turns its
 * answer into JSON. Start has to bind and record the port and addresses before serving begins,
 * because the Host check compares against them. Serve wraps one WebServer, waits for a stop signal
 * and shuts it down.
 */
#include "web/server.h"

#include <pthread.h>

#include <csignal>
#include <cstdio>
#include <mutex>
#include <string_view>

#include "web/api.h"
#include "web/assets.h"
#include "web/guard.h"
#include "web/http_server.h"
#include "web/json_io.h"
#include "web/launch_browser.h"

namespace oddsmill::web {

namespace {

    constexpr int kHttpWorkers = 8;
    constexpr const char* kTokenHeader = "X-Oddsmill-Token";
    constexpr std::string_view kSessionsPrefix = "/api/sessions/";
    constexpr std::string_view kTemplatesPrefix = "/api/templates/";
    // A wildcard server's addresses are read again at most this often, when a Host header
    // names an address not among them (the machine's addresses can change while it serves).
    constexpr std::chrono::seconds kAddressRefresh { 1 };

    // The suffix decides, in lower case only: "app.js" is JavaScript, while "data.json" matches
    // nothing and gets the generic binary type.
    const char* ContentType(std::string_view name)
    {
        auto endsWith = [&](std::string_view suffix) {
            // The size test comes first, since the subtraction would wrap for a name shorter than
            // the suffix.
            return name.size() >= suffix.size()
                && name.substr(name.size() - suffix.size()) == suffix;
        };
        if (endsWith(".html"))
            return "text/html; charset=utf-8";
        if (endsWith(".js"))
            return "text/javascript; charset=utf-8";
        if (endsWith(".css"))
            return "text/css; charset=utf-8";
        if (endsWith(".md"))
            return "text/markdown; charset=utf-8";
        if (endsWith(".png"))
            return "image/png";
        if (endsWith(".svg"))
            return "image/svg+xml";
        return "application/octet-stream";
    }

    // Scans up to the entry whose name is null, which ends the table. The match is exact, so a
    // request reaches nothing but the names listed there.
    const Asset* FindAsset(std::string_view name)
    {
        for (const Asset* asset = Assets(); asset->name != nullptr; ++asset)
            if (name == asset->name)
                return asset;
        return nullptr;
    }

    HttpResponse Reply(const ApiReply& reply)
    {
        HttpResponse response;
        response.status = reply.status;
        response.headers
            = { { "Content-Type", "application/json" }, { "Cache-Control", "no-store" } };
        // By default dump throws on text that is not valid UTF-8; replace puts U+FFFD there
        // instead.
        response.body = reply.body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        return response;
    }

    HttpResponse ReplyError(int status, std::string_view message)
    {
        // The inner braces hold a string and a value, so the library builds an object such as
        // {"error":"not found"}, not an array.
        return Reply({ status, nlohmann::json { { "error", std::string(message) } } });
    }

    HttpResponse NotFound() { return ReplyError(404, "not found"); }

    // The name of an embedded file in a path ("" for the page itself).
    bool IsAssetName(std::string_view name)
    {
        // A slash is not in the set, so nested paths fail. The empty name passes, having no
        // character outside it.
        return name.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"
                                      "0123456789_.-")
            == std::string_view::npos;
    }

    // Takes 1 to 64 lower-case hex digits. The ids from RandomHex(12) have 24, so they fit.
    bool IsSessionId(std::string_view id)
    {
        return !id.empty() && id.size() <= 64
            && id.find_first_not_of("0123456789abcdef") == std::string_view::npos;
    }

    // On false, `refusal` holds the 400 to send and `body` must not be used.
    bool ParseBody(const HttpRequest& request, nlohmann::json& body, HttpResponse& refusal)
    {
        body = ParseRequestJson(request.body);
        if (body.is_discarded()) {
            refusal = ReplyError(400, "malformed JSON");
            return false;
        }
        return true;
    }

    // Maps only the transport limits; those on sessions and runs are left to Api, which is given
    // the whole ServerLimits.
    HttpLimits HttpLimitsOf(const ServerLimits& limits)
    {
        HttpLimits http;
        http.reader.maxBodyBytes = limits.maxRequestBytes;
        http.maxConnections = limits.maxConnections;
        http.maxClientConnections = limits.maxClientConnections;
        http.requestDeadline = limits.requestDeadline;
        http.idleTimeout = limits.idleTimeout;
        http.workers = kHttpWorkers;
        return http;
    }

} // namespace

// The handlers given to http capture `this`, so an Impl has to stay at one address, which
// WebServer ensures by holding it through a unique_ptr. http is declared after api, so it is built
// later and destroyed earlier than the object its handlers call.
struct WebServer::Impl {
    Impl(const ServeOptions& serveOptions, const ServerLimits& serverLimits)
        : options(serveOptions)
        , limits(serverLimits)
        , api(serverLimits, serveOptions.threads)
        , http(
              HttpLimitsOf(serverLimits),
              [this](const HttpRequest& request) { return Handle(request); },
              [](int status, const std::string& message) { return ReplyError(status, message); })
    {
    }

    // Every request: the Host and Origin checks, then its route.
    HttpResponse Handle(const HttpRequest& request);
    HttpResponse Route(const HttpRequest& request);
    HttpResponse SessionCall(
        const HttpRequest& request, std::string_view id, std::string_view call);
    HttpResponse TemplateCall(const HttpRequest& request, std::string_view id);
    HttpResponse AssetCall(std::string_view name);
    // The session `id` when the request's token is right; otherwise the refusal is written
    // and null returned.
    std::shared_ptr<Session> Authorize(
        const HttpRequest& request, std::string_view id, HttpResponse& refusal);
    bool HostNamesThisServer(std::string_view host);

    ServeOptions options;
    ServerLimits limits;
    Api api;
    HttpServer http;
    // Set by Start to the port really bound, which differs from options.port when that is 0.
    int port = -1;
    bool started = false;
    std::mutex addressMutex;
    bool wildcard = false; // listening on every address of the machine
    std::vector<std::string> addresses; // guarded by addressMutex
    Clock::time_point addressesRead; // guarded by addressMutex
};

// Tries the known addresses first and reads the interfaces again only after a miss. The lock is
// held throughout, so when several requests miss together the first one reads and the others find
// a fresh list.
bool WebServer::Impl::HostNamesThisServer(std::string_view host)
{
    std::lock_guard lock(addressMutex);
    if (HostAllowed(host, options.host, port, addresses))
        return true;
    const Clock::time_point now = Clock::now();
    // A miss 0.4 s after the last read is refused from the old list; one a full second after it
    // causes a new read. A server bound to a single address never reads again.
    if (!wildcard || now - addressesRead < kAddressRefresh)
        return false;
    addresses = InterfaceAddresses();
    addressesRead = now;
    return HostAllowed(host, options.host, port, addresses);
}

// Answers 404 for an unknown or expired id and 403 for a wrong token. The returned pointer shares
// ownership, so the session stays alive for this request even if the table drops it meanwhile.
std::shared_ptr<Session> WebServer::Impl::Authorize(
    const HttpRequest& request, std::string_view id, HttpResponse& refusal)
{
    std::shared_ptr<Session> session = api.Sessions().Find(id);
    if (session == nullptr) {
        refusal = ReplyError(404, "no such session (it may have ended or expired)");
        return nullptr;
    }
    if (!TokensEqual(request.Header(kTokenHeader), session->token)) {
        refusal = ReplyError(403, "missing or wrong session token");
        return nullptr;
    }
    return session;
}

HttpResponse WebServer::Impl::Handle(const HttpRequest& request)
{
    const std::string_view host = request.Header("Host");
    // This is the guard against DNS rebinding: a foreign name pointed at this machine still
    // arrives as that name in Host. It comes before routing, so it covers the page files as well
    // as the API.
    if (!HostNamesThisServer(host))
        return ReplyError(403, "this server does not answer to that host name");
    if (!SameOrigin(request.Header("Origin"), request.Header("Sec-Fetch-Site"), host))
        return ReplyError(403, "cross-site requests are refused");
    HttpResponse response = Route(request);
    // Added after routing, so a 404 from Route carries them as well as a success.
    response.headers.emplace_back("X-Content-Type-Options", "nosniff");
    response.headers.emplace_back("X-Frame-Options", "DENY");
    response.headers.emplace_back("Referrer-Policy", "no-referrer");
    return response;
}

// HEAD is routed like GET. A path that fits no route, or fits one with the wrong method, ends as
// 404.
HttpResponse WebServer::Impl::Route(const HttpRequest& request)
{
    const std::string_view path = request.path;
    const bool get = request.method == "GET" || request.method == "HEAD";
    if (path == "/api/sessions")
        return request.method == "POST" ? Reply(api.CreateSession()) : NotFound();
    if (path.substr(0, kSessionsPrefix.size()) == kSessionsPrefix) {
        const std::string_view rest = path.substr(kSessionsPrefix.size());
        // For "/api/sessions/ab12/open", `rest` is "ab12/open", the slash is at 4, the id is
        // "ab12" and the call is "/open". Without a slash find gives npos, so the whole of `rest`
        // is the id and the call is empty.
        const size_t slash = rest.find('/');
        const std::string_view id = rest.substr(0, slash);
        if (!IsSessionId(id))
            return NotFound();
        return SessionCall(request, id, slash == std::string_view::npos ? "" : rest.substr(slash));
    }
    // The id must be the last segment. A path with a further slash drops to the asset test, which
    // refuses slashes, and so ends as 404.
    if (get && path.substr(0, kTemplatesPrefix.size()) == kTemplatesPrefix
        && path.find('/', kTemplatesPrefix.size()) == std::string_view::npos)
        return TemplateCall(request, path.substr(kTemplatesPrefix.size()));
    // Without its leading slash, "/" becomes the empty name, which AssetCall takes as index.html.
    if (get && IsAssetName(path.substr(1)))
        return AssetCall(path.substr(1));
    return NotFound();
}

// `call` is empty for the session itself and otherwise starts with a slash. The route is checked
// first, then the token, then the body, so JSON is parsed only for a request that holds the
// session's token.
HttpResponse WebServer::Impl::SessionCall(
    const HttpRequest& request, std::string_view id, std::string_view call)
{
    const std::string& method = request.method;
    const bool known = call.empty()
        ? method == "GET" || method == "HEAD" || method == "DELETE"
        : method == "POST" && (call == "/open" || call == "/command" || call == "/cancel");
    if (!known)
        return NotFound();
    HttpResponse refusal;
    const std::shared_ptr<Session> session = Authorize(request, id, refusal);
    if (session == nullptr)
        return refusal;
    if (call.empty())
        return Reply(method == "DELETE" ? api.Delete(session) : api.State(session));
    // Cancel uses no body, so it is answered before one is parsed.
    if (call == "/cancel")
        return Reply(api.Cancel(session));
    nlohmann::json body;
    if (!ParseBody(request, body, refusal))
        return refusal;
    return Reply(call == "/open" ? api.Open(session, body) : api.Command(session, body));
}

HttpResponse WebServer::Impl::TemplateCall(const HttpRequest& request, std::string_view id)
{
    // The templates are the same for every session, but only a page that holds a session
    // reads them.
    std::shared_ptr<Session> session;
    // The path names no session, so the token is compared with that of every session in the table.
    // All leaves lastUsed alone, so reading a template does not put off a session's expiry.
    for (const auto& candidate : api.Sessions().All())
        if (TokensEqual(request.Header(kTokenHeader), candidate->token))
            session = candidate;
    if (session == nullptr)
        return ReplyError(403, "missing or wrong session token");
    return Reply(Api::Template(id));
}

HttpResponse WebServer::Impl::AssetCall(std::string_view name)
{
    const Asset* asset = FindAsset(name.empty() ? "index.html" : name);
    if (asset == nullptr)
        return NotFound();
    HttpResponse response;
    // The policy lets the page load from this server only, plus data: images, and forbids framing.
    // With no-cache a browser may keep a copy but has to ask before using it again.
    response.headers = {
        { "Content-Type", ContentType(asset->name) },
        { "Content-Security-Policy",
            "default-src 'self'; img-src 'self' data:; frame-ancestors 'none'" },
        { "Cache-Control", "no-cache" },
    };
    // The explicit size keeps zero bytes inside binary files such as images.
    response.body.assign(asset->data, asset->size);
    return response;
}

WebServer::WebServer(const ServeOptions& options, const ServerLimits& limits)
    : impl_(std::make_unique<Impl>(options, limits))
{
}

WebServer::~WebServer() { Stop(); }

// Does nothing when already started. After a failed bind `started` stays false, so Stop does
// nothing either.
bool WebServer::Start()
{
    Impl& s = *impl_;
    if (s.started)
        return true;
    std::string error;
    if (!s.http.Listen(s.options.host, s.options.port, error)) {
        std::fprintf(stderr, "oddsmill serve: cannot listen on %s port %d (%s)\n",
            s.options.host.c_str(), s.options.port, error.c_str());
        return false;
    }
    s.port = s.http.Port();
    {
        std::lock_guard lock(s.addressMutex);
        s.wildcard = IsWildcard(s.http.Address());
        s.addresses = s.wildcard ? InterfaceAddresses() : std::vector { s.http.Address() };
        s.addressesRead = Clock::now();
    }
    // Handlers read port and wildcard without a lock, so both must be set before this call.
    s.http.Start();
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
    // Without brackets the colons of an IPv6 address would be confused with the one before the
    // port.
    if (host.find(':') != std::string::npos)
        host = "[" + host + "]";
    return "http://" + host + ":" + std::to_string(impl_->port) + "/";
}

// Shuts the API down first and the HTTP side after it. Clearing `started` makes a second call do
// nothing, as when the destructor follows the explicit Stop in Serve.
void WebServer::Stop()
{
    Impl& s = *impl_;
    if (!s.started)
        return;
    s.api.Shutdown();
    s.http.Stop();
    s.started = false;
}

// Returns 1 when the address cannot be bound and 0 after a stop by signal.
int Serve(const ServeOptions& options)
{
    // Every thread of the server inherits this mask, so the stop signals reach only the
    // sigwait below and shutting down is an ordinary step, not a signal handler.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    sigset_t previous;
    // A blocked signal stays pending, so a Ctrl+C that arrives during start-up is still there for
    // sigwait to take.
    pthread_sigmask(SIG_BLOCK, &stopSignals, &previous);
    // Writing to a connection its client has closed then fails with an error instead of ending the
    // process.
    std::signal(SIGPIPE, SIG_IGN);

    int status = 0;
    {
        // The inner block destroys the server before the old signal mask is restored.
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
            // Output to a pipe or file is buffered and would not appear while the thread waits in
            // sigwait.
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
