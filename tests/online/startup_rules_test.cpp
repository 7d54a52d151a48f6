// The start-up's rules on their own: the SNTP reading, the shifted address and the storage signature.
#include "online/shifted_address.h"
#include "online/sntp_packet.h"
#include "online/storage_signature.h"

#include <array>
#include <gtest/gtest.h>
#include <vector>

namespace {

using zb::online::readSntpReply;

constexpr const char* kExpectedSignature = "AwwsmO4xypdfXGlGQDUFyc+AyrE=";

// Builds a packet of `size` zero bytes, sets the first byte and writes the transmit timestamp
// big-endian: whole seconds from byte 40, the 32-bit fraction from byte 44. `size` must be at
// least 1, because r[0] is written without a test.
std::vector<std::uint8_t> reply(std::uint8_t first, std::uint32_t seconds, std::uint32_t fraction,
                                std::size_t size = 48) {
    std::vector<std::uint8_t> r(size, 0);
    r[0] = first;
    auto put = [&](std::size_t at, std::uint32_t v) {
        // The bound lets the short rows use the same code: at 47 bytes the last fraction byte is
        // dropped, at 40 bytes the whole timestamp is.
        for (int i = 0; i < 4 && at + std::size_t(i) < size; ++i)
            r[at + std::size_t(i)] = std::uint8_t(v >> (24 - 8 * i));
    };
    put(40, seconds);
    put(44, fraction);
    return r;
}

TEST(SntpReading, TheTransmitTimestampInMilliseconds) {
    struct Case {
        const char* what;
        std::vector<std::uint8_t> packet;
        std::optional<std::uint64_t> millis;
    };
    // The top two bits are the leap indicator, the next three the version and the low three the
    // mode. 0x1C is thus 00 011 100 in binary, and 0xDC differs from it in the leap bits alone.
    const std::uint8_t server = 0x1C;         // no leap warning, version 3, server mode
    const std::uint8_t serverV4 = 0x24;       // version 4 answers count too
    const std::uint8_t leapAdded = 0x5C;      // a second is added today: still a good clock
    const std::uint8_t unsynchronised = 0xDC; // leap indicator 3
    const std::uint8_t client = 0x1B;         // our own request bounced back
    const std::uint8_t broadcast = 0x1D;      // mode 5
    // The fraction counts in units of 1/2^32 s, so 1u << 31 is 500 ms and 1u << 30 is 250 ms.
    // 0xFFFFFFFF falls just short of a second and gives 999, not 1000. A zero timestamp must yield
    // no value rather than 0.
    const Case cases[] = {
        {"half a second", reply(server, 3913000000u, 1u << 31), 3913000000500ull},
        {"no fraction", reply(server, 3913000000u, 0), 3913000000000ull},
        {"fraction rounds down", reply(server, 1, 0xFFFFFFFFu), 1999ull},
        {"the largest timestamp", reply(serverV4, 0xFFFFFFFFu, 0xFFFFFFFFu), 4294967295999ull},
        {"a leap second announced", reply(leapAdded, 100, 0), 100000ull},
        {"a longer reply (extension fields)", reply(server, 5, 1u << 30, 68), 5250ull},
        {"40 bytes", reply(server, 3913000000u, 0, 40), std::nullopt},
        {"47 bytes", reply(server, 3913000000u, 0, 47), std::nullopt},
        {"an unsynchronised server", reply(unsynchronised, 3913000000u, 0), std::nullopt},
        {"a client packet", reply(client, 3913000000u, 0), std::nullopt},
        {"a broadcast", reply(broadcast, 3913000000u, 0), std::nullopt},
        {"no transmit time", reply(server, 0, 0), std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(readSntpReply(c.packet), c.millis) << c.what;
}

TEST(SntpReading, TheRequestIsFortyEightBytesStartingWith0x1B) {
    auto r = zb::online::sntpRequest();
    ASSERT_EQ(r.size(), 48u);
    EXPECT_EQ(r[0], 0x1B);
    for (std::size_t i = 1; i < r.size(); ++i)
        EXPECT_EQ(r[i], 0) << i;
}

TEST(ShiftedAddress, EveryCodeUnitIsLoweredByTheShiftWithinItsRange) {
    const std::string url40 = "http://127.0.0.1:8080/zembro/versions.js";
    ASSERT_EQ(url40.size(), 40u);
    // The range rows rest on this int32 limit and the length 40: shift plus length may reach
    // 2147483647, and shift minus length may reach -2147483648. That admits 2147483607 and
    // -2147483608; one step further is refused.
    const std::int64_t max = 2147483647;
    struct Case {
        const char* what;
        std::string text;
        std::int64_t shift;
        std::optional<std::string> address;
    };
    // Makes shifted texts without the code under test. It works on bytes, which equal code units
    // here because url40 is ASCII and stays so. A negative `by` raises, so lowered(url40, -3)
    // needs a shift of 3 to undo.
    auto lowered = [](const std::string& s, int by) {
        std::string out = s;
        for (auto& c : out)
            c = char(c - by);
        return out;
    };
    // Units are 16 bits wide and wrap: 1 - 3 becomes 0xFFFE and 2 - 3 becomes 0xFFFF, written here
    // as UTF-8, and 65539 acts like 3. In the last row U+00E9 drops to U+00E8 as one unit,
    // although it takes two bytes.
    const Case cases[] = {
        {"40 units shifted by 3", lowered(url40, -3), 3, url40},
        {"no shift", url40, 0, url40},
        {"a negative shift raises", lowered(url40, 5), -5, url40},
        {"a shift past 2^16 wraps", lowered(url40, -3), 65536 + 3, url40},
        {"the largest shift for 40 units", zb::online::shiftAddress(url40, max - 40), max - 40, url40},
        {"one more is out of range", url40, max - 40 + 1, std::nullopt},
        {"far out of range", url40, max, std::nullopt},
        {"the smallest shift for 40 units", zb::online::shiftAddress(url40, 40 - max - 1), 40 - max - 1,
         url40},
        {"one less is out of range", url40, 40 - max - 2, std::nullopt},
        {"units wrap below zero", std::string("\x01\x02", 2), 3, std::string("\xEF\xBF\xBE\xEF\xBF\xBF")},
        {"non-ASCII text in code units", "\xC3\xA9t\xC3\xA9", 1, "\xC3\xA8s\xC3\xA8"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(zb::online::unshiftAddress(c.text, c.shift), c.address) << c.what;
}

TEST(ShiftedAddress, ShiftingAndUnshiftingGiveTheAddressBack) {
    // The last character of the second address lies above U+FFFF, so it covers a pair of 16-bit
    // units as well.
    for (std::int64_t shift : {1, 7, 300, 40000, -9})
        for (const std::string address : {"http://127.0.0.1:1/version", "https://cfg.example/ä/𝄞"})
            EXPECT_EQ(zb::online::unshiftAddress(zb::online::shiftAddress(address, shift), shift), address)
                << address << " by " << shift;
}

TEST(StorageSignature, TheStringToSignAndItsSignature) {
    // 1797555921 is Fri, 18 Dec 2026 01:05:21 GMT.
    std::string date = zb::online::storageDateText(std::time_t(1797555921));
    EXPECT_EQ(date, "Fri, 18 Dec 2026 01:05:21 GMT");
    // The three empty lines after GET hold the places of the content hash, content type and date;
    // the date travels in x-amz-date instead.
    std::string toSign = zb::online::storageStringToSign(date, "cfgbucket", "cfg.json");
    EXPECT_EQ(toSign, "GET\n\n\n\nx-amz-date:Fri, 18 Dec 2026 01:05:21 GMT\n/cfgbucket/cfg.json");
    // Base64 of HMAC-SHA1 over those bytes (checked with `openssl dgst -sha1 -hmac`).
    EXPECT_EQ(zb::online::storageSignature("secret", toSign), kExpectedSignature);
}

TEST(StorageSignature, DatesAndBucketAddresses) {
    struct DateCase {
        std::time_t t;
        const char* text;
    };
    const DateCase dates[] = {{0, "Thu, 01 Jan 1970 00:00:00 GMT"},
                              {951782400, "Tue, 29 Feb 2000 00:00:00 GMT"},
                              {1797555921, "Fri, 18 Dec 2026 01:05:21 GMT"},
                              {1798761599, "Thu, 31 Dec 2026 23:59:59 GMT"}};
    for (const auto& d : dates)
        EXPECT_EQ(zb::online::storageDateText(d.t), d.text);
    struct HostCase {
        const char* service;
        const char* base;
    };
    // The bucket goes in front of the host, after the scheme if there is one, and the result ends
    // in one slash whether or not the service address had it.
    const HostCase hosts[] = {{"http://localhost:9000", "http://cfgbucket.localhost:9000/"},
                              {"https://s3.amazonaws.com/", "https://cfgbucket.s3.amazonaws.com/"},
                              {"s3.example", "cfgbucket.s3.example/"}};
    for (const auto& h : hosts)
        EXPECT_EQ(zb::online::virtualHostedBase(h.service, "cfgbucket"), h.base) << h.service;
}

} // namespace
