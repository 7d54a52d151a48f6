#pragma once
// Web requests: GET and POST with headers and a UTF-8 body, answered through a callback that runs inside
// WebClient::poll(), which the engine calls once a frame on the main loop.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace zb {

enum class WebResult {
    Success,             // an answer with a status below 400
    ConnectionError,     // no answer: refused, unreachable, timed out, TLS failure
    ProtocolError,       // an answer with a status of 400 or more (its text is still given)
    DataProcessingError, // an answer that could not be taken in (larger than the request allows)
};

struct WebRequest {
    std::string method = "GET";
    std::string url;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    double timeoutSeconds = 10;
    std::size_t maxResponseBytes = 8u << 20;
    double startDelaySeconds = 0; // the transfer starts this long after send() (a retry's back-off)

    static WebRequest get(std::string url);
    static WebRequest post(std::string url, std::string body,
                           std::string contentType = "application/json; charset=utf-8");
    WebRequest& header(std::string name, std::string value);
};

struct WebResponse {
    WebResult result = WebResult::ConnectionError;
    long responseCode = 0;                      // HTTP status; 0 when there was no answer
    std::string text;                           // the downloaded body
    std::string error;                          // what went wrong, empty on success
    std::map<std::string, std::string> headers; // names in lower case
    bool unanswered = false; // the server took the request and closed the connection without a byte of answer

    std::string header(const std::string& lowerCaseName) const;
};

using WebRequestId = std::uint64_t;

class WebClient {
public:
    using Callback = std::function<void(const WebResponse&)>;

    WebClient();
    ~WebClient(); // drops every pending request without calling back
    WebClient(const WebClient&) = delete;
    WebClient& operator=(const WebClient&) = delete;

    // The process-wide client the engine polls.
    static WebClient& shared();

    // Starts a request; its callback runs in a later poll(), never inside send().
    WebRequestId send(WebRequest request, Callback callback);
    // Drops a pending request; its callback will not run. False if it had already finished.
    bool cancel(WebRequestId id);
    // Moves transfers on and runs the callbacks of those that ended. `waitMillis` > 0 first waits up to
    // that long for network activity (headless runs and tests); the frame loop passes 0.
    void poll(int waitMillis = 0);
    // Moves transfers on for at most `seconds`, waiting on their sockets, without running any callback:
    // a frame loop spends the time between two frames here. True as soon as a transfer has ended (its
    // callback runs in the next poll), false when the time passed or nothing is in flight.
    bool waitForResults(double seconds);
    std::size_t pending() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace zb
