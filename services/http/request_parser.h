#pragma once
// Reads a request head (request line and headers) as its bytes arrive, refusing it as soon as it breaks a
// limit or carries a control byte, so a hostile head never grows past the limits in memory. Then decides
// how the body is framed: only by one valid Content-Length.
#include "services/http/http_message.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace zb::services::http {

struct ParseLimits {
    std::size_t maxRequestLine = 8192;
    std::size_t maxHeaderLine = 8192;
    std::size_t maxHeaderCount = 100;
    std::size_t maxHeadBytes = 16384; // request line and every header together
    std::size_t maxBodyBytes = 1u << 20;
};

struct Refusal {
    int status = 400;
    std::string message;
};

// One request head, fed the connection's buffered bytes (always from the start of the request).
class HeadScanner {
public:
    enum class Result { NeedMore, Complete, Refused };

    explicit HeadScanner(const ParseLimits& limits) : limits_(&limits) {}
    // Looks at the bytes not seen yet. On Complete, headBytes() is the length of the head.
    Result scan(std::string_view buffer);
    std::size_t headBytes() const { return end_; }
    bool started() const { return position_ > 0; }
    const Refusal& refusal() const { return refusal_; }
    void reset() {
        position_ = lineStart_ = lines_ = end_ = 0;
        previousWasCr_ = false;
        refusal_ = {};
    }

private:
    Result refuse(int status, std::string message);

    const ParseLimits* limits_;
    std::size_t position_ = 0;
    std::size_t lineStart_ = 0;
    std::size_t lines_ = 0; // complete non-empty lines so far
    bool previousWasCr_ = false;
    std::size_t end_ = 0;
    Refusal refusal_;
};

struct RequestHead {
    Request request; // method, path, query and headers; the body is added once it has arrived
    std::size_t bodyBytes = 0;
    bool keepAlive = true;
    bool expectsContinue = false;
};

// Parses a complete head (as HeadScanner found it) and frames its body; a refusal says why not.
[[nodiscard]] std::optional<RequestHead> parseHead(std::string_view head, const ParseLimits& limits,
                                                   Refusal& refusal);

} // namespace zb::services::http
