/*
 * Runs the HTTP front of the service and hands its calls to the router. open checks the settings
 * and builds the object, whose constructor registers the path prefixes; bind, run and start then
 * put the server on its port. Each call passes through serveCall, which fills an IncomingCall from
 * the request and the response from the router's reply. stop ends the serving and joins the thread
 * that start made, and the destructor calls it.
 */
#include "services/playfab/playfab_service.h"

#include "services/playfab/api_error.h"
#include "services/playfab/time_text.h"

#include <cctype>
#include <chrono>
#include <cstdio>

namespace zb::services {
namespace {

constexpr const char* kJson = "application/json; charset=utf-8";

std::string lower(std::string text) {
    // The cast keeps bytes above 127 from reaching tolower as negative numbers, which it does not
    // accept.
    for (auto& c : text)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

bool isCallName(const std::string& name) {
    if (name.empty() || name.size() > 100)
        return false;
    for (unsigned char c : name)
        if (!std::isalnum(c))
            return false;
    return true;
}

// Requests refused by the connection layer get the PlayFab envelope too.
void writeRefusal(int status, const std::string& message, http::Response& res) {
    // 503 has to be tested before the general >= 500 case, or its message would be lost.
    ApiError e = status == 404   ? errors::unknownCall()
                 : status == 503 ? errors::serviceUnavailable(message)
                 : status >= 500 ? errors::internalServerError()
                                 : errors::framing(status, message);
    e.httpCode = status;
    res.status = status;
    res.contentType = kJson;
    res.body = errorEnvelope(e);
}

} // namespace

std::unique_ptr<PlayFabService> PlayFabService::open(ServerSettings settings, std::string& error,
                                                     NowMillis now) {
    if (settings.pbkdf2Iterations < kMinPbkdf2Iterations) {
        error = "the password hash needs at least " + std::to_string(kMinPbkdf2Iterations) + " iterations";
        return nullptr;
    }
    try {
        // The constructor is private, so make_unique cannot be used here. What it throws, such as
        // a failure to open the database, becomes the error text.
        return std::unique_ptr<PlayFabService>(new PlayFabService(std::move(settings), std::move(now)));
    } catch (const std::exception& e) {
        error = e.what();
        return nullptr;
    }
}

// Members are built in the order the class declares them: db_ needs settings_, and router_ needs
// both, so moving these fields would use them before they exist.
PlayFabService::PlayFabService(ServerSettings settings, NowMillis now)
    : settings_(std::move(settings)),
      db_(std::make_unique<Database>(settings_.databasePath, settings_.durability)),
      router_(
          std::make_unique<CallRouter>(*db_, settings_, now ? std::move(now) : NowMillis(unixMillisNow))) {
    routes_.addPrefix("POST", "/Client/",
                      [this](const http::Request& req, http::Response& res) { serveCall(req, res); });
    routes_.addPrefix("POST", "/Local/",
                      [this](const http::Request& req, http::Response& res) { serveCall(req, res); });
}

void PlayFabService::serveCall(const http::Request& req, http::Response& res) {
    auto started = std::chrono::steady_clock::now();
    // Only two prefixes are routed here, so a path that is not local is a client one. 7 and 8 are
    // the prefix lengths: "/Client/GetTitleData" leaves "GetTitleData".
    const bool local = req.path.compare(0, 7, "/Local/") == 0;
    std::string callName = req.path.substr(local ? 7 : 8);
    if (!isCallName(callName)) {
        writeRefusal(404, "Unknown API call", res);
        return;
    }
    IncomingCall call;
    std::string contentType = req.header("Content-Type");
    std::string ticket = req.header("X-Authorization");
    call.call = callName;
    call.contentType = contentType;
    if (req.hasHeader("X-Authorization"))
        call.authorization = ticket;
    call.body = req.body;
    call.reportErrorAsSuccess = lower(req.header("X-ReportErrorAsSuccess")) == "true";
    call.remoteAddress = req.remoteAddress;
    call.local = local;
    CallReply reply = router_->handle(call);
    res.status = reply.httpStatus;
    res.contentType = kJson;
    res.body = std::move(reply.body);
    for (auto& [name, value] : reply.headers)
        res.setHeader(name, value);
    if (settings_.logRequests) {
        auto ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
        std::fprintf(stderr, "%s %s %d %.2f ms\n", callName.c_str(),
                     reply.caller.empty() ? "-" : reply.caller.c_str(), reply.code, ms);
    }
}

PlayFabService::~PlayFabService() {
    stop();
}

int PlayFabService::bind() {
    // http_ stays set only after a successful bind, so run and start can call this again and get
    // the same port.
    if (http_)
        return port_;
    http::ServerLimits limits = settings_.http;
    // These three replace whatever settings_.http holds for the same limits; the idle time goes
    // from seconds to milliseconds, 2 becoming 2000.
    limits.idleTimeoutMs = settings_.idleTimeoutSeconds * 1000;
    limits.workerThreads = settings_.workerThreads;
    limits.parse.maxBodyBytes = settings_.maxBodyBytes;
    http_ = std::make_unique<http::HttpServer>(routes_, limits, writeRefusal);
    port_ = http_->bind("127.0.0.1", settings_.port);
    if (port_ <= 0) {
        http_.reset();
        port_ = -1;
    }
    return port_;
}

void PlayFabService::run() {
    if (bind() > 0)
        http_->run();
}

int PlayFabService::start() {
    if (bind() < 0)
        return -1;
    // Cleared before the thread starts, so a true left by an earlier run cannot end the wait
    // below.
    listenEnded_ = false;
    thread_ = std::thread([this] {
        http_->run();
        listenEnded_ = true;
    });
    // Without the second test, a run that returned at once would leave this loop waiting forever.
    while (!http_->running() && !listenEnded_)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return listenEnded_ ? -1 : port_;
}

void PlayFabService::stop() {
    if (http_)
        http_->stop();
    // The join comes after http_->stop(), since the thread stays in run until the serving ends. A
    // second stop finds nothing to join.
    if (thread_.joinable())
        thread_.join();
}

} // namespace zb::services
