/*
 * Splits the command line in one pass: known flags fill the settings, everything else is kept in
 * order for the caller. The secrets are then read from the environment, and only a successful run
 * changes the caller's arguments.
 */
#include "services/endpoints/outside_settings.h"

#include <charconv>
#include <cstdlib>

namespace zb::services {
namespace {

// An unset variable becomes an empty string, the value for which the version document and the
// storage object refuse every request.
std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

} // namespace

std::string outsideUsage() {
    return "  --outside                 also serve the stand-ins of the game's outside services:\n"
           "  --document-version TEXT   the version the version document names (default 2.0)\n"
           "  --document-status TEXT    the service status it names (default OK)\n"
           "  --storage-bucket NAME     the storage bucket (default zembro-config)\n"
           "  --storage-object NAME     the configuration object in it (default cfg.json)\n"
           "  --sntp-port N             UDP port of the time server on 127.0.0.1 (default: any free port)\n"
           "  Keys come from ZEMBRO_SERVER_API_KEY, ZEMBRO_SERVER_STORAGE_ACCESS_ID and\n"
           "  ZEMBRO_SERVER_STORAGE_SECRET. Prints \"port http-outside <port>\" and \"port sntp <port>\".\n";
}

std::optional<OutsideSettings> takeOutsideOptions(std::vector<std::string>& args, std::string& error) {
    OutsideSettings s;
    std::vector<std::string> rest;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& flag = args[i];
        if (flag == "--outside") {
            s.enabled = true;
            continue;
        }
        bool ours = flag == "--document-version" || flag == "--document-status" ||
                    flag == "--storage-bucket" || flag == "--storage-object" || flag == "--sntp-port";
        if (!ours) {
            rest.push_back(flag);
            continue;
        }
        // Whatever follows counts as the value, even if it looks like a flag: "--storage-bucket
        // --outside" names the bucket "--outside" and does not enable the services.
        if (i + 1 >= args.size()) {
            error = "missing value after " + flag;
            return std::nullopt;
        }
        const std::string& value = args[++i];
        if (flag == "--document-version")
            s.documentVersion = value;
        else if (flag == "--document-status")
            s.documentStatus = value;
        else if (flag == "--storage-bucket")
            s.storageBucket = value;
        else if (flag == "--storage-object")
            s.storageObject = value;
        else {
            int port = -1;
            auto [p, ec] = std::from_chars(value.data(), value.data() + value.size(), port);
            // The whole text must be one number in range: "123x" stops before its end, "70000" is
            // too large and an empty value does not parse. 0 passes and means any free port.
            if (ec != std::errc() || p != value.data() + value.size() || port < 0 || port > 65535) {
                error = "bad value for --sntp-port: " + value;
                return std::nullopt;
            }
            s.sntpPort = port;
        }
    }
    // Done last, because `flag` and `value` refer into `args` during the loop, and so that a
    // failure leaves it untouched.
    args = std::move(rest);
    s.apiKey = environment("ZEMBRO_SERVER_API_KEY");
    s.storageAccessId = environment("ZEMBRO_SERVER_STORAGE_ACCESS_ID");
    s.storageSecret = environment("ZEMBRO_SERVER_STORAGE_SECRET");
    return s;
}

} // namespace zb::services
