// Clients that break the rules on purpose, against the real server on loopback: requests pipelined or
// badly framed, heads with control bytes or past their limits, and crowds of slow or idle connections.
#include "test_server.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <httplib.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace zb::test {
namespace {

using nlohmann::json;
using Clock = std::chrono::steady_clock;

// Every "HTTP/1.1 <status>" answer in a byte stream, in order, with its JSON body.
std::vector<Reply> answers(const std::string& stream) {
    std::vector<Reply> out;
    std::size_t at = 0;
    while ((at = stream.find("HTTP/1.1 ", at)) != std::string::npos) {
        Reply r;
        std::sscanf(stream.c_str() + at, "HTTP/1.1 %d", &r.status);
        auto headEnd = stream.find("\r\n\r\n", at);
        auto lengthAt = stream.find("Content-Length: ", at);
        if (headEnd == std::string::npos || lengthAt == std::string::npos || lengthAt > headEnd)
            break;
        std::size_t length = std::stoul(stream.substr(lengthAt + 16));
        r.raw = stream.substr(headEnd + 4, length);
        r.body = json::parse(r.raw, nullptr, false);
        out.push_back(r);
        at = headEnd + 4 + length;
    }
    return out;
}

// Sends `bytes` in pieces of `piece` bytes, then reads every answer until the server closes.
std::string sendInPieces(int port, const std::string& bytes, std::size_t piece) {
    int fd = connectTo(port);
    for (std::size_t at = 0; at < bytes.size(); at += piece) {
        auto n = std::min(piece, bytes.size() - at);
        if (::send(fd, bytes.data() + at, n, MSG_NOSIGNAL) != ssize_t(n))
            break;
    }
    std::string out = readUntilClosed(fd, 2000);
    ::close(fd);
    return out;
}

TEST(HostileClient, PipelinedRequestsAreAnsweredInOrder) {
    TestServer server;
    Player p = server.signIn("pipeliner");
    const std::string pipeline = postBytes("UpdateUserData", R"({"Data":{"A":"1"}})", p.ticket) +
                                 postBytes("UpdateUserData", R"({"Data":{"A":"2"}})", p.ticket) +
                                 postBytes("GetUserData", "{}", p.ticket, "Connection: close\r\n");
    // One segment, then pieces that cut heads and bodies at every kind of place.
    for (std::size_t piece : {pipeline.size(), std::size_t(1), std::size_t(7), std::size_t(100)}) {
        SCOPED_TRACE("pieces of " + std::to_string(piece));
        auto got = answers(sendInPieces(server.port(), pipeline, piece));
        ASSERT_EQ(got.size(), 3u);
        std::int64_t first = got[0].body["data"]["DataVersion"];
        EXPECT_EQ(got[1].body["data"]["DataVersion"], first + 1);
        EXPECT_EQ(got[2].body["data"]["Data"]["A"]["Value"], "2") << got[2].raw;
    }
}

TEST(HostileClient, RequestsThatDoNotFrameCleanlyCloseTheirConnection) {
    TestServer server;
    Player p = server.signIn("framer");
    const std::string write = postBytes("UpdateUserData", R"({"Data":{"Smuggled":"1"}})", p.ticket);
    struct Case {
        const char* name;
        std::string first; // refused; `write` follows on the same connection and must never run
        int status;
    };
    const Case cases[] = {
        {"chunked body", "POST /Client/GetUserData HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n0\r\n\r\n",
         411},
        {"two lengths",
         "POST /Client/GetUserData HTTP/1.1\r\nContent-Length: 2\r\nContent-Length: 0\r\n\r\n{}", 400},
        {"NUL in a header", std::string("GET /x HTTP/1.1\r\nX-A: a\0b\r\n\r\n", 29), 400},
        {"folded header", "GET /x HTTP/1.1\r\nX-A: a\r\n b\r\n\r\n", 400},
        {"bad version", "GET /x HTTP/2.0\r\n\r\n", 400},
    };
    auto before = server.snapshot();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto got = answers(sendInPieces(server.port(), c.first + write, 1 << 20));
        ASSERT_EQ(got.size(), 1u) << "the request behind a refused one was served";
        EXPECT_EQ(got[0].status, c.status);
        EXPECT_TRUE(isErrorEnvelope(got[0].body, c.status, "InvalidParams")) << got[0].raw;
    }
    EXPECT_EQ(server.snapshot(), before);
}

TEST(HostileClient, ABodyIsFramedByItsLengthWhateverTheMethod) {
    TestServer server;
    Player p = server.signIn("getter");
    // A GET with a body whose bytes look like a request: they are its body, never a request of their own,
    // even when they arrive after the head.
    const std::string inner = postBytes("UpdateUserData", R"({"Data":{"Smuggled":"1"}})", p.ticket);
    const std::string head =
        "GET /Client/GetUserData HTTP/1.1\r\nContent-Length: " + std::to_string(inner.size()) +
        "\r\nConnection: close\r\n\r\n";
    int fd = connectTo(server.port());
    ::send(fd, head.data(), head.size(), MSG_NOSIGNAL);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    ::send(fd, inner.data(), inner.size(), MSG_NOSIGNAL);
    auto got = answers(readUntilClosed(fd, 2000));
    ::close(fd);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].status, 404);
    auto data = server.post("GetUserData", json::object(), p.ticket);
    EXPECT_FALSE(data.body["data"]["Data"].contains("Smuggled")) << data.raw;
}

TEST(HostileClient, ControlBytesInHeadersAreRefused) {
    TestServer server;
    Player p = server.signIn("controller");
    struct Case {
        const char* name;
        std::string ticket; // sent as X-Authorization
    };
    const Case cases[] = {
        {"NUL then junk after a valid ticket", p.ticket + std::string(1, '\0') + "junk"},
        {"NUL at the end", p.ticket + std::string(1, '\0')},
        {"start of heading", p.ticket + "\x01"},
        {"escape", "\x1b[2J" + p.ticket},
        {"delete", p.ticket + "\x7f"},
        {"lone carriage return", p.ticket + "\rX-Other: 1"},
    };
    auto before = server.snapshot();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto got = answers(server.raw(postBytes("UpdateUserData", R"({"Data":{"Coins":"9"}})", c.ticket)));
        ASSERT_EQ(got.size(), 1u);
        EXPECT_EQ(got[0].status, 400);
        EXPECT_TRUE(isErrorEnvelope(got[0].body, 400, "InvalidParams")) << got[0].raw;
    }
    EXPECT_EQ(server.snapshot(), before);
    // A tab inside a value is allowed, and the ticket alone still works.
    auto fine = answers(
        server.raw(postBytes("GetUserData", "{}", p.ticket, "X-Note: a\tb\r\nConnection: close\r\n")));
    ASSERT_EQ(fine.size(), 1u);
    EXPECT_EQ(fine[0].status, 200) << fine[0].raw;
}

TEST(HostileClient, HeadsPastTheirLimitsAreRefused) {
    TestServer server;
    Player p = server.signIn("header");
    auto manyHeaders = [](int n) {
        std::string h;
        for (int i = 0; i < n; ++i)
            h += "X-H" + std::to_string(i) + ": v\r\n";
        return h;
    };
    struct Case {
        const char* name;
        std::string extraHeaders;
        std::string path = "/Client/GetUserData";
        int status;
    };
    const Case cases[] = {
        {"a header line of 8 KiB and one byte", "X-Long: " + std::string(8193 - 8, 'a') + "\r\n", {}, 431},
        {"101 headers", manyHeaders(101), {}, 431},
        {"17 KiB of short headers",
         manyHeaders(0) +
             [] {
                 std::string h;
                 for (int i = 0; i < 24; ++i)
                     h += "X-Part" + std::to_string(i) + ": " + std::string(700, 'b') + "\r\n";
                 return h;
             }(),
         {},
         431},
        {"a request line of 9 KiB", "", "/Client/" + std::string(9000, 'A'), 414},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string request = "POST " + c.path +
                              " HTTP/1.1\r\nContent-Type: application/json\r\nContent-Length: 2\r\n"
                              "X-Authorization: " +
                              p.ticket + "\r\n" + c.extraHeaders + "\r\n{}";
        auto got = answers(server.raw(request));
        ASSERT_EQ(got.size(), 1u);
        EXPECT_EQ(got[0].status, c.status);
        EXPECT_TRUE(isErrorEnvelope(got[0].body, c.status, "InvalidParams")) << got[0].raw;
    }
    // Just inside every limit is served.
    std::string within = "X-Long: " + std::string(8192 - 8, 'a') + "\r\n" + manyHeaders(90);
    auto got =
        answers(server.raw(postBytes("GetUserData", "{}", p.ticket, within + "Connection: close\r\n")));
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].status, 200) << got[0].raw;
}

} // namespace
} // namespace zb::test
