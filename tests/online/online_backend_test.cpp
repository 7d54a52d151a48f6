// `play`'s back-end set-up: the embedded server by default, or the address the settings name.
#include "online/online_backend.h"
#include "online_fixture.h"
#include "platform/core/settings.h"
#include "platform/net/web_system.h"

#include <cstdlib>
#include <filesystem>
#include <thread>

namespace zb::test {
namespace {

// Checks which address and client the back-end set-up leaves behind for a given
// playfab.base_address. Set-up writes the process-wide settings, points XDG_DATA_HOME into the
// scratch folder and takes the fixture's client out of the shared slot, so the tests see the
// client that begin() leads to. One test runs the embedded server through a real sign-in and ends
// it again, the other only compares addresses and URLs.
class OnlineBackendTest : public OnlineTest {
protected:
    std::string dataHome;
    void SetUp() override {
        OnlineTest::SetUp();
        // A folder inside the fixture's scratch directory, so the embedded server's database is
        // deleted with it when that Backend is destroyed.
        dataHome = backend_->directory() + "/xdg-data";
        ::setenv("XDG_DATA_HOME", dataHome.c_str(), 1);
        Settings::shared().set("playfab.title_id", kTitleId);
        Settings::shared().set("playfab.server_program", ZEMBRO_SERVER_PATH);
        Settings::shared().set("playfab.pbkdf2_iterations", "100000");
        playfab::PlayFabClient::setShared(nullptr); // the process-wide client, as the game uses it
    }
    void TearDown() override {
        // Settings outlive the test object, so an address chosen by one test would otherwise still
        // be set in the next.
        Settings::shared().set("playfab.base_address", "embedded");
        ::unsetenv("XDG_DATA_HOME");
        OnlineTest::TearDown();
    }
};

TEST_F(OnlineBackendTest, StartsTheEmbeddedServerInTheDataFolderAndStopsIt) {
    Settings::shared().set("playfab.base_address", "embedded");
    online::OnlineBackend backend;
    std::string error;
    ASSERT_TRUE(backend.begin(error)) << error;
    EXPECT_TRUE(backend.embedded());
    auto& client = playfab::PlayFabClient::shared();
    EXPECT_EQ(client.settings().titleId, kTitleId);
    EXPECT_EQ(client.settings().baseAddress, backend.baseAddress());
    EXPECT_TRUE(std::filesystem::exists(dataHome + "/zembro/backend.db"));

    // The engine's frame moves the shared client's calls on.
    WebSystem polling;
    engine_->addSystem(polling);
    bool signedIn = false;
    client.LoginWithCustomID(
        {"backend-test", true}, [&](const playfab::LoginResult&) { signedIn = true; },
        [&](const playfab::PlayFabError& e) { ADD_FAILURE() << e.ErrorMessage; });
    // The callbacks can only run while frames are pumped. The 1 ms sleep gives the server process
    // time to answer, so the loop waits at least two seconds before it gives up.
    for (int i = 0; i < 2000 && !signedIn; ++i) {
        engine_->frame(1.0f / 60);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_TRUE(signedIn);
    // The engine outlives this local system, so it has to be taken out before the test body
    // returns.
    engine_->removeSystem(polling);
    backend.end();
    EXPECT_FALSE(backend.embedded());
}

TEST_F(OnlineBackendTest, AnotherBackEndIsUsedAsItIs) {
    struct Case {
        const char* setting;
        std::string expectedAddress;
        std::string expectedUrl;
    };
    const Case cases[] = {
        {"hosted", "", std::string("https://") + kTitleId + ".playfabapi.com/Client/GetUserData"},
        {"http://127.0.0.1:8080", "http://127.0.0.1:8080", "http://127.0.0.1:8080/Client/GetUserData"},
    };
    for (const auto& c : cases) {
        Settings::shared().set("playfab.base_address", c.setting);
        online::OnlineBackend backend;
        std::string error;
        EXPECT_TRUE(backend.begin(error));
        EXPECT_FALSE(backend.embedded());
        EXPECT_EQ(playfab::PlayFabClient::shared().settings().baseAddress, c.expectedAddress);
        EXPECT_EQ(playfab::PlayFabClient::shared().callUrl("GetUserData"), c.expectedUrl);
    }
}

} // namespace
} // namespace zb::test
