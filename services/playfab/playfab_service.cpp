#include "services/playfab/playfab_service.h"

#include "services/playfab/api_error.h"
#include "services/playfab/time_text.h"

#include <arpa/inet.h>
#include <atomic>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>

namespace zb::services {
namespace {

constexpr const char* kJson = "application/json; charset=utf-8";
constexpr int kListenBacklog = 1024;

// The library listens with a backlog of 5, which makes a crowd of clients connecting at once wait for SYN
// retries; listen() again on the bound socket raises it.
class Server : public httplib::Server {
public:
    void widenBacklog() { ::listen(svr_sock_, kListenBacklog); }
};

// Set by a refusal on the worker thread that handles the connection, read once the reply is written.
thread_local bool closeAfterReply = false;

void refuse(httplib::Response& res, const ApiError& error) {
    res.status = error.httpCode;
    res.set_content(errorEnvelope(error), kJson);
    res.set_header("Connection", "close");
    closeAfterReply = true;
}

// The library offers no handle on a connection's socket, so sockets are found among the process's open
// files by their addresses: the local port, and the peer when `peerPort` is not 0.
void shutDownConnections(int serverPort, const std::string& peerAddress, int peerPort) {
    DIR* dir = ::opendir("/proc/self/fd");
    if (!dir)
        return;
    while (dirent* entry = ::readdir(dir)) {
        int fd = std::atoi(entry->d_name);
        if (fd <= 2)
            continue;
        sockaddr_in local{}, peer{};
        socklen_t localSize = sizeof local, peerSize = sizeof peer;
        if (::getsockname(fd, reinterpret_cast<sockaddr*>(&local), &localSize) != 0 ||
            local.sin_family != AF_INET || ntohs(local.sin_port) != serverPort)
            continue;
        if (::getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &peerSize) != 0) // the listening socket
            continue;
        if (peerPort != 0) {
            char address[INET_ADDRSTRLEN] = {};
            ::inet_ntop(AF_INET, &peer.sin_addr, address, sizeof address);
            if (ntohs(peer.sin_port) != peerPort || peerAddress != address)
                continue;
        }
        ::shutdown(fd, SHUT_RDWR);
    }
    ::closedir(dir);
}

std::string lower(std::string text) {
    for (auto& c : text)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Refuses every body whose size is not known before reading it: the library's size limit holds only for
// bodies with a Content-Length, and it inflates compressed bodies without any limit.
httplib::Server::HandlerResponse checkFraming(const httplib::Request& req, httplib::Response& res,
                                              std::size_t maxBody) {
    using R = httplib::Server::HandlerResponse;
    if (req.has_header("Transfer-Encoding")) {
        refuse(res, errors::framing(411, "Chunked request bodies are not accepted; send a Content-Length"));
        return R::Handled;
    }
    if (req.has_header("Content-Encoding") && lower(req.get_header_value("Content-Encoding")) != "identity") {
        refuse(res, errors::framing(415, "Compressed request bodies are not accepted"));
        return R::Handled;
    }
    auto lengths = req.get_header_value_count("Content-Length");
    if (lengths == 0) {
        if (req.method == "POST") {
            refuse(res, errors::framing(411, "A request body needs a Content-Length"));
            return R::Handled;
        }
        return R::Unhandled;
    }
    std::string text = req.get_header_value("Content-Length");
    bool digits = lengths == 1 && !text.empty() && text.size() <= 18;
    for (char c : text)
        digits = digits && std::isdigit(static_cast<unsigned char>(c));
    if (!digits) {
        refuse(res, errors::framing(400, "The Content-Length is not valid"));
        return R::Handled;
    }
    if (std::stoull(text) > maxBody) {
        refuse(res,
               errors::framing(413, "The request body is larger than " + std::to_string(maxBody) + " bytes"));
        return R::Handled;
    }
    return R::Unhandled;
}

std::string messageFor(int status) {
    switch (status) {
    case 404:
        return "Unknown API call";
    case 413:
        return "The request body is too large";
    case 414:
        return "The request address is too long";
    default:
        return status >= 500 ? "Internal server error" : "Malformed request";
    }
}

} // namespace

struct PlayFabService::Http {
    Server server;
};

std::unique_ptr<PlayFabService> PlayFabService::open(ServerSettings settings, std::string& error,
                                                     NowMillis now) {
    try {
        return std::unique_ptr<PlayFabService>(new PlayFabService(std::move(settings), std::move(now)));
    } catch (const std::exception& e) {
        error = e.what();
        return nullptr;
    }
}

PlayFabService::PlayFabService(ServerSettings settings, NowMillis now)
    : settings_(std::move(settings)),
      db_(std::make_unique<Database>(settings_.databasePath, settings_.durability)),
      router_(std::make_unique<CallRouter>(*db_, settings_, now ? std::move(now) : NowMillis(unixMillisNow))),
      http_(std::make_unique<Http>()) {
    auto& svr = http_->server;
    svr.set_tcp_nodelay(true); // without it every small answer waits ~40 ms for a delayed ACK
    svr.set_read_timeout(settings_.idleTimeoutSeconds, 0);
    svr.set_write_timeout(5, 0);
    svr.set_keep_alive_timeout(settings_.idleTimeoutSeconds);
    svr.set_keep_alive_max_count(1000000);
    svr.set_payload_max_length(settings_.maxBodyBytes);
    int threads = settings_.workerThreads;
    svr.new_task_queue = [threads] { return new httplib::ThreadPool(std::size_t(threads)); };

    svr.set_pre_routing_handler(
        [max = settings_.maxBodyBytes](const httplib::Request& req, httplib::Response& res) {
            closeAfterReply = false;
            return checkFraming(req, res, max);
        });
    svr.set_logger([this](const httplib::Request& req, const httplib::Response&) {
        if (closeAfterReply) {
            closeAfterReply = false;
            // The unread body of a refused request would otherwise be read as the next request, and this
            // library keeps the connection despite "Connection: close".
            shutDownConnections(port_, req.remote_addr, req.remote_port);
        }
    });
    svr.set_error_handler(
        httplib::Server::HandlerWithResponse([](const httplib::Request&, httplib::Response& res) {
            if (!res.body.empty())
                return httplib::Server::HandlerResponse::Unhandled;
            ApiError e = res.status >= 500 ? errors::internalServerError()
                                           : errors::framing(res.status, messageFor(res.status));
            e.httpCode = res.status;
            res.set_content(errorEnvelope(e), kJson);
            return httplib::Server::HandlerResponse::Handled;
        }));
    svr.set_exception_handler([](const httplib::Request& req, httplib::Response& res, std::exception_ptr ep) {
        try {
            if (ep)
                std::rethrow_exception(ep);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "zembro-server: %s failed: %s\n", req.path.c_str(), e.what());
        } catch (...) {
            std::fprintf(stderr, "zembro-server: %s failed\n", req.path.c_str());
        }
        res.status = 500;
        res.set_content(errorEnvelope(errors::internalServerError()), kJson);
    });

    svr.Post(R"(/Client/([A-Za-z0-9]+))", [this](const httplib::Request& req, httplib::Response& res) {
        auto started = std::chrono::steady_clock::now();
        IncomingCall call;
        std::string callName = req.matches[1];
        std::string contentType = req.get_header_value("Content-Type");
        std::string ticket = req.get_header_value("X-Authorization");
        call.call = callName;
        call.contentType = contentType;
        if (req.has_header("X-Authorization"))
            call.authorization = ticket;
        call.body = req.body;
        call.reportErrorAsSuccess = lower(req.get_header_value("X-ReportErrorAsSuccess")) == "true";
        CallReply reply = router_->handle(call);
        res.status = reply.httpStatus;
        res.set_content(std::move(reply.body), kJson);
        if (settings_.logRequests) {
            auto ms =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
            std::fprintf(stderr, "%s %s %d %.2f ms\n", callName.c_str(),
                         reply.caller.empty() ? "-" : reply.caller.c_str(), reply.code, ms);
        }
    });
}

PlayFabService::~PlayFabService() {
    stop();
}

int PlayFabService::bind() {
    if (port_ > 0)
        return port_;
    auto& svr = http_->server;
    if (settings_.port == 0)
        port_ = svr.bind_to_any_port("127.0.0.1");
    else
        port_ = svr.bind_to_port("127.0.0.1", settings_.port) ? settings_.port : -1;
    if (port_ > 0)
        svr.widenBacklog();
    else
        port_ = -1;
    return port_;
}

void PlayFabService::run() {
    if (bind() > 0)
        http_->server.listen_after_bind();
}

int PlayFabService::start() {
    if (bind() < 0)
        return -1;
    listenEnded_ = false;
    thread_ = std::thread([this] {
        http_->server.listen_after_bind();
        listenEnded_ = true;
    });
    while (!http_->server.is_running() && !listenEnded_)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return listenEnded_ ? -1 : port_;
}

void PlayFabService::stop() {
    http_->server.stop();
    // Workers wait on idle kept-alive connections until their time-out; end those waits now.
    if (port_ > 0)
        shutDownConnections(port_, "", 0);
    if (thread_.joinable())
        thread_.join();
}

} // namespace zb::services
