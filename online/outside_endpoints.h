#pragma once
// The settings of the game's outside parties (version document, storage, connectivity page, time server,
// store page) and, for the embedded back-end, the local services that stand in for them: their command
// line and secrets for the server, and the defaults that point every setting at them.
//
// Settings (settings.ini or ZEMBRO_<KEY>); the defaults below are set only with the embedded back-end:
//   build.version            the running build's version text (default "2.0")
//   startup.virtualhost      the version document's address, shifted by startup.hc_ao
//   startup.hc_ao            that shift (default 7)
//   startup.api_key          sent as "x-api-key"
//   storage.service          the storage service ("http://localhost:<port>")
//   aws_s3_bucket_name       the bucket (default "zembro-startup")
//   storage.filename         the configuration object (default "cfg.json")
//   storage.access_id, storage.secret_key   the storage account
//   internet.check_url       the page of the full connectivity test
//   time.server              the SNTP server, host:port
//   store.page               the app's store page
//   services.document_version, services.document_status   what the local services answer
//                            (default "2.0" and "OK")
// Keys and secrets of the local services are made at random on first use and kept, readable by the
// player only, in the data folder ("service-keys").
#include <string>
#include <utility>
#include <vector>

namespace zb::online {

struct OutsideKeys {
    std::string apiKey;
    std::string storageAccessId;
    std::string storageSecret;
};

// The kept keys, made when missing; false (with the reason) when they can be neither read nor kept.
[[nodiscard]] bool loadOrMakeOutsideKeys(const std::string& path, OutsideKeys& keys, std::string& error);

// The server's arguments and environment for the local outside services.
std::vector<std::string> outsideServerArguments();
std::vector<std::pair<std::string, std::string>> outsideServerEnvironment(const OutsideKeys& keys);

// Points every outside setting the player has not set at the local services on `httpPort` (the server's
// HTTP front) and `sntpPort`.
void applyOutsideDefaults(int httpPort, int sntpPort, const OutsideKeys& keys);

inline constexpr const char* kDefaultBuildVersion = "2.0";
inline constexpr int kDefaultShift = 7;

} // namespace zb::online
