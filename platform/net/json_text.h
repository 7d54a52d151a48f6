#pragma once
// A small JSON reader and writer for the remote documents the game reads and posts.
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace zb {

// The members of a JSON object as texts: strings as they are, other values as their JSON text
// ("12", "true", "{...}"), null as "". Nothing when `text` is not a JSON object or is nested too deep.
[[nodiscard]] std::optional<std::map<std::string, std::string>> readJsonObject(std::string_view text);

// A JSON object of text members.
std::string writeJsonObject(const std::map<std::string, std::string>& members);

// Deepest nesting of arrays and objects in `text`, strings skipped; stops counting at `limit`.
int jsonNestingDepth(std::string_view text, int limit);

} // namespace zb
