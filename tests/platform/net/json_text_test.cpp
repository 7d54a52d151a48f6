/*
 * Checks reading a JSON object into a flat map of text and writing such a map back. Strings are
 * unescaped, other values keep their JSON text and null becomes empty. Anything that is not one
 * complete, valid object within the nesting limit gives no map at all, as opposed to an empty one.
 */
#include "platform/net/json_text.h"

#include <gtest/gtest.h>

namespace zb {
namespace {

using Map = std::map<std::string, std::string>;

// The outer object counts as one level, so depth 64 has 63 brackets around the 1; that is the
// deepest text accepted.
std::string nested(int depth) {
    std::string inner = "1";
    for (int i = 1; i < depth; ++i)
        inner = "[" + inner + "]";
    return "{\"a\":" + inner + "}";
}

TEST(JsonText, ReadsObjectsIntoTextMaps) {
    struct Case {
        std::string text;
        std::optional<Map> expected;
    };
    const Case cases[] = {
        {R"({"version":"1.0.3","status":"OK"})", Map{{"status", "OK"}, {"version", "1.0.3"}}},
        {R"({"n":12,"f":2.5,"b":true,"z":null,"o":{"x":1},"l":[1,"a"]})",
         Map{{"b", "true"}, {"f", "2.5"}, {"l", "[1,\"a\"]"}, {"n", "12"}, {"o", "{\"x\":1}"}, {"z", ""}}},
        {R"({"url":"https://pay.example/\u00e9?a=1&b=2"})", Map{{"url", "https://pay.example/é?a=1&b=2"}}},
        {"{}", Map{}},
        {R"(["version"])", std::nullopt},
        {R"("text")", std::nullopt},
        {R"({"version":"1.0")", std::nullopt},
        {"", std::nullopt},
        {"<html></html>", std::nullopt},
        {"{\"a\":\"\xff\"}", std::nullopt},
        {nested(64), Map{{"a", std::string(63, '[') + "1" + std::string(63, ']')}}},
        {nested(65), std::nullopt},
        {"{\"a\":" + std::string(100000, '[') + std::string(100000, ']') + "}", std::nullopt},
    };
    for (const auto& c : cases) {
        // The trace is cut to 80 characters because one case is over 200,000 long.
        SCOPED_TRACE(c.text.substr(0, 80));
        EXPECT_EQ(readJsonObject(c.text), c.expected);
    }
}

TEST(JsonText, WritesWhatItReads) {
    // The quotes, the line break and the letter outside ASCII must survive escaping on the way out
    // and back.
    Map order = {{"amount", "1000"}, {"msisdn", "+46 70 \"123\""}, {"name", "Zoë\n"}};
    std::string text = writeJsonObject(order);
    EXPECT_EQ(readJsonObject(text), order);
    EXPECT_EQ(writeJsonObject({}), "{}");
}

} // namespace
} // namespace zb
