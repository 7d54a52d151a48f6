// The desktop device identity: a private random secret, and the move away from the identity earlier
// versions derived from /etc/machine-id without stranding the account made with it.
#include "platform/core/prefs.h"
#include "platform/net/device_identity.h"
#include "platform/net/local_server.h"
#include "platform/net/playfab_client.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zb {
namespace {

// Gives an empty folder of its own to each tag and process, removing what an earlier run may have
// left there.
std::string scratch(const std::string& tag) {
    auto dir = std::filesystem::temp_directory_path() /
               ("zembro-identity-" + tag + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir.string();
}

// Returns the permission bits alone; the mask drops the file type. The structure starts zeroed, so
// a missing file gives 0 and fails a comparison with 0600.
unsigned modeOf(const std::string& path) {
    struct stat st {};
    ::stat(path.c_str(), &st);
    return st.st_mode & 0777;
}

// What earlier versions sent: HMAC-SHA256 of the machine id keyed for the game, first 16 bytes in hex.
std::string oldDerivedIdentity() {
    // Without the file, or with an empty one, the line stays empty and so does the result; callers
    // must take that as no identity.
    std::ifstream in("/etc/machine-id");
    std::string machine;
    std::getline(in, machine);
    if (machine.empty())
        return {};
    // The key is an array so that sizeof gives its length; the call takes one off to leave out the
    // closing zero byte.
    const char key[] = "zembro.device-identifier";
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    HMAC(EVP_sha256(), machine.data(), int(machine.size()), reinterpret_cast<const unsigned char*>(key),
         sizeof key - 1, digest, &size);
    static const char* digits = "0123456789abcdef";
    std::string out;
    // 16 of the digest's 32 bytes at two digits each give 32 characters, the same length as a new
    // secret.
    for (int i = 0; i < 16; ++i) {
        // The high half of the byte comes first: 0x3f becomes "3" and then "f".
        out.push_back(digits[digest[i] >> 4]);
        out.push_back(digits[digest[i] & 15]);
    }
    return out;
}

TEST(DeviceIdentity, ANewPlayerGetsAPrivateRandomSecret) {
    Prefs::useFile(""); // no device sign-in has happened here
    // Two files stand for two installations, which must get different identities even on the same
    // machine.
    std::string a = scratch("a") + "/device-id", b = scratch("b") + "/device-id";
    std::string first = deviceUniqueIdentifier(a);
    ASSERT_EQ(first.size(), 32u);
    EXPECT_EQ(deviceUniqueIdentifier(a), first) << "the identity must not change between starts";
    EXPECT_EQ(modeOf(a), 0600u);
    EXPECT_FALSE(identityIsDerived(a));
    EXPECT_NE(deviceUniqueIdentifier(b), first);
    EXPECT_NE(first, oldDerivedIdentity());
    // A file an earlier version left readable by everyone is made private.
    ::chmod(a.c_str(), 0644);
    EXPECT_EQ(deviceUniqueIdentifier(a), first);
    EXPECT_EQ(modeOf(a), 0600u);
}

TEST(DeviceIdentity, AnAccountOfTheOldDerivedIdentityKeepsSigningInAndMovesToASecret) {
    std::string derived = oldDerivedIdentity();
    if (derived.empty())
        GTEST_SKIP() << "no /etc/machine-id here";
    std::string dir = scratch("migration");
    Prefs::useFile("");
    // This entry makes the difference: without it a missing file gets a random secret, as in the
    // test above, and with it the derived identity is kept.
    Prefs::shared().setString("deviceId", "007"); // this machine signed in with its device before

    LocalServer server;
    std::string error;
    ASSERT_TRUE(server.start({ZEMBRO_SERVER_PATH, dir + "/backend.db", "TITLE1", 0, 100000, {}, 15}, error))
        << error;
    WebClient web;
    // Turns the asynchronous login into a plain call by polling the client until one of the
    // callbacks has run, at most 5000 times. It returns the account id, or "refused: " with the
    // error name, so that both outcomes can be compared as text.
    auto signIn = [&](playfab::PlayFabClient& client, const std::string& id, bool create) {
        std::string playFabId, failure;
        bool done = false;
        client.LoginWithCustomID(
            {id, create},
            [&](const playfab::LoginResult& r) {
                playFabId = r.PlayFabId;
                done = true;
            },
            [&](const playfab::PlayFabError& e) {
                failure = e.Error;
                done = true;
            });
        for (int i = 0; i < 5000 && !done; ++i)
            web.poll(2);
        return playFabId.empty() ? "refused: " + failure : playFabId;
    };
    // The account an earlier version made with the derived identity.
    playfab::PlayFabClient client(web, {"TITLE1", server.baseAddress()});
    std::string account = signIn(client, derived, true);
    // An account id has 16 characters, while a text such as "refused: AccountNotFound" has 24, so
    // a failed login stops the test here.
    ASSERT_EQ(account.size(), 16u) << account;

    std::string file = dir + "/device-id";
    ASSERT_EQ(deviceUniqueIdentifier(file), derived);
    EXPECT_TRUE(identityIsDerived(file));
    EXPECT_EQ(modeOf(file), 0600u);
    // With create false, the login can succeed only if the account already exists, so a new one
    // cannot hide a lost one.
    ASSERT_EQ(signIn(client, deviceUniqueIdentifier(file), false), account);

    bool done = false, rotated = false;
    // Success and completion are kept apart, so the loop below also ends when the rotation reports
    // a failure.
    rotateDerivedIdentity(client, file, [&](bool ok) {
        rotated = ok;
        done = true;
    });
    for (int i = 0; i < 5000 && !done; ++i)
        web.poll(2);
    ASSERT_TRUE(rotated);
    std::string secret = deviceUniqueIdentifier(file);
    EXPECT_NE(secret, derived);
    EXPECT_FALSE(identityIsDerived(file));
    EXPECT_EQ(modeOf(file), 0600u);
    EXPECT_EQ(signIn(client, secret, false), account) << "the account moved with the identity";
    // Create is false here too; with true, the server could make a fresh account for the old
    // identity and the refusal would not show.
    EXPECT_EQ(signIn(client, derived, false), "refused: AccountNotFound")
        << "the computable identity still signs in";
    // The server goes first because its database lies in the folder removed next.
    server.stop();
    std::filesystem::remove_all(dir);
}

} // namespace
} // namespace zb
