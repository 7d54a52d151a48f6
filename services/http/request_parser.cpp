/*
 * Turns the raw bytes of a request head into a Request and the size of its body, in two passes.
 * HeadScanner walks the buffer as it grows and keeps its position between calls, so sizes, control
 * bytes and line endings are judged without starting over. Once it reports Complete, parseHead
 * splits the finished head into lines and leaves those checks to the scanner. Both stop at the
 * first problem and hand back a status and a message for the answer.
 */
#include "services/http/request_parser.h"

#include <cctype>

namespace zb::services::http {
namespace {

// Letters, digits and the marks below are what HTTP allows in a method or header name. The
// parameter is unsigned because std::isalnum is undefined for the negative values a plain char can
// hold.
bool isTokenChar(unsigned char c) {
    if (std::isalnum(c))
        return true;
    switch (c) {
    case '!':
    case '#':
    case '$':
    case '%':
    case '&':
    case '\'':
    case '*':
    case '+':
    case '-':
    case '.':
    case '^':
    case '_':
    case '`':
    case '|':
    case '~':
        return true;
    default:
        return false;
    }
}

bool isToken(std::string_view text) {
    if (text.empty())
        return false;
    for (unsigned char c : text)
        if (!isTokenChar(c))
            return false;
    return true;
}

std::string_view trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

std::string lower(std::string_view text) {
    std::string out(text);
    for (auto& c : out)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Whether a comma-separated header value lists `token`.
bool listsToken(std::string_view value, std::string_view token) {
    // Each round tests the part before the next comma, then cuts it off. In "keep-alive, Upgrade"
    // the second part still has its leading space, which trim() removes before the comparison.
    while (!value.empty()) {
        auto comma = value.find(',');
        if (equalsIgnoringCase(trim(value.substr(0, comma)), token))
            return true;
        if (comma == std::string_view::npos)
            break;
        value.remove_prefix(comma + 1);
    }
    return false;
}

} // namespace

HeadScanner::Result HeadScanner::refuse(int status, std::string message) {
    refusal_ = {status, std::move(message)};
    return Result::Refused;
}

// Resumes at position_, so each call must pass the same bytes as before with the new ones added
// behind. After Complete the position still rests on the final newline; reset() has to come before
// the next request is scanned, or its line lengths would be counted from a start beyond the
// position.
HeadScanner::Result HeadScanner::scan(std::string_view buffer) {
    for (; position_ < buffer.size(); ++position_) {
        unsigned char c = static_cast<unsigned char>(buffer[position_]);
        if (previousWasCr_ && c != '\n')
            return refuse(400, "A carriage return must end a line");
        previousWasCr_ = c == '\r';
        if (c == '\n') {
            std::size_t length = position_ - lineStart_;
            if (length > 0 && buffer[position_ - 1] == '\r')
                --length;
            lineStart_ = position_ + 1;
            if (length == 0) {
                // With CRLF endings the newlines fall at positions 1, 3, 5 and 7, so four empty
                // lines pass and the fifth, at 9, is refused.
                if (lines_ == 0) {
                    // Empty lines before a request line are ignored, a few of them.
                    if (position_ >= 8)
                        return refuse(400, "Malformed request");
                    continue;
                }
                end_ = position_ + 1;
                return Result::Complete;
            }
            ++lines_;
            // lines_ counts the request line too, hence the minus one: with a limit of 100, the
            // header that raises lines_ to 102 is refused.
            if (lines_ - 1 > limits_->maxHeaderCount)
                return refuse(431, "The request has more than " + std::to_string(limits_->maxHeaderCount) +
                                       " headers");
            continue;
        }
        if ((c < 0x20 && c != '\t' && c != '\r') || c == 0x7f)
            return refuse(400, "The request head holds a control byte");
        if (c == '\r')
            continue; // a line's length does not count its ending
        // Measured at every byte rather than at the newline, so a line that never ends is refused
        // as soon as it is one byte too long.
        std::size_t length = position_ + 1 - lineStart_;
        if (lines_ == 0 && length > limits_->maxRequestLine)
            return refuse(414, "The request line is longer than " + std::to_string(limits_->maxRequestLine) +
                                   " bytes");
        if (lines_ > 0 && length > limits_->maxHeaderLine)
            return refuse(431, "A header line is longer than " + std::to_string(limits_->maxHeaderLine) +
                                   " bytes");
        if (position_ + 1 > limits_->maxHeadBytes)
            return refuse(431, "The request headers are larger than " +
                                   std::to_string(limits_->maxHeadBytes) + " bytes");
    }
    return Result::NeedMore;
}

std::optional<RequestHead> parseHead(std::string_view head, const ParseLimits& limits, Refusal& refusal) {
    auto fail = [&](int status, std::string message) -> std::optional<RequestHead> {
        refusal = {status, std::move(message)};
        return std::nullopt;
    };
    RequestHead out;
    Request& req = out.request;
    bool first = true;
    bool http10 = false;
    while (!head.empty()) {
        auto newline = head.find('\n');
        std::string_view line = head.substr(0, newline);
        head.remove_prefix(newline == std::string_view::npos ? head.size() : newline + 1);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (line.empty()) {
            if (first)
                continue; // empty lines before the request line
            break;
        }
        if (first) {
            first = false;
            auto sp1 = line.find(' ');
            // Exactly two spaces must split the line into method, target and version; a missing
            // one or a third is malformed.
            auto sp2 = sp1 == std::string_view::npos ? sp1 : line.find(' ', sp1 + 1);
            if (sp2 == std::string_view::npos || line.find(' ', sp2 + 1) != std::string_view::npos)
                return fail(400, "Malformed request");
            std::string_view method = line.substr(0, sp1);
            std::string_view target = line.substr(sp1 + 1, sp2 - sp1 - 1);
            std::string_view version = line.substr(sp2 + 1);
            if (!isToken(method) || target.empty() || target.front() != '/' ||
                target.find('\t') != std::string_view::npos)
                return fail(400, "Malformed request");
            if (version == "HTTP/1.0")
                http10 = true;
            else if (version != "HTTP/1.1")
                return fail(400, "Malformed request");
            req.method = std::string(method);
            auto q = target.find('?');
            req.path = std::string(target.substr(0, q));
            if (q != std::string_view::npos)
                req.query = std::string(target.substr(q + 1));
            continue;
        }
        if (line.front() == ' ' || line.front() == '\t')
            return fail(400, "Folded header lines are not accepted");
        // A space is no token character, so "Name : value", with a space before the colon, is
        // refused here too.
        auto colon = line.find(':');
        if (colon == std::string_view::npos || !isToken(line.substr(0, colon)))
            return fail(400, "Malformed header line");
        req.headers.emplace_back(std::string(line.substr(0, colon)),
                                 std::string(trim(line.substr(colon + 1))));
    }
    if (first)
        return fail(400, "Malformed request");

    std::string connection = req.header("Connection");
    // HTTP/1.1 keeps the connection unless told to close it; HTTP/1.0 closes it unless told to
    // keep it.
    out.keepAlive = http10 ? listsToken(connection, "keep-alive") : !listsToken(connection, "close");
    out.expectsContinue = !http10 && equalsIgnoringCase(req.header("Expect"), "100-continue");

    // Only bodies whose size is known before reading them are taken.
    if (req.hasHeader("Transfer-Encoding"))
        return fail(411, "Chunked request bodies are not accepted; send a Content-Length");
    if (req.hasHeader("Content-Encoding") && lower(req.header("Content-Encoding")) != "identity")
        return fail(415, "Compressed request bodies are not accepted");
    auto lengths = req.headerCount("Content-Length");
    if (lengths == 0) {
        // Without a length the body counts as empty, which is accepted only for methods other than
        // these three.
        if (req.method == "POST" || req.method == "PUT" || req.method == "PATCH")
            return fail(411, "A request body needs a Content-Length");
        return out;
    }
    std::string text = req.header("Content-Length");
    // Two Content-Length headers could disagree on where the body ends, so only one is accepted.
    // Eighteen digits stay below 10^18, which fits in 64 bits, so std::stoull cannot overflow; the
    // digit test keeps out the signs and spaces that stoull would take.
    bool digits = lengths == 1 && !text.empty() && text.size() <= 18;
    for (char c : text)
        digits = digits && std::isdigit(static_cast<unsigned char>(c));
    if (!digits)
        return fail(400, "The Content-Length is not valid");
    auto length = std::stoull(text);
    if (length > limits.maxBodyBytes)
        return fail(413, "The request body is larger than " + std::to_string(limits.maxBodyBytes) + " bytes");
    out.bodyBytes = std::size_t(length);
    return out;
}

} // namespace zb::services::http
