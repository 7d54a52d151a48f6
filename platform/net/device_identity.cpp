#include "platform/net/device_identity.h"

#include "platform/core/prefs.h"
#include "platform/net/playfab_client.h"

#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zb {
namespace {

constexpr const char* kDerivedMark = "derived";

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

bool isIdentity(const std::string& text) {
    if (text.size() != 32)
        return false;
    for (char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return false;
    return true;
}

struct Stored {
    std::string id;
    bool derived = false;
};

Stored readIdentity(const std::string& path) {
    std::ifstream in(path);
    Stored s;
    std::string mark;
    std::getline(in, s.id);
    std::getline(in, mark);
    if (!isIdentity(s.id))
        return {};
    s.derived = mark == kDerivedMark;
    return s;
}

// Written to a private temporary file that is synced and renamed over the old one, so a crash leaves either
// identity whole, and no other user can read it at any moment.
bool writeIdentity(const std::string& path, const Stored& s) {
    std::string temporary = path + ".new";
    int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    ::fchmod(fd, 0600);
    std::string text = s.id + "\n" + (s.derived ? std::string(kDerivedMark) + "\n" : "");
    bool ok = ::write(fd, text.data(), text.size()) == ssize_t(text.size()) && ::fsync(fd) == 0;
    ::close(fd);
    if (!ok || ::rename(temporary.c_str(), path.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return false;
    }
    return true;
}

std::string randomIdentity() {
    unsigned char random[16];
    if (RAND_bytes(random, sizeof random) != 1)
        return {};
    return hex(random, sizeof random);
}

// How earlier versions made the identity: the machine id keyed with a game-specific text.
std::string derivedIdentity() {
    std::string machine = firstLine("/etc/machine-id");
    if (machine.empty())
        machine = firstLine("/var/lib/dbus/machine-id");
    if (machine.empty())
        return {};
    static const char kApplication[] = "zembro.device-identifier";
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    HMAC(EVP_sha256(), machine.data(), int(machine.size()),
         reinterpret_cast<const unsigned char*>(kApplication), sizeof kApplication - 1, digest, &size);
    return hex(digest, 16);
}

} // namespace

RuntimePlatform currentPlatform() {
    return RuntimePlatform::LinuxPlayer;
}

std::string deviceUniqueIdentifier(const std::string& identityFile) {
    if (auto stored = readIdentity(identityFile); !stored.id.empty()) {
        // Files of earlier versions were created with the default mode.
        ::chmod(identityFile.c_str(), 0600);
        return stored.id;
    }
    // Only a machine that signed in with its device before ("deviceId" is kept after the first device
    // sign-in) can have an account under the derived identity; everyone else starts with a secret.
    Stored fresh;
    if (Prefs::shared().hasKey("deviceId"))
        fresh.id = derivedIdentity();
    fresh.derived = !fresh.id.empty();
    if (!fresh.derived)
        fresh.id = randomIdentity();
    if (fresh.id.empty() || !writeIdentity(identityFile, fresh))
        return {};
    return fresh.id;
}

bool identityIsDerived(const std::string& identityFile) {
    return readIdentity(identityFile).derived;
}

void rotateDerivedIdentity(playfab::PlayFabClient& client, const std::string& identityFile,
                           std::function<void(bool)> onDone) {
    auto done = [onDone](bool ok) {
        if (onDone)
            onDone(ok);
    };
    Stored stored = readIdentity(identityFile);
    if (!stored.derived || !client.IsClientLoggedIn()) {
        done(!stored.derived);
        return;
    }
    std::string fresh = randomIdentity();
    if (fresh.empty()) {
        done(false);
        return;
    }
    std::string old = stored.id;
    client.LinkCustomID(
        {fresh, false},
        [&client, identityFile, fresh, old, done](const playfab::LinkCustomIDResult&) {
            // The account now answers to both; keep the new one before letting go of the old.
            if (!writeIdentity(identityFile, {fresh, false})) {
                done(false);
                return;
            }
            client.UnlinkCustomID(
                {old}, [done](const playfab::UnlinkCustomIDResult&) { done(true); },
                [done](const playfab::PlayFabError&) { done(false); });
        },
        [done](const playfab::PlayFabError&) { done(false); });
}

} // namespace zb
