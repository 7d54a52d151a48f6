/*
 * Turns the text of a JSON object into a flat map of strings and back. Reading first scans the raw
 * text for its nesting depth, then parses it, and flattens just the top level: nested arrays and
 * objects stay as JSON text.
 */
#include "platform/net/json_text.h"

#include <nlohmann/json.hpp>

namespace zb {

int jsonNestingDepth(std::string_view text, int limit) {
    int depth = 0;
    int deepest = 0;
    bool inString = false;
    bool escaped = false;
    for (char c : text) {
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // The count rises before the test, so with limit 65 the 65th open bracket returns 65
            // at once, which the reader refuses, while 64 levels pass.
            deepest = std::max(deepest, ++depth);
            if (deepest >= limit)
                return deepest;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return deepest;
}

std::optional<std::map<std::string, std::string>> readJsonObject(std::string_view text) {
    // Deep values crash nlohmann-json when copied or printed, so they are refused before parsing.
    if (jsonNestingDepth(text, 65) > 64)
        return std::nullopt;
    // With exceptions off, malformed text comes back as a discarded value, tested below.
    auto value = nlohmann::json::parse(text, nullptr, false);
    if (value.is_discarded() || !value.is_object())
        return std::nullopt;
    std::map<std::string, std::string> out;
    for (const auto& [key, member] : value.items()) {
        if (member.is_string())
            out[key] = member.get<std::string>();
        else if (member.is_null())
            out[key] = "";
        else
            out[key] = member.dump();
    }
    return out;
}

std::string writeJsonObject(const std::map<std::string, std::string>& members) {
    nlohmann::json out = nlohmann::json::object();
    for (const auto& [key, value] : members)
        out[key] = value;
    // Compact output; the replace handler puts U+FFFD for invalid UTF-8, where the default would
    // throw.
    return out.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

} // namespace zb
