// The local stand-ins of the outside parties: the version document's key, the storage service's
// signature and date checks, and the time server's answers.
#include "services/endpoints/outside_services.h"
#include "services/endpoints/storage_object.h"
#include "services/endpoints/version_document.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <nlohmann/json.hpp>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

using zb::services::OutsideSettings;
namespace http = zb::services::http;

// The same instant in two forms: the number sets the services' clock, while the text is what gets
// sent and signed. Changing one means changing the other and computing kSignature again.
constexpr std::int64_t kSigned = 1797555921; // Fri, 18 Dec 2026 01:05:21 GMT
constexpr const char* kDate = "Fri, 18 Dec 2026 01:05:21 GMT";
// Base64(HMAC-SHA1("secret", string to sign of kDate, cfgbucket, cfg.json)), from openssl dgst.
constexpr const char* kSignature = "AwwsmO4xypdfXGlGQDUFyc+AyrE=";

// Settings whose clock stands still at `now`, so freshness checks give the same result whenever
// the tests run.
OutsideSettings settingsAt(std::int64_t now) {
    OutsideSettings s;
    s.enabled = true;
    s.apiKey = "key-123";
    s.storageBucket = "cfgbucket";
    s.storageObject = "cfg.json";
    s.storageAccessId = "ZBID";
    s.storageSecret = "secret";
    // Captured by value, because the returned settings outlive this parameter.
    s.unixNow = [now] { return now; };
    return s;
}

http::Request get(std::string path, http::HeaderList headers) {
    http::Request r;
    r.method = "GET";
    r.path = std::move(path);
    r.headers = std::move(headers);
    return r;
}

TEST(VersionDocument, OnlyTheConfiguredKeyGetsTheDocument) {
    struct Case {
        const char* what;
        http::HeaderList headers;
        int status;
    };
    // The refused keys sit close to the right one: "key-124" differs in its last character and
    // "key-12" stops one short, so a comparison of only a prefix or a length would show up. With
    // two headers the right key comes first and the request is still refused.
    const Case cases[] = {
        {"the key", {{"x-api-key", "key-123"}}, 200},
        {"the header's name in any case", {{"X-API-Key", "key-123"}}, 200},
        {"another key", {{"x-api-key", "key-124"}}, 403},
        {"a prefix of the key", {{"x-api-key", "key-12"}}, 403},
        {"no key", {}, 403},
        {"two keys", {{"x-api-key", "key-123"}, {"x-api-key", "other"}}, 403},
    };
    OutsideSettings s = settingsAt(kSigned);
    s.documentVersion = "2.1";
    s.documentStatus = "Back at 10:00";
    for (const auto& c : cases) {
        http::Response res;
        zb::services::answerVersionDocument(s, get("/version", c.headers), res);
        EXPECT_EQ(res.status, c.status) << c.what;
        if (res.status == 200) {
            // Compared as parsed JSON, so member order and spacing in the body don't matter.
            EXPECT_EQ(nlohmann::json::parse(res.body),
                      (nlohmann::json{{"version", "2.1"}, {"status", "Back at 10:00"}}))
                << c.what;
        }
    }
    OutsideSettings noKey = settingsAt(kSigned);
    noKey.apiKey.clear();
    http::Response res;
    zb::services::answerVersionDocument(noKey, get("/version", {{"x-api-key", ""}}), res);
    EXPECT_EQ(res.status, 403) << "a service without a key refuses everyone";
}

TEST(StorageObject, ASignedFreshRequestGetsTheObjectAndEveryOtherIsRefused) {
    // One header serves nearly all the cases. The signature covers the date, bucket and object,
    // not the way the bucket is addressed, so the virtual-hosted and the path-style request both
    // pass with it.
    const std::string auth = std::string("AWS ZBID:") + kSignature;
    const http::HeaderList virtualHost = {
        {"Host", "cfgbucket.localhost:9000"}, {"x-amz-date", kDate}, {"Authorization", auth}};
    struct Case {
        const char* what;
        std::string path;
        http::HeaderList headers;
        // The time the service believes it is. The signed date stays put while this moves: 14 * 60
        // = 840 seconds later is still accepted, and 960 seconds in either direction is refused
        // although the signature itself is right.
        std::int64_t now;
        int status;
        const char* code; // empty for a success
    };
    const Case cases[] = {
        {"virtual-hosted", "/cfg.json", virtualHost, kSigned, 200, ""},
        {"path style",
         "/cfgbucket/cfg.json",
         {{"Host", "127.0.0.1:9000"}, {"x-amz-date", kDate}, {"Authorization", auth}},
         kSigned,
         200,
         ""},
        {"the clock 14 minutes on", "/cfg.json", virtualHost, kSigned + 14 * 60, 200, ""},
        {"a stale date", "/cfg.json", virtualHost, kSigned + 16 * 60, 403, "RequestTimeTooSkewed"},
        {"a date from the future", "/cfg.json", virtualHost, kSigned - 16 * 60, 403, "RequestTimeTooSkewed"},
        {"no date",
         "/cfg.json",
         {{"Host", "cfgbucket.localhost"}, {"Authorization", auth}},
         kSigned,
         403,
         "AccessDenied"},
        {"two dates",
         "/cfg.json",
         {{"Host", "cfgbucket.localhost"},
          {"x-amz-date", kDate},
          {"x-amz-date", kDate},
          {"Authorization", auth}},
         kSigned,
         403,
         "AccessDenied"},
        {"a date in another form",
         "/cfg.json",
         {{"Host", "cfgbucket.localhost"}, {"x-amz-date", "2026-12-18T01:05:21Z"}, {"Authorization", auth}},
         kSigned,
         403,
         "AccessDenied"},
        {"no signature",
         "/cfg.json",
         {{"Host", "cfgbucket.localhost"}, {"x-amz-date", kDate}},
         kSigned,
         403,
         "AccessDenied"},
        {"another access id",
         "/cfg.json",
         {{"Host", "cfgbucket.localhost"},
          {"x-amz-date", kDate},
          {"Authorization", std::string("AWS ZBIE:") + kSignature}},
         kSigned,
         403,
         "InvalidAccessKeyId"},
        {"a wrong signature",
         "/cfg.json",
         {{"Host", "cfgbucket.localhost"},
          {"x-amz-date", kDate},
          {"Authorization", "AWS ZBID:AwwsmO4xypdfXGlGQDUFyc+AyrF="}},
         kSigned,
         403,
         "SignatureDoesNotMatch"},
        {"a signature of another date",
         "/cfg.json",
         {{"Host", "cfgbucket.localhost"},
          {"x-amz-date", "Fri, 18 Dec 2026 01:05:22 GMT"},
          {"Authorization", auth}},
         kSigned,
         403,
         "SignatureDoesNotMatch"},
        {"a signature of another object", "/other.json", virtualHost, kSigned, 403, "SignatureDoesNotMatch"},
        {"another bucket",
         "/cfg.json",
         {{"Host", "otherbucket.localhost"}, {"x-amz-date", kDate}, {"Authorization", auth}},
         kSigned,
         404,
         "NoSuchBucket"},
    };
    for (const auto& c : cases) {
        http::Response res;
        // Settings are built anew for each case because the clock is part of them.
        zb::services::answerStorageObject(settingsAt(c.now), get(c.path, c.headers), res);
        EXPECT_EQ(res.status, c.status) << c.what;
        // Looks at the first character, so a success needs an empty string here and not a null
        // pointer.
        if (*c.code) {
            // Searching for the whole element keeps a code from matching inside a longer one or in
            // the message text.
            EXPECT_NE(res.body.find(std::string("<Code>") + c.code + "</Code>"), std::string::npos)
                << c.what << ": " << res.body;
        } else {
            EXPECT_EQ(nlohmann::json::parse(res.body)["status"], "OK") << c.what;
        }
    }
}

TEST(StorageObject, ReadsOnlyTheHttpDateForm) {
    struct Case {
        const char* text;
        // Optional, because 0 is a real result: the start of 1970 has to be told apart from a text
        // that can't be read.
        std::optional<std::int64_t> seconds;
    };
    // Each refused text but the empty one spoils a single part of the first: the zone, the comma,
    // the month's name, the hour's range or the end of the text.
    const Case cases[] = {{"Fri, 18 Dec 2026 01:05:21 GMT", kSigned},
                          {"Thu, 01 Jan 1970 00:00:00 GMT", 0},
                          {"Fri, 18 Dec 2026 01:05:21 UTC", std::nullopt},
                          {"Fri 18 Dec 2026 01:05:21 GMT", std::nullopt},
                          {"Fri, 18 Dez 2026 01:05:21 GMT", std::nullopt},
                          {"Fri, 18 Dec 2026 25:05:21 GMT", std::nullopt},
                          {"Fri, 18 Dec 2026 01:05:21 GMT trailing", std::nullopt},
                          {"", std::nullopt}};
    for (const auto& c : cases)
        EXPECT_EQ(zb::services::parseHttpDate(c.text), c.seconds) << c.text;
}

// One UDP exchange with the time server: what came back (empty when nothing did within a second).
std::vector<std::uint8_t> ask(int port, std::vector<std::uint8_t> request, int waitMillis = 1000) {
    int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    to.sin_port = htons(std::uint16_t(port));
    ::sendto(fd, request.data(), request.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
    pollfd p{fd, POLLIN, 0};
    std::vector<std::uint8_t> answer;
    if (::poll(&p, 1, waitMillis) == 1) {
        // Roomier than the 48 bytes expected, so an answer that is too long shows in the size
        // instead of being cut to fit.
        answer.resize(512);
        ssize_t n = ::recv(fd, answer.data(), answer.size(), 0);
        // A failed receive gives -1, which would turn into a huge size if cast directly. It
        // becomes an empty answer, the same as silence.
        answer.resize(std::size_t(n < 0 ? 0 : n));
    }
    ::close(fd);
    return answer;
}

TEST(TimeServer, AnswersClientRequestsWithItsClockAndIgnoresTheRest) {
    OutsideSettings s = settingsAt(kSigned);
    // Splits into 3913000000 whole seconds and 500 ms. The seconds still fit the 32-bit field, and
    // the rest becomes 500 / 1000 * 2^32 = 2^31 in the fraction.
    const std::uint64_t now = 3913000000500ull; // ms since 1900
    s.ntpNow = [now] { return now; };
    zb::services::OutsideServices services(s);
    std::string error;
    // Asserted, since the port is read next and each exchange below needs the running server.
    ASSERT_TRUE(services.startTimeServer(error)) << error;
    int port = services.timeServerPort();
    ASSERT_GT(port, 0);

    std::vector<std::uint8_t> request(48, 0);
    // Bits 00 011 011: no leap warning, version 3, mode 3 for a client. The reply's 0x1C differs
    // only in the mode, which is 4 for a server.
    request[0] = 0x1B;
    request[40] = 0xAB; // the client's transmit time comes back as the originate time
    auto answer = ask(port, request);
    ASSERT_EQ(answer.size(), 48u);
    EXPECT_EQ(answer[0], 0x1C) << "no leap warning, version 3, server mode";
    EXPECT_EQ(answer[1], 1) << "stratum 1";
    EXPECT_EQ(answer[24], 0xAB);
    std::uint32_t seconds = 0, fraction = 0;
    // Both halves of the transmit time are big-endian: seconds in bytes 40 to 43, fraction in
    // bytes 44 to 47.
    for (int i = 0; i < 4; ++i) {
        seconds = (seconds << 8) | answer[std::size_t(40 + i)];
        fraction = (fraction << 8) | answer[std::size_t(44 + i)];
    }
    EXPECT_EQ(seconds, 3913000000u);
    EXPECT_EQ(fraction, 1u << 31) << "half a second";

    // Forty bytes end just where the transmit time would begin, so there is nothing to echo.
    auto shortRequest = request;
    shortRequest.resize(40);
    // Silence is the expected result and uses up the whole wait, hence 200 ms instead of the
    // default second.
    EXPECT_TRUE(ask(port, shortRequest, 200).empty());
    // Full length and equal to the answered request except for the mode, so only the mode can be
    // the reason for the silence.
    auto serverPacket = request;
    serverPacket[0] = 0x1C;
    EXPECT_TRUE(ask(port, serverPacket, 200).empty()) << "a server packet gets no answer (no loops)";
    services.stop();
}

} // namespace
