/*
 * Writes an order as JSON text and makes and reads its order ids. toJson() escapes every name and
 * value through appendJsonString(). generate() picks a tick count not used before and encode()
 * turns it into 11 characters; decode() is the strict reverse, and both rely on the same alphabet.
 */
#include "economy/telcom_model.h"

#include <array>
#include <cstdio>

namespace {

void appendJsonString(std::string& out, const std::string& text) {
    out += '"';
    for (unsigned char c : text) {
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (c < 0x20) {
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\u%04x", c);
                out += buf;
            } else {
                out += char(c); // UTF-8 passes as it is
            }
        }
    }
    out += '"';
}

// A character's position is its six-bit value, so reordering these changes what existing ids
// decode to.
constexpr const char* kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_-";

} // namespace

std::string TelComModel::toJson() const {
    const std::array<std::pair<const char*, const std::string*>, 9> members = {{
        {"apiType", &apiType},
        {"appId", &appId},
        {"appUserId", &appUserId},
        {"orderToken", &orderToken},
        {"orderId", &orderId},
        {"productTitle", &productTitle},
        {"channelId", &channelId},
        {"currency", &currency},
        {"amount", &amount},
    }};
    std::string out = "{";
    for (std::size_t i = 0; i < members.size(); ++i) {
        if (i)
            out += ',';
        appendJsonString(out, members[i].first);
        out += ':';
        appendJsonString(out, *members[i].second);
    }
    out += '}';
    return out;
}

namespace order_id {

// Tick count 1 gives the bytes 1, 0, 0 first; their 24 bits split into 0, 16, 0, 0, or "AQAA", and
// the whole id is "AQAAAAAAAAA".
std::string encode(std::uint64_t ticks) {
    std::array<unsigned char, 9> bytes{}; // 8 bytes and a zero pad to a multiple of three
    for (int i = 0; i < 8; ++i)
        bytes[std::size_t(i)] = (ticks >> (8 * i)) & 0xFF;
    std::string out;
    for (std::size_t i = 0; i < 9; i += 3) {
        unsigned v = (unsigned(bytes[i]) << 16) | (unsigned(bytes[i + 1]) << 8) | bytes[i + 2];
        for (int s = 18; s >= 0; s -= 6)
            out += kAlphabet[(v >> s) & 63];
    }
    out.resize(11); // 8 bytes are 11 Base64 characters; the rest was padding
    return out;
}

// On failure ticks is left unchanged.
bool decode(const std::string& id, std::uint64_t& ticks) {
    if (id.size() != 11)
        return false;
    std::uint64_t bits = 0; // little-endian bytes read six bits at a time
    std::array<unsigned char, 9> bytes{};
    unsigned acc = 0;
    int have = 0;
    std::size_t n = 0;
    for (char c : id) {
        const char* at = nullptr;
        for (const char* p = kAlphabet; *p; ++p)
            if (*p == c)
                at = p;
        if (!at)
            return false;
        acc = (acc << 6) | unsigned(at - kAlphabet);
        have += 6;
        // A byte is taken as soon as eight bits are there: after "AQ" twelve are held, the upper
        // eight give 1 and four stay for the next. Older bits shifted up in acc are masked off.
        if (have >= 8) {
            have -= 8;
            bytes[n++] = (acc >> have) & 0xFF;
        }
    }
    // Eleven characters carry 66 bits, two more than 8 bytes need. Those two must be zero, or
    // "AQAAAAAAAAB" would read as the same count as "AQAAAAAAAAA".
    if (n != 8 || (acc & ((1u << have) - 1)) != 0)
        return false;
    for (int i = 7; i >= 0; --i)
        bits = (bits << 8) | bytes[std::size_t(i)];
    ticks = bits;
    return true;
}

std::string generate(std::uint64_t localTicks) {
    static std::uint64_t last = 0;
    // With last at 100, a call with 100 gives 101, and a clock set back to 90 then gives 102.
    std::uint64_t t = localTicks > last ? localTicks : last + 1;
    last = t;
    return encode(t);
}

} // namespace order_id
