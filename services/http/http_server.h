#pragma once
// The HTTP/1.1 front of the local services. One thread waits on every socket at once (epoll) and reads
// each request whole, within its limits and deadlines; only a complete request reaches a worker thread.
// So a client that sends slowly, or not at all, holds a little memory and no worker, and the workers can
// be few. Requests pipelined on one connection are answered one after another, in order.
#include "services/http/request_parser.h"
#include "services/http/routes.h"

#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

namespace zb::services::http {

struct ServerLimits {
    ParseLimits parse;
    int idleTimeoutMs = 2000;  // a kept-alive connection with no new request
    int headTimeoutMs = 5000;  // from the first byte of a request to the end of its head
    int bodyTimeoutMs = 10000; // from the end of the head to the end of the body
    int writeTimeoutMs = 5000; // for an answer to be taken by the client
    int maxConnections = 1024; // lowered to what the process's open-file limit allows
    int maxConnectionsPerAddress = 512;
    // Bytes held for all connections together: bodies still arriving (beyond a small one each) and
    // answers not yet taken by their clients. Past it, a large body or a new request is answered 503.
    std::size_t maxBufferedBytes = 64u << 20;
    int workerThreads = 4;
};

// Fills the answer to a request refused before any route saw it (status and reason given), or to a path
// no route serves (404).
using RefusalWriter = std::function<void(int status, const std::string& message, Response&)>;

class HttpServer {
public:
    HttpServer(Routes routes, ServerLimits limits, RefusalWriter refusal);
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    // Listens on `host` (an IPv4 address) and `port` (0: any free one). Returns the port, or -1.
    int bind(const std::string& host, int port);
    // Serves until stop(); call after bind().
    void run();
    // From any thread; run() returns soon after.
    void stop();
    bool running() const { return running_; }
    int port() const { return port_; }
    std::size_t openConnections() const { return open_; }

private:
    struct Loop;
    Routes routes_;
    ServerLimits limits_;
    RefusalWriter refusal_;
    std::unique_ptr<Loop> loop_;
    int port_ = -1;
    std::atomic<bool> running_{false};
    std::atomic<std::size_t> open_{0};
};

} // namespace zb::services::http
