// The trusted clock against a time server the test plays on 127.0.0.1: readings, short and foreign
// replies, attempts and their limit, focus during a request, and the back-off after a failed request.
#include "online/unbiased_time.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/settings.h"
#include "platform/net/udp_socket.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

constexpr std::uint32_t kLoopback = 0x7F000001;

// Builds a version 3 server packet with the transmit time, big-endian, in bytes 40 to 47. With
// size 40 neither field fits, so the reply ends before the timestamp.
std::vector<std::uint8_t> serverReply(std::uint32_t seconds, std::uint32_t fraction, std::size_t size = 48) {
    std::vector<std::uint8_t> r(size, 0);
    r[0] = 0x1C;
    for (int i = 0; i < 4; ++i) {
        if (40 + i < int(size))
            r[std::size_t(40 + i)] = std::uint8_t(seconds >> (24 - 8 * i));
        if (44 + i < int(size))
            r[std::size_t(44 + i)] = std::uint8_t(fraction >> (24 - 8 * i));
    }
    return r;
}

// Holds the engine, the played server and what a test observes. The server socket and the
// time.server setting must be in place before clock() first makes the clock, because it sends its
// request at once; the constructor sees to that.
struct ClockRig {
    zb::Engine engine;
    zb::UdpSocket server;
    std::vector<zb::UdpEndpoint> requests; // where each request came from
    std::vector<std::pair<bool, std::uint64_t>> results;
    std::vector<std::string> lines;
    int sink = 0;

    ClockRig() {
        // Port 0 lets the system pick a free port, so the setting below can be written only once
        // the socket is open.
        EXPECT_TRUE(server.open(kLoopback, 0)) << "the stand-in time server needs a socket";
        zb::Settings::shared().set("time.server", "127.0.0.1:" + std::to_string(server.localPort()));
        zb::log::setQuiet(true);
        sink = zb::log::addSink([this](zb::log::Level, std::string_view l) { lines.emplace_back(l); });
    }
    ~ClockRig() {
        // The sink's lambda holds `this`; left in place, it would write to `lines` after the rig
        // is gone.
        zb::log::removeSink(sink);
        zb::log::setQuiet(false);
    }
    UnbiasedTime& clock() {
        // Read before Instance(), which makes the clock if there is none. The handler is connected
        // only when this call made it, so calling clock() again doesn't record a result twice.
        bool made = UnbiasedTime::existing() == nullptr;
        auto& c = UnbiasedTime::Instance();
        if (made)
            c.onTimeReceive.connectForever([this](bool ok, std::uint64_t t) { results.emplace_back(ok, t); });
        return c;
    }
    // Takes the requests that arrived; `answer` (if set) replies to each.
    template <class Answer> void serve(Answer answer) {
        // Takes what has arrived without waiting and stops when the socket is empty. The sender is
        // noted even if nothing is answered, which lets a test reply later.
        while (auto d = server.receive(0)) {
            requests.push_back(d->from);
            answer(*d);
        }
    }
    void serveSilently() {
        serve([](const zb::UdpSocket::Datagram&) {});
    }
    void reply(const zb::UdpSocket::Datagram& d, const std::vector<std::uint8_t>& bytes) {
        server.sendTo(d.from, bytes);
    }
    void step(float seconds = 1.0f / 60) { engine.frame(seconds); }
    // Real seconds pass in frames of 1/10 s while the server stays silent.
    void silentFor(double seconds) {
        // The socket is read before the frame runs, so a request sent in the final frame is
        // counted by the next serve.
        for (double t = 0; t < seconds; t += 0.1) {
            serveSilently();
            step(0.1f);
        }
    }
    bool logged(const std::string& text) const {
        return std::find(lines.begin(), lines.end(), text) != lines.end();
    }
};

TEST(UnbiasedTime, AReadingIsCarriedForwardWithTheRealTime) {
    ClockRig rig;
    auto& clock = rig.clock();
    EXPECT_TRUE(clock.isUpdating) << "the clock asks as soon as it is made";
    rig.serve([&](const auto& d) { rig.reply(d, serverReply(3913000000u, 1u << 31)); });
    rig.step();
    ASSERT_EQ(rig.results.size(), 1u);
    EXPECT_EQ(rig.results[0], std::make_pair(true, std::uint64_t(3913000000500ull)));
    EXPECT_FALSE(clock.isUpdating);
    std::uint64_t t = clock.time();
    EXPECT_EQ(t, 3913000000500ull);
    for (int i = 0; i < 20; ++i)
        rig.step(0.1f);
    // Twenty frames of 0.1 s add 2000 ms, and the request count below shows that this took no new
    // request.
    EXPECT_EQ(clock.time(), t + 2000);
    // The Unix epoch lies 2208988800 s after 1900-01-01.
    EXPECT_EQ(clock.dateTime().time_since_epoch().count(), std::int64_t(3913000002500ull - 2208988800000ull));
    EXPECT_EQ(rig.requests.size(), 1u);
}

TEST(UnbiasedTime, ShortRepliesFailTheirAttemptsAndThreeFailuresEndTheRequest) {
    ClockRig rig;
    auto& clock = rig.clock();
    // The limit of 200 frames, 20 s, ends the loop if no result comes. The replies stop at byte
    // 40, so none of the three attempts gets a timestamp.
    for (int frame = 0; frame < 200 && rig.results.empty(); ++frame) {
        rig.serve([&](const auto& d) { rig.reply(d, serverReply(3913000000u, 0, 40)); });
        rig.step(0.1f);
    }
    ASSERT_EQ(rig.results.size(), 1u);
    EXPECT_EQ(rig.results[0], std::make_pair(false, std::uint64_t(0)));
    EXPECT_EQ(rig.requests.size(), 3u) << "three attempts";
    EXPECT_EQ(clock.trycount, 3);
    EXPECT_TRUE(clock.failed);
    EXPECT_FALSE(clock.isUpdating) << "a later request can still start";
    EXPECT_TRUE(rig.logged("Retrying to get server time"));
    EXPECT_TRUE(rig.logged("Failed to get server time"));
}

TEST(UnbiasedTime, AReplyFromAnotherPortIsIgnored) {
    ClockRig rig;
    auto& clock = rig.clock();
    zb::UdpSocket stranger;
    ASSERT_TRUE(stranger.open(kLoopback, 0));
    // The stranger shares the loopback address and differs in its port. Had its reply been taken,
    // the result would be 1000000 ms.
    rig.serve([&](const auto& d) { stranger.sendTo(d.from, serverReply(1000, 0)); });
    rig.step();
    EXPECT_TRUE(rig.results.empty());
    EXPECT_TRUE(clock.isUpdating);
    // The real server's answer, a moment later, is taken.
    rig.server.sendTo(rig.requests.at(0), serverReply(3913000000u, 0));
    rig.step();
    ASSERT_EQ(rig.results.size(), 1u);
    EXPECT_EQ(rig.results[0].second, 3913000000000ull);
}

TEST(UnbiasedTime, FocusDuringARequestStartsNoSecondOne) {
    ClockRig rig;
    auto& clock = rig.clock();
    rig.step();
    clock.onApplicationFocus(false);
    clock.onApplicationFocus(true);
    clock.GetTime();
    rig.step();
    // Counted after both focus calls, GetTime() and two frames, so a second request from one of
    // them would show.
    rig.serveSilently();
    EXPECT_EQ(rig.requests.size(), 1u);
    // Focus after the answer asks again.
    rig.reply({rig.requests[0], {}}, serverReply(50, 0));
    rig.step();
    ASSERT_EQ(rig.results.size(), 1u);
    clock.onApplicationFocus(true);
    rig.step();
    rig.serveSilently();
    EXPECT_EQ(rig.requests.size(), 2u);
}

TEST(UnbiasedTime, AFailedRequestIsFollowedByALaterOneAfterABackOff) {
    ClockRig rig;
    auto& clock = rig.clock();
    rig.silentFor(16); // three attempts of 5 s without an answer
    ASSERT_EQ(rig.results.size(), 1u);
    EXPECT_FALSE(rig.results[0].first);
    std::size_t asked = rig.requests.size();
    EXPECT_EQ(asked, 3u);

    clock.GetTime(); // too soon: the back-off holds it
    clock.onApplicationFocus(true);
    rig.silentFor(1);
    EXPECT_EQ(rig.requests.size(), asked);

    // The back-off began with the failure, about 15 s in, so this wait and the second above
    // together run past its end.
    rig.silentFor(UnbiasedTime::kFirstBackOffSeconds); // then the clock asks again by itself
    ASSERT_GT(rig.requests.size(), asked);
    // reply() uses just the sender's address, so a datagram with an empty payload will do. The
    // answer goes to the newest request, the one still open.
    rig.reply({rig.requests.back(), {}}, serverReply(3913000000u, 0));
    rig.step();
    ASSERT_EQ(rig.results.size(), 2u);
    EXPECT_EQ(rig.results[1], std::make_pair(true, std::uint64_t(3913000000000ull)));
    EXPECT_FALSE(clock.failed);
}

TEST(UnbiasedTime, AnOldReadingIsRefreshed) {
    ClockRig rig;
    auto& clock = rig.clock();
    rig.serve([&](const auto& d) { rig.reply(d, serverReply(100, 0)); });
    rig.step();
    ASSERT_EQ(rig.results.size(), 1u);
    for (int i = 0; i < 630; ++i) // 63 s: still fresh
        rig.step(0.1f);
    rig.serveSilently();
    EXPECT_EQ(rig.requests.size(), 1u);
    // Two more seconds bring the age to 65 s, past the point where the clock asks again.
    for (int i = 0; i < 20; ++i)
        rig.step(0.1f);
    rig.serve([&](const auto& d) { rig.reply(d, serverReply(200, 0)); });
    rig.step();
    EXPECT_EQ(rig.requests.size(), 2u);
    // The new reading replaces the old one; carrying the first forward would give about 165000.
    EXPECT_EQ(clock.time(), 200000u);
}

} // namespace
