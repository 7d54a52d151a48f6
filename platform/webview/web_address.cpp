/*
 * Judges addresses by their text alone, without any lookup. hostOf() cuts out the host,
 * isWebAddress() and isLoopback() build on it, and isSafeEndpoint() combines the checks.
 */
#include "platform/webview/web_address.h"

#include <cctype>

namespace zb::web {
namespace {

std::string lower(std::string s) {
    for (auto& c : s)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// The host of an http(s) address, or empty.
std::string hostOf(const std::string& url) {
    std::string l = lower(url);
    std::size_t start = l.rfind("https://", 0) == 0 ? 8 : l.rfind("http://", 0) == 0 ? 7 : std::string::npos;
    if (start == std::string::npos)
        return {};
    std::size_t end = l.find_first_of("/?#", start);
    std::string authority = l.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (auto at = authority.rfind('@'); at != std::string::npos)
        authority = authority.substr(at + 1);
    // A bracketed IPv6 host has colons of its own, so it is cut at the bracket, which is kept, and
    // not at the first colon.
    if (!authority.empty() && authority.front() == '[') {
        auto close = authority.find(']');
        return close == std::string::npos ? std::string() : authority.substr(0, close + 1);
    }
    return authority.substr(0, authority.find(':'));
}

} // namespace

bool isWebAddress(const std::string& url) {
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7F)
            return false;
    return !hostOf(url).empty();
}

bool isHttps(const std::string& url) {
    return lower(url).rfind("https://", 0) == 0;
}

bool isLoopback(const std::string& url) {
    std::string host = hostOf(url);
    if (host == "localhost" || host == "[::1]")
        return true;
    // 127.x.y.z, written as four numbers (127.0.0.1.example.com is somebody else's host).
    int parts = 0, digits = 0;
    for (char c : host) {
        if (c == '.') {
            if (digits == 0)
                return false;
            // A dot must follow at least one digit, so "127..0.1" fails here; the last number is
            // checked after the loop.
            ++parts;
            digits = 0;
        } else if (std::isdigit(static_cast<unsigned char>(c)) && digits < 3) {
            ++digits;
        } else {
            return false;
        }
    }
    return parts == 3 && digits > 0 && host.rfind("127.", 0) == 0;
}

bool isSafeEndpoint(const std::string& url) {
    return isWebAddress(url) && (isHttps(url) || isLoopback(url));
}

} // namespace zb::web
