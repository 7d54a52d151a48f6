/*
 * Turns the player's numbers into the text kept in the user data and reads that text back. Reading
 * is strict: once white space and a leading plus are dropped, the whole text must be a number,
 * otherwise the result is empty. Cue records are split at ";" and go through parseInt piece by
 * piece. No state is kept between calls.
 */
#include "online/user_data_text.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

namespace zb::userdata {
namespace {
std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r' || s.front() == '\n'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n'))
        s.remove_suffix(1);
    return s;
}
} // namespace

std::string intText(std::int32_t value) {
    return std::to_string(value);
}

std::string floatText(float value) {
    // Seven significant digits, as the game's float-to-text conversion writes a float: 1.84f + 0.35f is
    // "2.19", not "2.1900001".
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.7g", double(value));
    return buffer;
}

std::optional<std::int32_t> parseInt(std::string_view text) {
    text = trim(text);
    // from_chars accepts a minus sign but no plus, so a leading plus is dropped first.
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    std::int32_t value = 0;
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The number must reach the end of the text: "12a" fails although 12 was read. A value outside
    // int32 fails through ec.
    if (text.empty() || ec != std::errc() || p != text.data() + text.size())
        return std::nullopt;
    return value;
}

std::optional<float> parseFloat(std::string_view text) {
    text = trim(text);
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    float value = 0;
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars also reads "inf" and "nan", which the isfinite test turns away.
    if (text.empty() || ec != std::errc() || p != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::string cueInUseRecord(std::int32_t index, std::int32_t power, std::int32_t aim, std::int32_t time) {
    return "'" + intText(index) + "';'" + intText(power) + "';'" + intText(aim) + "';'" + intText(time) + "'";
}

std::string appendCue(const std::string& list, std::int32_t index) {
    return list + ";'" + intText(index) + "'";
}

bool ownsCue(const std::string& list, std::int32_t index) {
    // The quotes are part of the search, so cue 1 is not found in a list that holds just '12'.
    return list.find("'" + intText(index) + "'") != std::string::npos;
}

std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> out;
    std::size_t start = 0;
    for (;;) {
        auto at = text.find(separator, start);
        // Empty pieces are kept: "a;" gives "a" and "", and an empty text gives one empty piece.
        out.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos)
            return out;
        start = at + 1;
    }
}

CueInUse readCueInUse(const std::vector<std::string>& pieces) {
    CueInUse out;
    for (std::size_t i = 0; i < 4; ++i) {
        if (i >= pieces.size())
            return out;
        std::string piece = pieces[i];
        std::erase(piece, '\'');
        auto v = parseInt(piece);
        if (!v)
            return out;
        // "'2';'5';'x';'10'" ends with the values 2, 5, 0, 0 and parsed 2.
        out.values[i] = *v;
        out.parsed = int(i) + 1;
    }
    return out;
}

CueInUse readCueInUse(const std::string& record) {
    return readCueInUse(split(record, ';'));
}

} // namespace zb::userdata
