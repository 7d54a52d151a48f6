// The small network facilities: HMAC-SHA1 and Base64, host and port texts, loopback names, the UDP
// socket, and the URL opener that never goes through a shell.
#include "platform/core/settings.h"
#include "platform/net/reachability.h"
#include "platform/net/signing.h"
#include "platform/net/udp_socket.h"
#include "platform/net/url_opener.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

// Every byte gives two lowercase digits, high half first, so 0xB6 becomes "b6". Reading the bytes
// as unsigned char keeps both indexes within 0 to 15; a signed char with its top bit set would
// index before the table.
std::string hex(const std::string& bytes) {
    static const char* d = "0123456789abcdef";
    std::string out;
    for (unsigned char c : bytes) {
        out += d[c >> 4];
        out += d[c & 15];
    }
    return out;
}

TEST(Signing, HmacSha1MatchesTheRfc2202Vectors) {
    struct Case {
        std::string key, data, digest;
    };
    // SHA-1 works on blocks of 64 bytes. The keys of 4, 20 and 25 bytes are padded up to a block,
    // while the 80-byte keys must first be hashed down to 20, so both ways of preparing a key are
    // covered.
    const Case cases[] = {
        {std::string(20, '\x0b'), "Hi There", "b617318655057264e28bc0b6fb378c8ef146be00"},
        {"Jefe", "what do ya want for nothing?", "effcdf6ae5eb2fa2d27416d5f184df9c259a7c79"},
        {std::string(20, '\xaa'), std::string(50, '\xdd'), "125d7342b9ac11cd91a39af48aa17b4f63f175d3"},
        {"\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0a\x0b\x0c\x0d\x0e\x0f\x10\x11\x12\x13\x14\x15\x16\x17\x18"
         "\x19",
         std::string(50, '\xcd'), "4c9007f4026250c6bc8414f9bf50c86c2d7235da"},
        {std::string(20, '\x0c'), "Test With Truncation", "4c1a03424b55e07fe7f27be1d58bb9324a9a5a04"},
        {std::string(80, '\xaa'), "Test Using Larger Than Block-Size Key - Hash Key First",
         "aa4ae5e15272d00e95705637ce8a3b55ed402112"},
        {std::string(80, '\xaa'), "Test Using Larger Than Block-Size Key and Larger Than One Block-Size Data",
         "e8e99d0f45237d786d6bbaa7965c7808bbff1a91"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(hex(zb::hmacSha1(c.key, c.data)), c.digest) << c.data;
    // The raw digest is encoded, not its hex text: 20 bytes are six groups of three and two bytes
    // over, which makes 28 characters ending in a single '='.
    EXPECT_EQ(zb::base64Encode(zb::hmacSha1(std::string(20, '\x0b'), "Hi There")),
              "thcxhlUFcmTii8C2+zeMjvFGvgA=");
    EXPECT_EQ(zb::hmacSha1("", "").size(), 20u) << "an empty key still signs";
}

TEST(Signing, Base64AndTheConstantTimeComparison) {
    struct Case {
        std::string in, out;
    };
    // The lengths cover each remainder modulo 3, hence two, one or no '=' at the end. The last
    // input is built with an explicit length because it ends in a zero byte; ff fe 00 splits into
    // the 6-bit values 63, 63, 56 and 0, which are "//4A".
    const Case cases[] = {{"", ""},
                          {"f", "Zg=="},
                          {"fo", "Zm8="},
                          {"foo", "Zm9v"},
                          {"foob", "Zm9vYg=="},
                          {"fooba", "Zm9vYmE="},
                          {"foobar", "Zm9vYmFy"},
                          {std::string("\xff\xfe\0", 3), "//4A"}};
    for (const auto& c : cases)
        EXPECT_EQ(zb::base64Encode(c.in), c.out);
    EXPECT_TRUE(zb::constantTimeEquals("abc", "abc"));
    EXPECT_TRUE(zb::constantTimeEquals("", ""));
    EXPECT_FALSE(zb::constantTimeEquals("abc", "abd"));
    // A text is not equal to a longer one that merely starts with it.
    EXPECT_FALSE(zb::constantTimeEquals("abc", "abcd"));
}

TEST(HostAndPort, TextsAndLoopbackNames) {
    struct Split {
        const char* text;
        bool ok;
        const char* host;
        unsigned port;
    };
    // The 123 passed to splitHostPort is the port for a text that names none, as the second row
    // shows. A port must be a whole number from 1 to 65535 with nothing after it, and the host may
    // not be empty.
    const Split splits[] = {{"127.0.0.1:4123", true, "127.0.0.1", 4123},
                            {"time.example", true, "time.example", 123},
                            {"time.example:0", false, "", 0},
                            {"time.example:65536", false, "", 0},
                            {"time.example:12x", false, "", 0},
                            {":123", false, "", 0}};
    for (const auto& s : splits) {
        std::string host;
        std::uint16_t port = 0;
        EXPECT_EQ(zb::splitHostPort(s.text, 123, host, port), s.ok) << s.text;
        // Host and port are compared only after a successful split, so the values in the failing
        // rows are mere fillers.
        if (s.ok) {
            EXPECT_EQ(host, s.host);
            EXPECT_EQ(port, s.port);
        }
    }
    struct Loop {
        const char* address;
        bool loopback;
    };
    // The decision rests on the whole host, after the scheme, user, port, path and IPv6 brackets
    // are set aside. "127.0.0.1.evil.example" starts like a loopback address but is a name in
    // another domain, so a prefix test would get it wrong.
    const Loop loops[] = {{"http://127.0.0.1:8080", true},
                          {"127.0.0.5", true},
                          {"http://localhost/x", true},
                          {"http://cfg.localhost:9000/", true},
                          {"http://[::1]:80/", true},
                          {"https://ZEMBRO.playfabapi.com", false},
                          {"", false},
                          {"http://127.0.0.1.evil.example/", false},
                          {"http://user@127.0.0.1:1/", true},
                          {"http://localhost.example/", false}};
    for (const auto& l : loops)
        EXPECT_EQ(zb::isLoopbackAddress(l.address), l.loopback) << l.address;
    EXPECT_TRUE(zb::networkReachable(true)) << "every machine has its loopback";
}

TEST(UdpSocket, ExchangesDatagramsAndTellsWhoSentThem) {
    zb::UdpSocket a, b;
    ASSERT_TRUE(a.open(0x7F000001, 0));
    ASSERT_TRUE(b.open(0x7F000001, 0));
    EXPECT_FALSE(a.receive(0)) << "nothing waits: no block";
    const std::uint8_t ping[] = {1, 2, 3};
    ASSERT_TRUE(a.sendTo({0x7F000001, b.localPort()}, ping));
    auto got = b.receive(1000);
    ASSERT_TRUE(got);
    EXPECT_EQ(got->data, std::vector<std::uint8_t>({1, 2, 3}));
    EXPECT_EQ(got->from, (zb::UdpEndpoint{0x7F000001, a.localPort()}));
    EXPECT_EQ(got->from.text(), "127.0.0.1:" + std::to_string(a.localPort()));
    auto resolved = zb::resolveIpv4("localhost", 123);
    ASSERT_TRUE(resolved);
    EXPECT_EQ(resolved->address >> 24, 127u);
    // The top-level name "invalid" is reserved and never resolves.
    EXPECT_FALSE(zb::resolveIpv4("no-such-host.invalid", 123));
}

TEST(UrlOpener, PassesTheAddressAsOneArgumentWithoutAShell) {
    // The process id in the name keeps test runs at the same time out of each other's directory.
    auto dir = std::filesystem::temp_directory_path() / ("zembro-opener-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    auto script = dir / "opener";
    auto out = dir / "opened";
    std::ofstream(script) << "#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > '" << out.string() << "'\n";
    ::chmod(script.c_str(), 0755);
    zb::Settings::shared().set("url_opener", script.string());
    struct Case {
        std::string url;
        bool opened;
    };
    // The first address holds '&', '$(' and ';', which a shell would act on and which must arrive
    // unchanged. The refused ones have another scheme, a space, a line break, or a leading '-'
    // that a program could take for an option.
    const Case cases[] = {
        {"https://store.example/app?id=com.zembro&x=$(touch%20pwned);echo", true},
        {"http://127.0.0.1:9/store/com.zembro", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"https://store.example/a b", false},
        {"https://store.example/\nsecond", false},
        {"-https://store.example/", false},
    };
    for (const auto& c : cases) {
        // Without this, the text left by the previous address could be read as the result for this
        // one.
        std::filesystem::remove(out);
        EXPECT_EQ(zb::openUrl(c.url), c.opened) << c.url;
        if (!c.opened)
            continue;
        std::string text;
        // The script runs in a process of its own, so its output is awaited for about 200 times 10
        // ms. Empty text covers both a file that does not exist yet and one the shell has created
        // but not yet filled.
        for (int i = 0; i < 200 && text.empty(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            std::ifstream in(out);
            std::stringstream ss;
            ss << in.rdbuf();
            text = ss.str();
        }
        EXPECT_EQ(text, "1|" + c.url) << "one argument, exactly the address";
    }
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::current_path() / "pwned"));
    // The settings are shared by the whole process; a later test must not find a script whose
    // directory is removed below.
    zb::Settings::shared().set("url_opener", "");
    zb::Settings::shared().unset("url_opener");
    std::filesystem::remove_all(dir);
}

} // namespace
