/*
 * Keeps three secrets in a small text file, hands them to the local server through its
 * environment, and writes the client settings that match. loadOrMakeOutsideKeys has to fill an
 * OutsideKeys first; the same object then goes to outsideServerEnvironment and
 * applyOutsideDefaults, so both ends hold equal values. outsideServerArguments and
 * applyOutsideDefaults work on the one process-wide Settings.
 */
#include "online/outside_endpoints.h"

#include "game/static_string.h"
#include "online/shifted_address.h"
#include "platform/core/paths.h"
#include "platform/core/settings.h"

#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace zb::online {
namespace {

// Hex digits from the system's secure generator.
bool randomHex(std::size_t bytes, std::string& out) {
    std::ifstream urandom("/dev/urandom", std::ios::binary);
    std::string raw(bytes, '\0');
    if (!urandom.read(raw.data(), std::streamsize(bytes)))
        return false;
    static const char* kDigits = "0123456789abcdef";
    out.clear();
    // Each byte gives two digits, high half first, so 0xAF becomes "af" and the text is twice as
    // long as `bytes`. The unsigned type keeps the shifted index within 0 to 15; a negative char
    // would index outside the table.
    for (unsigned char c : raw) {
        out += kDigits[c >> 4];
        out += kDigits[c & 15];
    }
    return true;
}

} // namespace

bool loadOrMakeOutsideKeys(const std::string& path, OutsideKeys& keys, std::string& error) {
    std::string text;
    if (paths::readFile(path, text)) {
        std::istringstream in(text);
        std::getline(in, keys.apiKey);
        std::getline(in, keys.storageAccessId);
        std::getline(in, keys.storageSecret);
        // One missing or empty line discards the whole set: all three values are made anew and the
        // file is overwritten.
        if (!keys.apiKey.empty() && !keys.storageAccessId.empty() && !keys.storageSecret.empty())
            return true;
    }
    std::string id;
    if (!randomHex(24, keys.apiKey) || !randomHex(10, id) || !randomHex(20, keys.storageSecret)) {
        error = "no random source for the service keys";
        return false;
    }
    keys.storageAccessId = "ZB" + id;
    // Readable by the player only, from the moment it exists.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        error = "cannot keep the service keys in " + path;
        return false;
    }
    ::fchmod(fd, 0600);
    std::string contents = keys.apiKey + "\n" + keys.storageAccessId + "\n" + keys.storageSecret + "\n";
    // A short write counts as a failure, so true means the complete text was accepted.
    bool written = ::write(fd, contents.data(), contents.size()) == ssize_t(contents.size());
    ::close(fd);
    if (!written)
        error = "cannot keep the service keys in " + path;
    return written;
}

std::vector<std::string> outsideServerArguments() {
    auto& s = Settings::shared();
    return {"--outside",
            "--document-version",
            s.get("services.document_version", kDefaultBuildVersion),
            "--document-status",
            s.get("services.document_status", "OK"),
            "--storage-bucket",
            StaticString::AWS_S3_BucketName(),
            "--storage-object",
            s.get("storage.filename", "cfg.json")};
}

std::vector<std::pair<std::string, std::string>> outsideServerEnvironment(const OutsideKeys& keys) {
    return {{"ZEMBRO_SERVER_API_KEY", keys.apiKey},
            {"ZEMBRO_SERVER_STORAGE_ACCESS_ID", keys.storageAccessId},
            {"ZEMBRO_SERVER_STORAGE_SECRET", keys.storageSecret}};
}

void applyOutsideDefaults(int httpPort, int sntpPort, const OutsideKeys& keys) {
    auto& s = Settings::shared();
    std::string local = "http://127.0.0.1:" + std::to_string(httpPort);
    // The shift in force is read first and the address is shifted by it, so the two settings agree
    // even when the player chose the shift. With 7, the "h" of "http" is stored as "o".
    int shift = s.getInt("startup.hc_ao", kDefaultShift);
    s.setDefault("startup.hc_ao", std::to_string(shift));
    s.setDefault("startup.virtualhost", shiftAddress(local + "/version", shift));
    s.setDefault("startup.api_key", keys.apiKey);
    s.setDefault("storage.service", "http://localhost:" + std::to_string(httpPort));
    s.setDefault("storage.access_id", keys.storageAccessId);
    s.setDefault("storage.secret_key", keys.storageSecret);
    s.setDefault("internet.check_url", local + "/connectivity");
    s.setDefault("time.server", "127.0.0.1:" + std::to_string(sntpPort));
    s.setDefault("store.page", local + "/store/com.zembro");
}

} // namespace zb::online
