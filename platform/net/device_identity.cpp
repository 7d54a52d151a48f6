#include "platform/net/device_identity.h"

#include <fstream>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>
#include <sstream>

namespace zb {
namespace {

std::string firstLine(const std::string& path) {
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r' || line.back() == ' '))
        line.pop_back();
    return line;
}

std::string hex(const unsigned char* data, std::size_t size) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (std::size_t i = 0; i < size; ++i) {
        out.push_back(digits[data[i] >> 4]);
        out.push_back(digits[data[i] & 15]);
    }
    return out;
}

} // namespace

RuntimePlatform currentPlatform() {
    return RuntimePlatform::LinuxPlayer;
}

std::string deviceUniqueIdentifier(const std::string& fallbackFile) {
    std::string machine = firstLine("/etc/machine-id");
    if (machine.empty())
        machine = firstLine("/var/lib/dbus/machine-id");
    if (!machine.empty()) {
        // The machine id is keyed into an application-specific value, as systemd advises.
        static const char kApplication[] = "zembro.device-identifier";
        unsigned char digest[EVP_MAX_MD_SIZE];
        unsigned int size = 0;
        HMAC(EVP_sha256(), machine.data(), int(machine.size()),
             reinterpret_cast<const unsigned char*>(kApplication), sizeof kApplication - 1, digest, &size);
        return hex(digest, 16);
    }
    std::string kept = firstLine(fallbackFile);
    if (kept.size() == 32)
        return kept;
    unsigned char random[16];
    if (RAND_bytes(random, sizeof random) != 1)
        return {};
    kept = hex(random, sizeof random);
    std::ofstream(fallbackFile) << kept << "\n";
    return kept;
}

} // namespace zb
