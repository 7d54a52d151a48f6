/*
 * Shifts text by decoding UTF-8 to 16-bit units, adding a constant to each unit and encoding the
 * result again. Both public functions go through `moved`, with opposite signs, so one undoes the
 * other; only unshiftAddress checks the range of the shift.
 */
#include "online/shifted_address.h"

#include <vector>

namespace zb::online {
namespace {

// UTF-8 to UTF-16 code units; a malformed byte stands for itself (as U+FFFD would hide the fault).
std::vector<std::uint16_t> toUnits(const std::string& text) {
    std::vector<std::uint16_t> units;
    for (std::size_t i = 0; i < text.size();) {
        auto b = static_cast<unsigned char>(text[i]);
        std::uint32_t cp = b;
        std::size_t extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : 0;
        if (extra > 0 && i + extra < text.size()) {
            // The mask strips the length bits of the lead byte, and each following byte adds six
            // bits: E2 82 AC starts as 2, becomes 0x82, then 0x20AC.
            cp = b & (0x3F >> extra);
            for (std::size_t k = 1; k <= extra; ++k)
                cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        }
        i += extra + 1;
        if (cp >= 0x10000) {
            // Splits a code point above 16 bits into a surrogate pair: U+1F600 leaves 0xF600,
            // giving D83D and DE00.
            cp -= 0x10000;
            units.push_back(std::uint16_t(0xD800 + (cp >> 10)));
            units.push_back(std::uint16_t(0xDC00 + (cp & 0x3FF)));
        } else {
            units.push_back(std::uint16_t(cp));
        }
    }
    return units;
}

void appendUtf8(std::string& out, std::uint32_t cp) {
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xF0 | (cp >> 18));
        out += char(0x80 | ((cp >> 12) & 0x3F));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
}

std::string fromUnits(const std::vector<std::uint16_t>& units) {
    std::string out;
    for (std::size_t i = 0; i < units.size(); ++i) {
        std::uint32_t u = units[i];
        // Only a high unit followed by a low one is joined. Shifting can produce a lone surrogate,
        // which is encoded as three bytes so that toUnits gets the same unit back.
        if (u >= 0xD800 && u < 0xDC00 && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
            units[i + 1] < 0xE000)
            appendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (units[++i] - 0xDC00));
        else
            appendUtf8(out, u);
    }
    return out;
}

std::string moved(const std::string& text, std::int64_t by) {
    auto units = toUnits(text);
    // Brings a negative shift into 0 to 65535, since % keeps the sign: -7 becomes 65529, and 111 +
    // 65529 wraps to 104, turning "o" back into "h".
    std::uint16_t step = std::uint16_t(((by % 65536) + 65536) % 65536);
    for (auto& u : units)
        u = std::uint16_t(u + step);
    return fromUnits(units);
}

} // namespace

std::optional<std::string> unshiftAddress(const std::string& shifted, std::int64_t shift) {
    const std::int64_t length = std::int64_t(toUnits(shifted).size());
    const std::int64_t limit = 2147483648LL; // 2^31
    // Length counts 16-bit units, not bytes. For 10 units the accepted shifts run from -2147483638
    // to 2147483637.
    if (shift < length - limit || shift > limit - 1 - length)
        return std::nullopt;
    return moved(shifted, -shift);
}

std::string shiftAddress(const std::string& address, std::int64_t shift) {
    return moved(address, shift);
}

} // namespace zb::online
