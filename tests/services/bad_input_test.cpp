// Tables of hostile or broken requests (whole requests, and bodies a call cannot take): each gets its
// documented status in the PlayFab envelope, none a 5xx, and nothing is written.
#include "test_server.h"

#include <gtest/gtest.h>

namespace zb::test {
namespace {

using nlohmann::json;

// Every header in `headers` must end in its own CRLF, because only the blank line that closes the
// head is added here. No length is worked out either, so a caller can send a missing, wrong or
// repeated one.
std::string request(const std::string& call, const std::string& headers, const std::string& body) {
    return "POST /Client/" + call + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" + headers + "\r\n" + body;
}

// The well-formed counterpart of request(): Content-Length is taken from the body itself, so a
// refusal of such a request is about its content or size and not its framing. An empty ticket
// leaves the X-Authorization header out altogether instead of sending an empty one.
std::string jsonPost(const std::string& call, const std::string& body, const std::string& ticket = "",
                     const std::string& contentType = "application/json") {
    std::string headers = "Content-Type: " + contentType +
                          "\r\nContent-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n";
    if (!ticket.empty())
        headers += "X-Authorization: " + ticket + "\r\n";
    return request(call, headers, body);
}

// Counts the outer object as the first level, so depth - 1 arrays are wrapped around the 1. For
// example nested(3) gives CustomTags the value [[1]]: two arrays inside one object.
std::string nested(int depth) {
    std::string inner = "1";
    for (int i = 1; i < depth; ++i) // the outer object is one level
        inner = "[" + inner + "]";
    return "{\"Data\":{},\"CustomTags\":" + inner + "}";
}

// The table is built before any server runs, so a row holds a function that is handed the ticket
// later. It is a plain function pointer, so the lambdas in the rows cannot capture anything.
struct Row {
    const char* name;
    // Builds the bytes, given a valid ticket of a signed-in player.
    std::string (*build)(const std::string& ticket);
    // Expected twice over: as the HTTP status and as the status inside the error envelope.
    int status;
    const char* error;
    // Unread bytes after a refused request must not be served as a request of their own.
    bool trailingRequest = false;
};

// Exactly 22 bytes long. The rows below write that length out by hand, as Content-Length 22 and as
// the hexadecimal chunk size 16, so they must change with this text. It must also stay above
// kBodyRows, which copies it while the tables are being initialised.
const std::string kWrite = R"({"Data":{"Coins":"5"}})";

const Row kRows[] = {
    {"oversized with a length",
     [](const std::string& t) {
         // 1 MiB plus 1024 bytes of value, sent in full under a correct length.
         std::string big = R"({"Data":{"Coins":")" + std::string((1 << 20) + 1024, 'x') + "\"}}";
         return jsonPost("UpdateUserData", big, t);
     },
     413, "InvalidParams"},
    {"chunked",
     [](const std::string& t) {
         // The chunk is correctly framed and closed by a zero chunk, and a complete second write
         // follows it. If the server answered the first request and went on reading, that write
         // would run.
         return request(
             "UpdateUserData",
             "Content-Type: application/json\r\nTransfer-Encoding: chunked\r\nX-Authorization: " + t + "\r\n",
             "16\r\n" + kWrite + "\r\n0\r\n\r\n" + jsonPost("UpdateUserData", kWrite, t));
     },
     411, "InvalidParams", true},
    {"gzip compressed",
     [](const std::string& t) {
         // The length matches the 22 bytes, so only the encoding header can cause the refusal. The
         // body is in fact plain JSON, and a whole second write follows it.
         return request("UpdateUserData",
                        "Content-Type: application/json\r\nContent-Encoding: gzip\r\nContent-Length: 22\r\n"
                        "X-Authorization: " +
                            t + "\r\n",
                        kWrite + jsonPost("UpdateUserData", kWrite, t));
     },
     415, "InvalidParams", true},
    {"no length",
     [](const std::string& t) {
         return request("UpdateUserData", "Content-Type: application/json\r\nX-Authorization: " + t + "\r\n",
                        kWrite);
     },
     411, "InvalidParams"},
    {"length not a number",
     [](const std::string& t) {
         // Starts with a digit on purpose: a number parser that stops at the first bad character
         // would read this as 2.
         return request("UpdateUserData",
                        "Content-Type: application/json\r\nContent-Length: 2x\r\nX-Authorization: " + t +
                            "\r\n",
                        kWrite);
     },
     400, "InvalidParams"},
    {"two lengths",
     [](const std::string& t) {
         // Both lengths are equal and right, so it is the repetition itself that must be refused.
         return request("UpdateUserData",
                        "Content-Type: application/json\r\nContent-Length: 22\r\nContent-Length: 22\r\n"
                        "X-Authorization: " +
                            t + "\r\n",
                        kWrite);
     },
     400, "InvalidParams"},
    {"form content type",
     [](const std::string& t) {
         return jsonPost("UpdateUserData", kWrite, t, "application/x-www-form-urlencoded");
     },
     400, "InvalidContentType"},
    {"wrong title id",
     [](const std::string&) {
         // CreateAccount is true so that a login wrongly let through would be asking for a new
         // account, not merely failing to find one.
         return jsonPost("LoginWithCustomID",
                         R"({"TitleId":"OTHER","CustomId":"new-device","CreateAccount":true})");
     },
     400, "InvalidTitleId"},
    {"missing title id",
     [](const std::string&) {
         return jsonPost("LoginWithCustomID", R"({"CustomId":"new-device","CreateAccount":true})");
     },
     400, "InvalidParams"},
    {"no ticket", [](const std::string&) { return jsonPost("UpdateUserData", kWrite); }, 401,
     "NotAuthenticated"},
    {"forged ticket",
     [](const std::string& t) {
         // Changes only the last character, to '1' if it was '0' and to '0' otherwise, so the
         // result always differs from the real ticket and keeps its length. The ticket must not be
         // empty.
         std::string forged = t;
         forged.back() = forged.back() == '0' ? '1' : '0';
         return jsonPost("UpdateUserData", kWrite, forged);
     },
     401, "InvalidSessionTicket"},
    {"malformed request line", [](const std::string&) { return std::string("POST\r\n\r\n"); }, 400,
     "InvalidParams"},
};

// Bodies the call cannot take, each posted whole, with a good ticket.
struct BodyRow {
    const char* name;
    const char* call;
    // Held as a string, not a pointer, because some bodies are computed and 100000 levels long.
    std::string body;
    int status;
    const char* error;
};

// The numbers sit just past their types: 2147483648 is one above the int32 maximum, 4294967296 is
// 2^32, and 4294967396 is 2^32 + 100, which would be stored as a harmless 100 if cut to 32 bits.
// 2.9e9 is whole in value but written as a floating-point number, and is also too large for int32.
const BodyRow kBodyRows[] = {
    {"nested 65 deep", "UpdateUserData", nested(65), 400, "InvalidParams"},
    {"nested 100000 deep", "UpdateUserData",
     "{\"X\":" + std::string(100000, '[') + std::string(100000, ']') + "}", 400, "InvalidParams"},
    {"value above int32", "UpdatePlayerStatistics",
     R"({"Statistics":[{"StatisticName":"Highscore","Value":2147483648}]})", 400, "InvalidParams"},
    {"value that would wrap to 100", "UpdatePlayerStatistics",
     R"({"Statistics":[{"StatisticName":"Highscore","Value":4294967396}]})", 400, "InvalidParams"},
    {"value below int32", "UpdatePlayerStatistics",
     R"({"Statistics":[{"StatisticName":"Highscore","Value":-2147483649}]})", 400, "InvalidParams"},
    {"fractional value", "UpdatePlayerStatistics",
     R"({"Statistics":[{"StatisticName":"Highscore","Value":2.9e9}]})", 400, "InvalidParams"},
    {"version above uint32", "GetUserData", R"({"IfChangedFromDataVersion":4294967296})", 400,
     "InvalidParams"},
    {"truncated", "UpdateUserData", R"({"Data":{"Coins":"5")", 400, "InvalidParams"},
    {"not JSON", "UpdateUserData", "Coins=5", 400, "InvalidParams"},
    {"JSON but not an object", "UpdateUserData", "[1,2]", 400, "InvalidParams"},
    {"bad UTF-8", "UpdateUserData", "{\"Data\":{\"Coins\":\"\xff\"}}", 400, "InvalidParams"},
    {"value of the wrong type", "UpdateUserData", R"({"Data":{"Coins":5}})", 400, "InvalidParams"},
    {"unknown call", "AddUserVirtualCurrency", kWrite, 404, "InvalidParams"},
};

TEST(BadInput, EachRowGetsItsStatusAndWritesNothing) {
    TestServer server;
    Player player = server.signIn("device-1");
    // Taken after the sign-in, so the new account is part of the baseline. It is never renewed, so
    // one row that writes makes every later row fail as well; look at the first failure.
    auto before = server.snapshot();
    auto expectRefused = [&](const std::string& answer, int status, const char* error) {
        Reply reply = parseRawReply(answer);
        EXPECT_EQ(reply.status, status) << answer.substr(0, 300);
        // Guards the table too: a row that listed a 5xx as its expected status would still fail
        // here.
        EXPECT_LT(reply.status, 500);
        EXPECT_TRUE(isErrorEnvelope(reply.body, status, error)) << answer.substr(0, 300);
        EXPECT_EQ(server.snapshot(), before);
    };
    for (const auto& row : kRows) {
        SCOPED_TRACE(row.name);
        std::string answer = server.raw(row.build(player.ticket));
        expectRefused(answer, row.status, row.error);
        if (row.trailingRequest) {
            // The search starts at 1 to step over the status line of the first answer; another one
            // further on means the bytes behind the refused request were answered.
            EXPECT_EQ(answer.find("HTTP/1.1", 1), std::string::npos) << "the unread body was served";
        }
    }
    for (const auto& row : kBodyRows) {
        SCOPED_TRACE(row.name);
        expectRefused(server.raw(jsonPost(row.call, row.body, player.ticket)), row.status, row.error);
    }
}

TEST(BadInput, ExpiredTicketIsRefusedAndWritesNothing) {
    TestServer server;
    Player player = server.signIn("device-1");
    auto before = server.snapshot();
    // One second past a full day. The snapshot was taken before the jump, so the passing of time
    // alone must not alter it either.
    server.advanceSeconds(24 * 3600 + 1);
    auto reply = server.post("UpdateUserData", json::parse(kWrite), player.ticket);
    EXPECT_EQ(reply.status, 401);
    EXPECT_TRUE(isErrorEnvelope(reply.body, 401, "InvalidSessionTicket")) << reply.raw;
    EXPECT_EQ(server.snapshot(), before);
}

// The accepted side of the limits in the tables above: 64 levels against the refused 65, and
// 2147483647 against the refused 2147483648. Without it, a server that refused everything would
// pass the other tests.
TEST(BadInput, LimitsAreNotOffByOne) {
    TestServer server;
    Player player = server.signIn("device-1");
    // 64 levels and a body just under the cap are served.
    auto deep = parseRawReply(server.raw(jsonPost("UpdateUserData", nested(64), player.ticket)));
    EXPECT_EQ(deep.status, 200) << deep.raw;
    std::string value(300000, 'x');
    auto full = server.post("UpdateUserData", {{"Data", {{"Big", value}}}}, player.ticket);
    EXPECT_EQ(full.status, 200) << full.raw.substr(0, 200);
    auto stat = server.post(
        "UpdatePlayerStatistics",
        json::parse(R"({"Statistics":[{"StatisticName":"Highscore","Value":2147483647}]})"), player.ticket);
    EXPECT_EQ(stat.status, 200) << stat.raw;
}

} // namespace
} // namespace zb::test
