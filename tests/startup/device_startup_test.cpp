// The device start-up ("0.DeviceStart") against the real local services: every way through the
// connectivity test, the version document, the sign-in and the player data.
#include "game/game_manager.h"
#include "online/outout.h"
#include "online/shifted_address.h"
#include "platform/core/object.h"
#include "platform/core/settings.h"
#include "platform/net/playfab_client.h"
#include "platform/ui/button.h"
#include "platform/ui/modal_window.h"
#include "tests/platform/net/scripted_server.h"
#include "tests/startup/startup_fixture.h"

namespace zb::test {
namespace {

// Tests call start() first: the other helpers read outout(), which is found by searching the
// engine and is there only once the scene is loaded and has run a frame. A finished run ends
// either in the menu scene or in a dialog, and errorShown() and retryOffered() then tell the
// dialogs apart.
class DeviceStartup : public StartupTest {
protected:
    Outout* outout() const { return engine_->findComponent<Outout>(); }
    void start() {
        engine_->loadScene("0.DeviceStart");
        step();
        ASSERT_NE(outout(), nullptr);
    }
    // Runs until the menu is up or a dialog is open.
    void runToEnd() {
        // The scene name is tested first, so outout() is not touched once the menu is active. The
        // result of pumpUntil is dropped: a run that times out looks like any other here, so each
        // caller has to check the scene or the dialog itself.
        pumpUntil([&] { return engine_->activeSceneName() == "2.Menu" || outout()->stage() == "dialog"; });
    }
    // The window must be open as well as carry the text, so a message left in a closed window does
    // not count. The comparison is exact, line breaks included.
    bool errorShown(const std::string& text) const {
        auto* m = outout()->serverErrormessage;
        return m->isOpen() && m->descriptionText() == text;
    }
    // Both halves must agree: the component's reconnect flag and a visible confirm button on the
    // error window.
    bool retryOffered() const {
        auto* confirm = outout()->serverErrormessage->confirmButton();
        return outout()->reconnect && confirm->object().activeSelf();
    }
};

// No build.version is set here and SetUp has cleared it, so the game's default version meets the
// server's default document.
TEST_F(DeviceStartup, TheMatchingVersionSignsANewPlayerInAndTheMenuShowsTheStartingBalances) {
    LocalServices services;
    pointAt(services);
    start();
    runToEnd();
    ASSERT_EQ(engine_->activeSceneName(), "2.Menu") << "stage " << outout()->stage();
    auto& g = GameManager::Instance();
    // The starting data was confirmed before the read: the first menu never shows a zero balance.
    EXPECT_EQ(g.MyCoins, 1000000);
    EXPECT_EQ(g.MyCashs, 5);
    EXPECT_EQ(g.MyCues, "'1'");
    // Only the prefix is compared, because the rest of the name is not fixed by the test.
    EXPECT_EQ(g.MyUserName.substr(0, 2), "0x");
    EXPECT_FALSE(g.PlayFabId.empty());
}

// Each case starts its own server and loads the scene again on the same engine. SetUp runs once
// for the whole table, so the loop must clean the settings itself.
TEST_F(DeviceStartup, EveryWayTheDocumentCanStopThePlayer) {
    struct Case {
        const char* what;
        std::vector<std::string> serverArguments;
        std::string buildVersion;
        bool wrongKey;
        bool update;         // the update dialog (else the error dialog)
        std::string message; // of the error dialog
        bool retry;          // its confirm runs the check again
    };
    const Case cases[] = {
        {"another version", {}, "2.1", false, true, "", false},
        {"another status",
         {"--document-status", "Back at 10:00"},
         "2.0",
         false,
         false,
         "Back at 10:00",
         false},
        {"a wrong API key (403)", {}, "2.0", true, false, Outout::kNoAnswer, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LocalServices services(c.serverArguments);
        // The version and the wrong key go in before pointAt(), which fills in only what the test
        // has not set.
        Settings::shared().set("build.version", c.buildVersion);
        if (c.wrongKey)
            Settings::shared().set("startup.api_key", "not-the-key");
        pointAt(services);
        start();
        runToEnd();
        ASSERT_EQ(outout()->stage(), "dialog");
        // Exactly one of the two dialogs is expected: the update window is open for a version
        // mismatch and closed in the cases that end in the error window.
        EXPECT_EQ(outout()->serverUpdatemessage->isOpen(), c.update);
        if (c.update) {
            EXPECT_EQ(outout()->serverUpdatemessage->descriptionText(), "Please,Version Update.");
        } else {
            EXPECT_TRUE(errorShown(c.message)) << outout()->serverErrormessage->descriptionText();
        }
        EXPECT_EQ(retryOffered(), c.retry);
        EXPECT_NE(engine_->activeSceneName(), "2.Menu");
        Settings::shared().unset("build.version");
        Settings::shared().unset("startup.api_key");
        // pointAt() leaves existing values alone, so without this the next case would keep the
        // addresses and keys of the server that stops at the end of this one.
        for (const char* key :
             {"startup.virtualhost", "internet.check_url", "time.server", "store.page", "storage.service",
              "storage.access_id", "storage.secret_key", "startup.hc_ao"})
            Settings::shared().unset(key);
    }
}

// The first run ends in the no-answer dialog. The right key is then written straight into the
// component's apk, while the setting still holds the wrong one, and Repress() runs the check again
// without reloading the scene.
TEST_F(DeviceStartup, AWrongKeyIsRetriedOnceTheKeyIsRight) {
    LocalServices services;
    Settings::shared().set("startup.api_key", "not-the-key");
    pointAt(services);
    start();
    runToEnd();
    ASSERT_TRUE(errorShown(Outout::kNoAnswer));
    EXPECT_TRUE(loggedContaining("version: HTTP Error: ")) << "the protocol error is logged";
    outout()->apk = services.keys().apiKey;
    outout()->Repress();
    runToEnd();
    EXPECT_EQ(engine_->activeSceneName(), "2.Menu");
}

TEST_F(DeviceStartup, AServiceClosedDialogOffersNoRetry) {
    LocalServices services({"--document-status", "Back at 10:00"});
    pointAt(services);
    start();
    runToEnd();
    ASSERT_TRUE(errorShown("Back at 10:00"));
    // Pressing confirm must leave the dialog as it is, since this message comes with no retry.
    // Cancle() is then the way out, and it asks the engine to quit.
    outout()->Repress();
    step();
    EXPECT_EQ(outout()->stage(), "dialog") << "the confirm does nothing";
    outout()->Cancle();
    EXPECT_TRUE(engine_->quitRequested());
}

// Only the connectivity address is made to fail, by naming a port where nothing listens; the other
// services are up the whole time.
TEST_F(DeviceStartup, NoNetworkShowsTheNetworkErrorAndRecoversOnRetry) {
    LocalServices services;
    Settings::shared().set("internet.check_url", "http://127.0.0.1:" + std::to_string(closedPort()) + "/");
    pointAt(services);
    start();
    runToEnd();
    ASSERT_TRUE(errorShown(Outout::kNetworkError));
    EXPECT_TRUE(retryOffered());
    // The bad address has to be removed before the second pointAt(), which would otherwise keep
    // it.
    Settings::shared().unset("internet.check_url");
    pointAt(services); // the network is back
    // The retry goes through the button's own click event, so this also covers its wiring, which
    // the tests that call Repress() directly do not.
    outout()->serverErrormessage->confirmButton()->onClick().invoke();
    runToEnd();
    EXPECT_EQ(engine_->activeSceneName(), "2.Menu");
}

TEST_F(DeviceStartup, AnswersTheRealServiceNeverGives) {
    ScriptedServer scripted;
    scripted.always("/missing", {200, R"({"version":"2.0"})"});
    scripted.always("/notjson", {200, "<html>captive portal</html>"});
    scripted.always("/broken", {500, "oops"});
    struct Case {
        const char* path;
        std::string message;
        const char* logged;
    };
    // The first two answers arrive with status 200 but without a usable document, so they get the
    // bad-document message. A status of 500 counts as no answer, and its log line carries the end
    // of the path, "broken".
    const Case cases[] = {{"/missing", Outout::kBadDocument, "lacks"},
                          {"/notjson", Outout::kBadDocument, "lacks"},
                          {"/broken", Outout::kNoAnswer, "broken: HTTP Error: "}};
    LocalServices services;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        // The address is stored shifted by 7 and the setting below gives the same 7 to undo it;
        // the two must change together. Both are set before pointAt(), so its defaults do not
        // replace them.
        Settings::shared().set("startup.virtualhost", online::shiftAddress(scripted.base() + c.path, 7));
        Settings::shared().set("startup.hc_ao", "7");
        pointAt(services);
        start();
        runToEnd();
        EXPECT_TRUE(errorShown(c.message)) << outout()->serverErrormessage->descriptionText();
        EXPECT_TRUE(retryOffered());
        EXPECT_TRUE(loggedContaining(c.logged));
    }
    auto received = scripted.received();
    ASSERT_FALSE(received.empty());
    // The first request belongs to the "/missing" case. Its key is the one pointAt() supplied, as
    // this test sets none.
    EXPECT_EQ(received[0].header("x-api-key"), services.keys().apiKey);
    EXPECT_EQ(received[0].header("Content-Type"), "application/json");
}

TEST_F(DeviceStartup, AShiftOutOfRangeIsNotCompatible) {
    LocalServices services;
    // This is the largest 32-bit signed value. The start-up must answer with the not-compatible
    // dialog, and without a retry.
    Settings::shared().set("startup.hc_ao", "2147483647");
    Settings::shared().set("startup.virtualhost", "http://127.0.0.1/version");
    pointAt(services);
    start();
    runToEnd();
    EXPECT_TRUE(errorShown(Outout::kNotCompatible));
    EXPECT_FALSE(retryOffered());
}

TEST_F(DeviceStartup, ARefusedSignInShowsItsErrorWithARetry) {
    LocalServices services;
    pointAt(services);
    // This must follow pointAt(), which configures the same shared client with the title the
    // server knows. The version check still passes, so the run gets as far as the sign-in.
    playfab::PlayFabClient::shared().configure({"OTHERTITLE", services.base()});
    start();
    runToEnd();
    ASSERT_EQ(outout()->stage(), "dialog");
    // rfind with position 0 tests for a prefix: the error text after the first line may vary.
    EXPECT_EQ(outout()->serverErrormessage->descriptionText().rfind("Login Fail\n", 0), 0u);
    EXPECT_TRUE(retryOffered());
    EXPECT_TRUE(loggedContaining("Login Fail "));
    playfab::PlayFabClient::shared().configure({kTitleId, services.base()});
    outout()->Repress();
    runToEnd();
    EXPECT_EQ(engine_->activeSceneName(), "2.Menu");
}

} // namespace
} // namespace zb::test
