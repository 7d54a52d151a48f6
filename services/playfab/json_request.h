#pragma once
// Reading request bodies safely: a nesting limit checked before any value is built (deep values crash
// nlohmann-json when copied), and typed member readers that check int32 ranges instead of wrapping.
#include "services/playfab/api_error.h"

#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace zb::services {

inline constexpr int kMaxJsonDepth = 64;

// Deepest nesting of arrays and objects in `text` (strings are skipped); stops counting past `limit`.
int jsonNestingDepth(std::string_view text, int limit = kMaxJsonDepth + 1);

// The body as a JSON object, or the InvalidParams error that refuses it.
[[nodiscard]] std::variant<nlohmann::json, ApiError> parseRequestBody(std::string_view text);

// Typed access to a request's members. Each reader notes a detail for a member of the wrong type;
// absent and null members read as "no value".
class RequestReader {
public:
    explicit RequestReader(const nlohmann::json& body) : body_(body) {}

    [[nodiscard]] std::optional<std::string> string(const char* name);
    [[nodiscard]] std::string requiredString(const char* name);
    [[nodiscard]] std::optional<bool> boolean(const char* name);
    [[nodiscard]] std::optional<std::int32_t> int32(const char* name);
    [[nodiscard]] std::optional<std::uint32_t> uint32(const char* name);
    [[nodiscard]] std::optional<std::vector<std::string>> stringList(const char* name);
    // An object of member -> text or null (null: no value).
    std::optional<std::map<std::string, std::optional<std::string>>> nullableStringMap(const char* name);
    const nlohmann::json* member(const char* name) const;

    void fail(const std::string& member, std::string message) { error_.detail(member, std::move(message)); }
    bool ok() const { return error_.errorDetails.empty(); }
    const ApiError& error() const { return error_; }

private:
    const nlohmann::json& body_;
    ApiError error_ = errors::invalidParams();
};

// int32 reading shared by the request reader and nested objects (statistic updates).
[[nodiscard]] std::optional<std::int32_t> asInt32(const nlohmann::json& value);
[[nodiscard]] std::optional<std::uint32_t> asUInt32(const nlohmann::json& value);

} // namespace zb::services
