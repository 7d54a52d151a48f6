/*
 * Checks and reads JSON that comes from outside the program. The text is first scanned for depth,
 * then parsed into an object, and a RequestReader picks typed fields out of it. A field of the
 * wrong type is reported through fail() and comes back empty, so a handler can read its fields in
 * a row and test ok() once before using them.
 */
#include "services/playfab/json_request.h"

#include <limits>

namespace zb::services {

// Counts open brackets without building any values, and skips strings so that brackets inside them
// do not count: {"a":[1,"]"]} gives 2. The scan ends as soon as `limit` is reached, so a result
// equal to it means at least that deep. Malformed text is not reported here; the parser refuses it
// later.
int jsonNestingDepth(std::string_view text, int limit) {
    int depth = 0;
    int deepest = 0;
    bool inString = false;
    bool escaped = false;
    for (char c : text) {
        if (inString) {
            // A backslash covers just the next character, so an escaped quote does not end the
            // string, while the quote after a doubled backslash does.
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > deepest) {
                deepest = depth;
                if (deepest >= limit)
                    return deepest;
            }
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return deepest;
}

std::variant<nlohmann::json, ApiError> parseRequestBody(std::string_view text) {
    // Must come before the parse, so that overly deep input is refused before a value tree is
    // built for it.
    if (jsonNestingDepth(text) > kMaxJsonDepth)
        return errors::invalidParams("The request body is nested more than 64 levels deep");
    // The false turns off exceptions; bad input, including empty text, comes back as a discarded
    // value instead.
    nlohmann::json body = nlohmann::json::parse(text, nullptr, false);
    if (body.is_discarded())
        return errors::invalidParams("The request body is not valid JSON");
    if (!body.is_object())
        return errors::invalidParams("The request body must be a JSON object");
    return body;
}

// Accepts 2147483647 and refuses 2147483648. A number written as 1.0 is a float to the library and
// is refused as well.
std::optional<std::int32_t> asInt32(const nlohmann::json& value) {
    constexpr auto lo = std::numeric_limits<std::int32_t>::min();
    constexpr auto hi = std::numeric_limits<std::int32_t>::max();
    // The parser stores non-negative integers as unsigned, and is_number_integer is true for those
    // too, so this test has to come first.
    if (value.is_number_unsigned()) {
        auto v = value.get<std::uint64_t>();
        if (v <= std::uint64_t(hi))
            return std::int32_t(v);
        return std::nullopt;
    }
    if (value.is_number_integer()) {
        auto v = value.get<std::int64_t>();
        if (v >= lo && v <= hi)
            return std::int32_t(v);
    }
    return std::nullopt;
}

// Accepts 0 to 4294967295. The signed branch refuses -1 and serves non-negative values that were
// stored as signed.
std::optional<std::uint32_t> asUInt32(const nlohmann::json& value) {
    if (value.is_number_unsigned()) {
        auto v = value.get<std::uint64_t>();
        if (v <= std::numeric_limits<std::uint32_t>::max())
            return std::uint32_t(v);
        return std::nullopt;
    }
    if (value.is_number_integer()) {
        auto v = value.get<std::int64_t>();
        if (v >= 0 && v <= std::int64_t(std::numeric_limits<std::uint32_t>::max()))
            return std::uint32_t(v);
    }
    return std::nullopt;
}

// Treats an explicit null like a missing field, and the readers below inherit that. The pointer
// refers into body_ and is not a copy.
const nlohmann::json* RequestReader::member(const char* name) const {
    auto it = body_.find(name);
    if (it == body_.end() || it->is_null())
        return nullptr;
    return &*it;
}

// Empty means either absent or of the wrong type; only the latter is reported.
std::optional<std::string> RequestReader::string(const char* name) {
    const auto* v = member(name);
    if (!v)
        return std::nullopt;
    if (!v->is_string()) {
        fail(name, std::string("The ") + name + " field must be a string.");
        return std::nullopt;
    }
    return v->get<std::string>();
}

std::string RequestReader::requiredString(const char* name) {
    // Looked up separately so that a field of the wrong type gets only the type message, not
    // "required" as well. An empty string counts as present.
    bool present = member(name) != nullptr;
    auto v = string(name);
    if (!present)
        fail(name, std::string("The ") + name + " field is required.");
    return v.value_or("");
}

std::optional<bool> RequestReader::boolean(const char* name) {
    const auto* v = member(name);
    if (!v)
        return std::nullopt;
    if (!v->is_boolean()) {
        fail(name, std::string("The ") + name + " field must be true or false.");
        return std::nullopt;
    }
    return v->get<bool>();
}

std::optional<std::int32_t> RequestReader::int32(const char* name) {
    const auto* v = member(name);
    if (!v)
        return std::nullopt;
    auto n = asInt32(*v);
    if (!n)
        fail(name, std::string("The ") + name + " field must be a 32-bit integer.");
    return n;
}

std::optional<std::uint32_t> RequestReader::uint32(const char* name) {
    const auto* v = member(name);
    if (!v)
        return std::nullopt;
    auto n = asUInt32(*v);
    if (!n)
        fail(name, std::string("The ") + name + " field must be an unsigned 32-bit integer.");
    return n;
}

// One item that is not a string, null included, fails the whole list. An empty array gives an
// empty list, which differs from no value for a missing field.
std::optional<std::vector<std::string>> RequestReader::stringList(const char* name) {
    const auto* v = member(name);
    if (!v)
        return std::nullopt;
    if (!v->is_array()) {
        fail(name, std::string("The ") + name + " field must be a list of strings.");
        return std::nullopt;
    }
    std::vector<std::string> out;
    for (const auto& item : *v) {
        if (!item.is_string()) {
            fail(name, std::string("The ") + name + " field must be a list of strings.");
            return std::nullopt;
        }
        out.push_back(item.get<std::string>());
    }
    return out;
}

std::optional<std::map<std::string, std::optional<std::string>>>
RequestReader::nullableStringMap(const char* name) {
    const auto* v = member(name);
    if (!v)
        return std::nullopt;
    if (!v->is_object()) {
        fail(name, std::string("The ") + name + " field must be an object of strings.");
        return std::nullopt;
    }
    std::map<std::string, std::optional<std::string>> out;
    for (const auto& [key, value] : v->items()) {
        if (value.is_null()) {
            // The key is kept with no value, so the caller can tell it from a key that was not
            // sent: {"a":"x","b":null} gives two entries, and b is empty.
            out[key] = std::nullopt;
        } else if (value.is_string()) {
            out[key] = value.get<std::string>();
        } else {
            // Reported under the field's name, with the offending key in the message.
            fail(name, "The value of " + key + " must be a string or null.");
            return std::nullopt;
        }
    }
    return out;
}

} // namespace zb::services
