/*
 * Starts the local server and surrounds each test with a client, a headless engine and reset
 * global state. The client's calls are asynchronous, so each helper sends a request and then pumps
 * step(), which polls the network and runs one frame, until a callback sets a flag. Error
 * callbacks set the flag as well, so a failed call ends the wait at once instead of using up the
 * time limit. Much of the state is static, so TearDown has to undo what SetUp and the test body
 * attached to it.
 */
#include "online_fixture.h"

#include "game/game_manager.h"
#include "online/user_data_writes.h"
#include "platform/core/log.h"
#include "platform/core/prefs.h"

#include <filesystem>
#include <random>
#include <unistd.h>

namespace zb::test {

// The process id and a random number name the directory, so test processes running side by side do
// not open the same database. A server that fails to start is recorded as a test failure but does
// not throw, so the object still exists afterwards.
Backend::Backend(std::vector<std::string> extraArguments) {
    std::random_device rd;
    dir_ = (std::filesystem::temp_directory_path() /
            ("zembro-online-" + std::to_string(::getpid()) + "-" + std::to_string(rd())))
               .string();
    std::filesystem::create_directories(dir_);
    LocalServerOptions options;
    options.executable = ZEMBRO_SERVER_PATH;
    options.databasePath = dir_ + "/backend.db";
    options.titleId = kTitleId;
    options.pbkdf2Iterations = 100000; // the production count costs a quarter second per password
    options.extraArguments = std::move(extraArguments);
    std::string error;
    if (!server_.start(options, error))
        ADD_FAILURE() << "the local server did not start: " << error;
}

// The server has to stop before its exit can be judged and before its database is deleted from
// under it. The error_code overload keeps a failed delete from throwing out of the destructor.
Backend::~Backend() {
    server_.stop();
    EXPECT_TRUE(server_.exitedCleanly()) << "the local server did not end cleanly (see its report above)";
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
}

// Starts on the first call and lives until the process exits, so players and scores of earlier
// tests stay in its database. Tests that need an empty one override freshServer().
Backend& Backend::shared() {
    static Backend backend;
    return backend;
}

void OnlineTest::SetUp() {
    if (freshServer()) {
        ownServer_ = std::make_unique<Backend>();
        backend_ = ownServer_.get();
    } else {
        backend_ = &Backend::shared();
    }
    client_ = std::make_unique<playfab::PlayFabClient>(
        web_, playfab::PlayFabClient::Settings{kTitleId, backend_->baseAddress()});
    playfab::PlayFabClient::setShared(client_.get());
    online::UserDataWrites::shared().reset();
    GameManager::ResetInstance();
    Prefs::useFile(""); // memory only
    CredentialStore::setShared(&secrets_);
    FabManager::playfabID.clear();
    FabManager::userAccountInfo.reset();
    FabManager::mobilePlatformForTests.reset();
    FabManager::androidIdForTests.clear();
    log::setQuiet(true);
    // The sink captures this fixture, so TearDown has to remove it before the object goes away.
    sink_ = log::addSink([this](log::Level, std::string_view line) { logLines_.emplace_back(line); });

    engine_ = std::make_unique<Engine>();
    // Each load appends the scene name and a semicolon, so one string shows both the order and the
    // number of loads: loading 2.Menu and then AccountDeleted gives "2.Menu;AccountDeleted;".
    for (const char* scene : {"2.Menu", "2.Menu1", "AccountDeleted"})
        engine_->registerScene(scene, [this, scene](Engine&) { scenesLoaded_ += std::string(scene) + ";"; });
}

// Takes things down in dependency order: the engine with its components goes while the client
// still exists, and the shared pointer is cleared before the client it points to is freed. A
// server of the test's own goes last, after its client.
void OnlineTest::TearDown() {
    engine_.reset();
    online::UserDataWrites::shared().reset();
    playfab::PlayFabClient::setShared(nullptr);
    client_.reset();
    CredentialStore::setShared(nullptr);
    log::removeSink(sink_);
    // These signals are static, and tests connect lambdas to them that capture local variables by
    // reference. A slot left connected would be called in a later test with references to
    // variables that no longer exist.
    for (auto* n :
         {&FabManager::OnSignInSuccess, &FabManager::OnUserRenameSuccess, &FabManager::OnCueUpdated})
        n->disconnectAll();
    FabManager::OnSignInFailed.disconnectAll();
    FabManager::OnCreateAccountFailed.disconnectAll();
    FabManager::OnUserRenameFailed.disconnectAll();
    FabManager::OnCoinUpdated.disconnectAll();
    FabManager::OnCashUpdated.disconnectAll();
    FabManager::OnUserDataRetrieved.disconnectAll();
    FabManager::OnStatisticRetrieved.disconnectAll();
    FabManager::OnLeaderboardRetrieved.disconnectAll();
    FabManager::OnCoinUpdateFailed.disconnectAll();
    FabManager::OnCashUpdateFailed.disconnectAll();
    FabManager::OnCueUpdateFailed.disconnectAll();
    PlayFabManager::OnDataWriteFailed.disconnectAll();
    ownServer_.reset();
}

// Created on first use and then reused, so both managers sit on the same object. The engine is
// asked to keep it across scene loads, because object_ would otherwise point to a destroyed object
// after the first one.
Object& OnlineTest::backendObject() {
    if (!object_) {
        object_ = &engine_->createObject("Backend");
        engine_->dontDestroyOnLoad(*object_);
    }
    return *object_;
}

// Returns the existing component if there is one, so repeated calls never add a second. The frame
// after adding lets the component start before the test uses it.
PlayFabManager& OnlineTest::playFabManager() {
    if (auto* m = backendObject().getComponent<PlayFabManager>())
        return *m;
    auto& m = backendObject().addComponent<PlayFabManager>();
    step();
    return m;
}

FabManager& OnlineTest::fabManager() {
    if (auto* m = backendObject().getComponent<FabManager>())
        return *m;
    auto& m = backendObject().addComponent<FabManager>();
    step();
    return m;
}

// The network is polled first, so answers that have arrived are delivered before the frame runs.
void OnlineTest::step() {
    web_.poll(1);
    engine_->frame(1.0f / 60);
}

// Counts game time in frames, not wall time. Adding 0.5 rounds to the nearest frame: 0.6 s gives
// 36 frames even if the product comes out just below 36.
void OnlineTest::runFor(double seconds) {
    for (int i = 0; i < int(seconds * 60 + 0.5); ++i)
        step();
}

// Both counts must be zero, because a write can still be waiting in UserDataWrites while no
// request is on the network. With nothing pending it returns without running a frame.
void OnlineTest::settle() {
    EXPECT_TRUE(
        pumpUntil([&] { return web_.pending() == 0 && online::UserDataWrites::shared().pending() == 0; }));
}

// The counter and the random number keep ids apart within a run and between runs, so the sign-in
// creates a new player instead of finding an old one. If it fails, the test is marked failed and
// the previous playfabID is returned.
std::string OnlineTest::signInNewPlayer(const std::string& tag) {
    static int n = 0;
    std::random_device rd;
    std::string id = tag + "-" + std::to_string(++n) + "-" + std::to_string(rd());
    bool done = false;
    client_->LoginWithCustomID(
        {id, true},
        [&](const playfab::LoginResult& r) {
            FabManager::playfabID = r.PlayFabId;
            done = true;
        },
        [&](const playfab::PlayFabError& e) {
            ADD_FAILURE() << e.ErrorMessage;
            done = true;
        });
    EXPECT_TRUE(pumpUntil([&] { return done; }));
    return FabManager::playfabID;
}

// Writes straight through the client and not through UserDataWrites, so neither the queue nor the
// GameManager record learns of the change. Tests that need the record to match set it themselves.
void OnlineTest::store(const std::map<std::string, std::string>& data) {
    playfab::UpdateUserDataRequest request;
    for (const auto& [k, v] : data)
        request.Data[k] = v;
    bool done = false;
    client_->UpdateUserData(
        request, [&](const playfab::UpdateUserDataResult&) { done = true; },
        [&](const playfab::PlayFabError& e) {
            ADD_FAILURE() << e.ErrorMessage;
            done = true;
        });
    EXPECT_TRUE(pumpUntil([&] { return done; }));
}

// Asks the server itself, so it shows what was really kept and not what the game record claims. A
// failed read marks the test failed and returns an empty map.
std::map<std::string, playfab::UserDataRecord> OnlineTest::stored() {
    std::map<std::string, playfab::UserDataRecord> out;
    bool done = false;
    client_->GetUserData(
        {},
        [&](const playfab::GetUserDataResult& r) {
            out = r.Data;
            done = true;
        },
        [&](const playfab::PlayFabError& e) {
            ADD_FAILURE() << e.ErrorMessage;
            done = true;
        });
    EXPECT_TRUE(pumpUntil([&] { return done; }));
    return out;
}

std::map<std::string, std::string> OnlineTest::storedValues() {
    std::map<std::string, std::string> out;
    for (const auto& [k, r] : stored())
        out[k] = r.Value;
    return out;
}

// Returns `missing` both when the player has no such statistic and when the call fails; only the
// second also marks the test failed.
std::int32_t OnlineTest::storedStatistic(const std::string& name, std::int32_t missing) {
    std::int32_t value = missing;
    bool done = false;
    client_->GetPlayerStatistics(
        {std::vector<std::string>{name}},
        [&](const playfab::GetPlayerStatisticsResult& r) {
            // Only one name was requested, so the first entry is the one wanted.
            if (!r.Statistics.empty())
                value = r.Statistics.front().Value;
            done = true;
        },
        [&](const playfab::PlayFabError& e) {
            ADD_FAILURE() << e.ErrorMessage;
            done = true;
        });
    EXPECT_TRUE(pumpUntil([&] { return done; }));
    return value;
}

// Needs the whole line to match; loggedContaining() is for lines whose tail varies, such as a
// server's error text.
bool OnlineTest::logged(const std::string& line) const {
    return std::find(logLines_.begin(), logLines_.end(), line) != logLines_.end();
}

bool OnlineTest::loggedContaining(const std::string& part) const {
    return std::any_of(logLines_.begin(), logLines_.end(),
                       [&](const std::string& l) { return l.find(part) != std::string::npos; });
}

// The new client is not installed as the shared one, so the components keep using the fixture's.
// It sends over the given WebClient, which must outlive it; passing the fixture's own means step()
// moves its calls on too.
std::unique_ptr<playfab::PlayFabClient> otherClient(WebClient& web, const std::string& baseAddress) {
    return std::make_unique<playfab::PlayFabClient>(web,
                                                    playfab::PlayFabClient::Settings{kTitleId, baseAddress});
}

} // namespace zb::test
