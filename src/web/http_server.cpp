#include "web/http_server.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>
#include <unordered_map>

namespace oddsmill::web {

namespace {

    using Steady = std::chrono::steady_clock;

    constexpr size_t kReadChunk = 64 << 10;
    // After an answer that closes the connection, what the client still sends is read and
    // dropped for a while: closing with unread bytes would reset the connection and could
    // destroy the answer before the client reads it.
    constexpr std::chrono::milliseconds kLingerTime { 2000 };
    constexpr size_t kLingerBytes = 8 << 20;
    // Deadlines are checked this often; they are seconds long, so this is precise enough.
    constexpr std::chrono::milliseconds kTimerStep { 100 };
    // Accepting pauses this long when the process is out of descriptors and no connection
    // can be closed for room, so the loop does not spin on the listening socket.
    constexpr std::chrono::milliseconds kAcceptPause { 100 };
    constexpr int kAcceptBatch = 16;
    constexpr int kEventBatch = 64;
    // The epoll keys of the two descriptors that are not connections; connections count up
    // from kFirstConnectionKey, never reused, so a late answer cannot reach a newer client.
    constexpr uint64_t kListenKey = 0;
    constexpr uint64_t kWakeKey = 1;
    constexpr uint64_t kFirstConnectionKey = 2;

    const char* ReasonPhrase(int status)
    {
        switch (status) {
        case 100:
            return "Continue";
        case 200:
            return "OK";
        case 201:
            return "Created";
        case 202:
            return "Accepted";
        case 400:
            return "Bad Request";
        case 403:
            return "Forbidden";
        case 404:
            return "Not Found";
        case 405:
            return "Method Not Allowed";
        case 408:
            return "Request Timeout";
        case 409:
            return "Conflict";
        case 413:
            return "Content Too Large";
        case 414:
            return "URI Too Long";
        case 417:
            return "Expectation Failed";
        case 429:
            return "Too Many Requests";
        case 431:
            return "Request Header Fields Too Large";
        case 500:
            return "Internal Server Error";
        case 501:
            return "Not Implemented";
        case 503:
            return "Service Unavailable";
        case 505:
            return "HTTP Version Not Supported";
        default:
            return status < 400 ? "OK" : status < 500 ? "Bad Request" : "Internal Server Error";
        }
    }

    // The client's address as text; an IPv4 client of an IPv6 socket is named as IPv4, so
    // it counts as the same client either way.
    std::string AddressText(const sockaddr_storage& address)
    {
        char text[INET6_ADDRSTRLEN] = "";
        if (address.ss_family == AF_INET) {
            const auto& v4 = reinterpret_cast<const sockaddr_in&>(address);
            inet_ntop(AF_INET, &v4.sin_addr, text, sizeof(text));
        } else if (address.ss_family == AF_INET6) {
            const auto& v6 = reinterpret_cast<const sockaddr_in6&>(address);
            if (IN6_IS_ADDR_V4MAPPED(&v6.sin6_addr))
                inet_ntop(AF_INET, &v6.sin6_addr.s6_addr[12], text, sizeof(text));
            else
                inet_ntop(AF_INET6, &v6.sin6_addr, text, sizeof(text));
        }
        return text;
    }

    int AddressPort(const sockaddr_storage& address)
    {
        if (address.ss_family == AF_INET)
            return ntohs(reinterpret_cast<const sockaddr_in&>(address).sin_port);
        if (address.ss_family == AF_INET6)
            return ntohs(reinterpret_cast<const sockaddr_in6&>(address).sin6_port);
        return -1;
    }

    // Where a connection is in serving its current request.
    enum class Phase {
        Waiting, // for the first byte of a request (a new or kept-alive connection)
        Reading, // a request has begun and is not complete
        Handling, // a worker runs the handler; nothing is read meanwhile
        Writing, // the answer is being sent
        Lingering, // answered and half-closed; what still comes is dropped
    };

    // The order in which connections are closed to make room: answered ones first, then
    // kept-alive ones waiting idle, then those that have not sent a whole request yet (new
    // ones among them, so a slow client cannot hide behind a fresh connection), then those
    // being answered; never one being handled. -1: not to be closed.
    int EvictionRank(Phase phase, bool served)
    {
        switch (phase) {
        case Phase::Lingering:
            return 0;
        case Phase::Waiting:
            return served ? 1 : 2;
        case Phase::Reading:
            return 2;
        case Phase::Writing:
            return 3;
        case Phase::Handling:
            break;
        }
        return -1;
    }

    struct Connection {
        Connection(uint64_t connectionKey, int socket, std::string clientAddress,
            const ReaderLimits& limits, Steady::time_point now)
            : key(connectionKey)
            , fd(socket)
            , client(std::move(clientAddress))
            , since(now)
            , reader(limits)
        {
        }

        const uint64_t key;
        const int fd;
        const std::string client;
        Phase phase = Phase::Waiting;
        Steady::time_point since; // when the phase began; its deadline counts from here
        RequestReader reader;
        std::string in; // received bytes; those before inStart are consumed
        size_t inStart = 0;
        std::string out; // bytes to send; those before outStart are sent
        size_t outStart = 0;
        bool closeAfterWrite = false;
        bool served = false; // has answered a request
        size_t discarded = 0; // while lingering
        uint32_t events = 0; // what epoll watches for
        bool watched = false; // registered with epoll
        bool broken = false; // the client went away while its request was handled
    };

} // namespace

struct HttpServer::Impl {
    Impl(const HttpLimits& httpLimits, Handler requestHandler, Refusal refusalWriter)
        : limits(httpLimits)
        , handler(std::move(requestHandler))
        , refusal(std::move(refusalWriter))
    {
    }

    // The loop thread's work.
    void Loop();
    void Accept(Steady::time_point now);
    bool Evict(const std::string* client);
    void OnEvent(Connection& connection, uint32_t events);
    bool OnReadable(Connection& connection);
    bool ReadRequests(Connection& connection);
    bool Answer(Connection& connection, const HttpResponse& response, bool headOnly, bool keepAlive,
        int minorVersion);
    bool Flush(Connection& connection);
    bool Answered(Connection& connection);
    void Watch(Connection& connection);
    void Close(Connection& connection);
    void Expire(Steady::time_point now);
    void TakeAnswers();
    void PauseAccepting(Steady::time_point now);
    // A worker thread's loop.
    void Work();

    const HttpLimits limits;
    const Handler handler;
    const Refusal refusal;
    int listenFd = -1;
    int epollFd = -1;
    int wakeFd = -1; // an eventfd: answers are ready, or the server stops
    int port = -1;
    std::string address;
    bool started = false;
    std::atomic<bool> stopping { false };
    std::thread loopThread;
    std::vector<std::thread> workerThreads;

    // Only the loop thread touches these.
    std::unordered_map<uint64_t, std::unique_ptr<Connection>> connections;
    std::unordered_map<std::string, int> clientConnections;
    uint64_t nextKey = kFirstConnectionKey;
    bool acceptPaused = false;
    Steady::time_point acceptResumes;

    // Requests for the workers and their answers for the loop.
    struct Job {
        uint64_t key;
        HttpRequest request;
    };
    struct Done {
        uint64_t key;
        HttpResponse response;
        bool headOnly;
        bool keepAlive;
        int minorVersion;
    };
    std::mutex jobMutex;
    std::condition_variable jobReady;
    std::deque<Job> jobs;
    bool workersStop = false; // guarded by jobMutex
    std::mutex doneMutex;
    std::vector<Done> done;
};

void HttpServer::Impl::Watch(Connection& connection)
{
    if (connection.broken)
        return;
    uint32_t wanted = 0;
    if (connection.phase == Phase::Waiting || connection.phase == Phase::Reading
        || connection.phase == Phase::Lingering)
        wanted |= EPOLLIN;
    if (connection.outStart < connection.out.size())
        wanted |= EPOLLOUT;
    if (connection.watched && wanted == connection.events)
        return;
    epoll_event event {};
    event.events = wanted;
    event.data.u64 = connection.key;
    epoll_ctl(epollFd, connection.watched ? EPOLL_CTL_MOD : EPOLL_CTL_ADD, connection.fd, &event);
    connection.watched = true;
    connection.events = wanted;
}

void HttpServer::Impl::Close(Connection& connection)
{
    ::close(connection.fd); // also takes it off the epoll set
    const auto count = clientConnections.find(connection.client);
    if (count != clientConnections.end() && --count->second <= 0)
        clientConnections.erase(count);
    connections.erase(connection.key); // `connection` is gone from here on
}

bool HttpServer::Impl::Evict(const std::string* client)
{
    Connection* oldest = nullptr;
    int oldestRank = 0;
    for (const auto& [key, candidate] : connections) {
        const int rank = EvictionRank(candidate->phase, candidate->served);
        if (rank < 0 || (client != nullptr && candidate->client != *client))
            continue;
        if (oldest == nullptr || rank < oldestRank
            || (rank == oldestRank && candidate->since < oldest->since)) {
            oldest = candidate.get();
            oldestRank = rank;
        }
    }
    if (oldest == nullptr)
        return false;
    Close(*oldest);
    return true;
}

void HttpServer::Impl::PauseAccepting(Steady::time_point now)
{
    epoll_ctl(epollFd, EPOLL_CTL_DEL, listenFd, nullptr);
    acceptPaused = true;
    acceptResumes = now + kAcceptPause;
}

void HttpServer::Impl::Accept(Steady::time_point now)
{
    for (int i = 0; i < kAcceptBatch; ++i) {
        sockaddr_storage peer {};
        socklen_t length = sizeof(peer);
        const int fd = accept4(
            listenFd, reinterpret_cast<sockaddr*>(&peer), &length, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) {
            if (errno == EINTR || errno == ECONNABORTED)
                continue;
            if (errno == EAGAIN || errno == EWOULDBLOCK)
                return;
            if ((errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM)
                && Evict(nullptr))
                continue;
            PauseAccepting(now);
            return;
        }
        std::string client = AddressText(peer);
        const auto count = clientConnections.find(client);
        const bool clientFull
            = count != clientConnections.end() && count->second >= limits.maxClientConnections;
        if ((clientFull && !Evict(&client))
            || (int(connections.size()) >= limits.maxConnections && !Evict(nullptr))) {
            ::close(fd); // every connection is being handled: no room for this one
            continue;
        }
        int yes = 1;
        setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof(yes));
        const uint64_t key = nextKey++;
        auto connection = std::make_unique<Connection>(key, fd, client, limits.reader, now);
        Connection& added = *connection;
        connections.emplace(key, std::move(connection));
        ++clientConnections[client];
        Watch(added);
        // A client usually sends its request with the connection: taking it now moves the
        // connection out of reach of the evictions the next connections may cause.
        OnReadable(added);
    }
}

void HttpServer::Impl::OnEvent(Connection& connection, uint32_t events)
{
    if (connection.phase == Phase::Handling && (events & (EPOLLERR | EPOLLHUP)) != 0) {
        // Closed once its answer comes back; until then epoll would report it without end.
        epoll_ctl(epollFd, EPOLL_CTL_DEL, connection.fd, nullptr);
        connection.watched = false;
        connection.broken = true;
        return;
    }
    if ((events & (EPOLLIN | EPOLLERR | EPOLLHUP)) != 0 && (connection.events & EPOLLIN) != 0) {
        if (!OnReadable(connection))
            return;
    }
    if ((events & (EPOLLOUT | EPOLLERR | EPOLLHUP)) != 0
        && connection.outStart < connection.out.size())
        Flush(connection);
}

// Reads what has come; false when the connection was closed.
bool HttpServer::Impl::OnReadable(Connection& connection)
{
    char buffer[kReadChunk];
    const ssize_t got = recv(connection.fd, buffer, sizeof(buffer), 0);
    if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
        return true;
    if (got <= 0) {
        Close(connection);
        return false;
    }
    if (connection.phase == Phase::Lingering) {
        connection.discarded += size_t(got);
        if (connection.discarded > kLingerBytes) {
            Close(connection);
            return false;
        }
        return true;
    }
    if (connection.phase == Phase::Waiting) {
        connection.phase = Phase::Reading;
        connection.since = Steady::now();
    }
    connection.in.append(buffer, size_t(got));
    return ReadRequests(connection);
}

// Takes the next request out of the received bytes, if they hold one whole; false when the
// connection was closed.
bool HttpServer::Impl::ReadRequests(Connection& connection)
{
    size_t consumed = 0;
    const RequestReader::Status status = connection.reader.Read(
        std::string_view(connection.in).substr(connection.inStart), consumed);
    connection.inStart += consumed;
    if (connection.inStart == connection.in.size()) {
        connection.in.clear();
        connection.inStart = 0;
    } else if (connection.inStart >= kReadChunk) {
        connection.in.erase(0, connection.inStart);
        connection.inStart = 0;
    }
    switch (status) {
    case RequestReader::Status::NeedMore:
        if (connection.reader.TakeContinue()) {
            connection.out += "HTTP/1.1 100 Continue\r\n\r\n";
            return Flush(connection);
        }
        Watch(connection);
        return true;
    case RequestReader::Status::Complete: {
        connection.phase = Phase::Handling;
        connection.since = Steady::now();
        Watch(connection);
        {
            std::lock_guard lock(jobMutex);
            jobs.push_back({ connection.key, connection.reader.TakeRequest() });
        }
        jobReady.notify_one();
        return true;
    }
    case RequestReader::Status::Refused:
        break;
    }
    const HttpResponse refused
        = refusal(connection.reader.RefusalStatus(), connection.reader.RefusalMessage());
    return Answer(connection, refused, false, false, 1);
}

bool HttpServer::Impl::Answer(Connection& connection, const HttpResponse& response, bool headOnly,
    bool keepAlive, int minorVersion)
{
    connection.closeAfterWrite = !keepAlive || stopping.load();
    std::string& out = connection.out;
    out += "HTTP/1.1 " + std::to_string(response.status) + " " + ReasonPhrase(response.status)
        + "\r\n";
    for (const auto& [name, value] : response.headers)
        out += name + ": " + value + "\r\n";
    out += "Content-Length: " + std::to_string(response.body.size()) + "\r\n";
    if (connection.closeAfterWrite)
        out += "Connection: close\r\n";
    else if (minorVersion == 0)
        out += "Connection: keep-alive\r\n";
    out += "\r\n";
    if (!headOnly)
        out += response.body;
    connection.phase = Phase::Writing;
    connection.since = Steady::now();
    return Flush(connection);
}

// Sends what it can; false when the connection was closed.
bool HttpServer::Impl::Flush(Connection& connection)
{
    while (connection.outStart < connection.out.size()) {
        const ssize_t sent = send(connection.fd, connection.out.data() + connection.outStart,
            connection.out.size() - connection.outStart, MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR)
            continue;
        if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            break;
        if (sent <= 0) {
            Close(connection);
            return false;
        }
        connection.outStart += size_t(sent);
    }
    if (connection.outStart == connection.out.size()) {
        connection.out.clear();
        connection.outStart = 0;
        if (connection.phase == Phase::Writing)
            return Answered(connection);
    }
    Watch(connection);
    return true;
}

// The answer is sent: close, or serve the next request (perhaps already received).
bool HttpServer::Impl::Answered(Connection& connection)
{
    connection.since = Steady::now();
    connection.served = true;
    if (connection.closeAfterWrite) {
        shutdown(connection.fd, SHUT_WR);
        connection.phase = Phase::Lingering;
        connection.in.clear();
        connection.inStart = 0;
        Watch(connection);
        return true;
    }
    connection.phase = Phase::Waiting;
    if (connection.inStart < connection.in.size()) {
        connection.phase = Phase::Reading;
        return ReadRequests(connection);
    }
    Watch(connection);
    return true;
}

void HttpServer::Impl::Expire(Steady::time_point now)
{
    std::vector<uint64_t> closing, late;
    for (const auto& [key, connection] : connections) {
        const auto age = now - connection->since;
        switch (connection->phase) {
        case Phase::Waiting:
            if (age >= limits.idleTimeout)
                closing.push_back(key);
            break;
        case Phase::Reading:
            if (age >= limits.requestDeadline)
                late.push_back(key);
            break;
        case Phase::Writing:
            if (age >= limits.writeDeadline)
                closing.push_back(key);
            break;
        case Phase::Lingering:
            if (age >= kLingerTime)
                closing.push_back(key);
            break;
        case Phase::Handling:
            break;
        }
    }
    for (const uint64_t key : closing)
        Close(*connections.at(key));
    for (const uint64_t key : late)
        Answer(*connections.at(key), refusal(408, "the request did not arrive in time"), false,
            false, 1);
    if (acceptPaused && now >= acceptResumes) {
        epoll_event event {};
        event.events = EPOLLIN;
        event.data.u64 = kListenKey;
        epoll_ctl(epollFd, EPOLL_CTL_ADD, listenFd, &event);
        acceptPaused = false;
    }
}

void HttpServer::Impl::TakeAnswers()
{
    uint64_t count = 0;
    while (read(wakeFd, &count, sizeof(count)) > 0) { }
    std::vector<Done> answers;
    {
        std::lock_guard lock(doneMutex);
        answers.swap(done);
    }
    for (Done& answer : answers) {
        const auto found = connections.find(answer.key);
        if (found == connections.end())
            continue;
        Connection& connection = *found->second;
        if (connection.broken)
            Close(connection);
        else
            Answer(connection, answer.response, answer.headOnly, answer.keepAlive,
                answer.minorVersion);
    }
}

void HttpServer::Impl::Loop()
{
    epoll_event events[kEventBatch];
    Steady::time_point lastCheck = Steady::now();
    while (!stopping.load()) {
        const bool timed = !connections.empty() || acceptPaused;
        const int count
            = epoll_wait(epollFd, events, kEventBatch, timed ? int(kTimerStep.count()) : -1);
        if (count < 0 && errno != EINTR)
            break;
        const Steady::time_point now = Steady::now();
        for (int i = 0; i < count; ++i) {
            const uint64_t key = events[i].data.u64;
            if (key == kWakeKey) {
                TakeAnswers();
            } else if (key == kListenKey) {
                Accept(now);
            } else if (const auto found = connections.find(key); found != connections.end()) {
                OnEvent(*found->second, events[i].events);
            }
        }
        if (now - lastCheck >= kTimerStep) {
            Expire(now);
            lastCheck = now;
        }
    }
    for (const auto& [key, connection] : connections)
        ::close(connection->fd);
    connections.clear();
    clientConnections.clear();
}

void HttpServer::Impl::Work()
{
    for (;;) {
        Job job;
        {
            std::unique_lock lock(jobMutex);
            jobReady.wait(lock, [&] { return workersStop || !jobs.empty(); });
            if (workersStop)
                return;
            job = std::move(jobs.front());
            jobs.pop_front();
        }
        HttpResponse response;
        try {
            response = handler(job.request);
        } catch (...) {
            response = refusal(500, "internal error");
        }
        {
            std::lock_guard lock(doneMutex);
            done.push_back({ job.key, std::move(response), job.request.method == "HEAD",
                job.request.keepAlive, job.request.minorVersion });
        }
        const uint64_t one = 1;
        [[maybe_unused]] const ssize_t written = write(wakeFd, &one, sizeof(one));
    }
}

HttpServer::HttpServer(const HttpLimits& limits, Handler handler, Refusal refusal)
    : impl_(std::make_unique<Impl>(limits, std::move(handler), std::move(refusal)))
{
}

HttpServer::~HttpServer()
{
    Stop();
    if (impl_->listenFd >= 0)
        ::close(impl_->listenFd);
}

bool HttpServer::Listen(const std::string& host, int port, std::string& error)
{
    Impl& s = *impl_;
    addrinfo hints {};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_PASSIVE | AI_NUMERICSERV;
    addrinfo* found = nullptr;
    const int resolved = getaddrinfo(
        host.empty() ? nullptr : host.c_str(), std::to_string(port).c_str(), &hints, &found);
    if (resolved != 0) {
        error = gai_strerror(resolved);
        return false;
    }
    int fd = -1;
    int failure = 0;
    for (const addrinfo* candidate = found; candidate != nullptr; candidate = candidate->ai_next) {
        fd = socket(candidate->ai_family, candidate->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC,
            candidate->ai_protocol);
        if (fd < 0) {
            failure = errno;
            continue;
        }
        // Only SO_REUSEADDR: with SO_REUSEPORT a second server could share the port unnoticed.
        int yes = 1;
        setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
        if (bind(fd, candidate->ai_addr, candidate->ai_addrlen) == 0 && listen(fd, SOMAXCONN) == 0)
            break;
        failure = errno;
        ::close(fd);
        fd = -1;
    }
    freeaddrinfo(found);
    if (fd < 0) {
        error = std::strerror(failure);
        return false;
    }
    sockaddr_storage bound {};
    socklen_t length = sizeof(bound);
    getsockname(fd, reinterpret_cast<sockaddr*>(&bound), &length);
    s.listenFd = fd;
    s.port = AddressPort(bound);
    s.address = AddressText(bound);
    return true;
}

int HttpServer::Port() const { return impl_->port; }

const std::string& HttpServer::Address() const { return impl_->address; }

void HttpServer::Start()
{
    Impl& s = *impl_;
    if (s.started || s.listenFd < 0)
        return;
    s.epollFd = epoll_create1(EPOLL_CLOEXEC);
    s.wakeFd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    epoll_event event {};
    event.events = EPOLLIN;
    event.data.u64 = kListenKey;
    epoll_ctl(s.epollFd, EPOLL_CTL_ADD, s.listenFd, &event);
    event.data.u64 = kWakeKey;
    epoll_ctl(s.epollFd, EPOLL_CTL_ADD, s.wakeFd, &event);
    s.stopping.store(false);
    s.workersStop = false;
    for (int i = 0; i < s.limits.workers; ++i)
        s.workerThreads.emplace_back([&s] { s.Work(); });
    s.loopThread = std::thread([&s] { s.Loop(); });
    s.started = true;
}

void HttpServer::Stop()
{
    Impl& s = *impl_;
    if (!s.started)
        return;
    s.stopping.store(true);
    const uint64_t one = 1;
    [[maybe_unused]] const ssize_t written = write(s.wakeFd, &one, sizeof(one));
    s.loopThread.join();
    {
        std::lock_guard lock(s.jobMutex);
        s.workersStop = true;
        s.jobs.clear();
    }
    s.jobReady.notify_all();
    for (std::thread& worker : s.workerThreads)
        worker.join();
    s.workerThreads.clear();
    s.done.clear();
    ::close(s.listenFd);
    ::close(s.epollFd);
    ::close(s.wakeFd);
    s.listenFd = s.epollFd = s.wakeFd = -1;
    s.started = false;
}

} // namespace oddsmill::web
