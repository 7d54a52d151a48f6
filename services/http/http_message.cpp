/*
 * Holds the text side of HTTP messages: case-blind header lookup on a request, and the turning of
 * a response into the bytes sent to the client. The lookups share one comparison, which serialize
 * also uses to keep a route's extra headers from clashing with those it writes itself.
 */
#include "services/http/http_message.h"

#include <cctype>

namespace zb::services::http {

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    // Unequal lengths end it here, so the loop can index both views with one counter.
    if (a.size() != b.size())
        return false;
    // The cast matters: std::tolower is undefined for negative values, which a plain char above
    // 127 can be.
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

bool Request::hasHeader(std::string_view name) const {
    return headerCount(name) > 0;
}

// An absent header and one with an empty value both give ""; hasHeader tells them apart.
std::string Request::header(std::string_view name) const {
    for (const auto& [n, v] : headers)
        if (equalsIgnoringCase(n, name))
            return v;
    return {};
}

// Counts repeats, so a caller can notice a header sent twice where the lookup by name would show
// just the first.
std::size_t Request::headerCount(std::string_view name) const {
    std::size_t count = 0;
    for (const auto& [n, v] : headers)
        count += equalsIgnoringCase(n, name) ? 1 : 0;
    return count;
}

const char* reasonPhrase(int status) {
    switch (status) {
    case 100:
        return "Continue";
    case 200:
        return "OK";
    case 400:
        return "Bad Request";
    case 401:
        return "Unauthorized";
    case 403:
        return "Forbidden";
    case 404:
        return "Not Found";
    case 405:
        return "Method Not Allowed";
    case 408:
        return "Request Timeout";
    case 411:
        return "Length Required";
    case 413:
        return "Payload Too Large";
    case 414:
        return "URI Too Long";
    case 415:
        return "Unsupported Media Type";
    case 429:
        return "Too Many Requests";
    case 431:
        return "Request Header Fields Too Large";
    case 500:
        return "Internal Server Error";
    case 503:
        return "Service Unavailable";
    case 505:
        return "HTTP Version Not Supported";
    default:
        // Unlisted codes borrow the phrase of their class: 502 gives "Internal Server Error", 418
        // gives "Bad Request", 204 gives "OK". The number sent is unchanged.
        return status >= 500 ? "Internal Server Error" : status >= 400 ? "Bad Request" : "OK";
    }
}

namespace {
// Without this, a line break inside a value would start a new header line: "a\r\nb" goes out as
// "ab".
void appendClean(std::string& out, std::string_view text) {
    for (char c : text)
        if (c != '\r' && c != '\n')
            out.push_back(c);
}
} // namespace

std::string serialize(const Response& response, bool keepAlive) {
    std::string out;
    out.reserve(160 + response.body.size());
    out += "HTTP/1.1 " + std::to_string(response.status) + " " + reasonPhrase(response.status) + "\r\n";
    if (!response.contentType.empty()) {
        out += "Content-Type: ";
        appendClean(out, response.contentType);
        out += "\r\n";
    }
    out += "Content-Length: " + std::to_string(response.body.size()) + "\r\n";
    out += keepAlive ? "Connection: keep-alive\r\n" : "Connection: close\r\n";
    for (const auto& [name, value] : response.headers) {
        // These three are already written above from the response itself. A second Content-Length
        // or Connection could contradict the real framing, so a route's own copy is dropped.
        if (equalsIgnoringCase(name, "Content-Length") || equalsIgnoringCase(name, "Connection") ||
            equalsIgnoringCase(name, "Content-Type"))
            continue;
        appendClean(out, name);
        out += ": ";
        appendClean(out, value);
        out += "\r\n";
    }
    out += "\r\n";
    out += response.body;
    return out;
}

} // namespace zb::services::http
