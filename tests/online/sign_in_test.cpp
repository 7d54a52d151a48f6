// Sign-in chains against the local server: device identity, user name, account creation, display names.
#include "game/game_manager.h"
#include "online_fixture.h"
#include "platform/core/paths.h"
#include "platform/core/prefs.h"
#include "platform/core/random.h"

#include <regex>
#include <set>

namespace zb::test {
namespace {

// The device identity is this machine's, so each test gets a server of its own.
class SignIn : public OnlineTest {
protected:
    // On a shared server the device's account could already exist from an earlier test, and the
    // first sign-in here would find it instead of creating it.
    bool freshServer() const override { return true; }

    // Collects what FabManager's events reported. Tests wait on it, for a number of successes or
    // for a failure list that is no longer empty. The counts add up over a test, so a second
    // sign-in is awaited as successes == 2.
    struct Outcome {
        int successes = 0;
        std::vector<std::string> failures;
        std::vector<std::string> createFailures;
        // What the back-end held when OnSignInSuccess was raised.
        std::map<std::string, std::string> storedAtSuccess;
    };
    Outcome outcome;

    // Connects the recorders before a test makes its FabManager, so that no event of a sign-in is
    // missed.
    void SetUp() override {
        OnlineTest::SetUp();
        FabManager::OnSignInSuccess.connectForever([this] {
            ++outcome.successes;
            // Read inside the handler and not after the test has settled: starting data written
            // too late would be missing from this copy, although storedValues() would show it
            // later.
            outcome.storedAtSuccess = storedValues();
        });
        FabManager::OnSignInFailed.connectForever(
            [this](const std::string& m) { outcome.failures.push_back(m); });
        FabManager::OnCreateAccountFailed.connectForever(
            [this](const std::string& m) { outcome.createFailures.push_back(m); });
    }

    // Asks the server for the name, so that it can be compared with the copies kept in the
    // preferences and in userAccountInfo. It needs a signed-in client and FabManager::playfabID; a
    // refused request gives an empty string.
    std::string displayName() {
        std::string name;
        bool done = false;
        client_->GetAccountInfo(
            {FabManager::playfabID, "", "", ""},
            [&](const playfab::GetAccountInfoResult& r) {
                name = r.AccountInfo.TitleInfo.DisplayName;
                done = true;
            },
            [&](const playfab::PlayFabError&) { done = true; });
        pumpUntil([&] { return done; });
        return name;
    }

    // Registers an account directly, so a test can sign in to an existing one.
    void registerAccount(const std::string& username, const std::string& password) {
        bool done = false;
        client_->RegisterPlayFabUser(
            {username, username + "@example.com", password, "", std::nullopt},
            [&](const playfab::RegisterPlayFabUserResult&) { done = true; },
            [&](const playfab::PlayFabError& e) {
                ADD_FAILURE() << e.ErrorMessage;
                done = true;
            });
        pumpUntil([&] { return done; });
    }
};

TEST_F(SignIn, FirstDeviceSignInCreatesTheAccountWithItsStartingData) {
    auto& fab = fabManager();
    // Makes sure that the name found further down was made by this sign-in and not left over from
    // before.
    ASSERT_FALSE(Prefs::shared().hasKey("PlayerName"));
    fab.SignInWithDevice();
    ASSERT_TRUE(pumpUntil([&] { return outcome.successes == 1; }));
    settle();

    std::string name = Prefs::shared().getString("PlayerName");
    EXPECT_TRUE(std::regex_match(name, std::regex("0x[0-8]{6}"))) << name;
    EXPECT_EQ(displayName(), name);
    EXPECT_EQ(FabManager::userAccountInfo->TitleInfo.DisplayName, name);
    EXPECT_EQ(Prefs::shared().getString("deviceId"), "007");
    EXPECT_EQ(storedStatistic("Highscore"), 100);
    const std::map<std::string, std::string> starting = {
        {"Coins", "1500"}, {"Cash", "100"}, {"Level", "1"}, {"Cues", "'1'"}, {"UsedCue", "'1';'1';'1';'1'"}};
    // Compares the whole map, so an extra key fails the test just as a missing one does.
    EXPECT_EQ(outcome.storedAtSuccess, starting); // written before OnSignInSuccess
    EXPECT_EQ(GameManager::Instance().MyCoins, 1500);
    EXPECT_TRUE(loggedContaining("Using custom device ID: "));
    EXPECT_TRUE(logged("Successful Login with custom device ID"));
    EXPECT_TRUE(logged("Display name set to username New Acc is  " + name));
    EXPECT_TRUE(logged("Initial data added"));
    EXPECT_TRUE(outcome.failures.empty());
}

TEST_F(SignIn, SecondDeviceSignInFindsTheNameAndWritesNothing) {
    auto& fab = fabManager();
    fab.SignInWithDevice();
    ASSERT_TRUE(pumpUntil([&] { return outcome.successes == 1; }));
    settle();
    // Kept to show that the second sign-in reached the same account; an unchanged coin count alone
    // would not prove that.
    std::string firstId = FabManager::playfabID;
    store({{"Coins", "42"}}); // a later change the second sign-in must leave alone
    // The first sign-in wrote both of the lines that are checked for absence below.
    logLines_.clear();

    fab.SignInWithDevice();
    ASSERT_TRUE(pumpUntil([&] { return outcome.successes == 2; }));
    settle();
    EXPECT_EQ(FabManager::playfabID, firstId);
    // A second grant of the starting data would have put this back to 1500.
    EXPECT_EQ(storedValues().at("Coins"), "42");
    EXPECT_FALSE(loggedContaining("Display name set"));
    EXPECT_FALSE(logged("Initial data added"));
}

// The account is registered directly, not through CreateAccount, so it has neither a display name
// nor stored values. Signing in gives it its user name as display name, but no starting data and
// no Highscore; -1 is what the helper returns here.
TEST_F(SignIn, UserNameSignInOfAnOldAccountWithoutNameSetsItOnly) {
    registerAccount("oldplayer", "secret12");
    auto& fab = fabManager();
    fab.SignIn("oldplayer", "secret12", false);
    ASSERT_TRUE(pumpUntil([&] { return outcome.successes == 1; }));
    settle();
    EXPECT_EQ(displayName(), "oldplayer");
    EXPECT_TRUE(storedValues().empty());
    EXPECT_EQ(storedStatistic("Highscore"), -1);
    EXPECT_EQ(Prefs::shared().getString("username"), "oldplayer");
}

// CreateAccount is the only call made. The log shows an account creation and a login, and the
// starting data is already stored when the single success is raised.
TEST_F(SignIn, CreatingAnAccountSignsInAndGrantsTheStartingData) {
    auto& fab = fabManager();
    fab.CreateAccount("newplayer", "new@example.com", "hunter22");
    ASSERT_TRUE(pumpUntil([&] { return outcome.successes == 1; }));
    settle();
    EXPECT_EQ(displayName(), "newplayer");
    EXPECT_EQ(storedStatistic("Highscore"), 100);
    EXPECT_EQ(outcome.storedAtSuccess.at("Coins"), "1500");
    EXPECT_TRUE(logged("Creating account for newplayer, new@example.com"));
    EXPECT_TRUE(logged("Successful Account Creation: newplayer, new@example.com"));
    EXPECT_TRUE(logged("Successful Account Login: newplayer"));
}

// Each refusal comes from the server, even for an address with no valid form: CreateAccount passes
// it on, unlike the account creation screen, which stops such input first. "ab" fails because its
// two characters are below the minimum of three.
TEST_F(SignIn, ARefusedAccountRaisesTheServersMessageAndStoresNothing) {
    struct Case {
        const char* username;
        const char* email;
        const char* password;
        const char* message;
    };
    registerAccount("taken", "takenpass");
    const Case cases[] = {
        {"ab", "ab@example.com", "secret12", "Username must be between 3 and 20 characters."},
        {"taken", "other@example.com", "secret12", "Username not available"},
        {"fine", "not-an-address", "secret12", "Email address is not valid."},
    };
    auto& fab = fabManager();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.username);
        // The previous refusal would otherwise end the wait before this request was answered.
        outcome.createFailures.clear();
        fab.CreateAccount(c.username, c.email, c.password);
        ASSERT_TRUE(pumpUntil([&] { return !outcome.createFailures.empty(); }));
        EXPECT_EQ(outcome.createFailures, std::vector<std::string>{c.message});
        EXPECT_TRUE(loggedContaining(std::string("Unsuccessful Account Creation: ") + c.username));
    }
    // Lets anything still under way finish, so that a late success or a late write would be caught
    // by the checks that follow.
    settle();
    EXPECT_EQ(outcome.successes, 0);
    EXPECT_FALSE(Prefs::shared().hasKey("username"));
    EXPECT_FALSE(secrets_.load("password"));
}

TEST_F(SignIn, ARefusedLoginRaisesSignInFailed) {
    registerAccount("player", "rightpass");
    auto& fab = fabManager();
    fab.SignIn("player", "wrongpass", false);
    ASSERT_TRUE(pumpUntil([&] { return !outcome.failures.empty(); }));
    EXPECT_EQ(outcome.failures[0], "Invalid username or password");
    EXPECT_TRUE(logged("Unsuccessful Account Login: player \n Invalid username or password"));
    // The user name is kept only after a login that succeeded, so a mistyped one is not offered
    // again at the next start.
    EXPECT_FALSE(Prefs::shared().hasKey("username"));
}

TEST_F(SignIn, ThePasswordGoesOnlyToTheProtectedStorage) {
    const std::string password = "Sup3r-Secret-Pw";
    // Puts the preferences in a real file, so that the test can search the bytes on disk and not
    // just ask for a key.
    Prefs::useFile(backend_->directory() + "/prefs.json");
    auto& fab = fabManager();
    fab.CreateAccount("carol", "carol@example.com", password);
    ASSERT_TRUE(pumpUntil([&] { return outcome.successes == 1; }));
    settle();
    EXPECT_EQ(secrets_.load("password"), password);
    EXPECT_EQ(Prefs::shared().getString("username"), "carol");
    for (const auto& line : logLines_)
        EXPECT_EQ(line.find(password), std::string::npos) << line;
    std::string prefsFile;
    ASSERT_TRUE(paths::readFile(Prefs::shared().path(), prefsFile));
    EXPECT_EQ(prefsFile.find(password), std::string::npos) << prefsFile;
    // Shows that the file really holds this sign-in's data; an empty or stale file would also lack
    // the password and prove nothing.
    EXPECT_NE(prefsFile.find("carol"), std::string::npos);
    // The choice of file is static and would outlast this test, so it is changed back at the end.
    Prefs::useFile("");
}

TEST_F(SignIn, AnEmptyAndroidIdentifierSendsNothing) {
    // Static switches that send SignInWithDevice() down its Android path on whatever machine runs
    // the test.
    FabManager::mobilePlatformForTests = true;
    FabManager::androidIdForTests = "";
    auto& fab = fabManager();
    fab.SignInWithDevice();
    // Checked at once and again after some running: an empty identifier leads to no request, no
    // success and no failure event.
    EXPECT_EQ(web_.pending(), 0u);
    runFor(0.5);
    EXPECT_EQ(outcome.successes, 0);
    EXPECT_TRUE(outcome.failures.empty());

    // The same manager then signs in with a usable identifier, so the attempt that was skipped
    // leaves nothing blocking the next one.
    FabManager::androidIdForTests = "a1b2c3d4e5f60718";
    fab.SignInWithDevice();
    ASSERT_TRUE(pumpUntil([&] { return outcome.successes == 1; }));
    EXPECT_TRUE(logged("Using Android Device ID: a1b2c3d4e5f60718"));
    EXPECT_TRUE(logged("Successful Login with Android Device ID"));
}

// Sends both renames without waiting in between. Each must raise its own event exactly once:
// "Shark" is accepted, while "ab" comes back with the server's reason added to the fixed text.
TEST_F(SignIn, RenamingReportsBothWays) {
    signInNewPlayer();
    auto& fab = fabManager();
    int renamed = 0;
    std::vector<std::string> refused;
    FabManager::OnUserRenameSuccess.connectForever([&] { ++renamed; });
    FabManager::OnUserRenameFailed.connectForever([&](const std::string& m) { refused.push_back(m); });
    fab.SetDisplayName("Shark");
    fab.SetDisplayName("ab");
    settle();
    EXPECT_EQ(renamed, 1);
    EXPECT_EQ(refused, std::vector<std::string>{
                           "Display name could not be set to username | Invalid input parameters"});
    EXPECT_TRUE(logged("Display name set to username"));
}

TEST_F(SignIn, AFailureAfterTheLoginEndsTheSignInWithAReason) {
    // Another player already carries the name this device would take: the name update is refused.
    signInNewPlayer("other");
    fabManager().SetDisplayName("0x123456");
    settle();
    // GetNickName() keeps a name that is already stored, so the device sign-in will ask for
    // exactly the one the other player holds.
    Prefs::shared().setString("PlayerName", "0x123456");
    fabManager().SignInWithDevice();
    ASSERT_TRUE(pumpUntil([&] { return !outcome.failures.empty(); }));
    EXPECT_EQ(outcome.successes, 0);
    // rfind with position 0 can match only at the start, which makes this a prefix test; the
    // server's wording after the bar is left open.
    EXPECT_EQ(outcome.failures[0].rfind("Display name could not be set to username | ", 0), 0u)
        << outcome.failures[0];
}

// The cast is to a reference, so an instance that is not a FabManager throws std::bad_cast and
// fails the test.
TEST_F(SignIn, TheDetachedInstanceRefusesTheDelayedLeaderboardRead) {
    // The scene-less instance has no object to run the wait on: it says so instead of crashing.
    dynamic_cast<FabManager&>(FabManager::processCoinUpdates()).GetLeaderboardDelayed("Highscore");
    EXPECT_TRUE(loggedContaining("needs a FabManager in the scene"));
}

TEST_F(SignIn, TitleInfo) {
    signInNewPlayer();
    fabManager().GetTitleInfo();
    settle();
    EXPECT_TRUE(logged("No PlayFab"));
}

// Needs no server or scene: the FabManager is a plain local object, and making a name touches only
// the preferences.
TEST(Nickname, SixDigitsFromZeroToEight) {
    Prefs::useFile("");
    FabManager fab;
    std::set<char> digits;
    for (int i = 0; i < 300; ++i) {
        // A stored name would be returned unchanged, so it has to go before each round for a new
        // one to be made.
        Prefs::shared().deleteKey("PlayerName");
        std::string name = fab.GetNickName();
        ASSERT_TRUE(std::regex_match(name, std::regex("0x[0-8]{6}"))) << name;
        // Skips the "0x" and adds the six digits that follow; "0x301183" would add 3, 0, 1 and 8.
        digits.insert(name.begin() + 2, name.end());
        EXPECT_EQ(Prefs::shared().getString("PlayerName"), name);
        EXPECT_EQ(fab.GetNickName(), name); // kept once made
    }
    // Nine different digits means that both ends, 0 and 8, turned up. With 300 names of six digits
    // there are 1800 draws, so an evenly drawn digit is practically never missing by chance.
    EXPECT_EQ(digits.size(), 9u);
}

} // namespace
} // namespace zb::test
