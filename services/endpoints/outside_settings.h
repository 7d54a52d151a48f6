#pragma once
// What the local stand-ins for the game's outside parties serve: the version document, the storage
// object, the connectivity page, the store page and the time server. Keys and secrets come from the
// environment, never from the command line, where every user of the machine could read them.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace zb::services {

using UnixSecondsNow = std::function<std::int64_t()>;
// Milliseconds since 1900-01-01 (the time server's clock).
using NtpMillisNow = std::function<std::uint64_t()>;

struct OutsideSettings {
    bool enabled = false; // --outside: serve them at all
    // The version document.
    std::string documentVersion = "2.0";
    std::string documentStatus = "OK";
    std::string apiKey; // ZEMBRO_SERVER_API_KEY; empty: every request is refused
    // The storage object.
    std::string storageBucket = "zembro-config";
    std::string storageObject = "cfg.json";
    std::string storageAccessId; // ZEMBRO_SERVER_STORAGE_ACCESS_ID
    std::string storageSecret;   // ZEMBRO_SERVER_STORAGE_SECRET; empty: every request is refused
    std::int64_t allowedClockSkewSeconds = 15 * 60;
    // The time server: UDP on 127.0.0.1 (0: any free port).
    int sntpPort = 0;
    // Clocks (tests put their own).
    UnixSecondsNow unixNow;
    NtpMillisNow ntpNow;
};

// Takes the outside services' flags out of `args` (leaving the others) and reads their secrets from the
// environment. Nothing when a flag has a bad value (said in `error`).
[[nodiscard]] std::optional<OutsideSettings> takeOutsideOptions(std::vector<std::string>& args,
                                                                std::string& error);
std::string outsideUsage();

} // namespace zb::services
