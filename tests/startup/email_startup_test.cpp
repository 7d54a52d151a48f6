// The e-mail start-up's checks against the real local services: the connectivity test before the
// e-mail sign-in, and the signed configuration check of the storage service with each of its verdicts.
#include "game/static_string.h"
#include "online/email_sign_in.h"
#include "online/internet_controller.h"
#include "online/s3_manager.h"
#include "online/storage_signature.h"
#include "platform/core/object.h"
#include "platform/core/settings.h"
#include "tests/platform/net/scripted_server.h"
#include "tests/startup/startup_fixture.h"

namespace zb::test {
namespace {

// Stands in for the real sign-in on the SignObj object: InitSession() only counts, so a raised
// count shows that the checks handed over, and nothing is signed in.
class CountingSignIn : public Component, public EmailSignIn {
public:
    int sessions = 0;
    void InitSession() override { ++sessions; }
};

// build() fills the three pointers with objects the engine owns. They hold until a test destroys
// those objects, after which build() must run again before any other helper is used.
class EmailStartup : public StartupTest {
protected:
    S3Manager* s3 = nullptr;
    CountingSignIn* signIn = nullptr;
    Object* box = nullptr;

    // The scene's parts that the checks use, with the settings the scene reads.
    void build(const std::string& buildVersion = "2.0") {
        // Call pointAt() first: the storage address, access id and secret are copied from the
        // settings here, so later changes to them do not reach this manager.
        auto& s = Settings::shared();
        auto& backend = engine_->createObject("Backend");
        backend.addComponent<InternetController>();
        auto& sign = engine_->createObject("SignObj");
        signIn = &sign.addComponent<CountingSignIn>();
        box = &engine_->createObject("ResponseBox");
        // The box starts hidden because dialogUp() reads its active flag as "a dialog is showing".
        box->setActive(false);
        // The bucket name comes first, as the address on the next line is built from it.
        S3Manager::bucketname = StaticString::AWS_S3_BucketName();
        S3Manager::AWS_S3_URL = online::virtualHostedBase(s.get("storage.service"), S3Manager::bucketname);
        s3 = &engine_->createObject("S3Manager").addComponent<S3Manager>();
        s3->filename = s.get("storage.filename", "cfg.json");
        s3->aws_access_id = s.get("storage.access_id");
        s3->aws_secret_key = s.get("storage.secret_key");
        s3->buildVersion = buildVersion;
        s3->ResponseBox = box;
        s3->SignObj = &sign;
        step();
    }
    bool dialogUp() const { return box->activeSelf(); }
    // Waits for either outcome, a dialog or a new session. The count is taken beforehand so that
    // sessions from an earlier hand-over do not end the wait at once.
    void check() {
        int before = signIn->sessions;
        s3->Connect_AWS_S3();
        pumpUntil([&] { return dialogUp() || signIn->sessions > before; });
    }
};

TEST_F(EmailStartup, OnlineItHandsOverToTheSignInAndOfflineItOffersARetry) {
    LocalServices services;
    Settings::shared().set("internet.check_url", "http://127.0.0.1:" + std::to_string(closedPort()) + "/");
    pointAt(services);
    build();
    // build() has already started the connectivity test, so the dialog comes up without a call to
    // check().
    pumpUntil([&] { return dialogUp(); });
    EXPECT_EQ(s3->ServerMessage, "Network Error!\nPlease Check Internet.");
    EXPECT_EQ(s3->ButtonAction, "RETRY");
    EXPECT_EQ(signIn->sessions, 0);

    // pointAt() would keep the dead address, so it is cleared first. The button then acts as
    // RETRY: it hides the box at once, and the hand-over follows in later frames.
    Settings::shared().unset("internet.check_url");
    pointAt(services);
    s3->DialogButtonPress();
    EXPECT_FALSE(dialogUp());
    pumpUntil([&] { return signIn->sessions > 0; });
    // Exactly one session: the offline attempt must not have left a second hand-over behind.
    EXPECT_EQ(signIn->sessions, 1);
    EXPECT_EQ(s3->ServerMessage, " ");
}

TEST_F(EmailStartup, TheSignedConfigurationCheckAgainstTheStorageService) {
    struct Case {
        const char* what;
        std::vector<std::string> serverArguments;
        std::string buildVersion;
        bool wrongSecret;
        // An empty value is different from false: it forces nothing, while true and false fix the
        // answer the check gets after a refusal.
        std::optional<bool> reachable; // the quick test's answer (none: the machine's)
        bool signsIn;
        std::string message; // of the dialog
        std::string button;
    };
    const std::string update = "Please,Version Update.";
    const std::string closed = "Server is Maintaining.\nPlease try-again later.";
    const std::string offline = "Network Error!\nPlease Check Internet.";
    const Case cases[] = {
        {"the matching version, service open", {}, "2.0", false, {}, true, "", ""},
        {"another version", {"--document-version", "1.9"}, "2.0", false, {}, false, update, "UPDATE"},
        {"another status", {"--document-status", "Back at 10:00"}, "2.0", false, {}, false, closed, "CLOSE"},
        {"refused online: the built-in document, build 2.0", {}, "2.0", true, true, true, "", ""},
        {"refused online: the built-in document, build 2.1", {}, "2.1", true, true, false, update, "UPDATE"},
        {"refused offline", {}, "2.0", true, false, false, offline, "RETRY"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LocalServices services(c.serverArguments);
        // Set before pointAt(), so the wrong secret survives it and build() copies it into the
        // manager. The server still holds the right one and refuses the signature.
        if (c.wrongSecret)
            Settings::shared().set("storage.secret_key", "not-the-secret");
        pointAt(services);
        build(c.buildVersion);
        // Without this wait, a late hand-over from the start would raise the count during check()
        // and pass for a successful verdict.
        pumpUntil([&] { return signIn->sessions > 0; }); // the start's own hand-over
        InternetController::reachableForTests = c.reachable;
        int before = signIn->sessions;
        check();
        EXPECT_EQ(signIn->sessions > before, c.signsIn);
        EXPECT_EQ(dialogUp(), !c.signsIn);
        if (!c.signsIn) {
            EXPECT_EQ(s3->ServerMessage, c.message);
            EXPECT_EQ(s3->ButtonAction, c.button);
        }
        // The comparison is true only for an optional that holds true, so cases with no forced
        // answer are left out along with the offline one.
        if (c.wrongSecret && c.reachable == true) {
            EXPECT_TRUE(loggedContaining("AutoMan"));
        }
        InternetController::reachableForTests.reset();
        // Values left here would be kept by the next pointAt(), although each case has a new
        // server with its own ports and keys.
        for (const char* key :
             {"storage.secret_key", "storage.service", "storage.access_id", "internet.check_url",
              "startup.virtualhost", "startup.api_key", "time.server", "store.page"})
            Settings::shared().unset(key);
        // The next build() creates objects with the same names, so the old ones must go first, or
        // find("Backend") could meet two of them.
        engine_->destroy(s3->object());
        engine_->destroy(signIn->object());
        engine_->destroy(*box);
        engine_->destroy(*engine_->find("Backend"));
        step();
    }
}

TEST_F(EmailStartup, AnEmptyOrIncompleteObjectIsAConnectionFault) {
    LocalServices services;
    ScriptedServer storage;
    // Both objects are delivered with status 200, so the fault has to be found in the body: one
    // has no content, the other has a status but no version.
    storage.always("/empty.json", {200, ""});
    storage.always("/partial.json", {200, R"({"status":"OK"})"});
    pointAt(services);
    // Here the setting is written after pointAt() to replace the local storage address, while the
    // access id and secret stay those of the services.
    Settings::shared().set("storage.service", storage.base());
    for (const char* object : {"empty.json", "partial.json"}) {
        SCOPED_TRACE(object);
        build();
        pumpUntil([&] { return signIn->sessions > 0; });
        // Path-style requests reach the scripted server: virtual-hosted names it would not serve.
        S3Manager::AWS_S3_URL = storage.base() + "/";
        // Like the address above, this must follow build(), which assigns both fields from the
        // settings.
        s3->filename = object;
        check();
        EXPECT_TRUE(dialogUp());
        EXPECT_EQ(s3->ServerMessage, "Connection Lost!\nPlease Check Internet.");
        EXPECT_EQ(s3->ButtonAction, "RETRY");
        engine_->destroy(s3->object());
        engine_->destroy(signIn->object());
        engine_->destroy(*box);
        engine_->destroy(*engine_->find("Backend"));
        step();
    }
    auto got = storage.received();
    ASSERT_FALSE(got.empty());
    // A prefix test: the header starts with "AWS ", the access id and a colon, and the signature
    // after it changes with the request.
    EXPECT_EQ(got[0].header("Authorization").rfind("AWS " + services.keys().storageAccessId + ":", 0), 0u);
    EXPECT_FALSE(got[0].header("x-amz-date").empty());
}

} // namespace
} // namespace zb::test
