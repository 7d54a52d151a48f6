#pragma once
// A request as the connection layer hands it to a route, and the answer the route fills in.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zb::services::http {

using HeaderList = std::vector<std::pair<std::string, std::string>>;

struct Request {
    std::string method;
    std::string path;  // the target up to '?'
    std::string query; // after '?', without it
    HeaderList headers;
    std::string body;
    std::string remoteAddress; // "127.0.0.1"
    int remotePort = 0;

    // Header names compare without regard to case.
    bool hasHeader(std::string_view name) const;
    std::string header(std::string_view name) const; // the first one, or ""
    std::size_t headerCount(std::string_view name) const;
};

struct Response {
    int status = 200;
    std::string contentType = "application/json; charset=utf-8";
    std::string body;
    HeaderList headers;
    bool closeConnection = false;

    void setHeader(std::string name, std::string value) {
        headers.emplace_back(std::move(name), std::move(value));
    }
};

bool equalsIgnoringCase(std::string_view a, std::string_view b);
// "Not Found" for 404, ...
const char* reasonPhrase(int status);
// The status line, headers and body as sent on the wire. Header text is stripped of CR and LF.
std::string serialize(const Response& response, bool keepAlive);

} // namespace zb::services::http
