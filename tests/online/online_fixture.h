#pragma once
// The back-end components on a headless engine, talking through the real client to the real local
// server on 127.0.0.1.
#include "online/fab_manager.h"
#include "online/playfab_manager.h"
#include "platform/core/credentials.h"
#include "platform/core/engine.h"
#include "platform/net/local_server.h"
#include "platform/net/playfab_client.h"

#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace zb::test {

inline constexpr const char* kTitleId = "ONLINE1";

// zembro-server on a scratch database.
class Backend {
public:
    Backend(std::vector<std::string> extraArguments = {});
    ~Backend();
    // One server shared by every test that does not need a fresh one.
    static Backend& shared();
    std::string baseAddress() const { return server_.baseAddress(); }
    // The carrier-billing gateway the server runs beside the back-end.
    std::string gatewayAddress() const { return server_.baseAddress() + "/gateway"; }
    const std::string& directory() const { return dir_; }

private:
    std::string dir_;
    LocalServer server_;
};

class OnlineTest : public ::testing::Test {
protected:
    // A test that needs a server of its own (device sign-in: the device identity is the machine's).
    virtual bool freshServer() const { return false; }
    void SetUp() override;
    void TearDown() override;

    // The components live on one object kept across scene loads.
    PlayFabManager& playFabManager();
    FabManager& fabManager();
    Object& backendObject();

    // Signs the shared client in as a new player; FabManager's account is that player.
    std::string signInNewPlayer(const std::string& tag = "player");
    void store(const std::map<std::string, std::string>& data);
    std::map<std::string, playfab::UserDataRecord> stored();
    std::map<std::string, std::string> storedValues();
    std::int32_t storedStatistic(const std::string& name, std::int32_t missing = -1);

    // Runs frames of 1/60 s (and the network) until `done`, for at most `maxSeconds` of game time.
    template <class Pred> bool pumpUntil(Pred done, double maxSeconds = 20) {
        for (int i = 0; i < int(maxSeconds * 60) && !done(); ++i)
            step();
        return done();
    }
    void runFor(double seconds);
    void settle(); // until no call is pending
    void step();

    bool logged(const std::string& line) const;
    bool loggedContaining(const std::string& part) const;

    std::unique_ptr<Backend> ownServer_;
    Backend* backend_ = nullptr;
    WebClient web_;
    std::unique_ptr<playfab::PlayFabClient> client_;
    std::unique_ptr<Engine> engine_;
    MemoryCredentialStore secrets_;
    std::vector<std::string> logLines_;
    int sink_ = 0;
    Object* object_ = nullptr;
    std::string scenesLoaded_;
};

// A second client on the same server, as another player would use.
std::unique_ptr<playfab::PlayFabClient> otherClient(WebClient& web, const std::string& baseAddress);

} // namespace zb::test
