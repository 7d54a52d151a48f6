#pragma once
// The exact text forms of the user-data values, and the reading rules. A value that does not parse makes
// the reader stop at that key, so each parse returns nothing on failure.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zb::userdata {

// Decimal text of an int32: no separators, "-" for negatives.
std::string intText(std::int32_t value);
// The level as the standard float-to-text conversion writes it: "1", "1.84", "2.19".
std::string floatText(float value);

// An int32 in decimal, optionally signed and surrounded by white space; nothing when it is not one.
[[nodiscard]] std::optional<std::int32_t> parseInt(std::string_view text);
[[nodiscard]] std::optional<float> parseFloat(std::string_view text);

// "'2';'5';'4';'10'": the cue-in-use record of the four numbers.
std::string cueInUseRecord(std::int32_t index, std::int32_t power, std::int32_t aim, std::int32_t time);
// The owned-cue list with one more cue: old + ";'" + index + "'".
std::string appendCue(const std::string& list, std::int32_t index);
// Whether the owned-cue list holds cue `index` (in single quotes).
[[nodiscard]] bool ownsCue(const std::string& list, std::int32_t index);

std::vector<std::string> split(const std::string& text, char separator);

// The cue-in-use record read into the four numbers in order. Pieces after the fourth are ignored; each is
// parsed after every "'" is removed. Reading stops at the first piece that is missing or not a number:
// `parsed` says how many of the four were read.
struct CueInUse {
    std::array<std::int32_t, 4> values{};
    int parsed = 0;
    bool complete() const { return parsed == 4; }
};
[[nodiscard]] CueInUse readCueInUse(const std::string& record);
[[nodiscard]] CueInUse readCueInUse(const std::vector<std::string>& pieces);

} // namespace zb::userdata
