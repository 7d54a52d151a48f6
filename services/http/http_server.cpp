/*
 * Runs an HTTP/1.1 server on epoll: one loop owns the sockets and connection state, while route
 * handlers run on a worker pool. Received bytes collect in a connection until a head and its body
 * are complete; the request then goes to a worker, and its answer returns through a locked list
 * and an eventfd for the loop to write. Workers know a connection only by its id, so connection
 * state needs no lock. Deadlines, connection limits and a shared byte budget bound what slow
 * clients can hold. A successful bind must come before run, and stop makes run return.
 */
#include "services/http/http_server.h"

#include "services/http/worker_pool.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <mutex>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <optional>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>
#include <unordered_map>
#include <vector>

namespace zb::services::http {
namespace {

using Clock = std::chrono::steady_clock;
constexpr std::size_t kReadChunk = 16384;
constexpr int kListenBacklog = 1024;
constexpr auto kLinger = std::chrono::milliseconds(1000);
// Ids 0 and 1 mark the listener and the eventfd in epoll's user data. Connections count up from 2,
// so one number tells all three apart.
constexpr std::uint64_t kListenerId = 0;
constexpr std::uint64_t kWakeId = 1;
constexpr std::size_t kSmallBody = 16384; // bodies up to this size are always taken

enum class Phase {
    Head,      // waiting for (the rest of) a request head; idle when nothing has arrived yet
    Body,      // head read, waiting for the body
    Busy,      // a worker has the request
    Writing,   // the answer is being sent
    Lingering, // answered and shut down for writing; what the client still sends is read and dropped
};

// State of one client, touched only by the loop. `in` may already hold bytes of later requests,
// and `out` from `sent` onward is what the socket has not yet taken.
struct Connection {
    Connection(int fd, std::uint64_t id, const ParseLimits& limits) : fd(fd), id(id), scanner(limits) {}
    int fd;
    std::uint64_t id;
    std::string address;
    int port = 0;
    std::string in;
    HeadScanner scanner;
    std::optional<RequestHead> head;
    Phase phase = Phase::Head;
    std::string out;
    std::size_t sent = 0;
    bool closeAfterWrite = false;
    bool peerClosed = false;
    bool headStarted = false;
    std::size_t reserved = 0; // of the shared buffer budget, for a large body on its way
    Clock::time_point deadline;
    Clock::time_point since; // accepted, or last answered: the oldest is evicted first
    // Mirror of the mask registered with epoll, which lets setInterest skip calls that change
    // nothing.
    std::uint32_t interest = 0;
};

// Carries an id instead of a pointer because the connection may be closed while its handler is
// still running.
struct Completion {
    std::uint64_t id;
    Response response;
    bool keepAlive;
};

// Raises the soft limit to the hard one, then reads it back to learn what was granted. An
// unreadable limit counts as 1024, and the result is capped at 1048576 so that an unlimited
// setting still fits an int.
int openFileLimit() {
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0)
        return 1024;
    if (limit.rlim_cur < limit.rlim_max) {
        limit.rlim_cur = limit.rlim_max;
        ::setrlimit(RLIMIT_NOFILE, &limit);
        ::getrlimit(RLIMIT_NOFILE, &limit);
    }
    return limit.rlim_cur > 1u << 20 ? 1 << 20 : int(limit.rlim_cur);
}

} // namespace

// Once running, everything here belongs to the thread in run, except the stop flag, the completion
// list under its mutex, and wake. A Connection reference may be dead after a call that can reach
// close, such as flush, respond or refuse.
struct HttpServer::Loop {
    Loop(HttpServer& owner) : owner(owner), limits(owner.limits_), workers(owner.limits_.workerThreads) {}
    ~Loop();

    bool open(const std::string& host, int port);
    void run();
    void wake();

    void acceptAll();
    void admit(int fd, const sockaddr_in& peer);
    bool evictOne(const std::string* address);
    void onEvent(Connection& c, std::uint32_t events);
    void readFrom(Connection& c);
    void advance(Connection& c);
    void dispatch(Connection& c, Request request, bool keepAlive);
    void refuse(Connection& c, int status, const std::string& message);
    void respond(Connection& c, const Response& response, bool keepAlive);
    void flush(Connection& c);
    void finishWrite(Connection& c);
    void setInterest(Connection& c, std::uint32_t events);
    void close(Connection& c);
    void drainCompletions();
    void expire();

    HttpServer& owner;
    const ServerLimits& limits;
    int listener = -1;
    int epoll = -1;
    int wakeFd = -1;
    int spareFd = -1; // given up to accept-and-close when the process runs out of descriptors
    int maxConnections = 0;
    std::atomic<bool> stopping{false};
    std::uint64_t nextId = 2;
    std::unordered_map<std::uint64_t, std::unique_ptr<Connection>> connections;
    std::unordered_map<std::string, int> perAddress;
    std::mutex completionMutex;
    std::vector<Completion> completions;
    std::vector<std::uint64_t> ready; // answered connections with another request already buffered
    // Must stay balanced: a 100000-byte body adds 100000 when its head is read and gives it back
    // on dispatch, refusal or close. Answer bytes are added when queued and taken off as they are
    // sent.
    std::size_t buffered = 0;         // large bodies reserved plus answers not yet sent
    WorkerPool workers;               // last: its threads end before anything they post to goes
};

HttpServer::Loop::~Loop() {
    for (auto& [id, c] : connections)
        ::close(c->fd);
    for (int fd : {listener, epoll, wakeFd, spareFd})
        if (fd >= 0)
            ::close(fd);
}

// Takes a numeric IPv4 address only; a host name fails at inet_pton. A failure part way leaves the
// opened descriptors to the destructor.
bool HttpServer::Loop::open(const std::string& host, int port) {
    // Keeps 64 descriptors back for uses other than clients: a process limit of 1024 allows at
    // most 960 connections. The result is never below 16.
    maxConnections = std::max(16, std::min(limits.maxConnections, openFileLimit() - 64));
    listener = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (listener < 0)
        return false;
    int yes = 1;
    ::setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(std::uint16_t(port));
    if (::inet_pton(AF_INET, host.c_str(), &addr.sin_addr) != 1)
        return false;
    if (::bind(listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        ::listen(listener, kListenBacklog) != 0)
        return false;
    socklen_t size = sizeof addr;
    ::getsockname(listener, reinterpret_cast<sockaddr*>(&addr), &size);
    // Read back from the socket because port 0 lets the system choose one.
    owner.port_ = ntohs(addr.sin_port);

    epoll = ::epoll_create1(EPOLL_CLOEXEC);
    wakeFd = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    spareFd = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (epoll < 0 || wakeFd < 0)
        return false;
    epoll_event ev{};
    ev.events = EPOLLIN;
    ev.data.u64 = kListenerId;
    ::epoll_ctl(epoll, EPOLL_CTL_ADD, listener, &ev);
    ev.data.u64 = kWakeId;
    ::epoll_ctl(epoll, EPOLL_CTL_ADD, wakeFd, &ev);
    return true;
}

// Called from worker threads and from stop. The eventfd adds up its writes, so several wakes may
// arrive as one; the loop therefore takes all waiting completions each time.
void HttpServer::Loop::wake() {
    std::uint64_t one = 1;
    [[maybe_unused]] auto n = ::write(wakeFd, &one, sizeof one);
}

void HttpServer::Loop::run() {
    std::vector<epoll_event> events(256);
    auto nextExpiry = Clock::now();
    while (!stopping) {
        // The 100 ms limit lets deadlines be checked even when no socket has anything to report.
        // An interrupted wait returns -1, which skips the event loop below and carries on.
        int n = ::epoll_wait(epoll, events.data(), int(events.size()), 100);
        if (n < 0 && errno != EINTR)
            break;
        for (int i = 0; i < n; ++i) {
            auto id = events[std::size_t(i)].data.u64;
            if (id == kListenerId) {
                acceptAll();
            } else if (id == kWakeId) {
                std::uint64_t count;
                [[maybe_unused]] auto r = ::read(wakeFd, &count, sizeof count);
                drainCompletions();
            } else if (auto it = connections.find(id); it != connections.end()) {
                // Looked up by id, so an event for a connection closed earlier in the same batch
                // finds nothing, even if its descriptor number is already in use again.
                onEvent(*it->second, events[std::size_t(i)].events);
            }
        }
        drainCompletions();
        // Buffered follow-up requests are taken up here instead of inside finishWrite, where each
        // immediate answer would nest another advance, respond and flush on the stack. An answer
        // given at once may add its id again, and the loop then picks it up.
        while (!ready.empty()) {
            auto id = ready.back();
            ready.pop_back();
            if (auto it = connections.find(id); it != connections.end() && it->second->phase == Phase::Head)
                advance(*it->second);
        }
        if (Clock::now() >= nextExpiry) {
            expire();
            nextExpiry = Clock::now() + std::chrono::milliseconds(100);
        }
    }
}

void HttpServer::Loop::acceptAll() {
    for (;;) {
        sockaddr_in peer{};
        socklen_t size = sizeof peer;
        int fd = ::accept4(listener, reinterpret_cast<sockaddr*>(&peer), &size, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) {
            if (errno == EINTR || errno == ECONNABORTED)
                continue;
            // The listener is level-triggered, so a connection left in the queue would wake the
            // loop over and over. If an eviction freed a descriptor, the next round can accept;
            // otherwise the spare one is spent to clear an entry.
            if ((errno == EMFILE || errno == ENFILE) && !evictOne(nullptr) && spareFd >= 0) {
                // Out of descriptors and nothing to evict: take the connection off the queue and end it.
                ::close(spareFd);
                int dropped = ::accept(listener, nullptr, nullptr);
                if (dropped >= 0)
                    ::close(dropped);
                spareFd = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
            }
            return;
        }
        admit(fd, peer);
    }
}

// Takes charge of fd: it ends up either closed here or owned by a Connection in the map. When the
// per-address limit is reached, only a connection from that same address can be evicted for it.
void HttpServer::Loop::admit(int fd, const sockaddr_in& peer) {
    char text[INET_ADDRSTRLEN] = {};
    ::inet_ntop(AF_INET, &peer.sin_addr, text, sizeof text);
    std::string address = text;
    // At a limit, the connection that has waited longest without a request in progress makes room; a
    // crowd of idle or slow connections therefore never locks a new client out.
    if ((int(connections.size()) >= maxConnections && !evictOne(nullptr)) ||
        (perAddress[address] >= limits.maxConnectionsPerAddress && !evictOne(&address))) {
        ::close(fd);
        return;
    }
    // Sends small answers at once instead of holding them back to fill a packet.
    int yes = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
    auto c = std::make_unique<Connection>(fd, nextId++, limits.parse);
    c->address = address;
    c->port = ntohs(peer.sin_port);
    c->since = Clock::now();
    c->deadline = c->since + std::chrono::milliseconds(limits.idleTimeoutMs);
    epoll_event ev{};
    ev.events = EPOLLIN | EPOLLRDHUP;
    ev.data.u64 = c->id;
    if (::epoll_ctl(epoll, EPOLL_CTL_ADD, fd, &ev) != 0) {
        ::close(fd);
        return;
    }
    c->interest = ev.events;
    // Counted only after epoll has accepted the descriptor, so that each count is matched by the
    // decrement in close.
    ++perAddress[address];
    owner.open_ = connections.size() + 1;
    connections.emplace(c->id, std::move(c));
}

// A null address means any client may be the victim. Busy and Writing connections are passed over
// because they have an answer under way. `since` does not move when a request begins, so a slow
// upload keeps ageing from its accept or last answer.
bool HttpServer::Loop::evictOne(const std::string* address) {
    Connection* victim = nullptr;
    for (auto& [id, c] : connections) {
        if (c->phase == Phase::Busy || c->phase == Phase::Writing)
            continue;
        if (address && c->address != *address)
            continue;
        if (!victim || c->since < victim->since)
            victim = c.get();
    }
    if (!victim)
        return false;
    close(*victim);
    return true;
}

void HttpServer::Loop::onEvent(Connection& c, std::uint32_t events) {
    // epoll reports these two even with an empty interest mask, so a connection waiting for its
    // worker is dropped here too. The worker's answer later finds no such id.
    if (events & (EPOLLERR | EPOLLHUP)) {
        close(c);
        return;
    }
    if (events & EPOLLOUT) {
        flush(c);
        if (!connections.count(c.id))
            return;
    }
    if (events & (EPOLLIN | EPOLLRDHUP))
        readFrom(c);
}

void HttpServer::Loop::readFrom(Connection& c) {
    // Copied first, because advance can destroy the connection and the id is needed afterwards to
    // find out.
    const std::uint64_t id = c.id;
    if (c.phase == Phase::Busy || c.phase == Phase::Writing) {
        // Not reading now; a peer that hung up completely is dropped, its answer with it.
        setInterest(c, c.phase == Phase::Writing ? std::uint32_t(EPOLLOUT) : 0u);
        return;
    }
    char buffer[kReadChunk];
    for (;;) {
        ssize_t n = ::recv(c.fd, buffer, sizeof buffer, 0);
        if (n > 0) {
            if (c.phase == Phase::Lingering)
                continue;
            c.in.append(buffer, std::size_t(n));
            // Parsing after each chunk stops the reading once a request is complete, so less than
            // one 16384-byte chunk of later input is held in memory.
            advance(c);
            if (!connections.count(id))
                return;
            if (c.phase == Phase::Busy || c.phase == Phase::Writing || c.phase == Phase::Lingering)
                return; // the rest waits in the socket until this request is answered
            continue;
        }
        if (n == 0) {
            // The client has finished sending: a request already complete is still answered.
            c.peerClosed = true;
            if (c.phase == Phase::Head && !c.in.empty()) {
                advance(c);
                if (!connections.count(id))
                    return;
            }
            // In Head or Body the missing bytes can no longer come, so there is nothing to answer.
            // Otherwise read interest is switched off, since the end of input would keep a
            // level-triggered socket reporting.
            if (c.phase == Phase::Head || c.phase == Phase::Body || c.phase == Phase::Lingering)
                close(c);
            else
                setInterest(c, c.phase == Phase::Writing ? std::uint32_t(EPOLLOUT) : 0u);
            return;
        }
        if (errno == EINTR)
            continue;
        if (errno != EAGAIN && errno != EWOULDBLOCK)
            close(c);
        return;
    }
}

// Moves a connection from Head through Body to dispatch as far as the buffered bytes allow, and
// returns when more are needed. It handles at most one request per call; later ones stay in `in`.
void HttpServer::Loop::advance(Connection& c) {
    const auto now = Clock::now();
    for (;;) {
        if (c.phase == Phase::Head) {
            auto result = c.scanner.scan(c.in);
            if (result == HeadScanner::Result::Refused) {
                refuse(c, c.scanner.refusal().status, c.scanner.refusal().message);
                return;
            }
            if (result == HeadScanner::Result::NeedMore) {
                // The head's deadline runs from its first byte and is not moved by later ones.
                if (!c.in.empty() && !c.headStarted) {
                    c.headStarted = true;
                    c.deadline = now + std::chrono::milliseconds(limits.headTimeoutMs);
                }
                return;
            }
            Refusal refusal;
            auto head =
                parseHead(std::string_view(c.in).substr(0, c.scanner.headBytes()), limits.parse, refusal);
            if (!head) {
                refuse(c, refusal.status, refusal.message);
                return;
            }
            head->request.remoteAddress = c.address;
            head->request.remotePort = c.port;
            // Large bodies are charged in full before they arrive, so several uploads cannot pass
            // the check together and overrun the budget later. A body of 16384 bytes is not
            // charged; one of 16385 is.
            if (head->bodyBytes > kSmallBody) {
                if (buffered + head->bodyBytes > limits.maxBufferedBytes) {
                    refuse(c, 503, "The server is busy; try again shortly");
                    return;
                }
                c.reserved = head->bodyBytes;
                buffered += c.reserved;
            }
            c.in.erase(0, c.scanner.headBytes());
            c.head = std::move(head);
            c.phase = Phase::Body;
            c.deadline = now + std::chrono::milliseconds(limits.bodyTimeoutMs);
            // The interim reply is sent only if part of the body is still missing. It goes through
            // `out` and is counted in `buffered`, because flush subtracts every byte it sends.
            if (c.head->expectsContinue && c.head->bodyBytes > c.in.size()) {
                static constexpr std::string_view kContinue = "HTTP/1.1 100 Continue\r\n\r\n";
                c.out += kContinue;
                buffered += kContinue.size();
                flush(c);
                if (!connections.count(c.id) || c.phase != Phase::Body)
                    return;
            }
        }
        if (c.phase != Phase::Body)
            return;
        if (c.in.size() < c.head->bodyBytes)
            return;
        Request request = std::move(c.head->request);
        bool keepAlive = c.head->keepAlive && !c.peerClosed;
        // Takes exactly the announced length: with 30 bytes buffered and a body of 20, the last 10
        // stay as the start of the next request.
        request.body = c.in.substr(0, c.head->bodyBytes);
        c.in.erase(0, c.head->bodyBytes);
        c.head.reset();
        buffered -= c.reserved; // a worker holds it now, and there are only a few of them
        c.reserved = 0;
        dispatch(c, std::move(request), keepAlive);
        return;
    }
}

void HttpServer::Loop::dispatch(Connection& c, Request request, bool keepAlive) {
    // The request was read completely, so the connection may stay open after this answer, unlike
    // in refuse.
    if (buffered > limits.maxBufferedBytes) {
        // Clients that do not take their answers hold the budget; new work waits until they do or go.
        Response response;
        owner.refusal_(503, "The server is busy; try again shortly", response);
        response.status = 503;
        response.setHeader("Retry-After", "1");
        respond(c, response, keepAlive);
        return;
    }
    // The worker keeps this pointer into the route table, so the table must not change while
    // requests are running.
    const Handler* handler = owner.routes_.find(request.method, request.path);
    if (!handler) {
        Response response;
        owner.refusal_(404, "Unknown API call", response);
        // Set after the refusal writer has run, so the status on the wire is this one whatever the
        // writer left there.
        response.status = 404;
        respond(c, response, keepAlive);
        return;
    }
    // Reading stops while a worker has the request. A connection thus has one request in progress
    // at a time, and answers leave in the order the requests came.
    c.phase = Phase::Busy;
    setInterest(c, 0);
    workers.post([this, id = c.id, handler, request = std::move(request), keepAlive] {
        Response response;
        try {
            (*handler)(request, response);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "zembro-server: %s failed: %s\n", request.path.c_str(), e.what());
            // Starts afresh so that nothing the handler filled in before throwing reaches the
            // client.
            response = Response{};
            owner.refusal_(500, "Internal server error", response);
            response.status = 500;
        } catch (...) {
            std::fprintf(stderr, "zembro-server: %s failed\n", request.path.c_str());
            response = Response{};
            owner.refusal_(500, "Internal server error", response);
            response.status = 500;
        }
        {
            // The answer is in the list before wake is called, so the loop finds it when it gets
            // up.
            std::lock_guard lock(completionMutex);
            completions.push_back({id, std::move(response), keepAlive});
        }
        wake();
    });
}

void HttpServer::Loop::drainCompletions() {
    std::vector<Completion> done;
    {
        // Swapping the list out keeps the lock short; workers are not held up while answers are
        // written to sockets.
        std::lock_guard lock(completionMutex);
        done.swap(completions);
    }
    for (auto& d : done) {
        auto it = connections.find(d.id);
        if (it == connections.end())
            continue; // the client went away meanwhile
        respond(*it->second, d.response, d.keepAlive);
    }
}

// Answers a request that cannot go on, gives back any reserved body bytes, and always closes
// afterwards.
void HttpServer::Loop::refuse(Connection& c, int status, const std::string& message) {
    Response response;
    owner.refusal_(status, message, response);
    response.status = status;
    // What follows a request that did not frame cleanly cannot be trusted to be a request.
    c.in.clear();
    c.head.reset();
    buffered -= c.reserved;
    c.reserved = 0;
    respond(c, response, false);
}

void HttpServer::Loop::respond(Connection& c, const Response& response, bool keepAlive) {
    keepAlive = keepAlive && !response.closeConnection && !c.peerClosed;
    // `out` may still hold an unsent "100 Continue", so only the growth is charged to the budget.
    std::size_t before = c.out.size();
    c.out += serialize(response, keepAlive);
    buffered += c.out.size() - before;
    c.closeAfterWrite = !keepAlive;
    c.phase = Phase::Writing;
    // Set once per answer and not extended by progress, so a client that reads too slowly is cut
    // off when it passes.
    c.deadline = Clock::now() + std::chrono::milliseconds(limits.writeTimeoutMs);
    flush(c);
}

void HttpServer::Loop::flush(Connection& c) {
    while (c.sent < c.out.size()) {
        // MSG_NOSIGNAL turns a write to a vanished peer into an error return; otherwise SIGPIPE
        // could end the process.
        ssize_t n = ::send(c.fd, c.out.data() + c.sent, c.out.size() - c.sent, MSG_NOSIGNAL);
        if (n > 0) {
            c.sent += std::size_t(n);
            buffered -= std::size_t(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            // Outside Writing, only the interim reply is pending, and the body must still be read
            // while it waits to go out.
            setInterest(c, c.phase == Phase::Writing ? std::uint32_t(EPOLLOUT)
                                                     : std::uint32_t(EPOLLOUT | EPOLLIN | EPOLLRDHUP));
            return;
        }
        close(c);
        return;
    }
    c.out.clear();
    c.sent = 0;
    if (c.phase == Phase::Writing)
        finishWrite(c);
    else
        setInterest(c, EPOLLIN | EPOLLRDHUP);
}

void HttpServer::Loop::finishWrite(Connection& c) {
    const auto now = Clock::now();
    if (c.closeAfterWrite) {
        // Closing with unread input would reset the connection and could destroy the answer before the
        // client reads it; shut down our side and drop what still comes for a moment instead.
        ::shutdown(c.fd, SHUT_WR);
        c.phase = Phase::Lingering;
        c.in.clear();
        c.deadline = now + kLinger;
        setInterest(c, EPOLLIN | EPOLLRDHUP);
        return;
    }
    c.phase = Phase::Head;
    // The input now starts at the next request, so scanning and the head's deadline begin anew.
    c.scanner.reset();
    c.headStarted = false;
    c.since = now;
    c.deadline = now + std::chrono::milliseconds(limits.idleTimeoutMs);
    setInterest(c, EPOLLIN | EPOLLRDHUP);
    if (!c.in.empty())
        ready.push_back(c.id); // a request that arrived behind the last one, taken up by the loop
}

void HttpServer::Loop::setInterest(Connection& c, std::uint32_t events) {
    if (c.interest == events)
        return;
    epoll_event ev{};
    ev.events = events;
    ev.data.u64 = c.id;
    ::epoll_ctl(epoll, EPOLL_CTL_MOD, c.fd, &ev);
    c.interest = events;
}

void HttpServer::Loop::close(Connection& c) {
    // Returns both what was reserved for a body and what was queued but never sent; otherwise the
    // budget would shrink with each dropped client.
    buffered -= c.reserved + (c.out.size() - c.sent);
    ::epoll_ctl(epoll, EPOLL_CTL_DEL, c.fd, nullptr);
    ::close(c.fd);
    if (--perAddress[c.address] <= 0)
        perAddress.erase(c.address);
    auto id = c.id;
    connections.erase(id); // `c` is gone from here on
    owner.open_ = connections.size();
}

// Late ids are collected first because close erases from the map being walked. Busy connections
// are exempt, so no time limit applies to a handler here.
void HttpServer::Loop::expire() {
    const auto now = Clock::now();
    std::vector<std::uint64_t> late;
    for (auto& [id, c] : connections)
        if (c->phase != Phase::Busy && now >= c->deadline)
            late.push_back(id);
    for (auto id : late) {
        auto it = connections.find(id);
        if (it == connections.end())
            continue;
        Connection& c = *it->second;
        // A half-received request gets a 408 and a new write deadline. An idle connection, a
        // stalled answer or an ended linger is closed without a word.
        if ((c.phase == Phase::Head && !c.in.empty()) || c.phase == Phase::Body)
            refuse(c, 408, "The request did not arrive in time");
        else
            close(c);
    }
}

HttpServer::HttpServer(Routes routes, ServerLimits limits, RefusalWriter refusal)
    : routes_(std::move(routes)), limits_(limits), refusal_(std::move(refusal)) {}

// Does not wait for run, which must have returned already because the loop it uses is destroyed
// here.
HttpServer::~HttpServer() {
    stop();
    loop_.reset();
}

// Returns the port in use, or -1 on failure, after which it may be tried again. Once bound,
// further calls ignore their arguments and return the same port.
int HttpServer::bind(const std::string& host, int port) {
    if (loop_)
        return port_;
    loop_ = std::make_unique<Loop>(*this);
    if (!loop_->open(host, port)) {
        loop_.reset();
        port_ = -1;
    }
    return port_;
}

// Blocks the calling thread until stop is called or epoll fails; without a bound loop it returns
// at once.
void HttpServer::run() {
    if (!loop_)
        return;
    running_ = true;
    loop_->run();
    running_ = false;
}

void HttpServer::stop() {
    if (loop_) {
        // The flag goes up before the wake, so the woken loop sees it. It is not cleared again, so
        // a later run returns immediately, and requests still in progress get no answer.
        loop_->stopping = true;
        loop_->wake();
    }
}

} // namespace zb::services::http
