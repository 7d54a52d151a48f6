/*
 * Gives each start-up test a clean game and a private server process to run against. LocalServices
 * makes keys, starts the server with them and removes its scratch directory at the end. SetUp
 * resets the process-wide state that outlives an engine before creating a new one; a test then
 * calls pointAt() and advances with step(). Log lines collect in lines_ through a sink that lives
 * from SetUp to TearDown.
 */
#include "tests/startup/startup_fixture.h"

#include "app/scene_list.h"
#include "game/game_manager.h"
#include "online/fab_manager.h"
#include "online/internet_controller.h"
#include "online/user_data_writes.h"
#include "platform/core/log.h"
#include "platform/core/prefs.h"
#include "platform/core/settings.h"
#include "platform/net/playfab_client.h"
#include "platform/net/web_request.h"

#include <filesystem>
#include <random>
#include <unistd.h>

namespace zb::test {

// Process id and random number keep the directories of parallel tests apart. Failures are recorded
// with EXPECT, since ASSERT cannot return from a constructor, so construction carries on after
// one.
LocalServices::LocalServices(std::vector<std::string> extraArguments) {
    std::random_device rd;
    dir_ = (std::filesystem::temp_directory_path() /
            ("zembro-startup-" + std::to_string(::getpid()) + "-" + std::to_string(rd())))
               .string();
    std::filesystem::create_directories(dir_);
    std::string error;
    EXPECT_TRUE(online::loadOrMakeOutsideKeys(dir_ + "/service-keys", keys_, error)) << error;
    LocalServerOptions options;
    options.executable = ZEMBRO_SERVER_PATH;
    options.databasePath = dir_ + "/backend.db";
    options.titleId = kTitleId;
    options.pbkdf2Iterations = 100000; // the server refuses fewer
    options.extraArguments = online::outsideServerArguments();
    options.extraArguments.insert(options.extraArguments.end(), extraArguments.begin(), extraArguments.end());
    // The server gets the same keys the tests read through keys(), so they must be loaded before
    // this.
    options.environment = online::outsideServerEnvironment(keys_);
    EXPECT_TRUE(server_.start(options, error)) << error;
}

LocalServices::~LocalServices() {
    // The server stops before its database directory is deleted. The error_code overload keeps a
    // failed removal from throwing out of the destructor.
    server_.stop();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
}

namespace {
// A setting that a test changes belongs in this list, or it leaks into the next test.
const char* const kOutsideSettings[] = {"startup.virtualhost", "startup.hc_ao",      "startup.api_key",
                                        "storage.service",     "storage.access_id",  "storage.secret_key",
                                        "internet.check_url",  "time.server",        "store.page",
                                        "build.version",       "aws_s3_bucket_name", "storage.filename"};
}

void StartupTest::SetUp() {
    for (const char* key : kOutsideSettings)
        Settings::shared().unset(key);
    Settings::shared().set("url_opener", "true"); // the store page "opens" without a browser
    online::UserDataWrites::shared().reset();
    GameManager::ResetInstance();
    Prefs::useFile("");
    FabManager::playfabID.clear();
    FabManager::userAccountInfo.reset();
    InternetController::reachableForTests.reset();
    log::setQuiet(true);
    sink_ = log::addSink([this](log::Level, std::string_view line) { lines_.emplace_back(line); });
    engine_ = std::make_unique<Engine>();
    app::registerScenes(*engine_);
}

void StartupTest::TearDown() {
    // The engine goes first, while the shared state and the log sink its objects may use are still
    // in place.
    engine_.reset();
    online::UserDataWrites::shared().reset();
    InternetController::reachableForTests.reset();
    FabManager::OnSignInSuccess.disconnectAll();
    FabManager::OnSignInFailed.disconnectAll();
    log::removeSink(sink_);
    log::setQuiet(false);
}

void StartupTest::pointAt(const LocalServices& services) {
    // What a test set itself stays; the rest points at the local services.
    online::applyOutsideDefaults(services.httpPort(), services.sntpPort(), services.keys());
    playfab::PlayFabClient::shared().configure({kTitleId, services.base()});
}

void StartupTest::step() {
    // Network answers are taken in before the frame, so the frame can already act on them.
    WebClient::shared().poll(1);
    engine_->frame(1.0f / 60);
}

bool StartupTest::loggedContaining(const std::string& part) const {
    for (const auto& l : lines_)
        if (l.find(part) != std::string::npos)
            return true;
    return false;
}

} // namespace zb::test
