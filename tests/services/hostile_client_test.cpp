// Clients that break the rules on purpose, against the real server on loopback: requests pipelined or
// badly framed, heads with control bytes or past their limits, and crowds of slow or idle connections.
#include "platform/net/local_server.h"
#include "platform/net/playfab_client.h"
#include "test_server.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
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
    // After each answer the search resumes behind its body, so text in a body that looks like a
    // status line is not counted as another answer.
    while ((at = stream.find("HTTP/1.1 ", at)) != std::string::npos) {
        Reply r;
        std::sscanf(stream.c_str() + at, "HTTP/1.1 %d", &r.status);
        auto headEnd = stream.find("\r\n\r\n", at);
        auto lengthAt = stream.find("Content-Length: ", at);
        // The length must lie inside this answer's own head; one found further on belongs to a
        // body or a later answer. An answer with an incomplete head ends the walk and is left out
        // of the result.
        if (headEnd == std::string::npos || lengthAt == std::string::npos || lengthAt > headEnd)
            break;
        // "Content-Length: " is 16 characters long, and the conversion stops at the carriage
        // return behind the digits.
        std::size_t length = std::stoul(stream.substr(lengthAt + 16));
        r.raw = stream.substr(headEnd + 4, length);
        // With exceptions turned off, a body that is cut short or not JSON gives a discarded value
        // instead of throwing.
        r.body = json::parse(r.raw, nullptr, false);
        out.push_back(r);
        // The 4 is the blank line's CRLF CRLF. With the head ending at 100 and a length of 50, the
        // next search starts at 154.
        at = headEnd + 4 + length;
    }
    return out;
}

// Sends `bytes` in pieces of `piece` bytes, then reads every answer until the server closes.
std::string sendInPieces(int port, const std::string& bytes, std::size_t piece) {
    int fd = connectTo(port);
    for (std::size_t at = 0; at < bytes.size(); at += piece) {
        // The last piece is whatever remains: 250 bytes in pieces of 100 go out as 100, 100 and
        // 50. A piece size of 0 would never advance.
        auto n = std::min(piece, bytes.size() - at);
        // The server may refuse and close before everything is sent. MSG_NOSIGNAL turns that into
        // an error return instead of a SIGPIPE that would end the test program, and the answer is
        // still read afterwards.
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
    // Only the last request asks for the connection to be closed; if an earlier one did, those
    // behind it would go unanswered.
    const std::string pipeline = postBytes("UpdateUserData", R"({"Data":{"A":"1"}})", p.ticket) +
                                 postBytes("UpdateUserData", R"({"Data":{"A":"2"}})", p.ticket) +
                                 postBytes("GetUserData", "{}", p.ticket, "Connection: close\r\n");
    // One segment, then pieces that cut heads and bodies at every kind of place.
    for (std::size_t piece : {pipeline.size(), std::size_t(1), std::size_t(7), std::size_t(100)}) {
        SCOPED_TRACE("pieces of " + std::to_string(piece));
        // A piece as long as the whole pipeline puts all three requests into one send, while a
        // piece of 1 sends every byte on its own.
        auto got = answers(sendInPieces(server.port(), pipeline, piece));
        ASSERT_EQ(got.size(), 3u);
        // Each round writes to the same account, so the version keeps growing from round to round
        // and is only compared with the first answer of its own round.
        std::int64_t first = got[0].body["data"]["DataVersion"];
        EXPECT_EQ(got[1].body["data"]["DataVersion"], first + 1);
        // The read sees the second write, so the requests were also carried out in order and not
        // just answered in order.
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
    // In the two-lengths case the second value, 0, would make the {} the start of another request.
    // The NUL case passes its size of 29 explicitly, because a string built from the bare literal
    // would end at the NUL.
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
        // The piece size of 1 MiB is larger than any of these inputs, so the refused request and
        // the write behind it leave in a single send.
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
    // The declared length covers the inner request exactly, so a server that ignored bodies on GET
    // would find a complete, valid write waiting next on the connection.
    const std::string head =
        "GET /Client/GetUserData HTTP/1.1\r\nContent-Length: " + std::to_string(inner.size()) +
        "\r\nConnection: close\r\n\r\n";
    int fd = connectTo(server.port());
    ::send(fd, head.data(), head.size(), MSG_NOSIGNAL);
    // Gives the head time to arrive alone, so the server has to remember how much body is still
    // owed when the rest comes in.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    ::send(fd, inner.data(), inner.size(), MSG_NOSIGNAL);
    auto got = answers(readUntilClosed(fd, 2000));
    ::close(fd);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].status, 404);
    // Reads the account back through a separate request, to show that the inner write did not run
    // unanswered.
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
    // Every case contains the whole valid ticket, so only the added bytes can be at fault. The NUL
    // is built with string(1, '\0') because appending the literal "\0" would add nothing. In the
    // last case, a parser that took a bare carriage return as a line end would see a good ticket
    // and one more header.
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
        // 400 and not 401: the head itself is refused, rather than its ticket being looked up and
        // found wrong.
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
    // The lines are tiny, at most 10 bytes each for the counts used here, so the number of headers
    // is tested apart from their size. A count of 0 gives an empty string.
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
    // The 8 taken off is the length of "X-Long: ", so the line is 8193 bytes without its CRLF. The
    // accepted line at the end of the test is built the same way and comes to 8192.
    const Case cases[] = {
        {"a header line of 8 KiB and one byte", "X-Long: " + std::string(8193 - 8, 'a') + "\r\n", {}, 431},
        {"101 headers", manyHeaders(101), {}, 431},
        {"17 KiB of short headers",
         manyHeaders(0) +
             [] {
                 // 24 lines of 711 or 712 bytes, 17078 in all. No line is long and there are few
                 // of them, so only the size of the head as a whole can be the reason for the
                 // refusal.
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
        // extraHeaders must be empty or end in CRLF, since the CRLF after it is the blank line
        // that closes the head. The two bytes of body match the fixed length of 2.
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

// The real server executable, on a scratch file, with a signed-in player.
struct RealServer {
    // Uses EXPECT because GoogleTest's ASSERT macros cannot be used in a constructor. A failed
    // start or sign-in is therefore recorded and the test goes on, with an empty ticket.
    explicit RealServer(std::vector<std::string> arguments = {}) : dir(scratchDirectory("hostile")) {
        LocalServerOptions options;
        options.extraArguments = std::move(arguments);
        options.executable = ZEMBRO_SERVER_PATH;
        options.databasePath = dir + "/backend.db";
        options.titleId = kTitleId;
        options.pbkdf2Iterations = 100000;
        std::string error;
        EXPECT_TRUE(server.start(options, error)) << error;
        httplib::Client client("127.0.0.1", server.port());
        json body = {{"TitleId", kTitleId}, {"CustomId", "player"}, {"CreateAccount", true}};
        auto res = client.Post("/Client/LoginWithCustomID", body.dump(), "application/json");
        EXPECT_TRUE(res && res->status == 200);
        if (res && res->status == 200)
            ticket = json::parse(res->body)["data"]["SessionTicket"];
    }
    // The server is stopped before its directory is removed, because the running process is still
    // using the database inside it.
    ~RealServer() {
        server.stop();
        std::filesystem::remove_all(dir);
    }
    // Resident memory of the server process, in KiB.
    long rssKiB() {
        // Linux only. A line such as "VmRSS:    5120 kB" gives 5120: the 6 skips the label, and
        // the conversion passes over the blanks and stops before the unit. The result is -1 when
        // there is no such line to read.
        std::ifstream status("/proc/" + std::to_string(server.pid()) + "/status");
        std::string line;
        while (std::getline(status, line))
            if (line.rfind("VmRSS:", 0) == 0)
                return std::stol(line.substr(6));
        return -1;
    }
    std::string dir;
    LocalServer server;
    std::string ticket;
};

// Sends `bytes` repeatedly (up to `limit` bytes) until the server stops taking them.
std::size_t flood(int fd, const std::string& first, const std::string& bytes, std::size_t limit) {
    // Counts only the repeated bytes, not the opening ones.
    std::size_t sent = 0;
    if (::send(fd, first.data(), first.size(), MSG_NOSIGNAL) < 0)
        return 0;
    while (sent < limit) {
        // A send that takes only part of the block is followed by the block from its start, so the
        // filler has to be something that can be cut anywhere. The limit is checked between sends,
        // so the total may pass it by less than one block.
        ssize_t n = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (n <= 0)
            break;
        sent += std::size_t(n);
    }
    return sent;
}

TEST(HostileClient, OversizedAndOverManyHeadersLeaveTheServersMemoryAlone) {
    RealServer real;
    const int port = real.server.port();
    // Warm up: the first answers allocate what the server keeps anyway.
    for (int i = 0; i < 20; ++i)
        answers(sendInPieces(port, postBytes("GetUserData", "{}", real.ticket, "Connection: close\r\n"),
                             1 << 20));
    // Measured after the warm-up, so memory the server keeps once it has answered a few requests
    // is not counted as growth.
    long before = real.rssKiB();

    // `start` is sent once and opens the request; `repeated` is then sent over and over up to
    // `limit` bytes.
    struct Attack {
        const char* name;
        std::string start;
        std::string repeated;
        std::size_t limit;
    };
    const Attack attacks[] = {
        {"a 64 MiB header line", "POST /Client/GetUserData HTTP/1.1\r\nX-Long: ", std::string(65536, 'a'),
         64u << 20},
        {"2,000,000 header lines", "POST /Client/GetUserData HTTP/1.1\r\n",
         [] {
             // Each line is 11 bytes, which is where the limit of 2000000 * 11 comes from; the
             // block holds 1000 lines so that each send carries many.
             std::string lines;
             for (int i = 0; i < 1000; ++i)
                 lines += "X-Line: v\r\n";
             return lines;
         }(),
         2000000u * 11},
        {"a 64 MiB body past the limit",
         "POST /Client/UpdateUserData HTTP/1.1\r\nContent-Type: application/json\r\n"
         "Content-Length: 67108864\r\n\r\n",
         std::string(65536, '{'), 64u << 20},
    };
    for (const auto& a : attacks) {
        SCOPED_TRACE(a.name);
        int fd = connectTo(port);
        ASSERT_GE(fd, 0);
        std::size_t sent = flood(fd, a.start, a.repeated, a.limit);
        auto got = answers(readUntilClosed(fd, 2000));
        ::close(fd);
        // The answer has to reach a client that is still sending. `sent` shows how much the server
        // took before it stopped.
        ASSERT_EQ(got.size(), 1u) << "sent " << sent;
        EXPECT_TRUE(got[0].status == 431 || got[0].status == 413) << got[0].status;
    }
    // A crowd of heads held open just under the limit.
    std::vector<int> held;
    // Each head comes to 15160 bytes and lacks its blank line, so the server must keep it and
    // wait. All 200 together hold about 3 MB, which fits well inside the bound checked below.
    for (int i = 0; i < 200; ++i) {
        int fd = connectTo(port);
        std::string head = "POST /Client/GetUserData HTTP/1.1\r\n";
        for (int h = 0; h < 15; ++h)
            head += "X-H" + std::to_string(h) + ": " + std::string(1000, 'h') + "\r\n";
        ::send(fd, head.data(), head.size(), MSG_NOSIGNAL);
        held.push_back(fd);
    }
    // Lets the server take in the heads before its memory is read; they must still be open at that
    // point.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    long during = real.rssKiB();
    for (int fd : held)
        ::close(fd);
    std::printf(
        "server RSS: %ld KiB before, %ld KiB after the oversized input, %ld KiB with 200 heads held open\n",
        before, real.rssKiB(), during);
    // The figures are in KiB, so the bound is 20 MiB. Keeping even one of the 64 MiB inputs in
    // memory would go far past it.
    EXPECT_LT(during - before, 20 * 1024);
    EXPECT_LT(real.rssKiB() - before, 20 * 1024);
    // And it still serves.
    auto got = answers(
        sendInPieces(port, postBytes("GetUserData", "{}", real.ticket, "Connection: close\r\n"), 1 << 20));
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].status, 200);
}

TEST(HostileClient, SlowAndIdleCrowdsDoNotDelayAPlayer) {
    RealServer real;
    const int port = real.server.port();
    httplib::Client client("127.0.0.1", port);
    client.set_keep_alive(true);
    client.set_tcp_nodelay(true);
    httplib::Headers headers = {{"X-Authorization", real.ticket}};
    // Opens the player's connection before the crowd arrives; keep-alive lets the later writes use
    // it again.
    ASSERT_EQ(client.Post("/Client/GetUserData", headers, "{}", "application/json")->status, 200);
    std::vector<int> idle, slow;
    for (int i = 0; i < 300; ++i)
        idle.push_back(connectTo(port));
    for (int i = 0; i < 200; ++i)
        slow.push_back(connectTo(port));
    // A connection that failed to open is -1. It would make the crowd smaller than the test
    // claims, so none may be missing.
    ASSERT_EQ(std::count(idle.begin(), idle.end(), -1) + std::count(slow.begin(), slow.end(), -1), 0);
    // Each slow connection sends one byte of a head a second, for as long as the server takes them.
    std::atomic<bool> done{false};
    // The 200 connections are split into 20 groups of 10, and one group is served every 50 ms, so
    // each connection gets one byte a second. At step 45 it is the turn of connections 5, 25 and
    // so on up to 185, and they get byte 2 of the head, the 'S' of POST.
    std::thread dripper([&] {
        const std::string head = "POST /Client/GetUserData HTTP/1.1\r\nX-Slow: ";
        std::size_t step = 0;
        while (!done) {
            for (std::size_t i = step % 20; i < slow.size(); i += 20) {
                std::size_t at = step / 20;
                // Once the head text is used up, each further 'z' lengthens the X-Slow value, so
                // the head never comes to an end.
                char byte = at < head.size() ? head[at] : 'z';
                ::send(slow[i], &byte, 1, MSG_NOSIGNAL | MSG_DONTWAIT);
            }
            ++step;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    });

    // The player is connected before the crowd comes, and writes once the crowd is in place.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    std::vector<double> latenciesMs;
    auto due = Clock::now();
    for (int i = 0; i < 300; ++i) {
        // Writes fall due every 10 ms whatever the earlier ones took, and latency is counted from
        // the due time, not from the send. A write that stalls for 50 ms thus also shows as about
        // 40 ms of waiting in the next one.
        due += std::chrono::milliseconds(10);
        std::this_thread::sleep_until(due);
        json body = {{"Data", {{"Coins", std::to_string(i)}}}};
        auto res = client.Post("/Client/UpdateUserData", headers, body.dump(), "application/json");
        ASSERT_TRUE(res && res->status == 200) << i;
        latenciesMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - due).count());
    }
    std::sort(latenciesMs.begin(), latenciesMs.end());
    // With 300 samples this is index 297, so only the two slowest writes lie above it.
    double p99 = latenciesMs[latenciesMs.size() * 99 / 100];
    std::printf("writes beside 300 idle and 200 slow connections: p50 %.2f ms, p99 %.2f ms, max %.2f ms\n",
                latenciesMs[latenciesMs.size() / 2], p99, latenciesMs.back());
    // The figure itself is the load benchmark's; here the fault is a stalled crowd holding every worker,
    // which keeps a write waiting for the slow heads' whole 5 s deadline. A loaded test machine stays far
    // below that.
    EXPECT_LT(p99, 1000) << "writes waited on the slow connections";

    // Idle connections are closed after the 2 s idle time, slow heads when their 5 s run out (with a 408).
    auto closedBy = [](int fd, Clock::time_point deadline, std::string* said) {
        // Reads and drops or collects whatever arrives until the connection ends. The time left is
        // worked out anew in each round, so a server that keeps sending cannot push the deadline
        // back. False means the deadline passed or poll failed.
        for (;;) {
            auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
            pollfd p{fd, POLLIN, 0};
            if (left <= 0 || ::poll(&p, 1, int(left)) <= 0)
                return false;
            char buffer[512];
            ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
            // Zero is an orderly close and a negative result an error such as a reset; both count
            // as closed.
            if (n <= 0)
                return true;
            if (said)
                said->append(buffer, std::size_t(n));
        }
    };
    // One starting point for every connection. They are checked one after another, but against the
    // same absolute deadline, so time spent waiting on one is not granted again to the next.
    const auto start = Clock::now();
    int idleClosed = 0;
    for (int fd : idle)
        idleClosed += closedBy(fd, start + std::chrono::milliseconds(1500), nullptr) ? 1 : 0;
    EXPECT_EQ(idleClosed, 300) << "idle connections still open 3.5 s after they were opened";
    int slowClosed = 0, timedOut = 0;
    for (int fd : slow) {
        std::string said;
        slowClosed += closedBy(fd, start + std::chrono::milliseconds(5000), &said) ? 1 : 0;
        // Searching backwards from position 0 can match only at the very start, so the 408 must be
        // the first thing the server said.
        timedOut += said.rfind("HTTP/1.1 408", 0) == 0 ? 1 : 0;
    }
    // The dripper runs until here so that the slow heads are still being fed when their deadline
    // cuts them off. It is joined before the sockets are closed, since it would otherwise write to
    // closed descriptors, or to new ones given the same numbers.
    done = true;
    dripper.join();
    EXPECT_EQ(slowClosed, 200);
    EXPECT_EQ(timedOut, 200);
    for (int fd : idle)
        ::close(fd);
    for (int fd : slow)
        ::close(fd);
}

TEST(HostileClient, TheGamesClientWaitsOutAThrottleAndGetsThrough) {
    RealServer real({"--player-rate", "1"}); // bursts of 2, then one call a second
    WebClient web;
    playfab::PlayFabClient client(web, {kTitleId, real.server.baseAddress()});
    bool signedIn = false;
    client.LoginWithCustomID(
        {"player", true}, [&](const playfab::LoginResult&) { signedIn = true; }, nullptr);
    // The loop drives the client from this thread and ends as soon as the callback sets signedIn;
    // 500 rounds is only the point of giving up.
    for (int i = 0; i < 500 && !signedIn; ++i)
        web.poll(10);
    ASSERT_TRUE(signedIn);
    // Four writes at once: two fit the burst, the others are throttled and sent again as tokens return.
    int succeeded = 0, failed = 0;
    auto start = Clock::now();
    for (int i = 0; i < 4; ++i) {
        playfab::UpdateUserDataRequest write;
        write.Data["Coins"] = std::to_string(100 + i);
        client.UpdateUserData(
            write, [&](const playfab::UpdateUserDataResult&) { ++succeeded; },
            [&](const playfab::PlayFabError& e) {
                // A throttled write must not surface as an error. Failures are counted as well, so
                // the waiting loop ends early instead of running out its 15 s.
                ADD_FAILURE() << e.Error;
                ++failed;
            });
    }
    while (succeeded + failed < 4 && Clock::now() - start < std::chrono::seconds(15))
        web.poll(10);
    EXPECT_EQ(succeeded, 4);
    // Two writes beyond the burst need two more tokens at one a second, so about 2 s; 100 ms are
    // left for timing differences.
    EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(1900)) << "the throttle was not waited out";
}

TEST(HostileClient, LargeBodiesOnTheirWayShareOneBoundedBudget) {
    services::ServerSettings settings;
    settings.http.maxBufferedBytes = 256 * 1024;
    TestServer server(settings);
    Player p = server.signIn("uploader");
    // Builds a head only, declaring a length without any body, so a test can announce more than it
    // has sent.
    auto head = [&](std::size_t bodyBytes) {
        return "POST /Client/UpdateUserData HTTP/1.1\r\nContent-Type: application/json\r\nX-Authorization: " +
               p.ticket + "\r\nContent-Length: " + std::to_string(bodyBytes) + "\r\n\r\n";
    };
    const std::string body = R"({"Data":{"Big":")" + std::string(200000, 'x') + "\"}}";
    int first = connectTo(server.port());
    // The body is 200019 bytes and fits the budget of 262144 by itself. Only 1000 of them are sent
    // for now.
    std::string start = head(body.size()) + body.substr(0, 1000); // the rest is still on its way
    ::send(first, start.data(), start.size(), MSG_NOSIGNAL);
    // The first upload must be known to the server before the second one is announced, or there
    // would be nothing to compete with.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    // A second large body does not fit beside the first: refused at once, before it is sent.
    auto refused = answers(server.raw(head(100000)));
    // Only the head was sent, so the answer rests on the declared length. The first upload is also
    // counted at its declared size: the 1000 bytes that had arrived plus 100000 would fit the
    // budget, while 200019 plus 100000 does not.
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_EQ(refused[0].status, 503);
    EXPECT_TRUE(isErrorEnvelope(refused[0].body, 503, "ServiceUnavailable")) << refused[0].raw;
    // Small requests still go through meanwhile.
    EXPECT_EQ(server.post("GetUserData", json::object(), p.ticket).status, 200);
    // Once the first body is in, its share is free again.
    std::string rest = body.substr(1000);
    ::send(first, rest.data(), rest.size(), MSG_NOSIGNAL);
    ::shutdown(first, SHUT_WR);
    // The request did not ask for a close. Shutting down the sending side tells the server that
    // nothing more will come, while the answer can still be read.
    std::string stream = readUntilClosed(first, 2000);
    auto served = answers(stream);
    ::close(first);
    ASSERT_EQ(served.size(), 1u) << stream.substr(0, 300);
    EXPECT_EQ(served[0].status, 200) << served[0].raw;
    const std::string another = R"({"Data":{"Second":")" + std::string(100000, 'y') + "\"}}";
    // 100022 bytes would not fit beside the first body's 200019, so a 200 here shows that the
    // first share was given back.
    auto second = answers(server.raw(head(another.size()) + another));
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(second[0].status, 200) << second[0].raw;
}

} // namespace
} // namespace zb::test
