// The sign-in screens against the local server: BeKing's automatic sign-in, the user-name, account
// creation and device screens, and the e-mail boxes of SignManager.
#include "game/game_manager.h"
#include "online/be_king.h"
#include "online/reachability.h"
#include "online/sign_manager.h"
#include "online/ui_create_account.h"
#include "online/ui_device_log_in.h"
#include "online/ui_sign_in.h"
#include "online_fixture.h"
#include "platform/core/prefs.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/popup_manager.h"
#include "platform/ui/popup_window.h"
#include "platform/ui/ui_text.h"

namespace zb::test {
namespace {

// Drives the sign-in screens as a player would: a test builds the controller and its widgets on
// bare engine objects, calls the screen's methods, pumps until the server has answered, then reads
// back texts, active flags and stored values. Accounts that must already exist are registered
// through client_ first, and its credentials dropped, so the screen has to sign in for itself.
// Arrival in the lobby is seen through scenesLoaded_, which keeps earlier loads until a test
// clears it. EmailBoxes builds on this fixture with the widgets SignManager needs.
class Screens : public OnlineTest {
protected:
    bool freshServer() const override { return true; } // the device identity is this machine's
    void TearDown() override {
        // The check set by the no-network test captures a local of that test by reference. The
        // local is gone once the test body returns, so the check is replaced before the base
        // teardown runs.
        reachability::setReachabilityCheck({});
        OnlineTest::TearDown();
    }
    // The name is that of the object, not the words shown. Returning the component by reference
    // lets callers store its address in a screen's field, or ignore it when only the child label
    // matters.
    UiText& text(const std::string& name, Object* parent = nullptr) {
        return engine_->createObject(name, parent).addComponent<UiText>();
    }
    // Panels start inactive, so a later activeSelf() that is true proves the screen itself showed
    // them.
    Object& hidden(const std::string& name) {
        Object& o = engine_->createObject(name);
        o.setActive(false);
        return o;
    }
    // Puts an account on the server ahead of the test and waits for the answer. Both callbacks set
    // done, so a refusal is reported as a test failure at once instead of using up the whole wait.
    void registerAccount(const std::string& user, const std::string& mail, const std::string& password) {
        bool done = false;
        // Stays unset when a user name is given, so the request leaves the choice open; only an
        // empty user name turns it into an explicit false.
        std::optional<bool> both;
        if (user.empty())
            both = false; // an e-mail account without a user name
        client_->RegisterPlayFabUser(
            {user, mail, password, "", both}, [&](const playfab::RegisterPlayFabUserResult&) { done = true; },
            [&](const playfab::PlayFabError& e) {
                ADD_FAILURE() << e.ErrorMessage;
                done = true;
            });
        pumpUntil([&] { return done; });
        // Drops the session the registration left on the shared client; otherwise a screen could
        // appear signed in without having done anything.
        client_->ForgetAllCredentials();
    }
    // The account scene's controller with its panels.
    BeKing& king() {
        // The FabManager is made before the BeKing, and the panels are assigned before the caller
        // next runs the engine, so the controller's first frame finds everything in place.
        fabManager();
        Object& o = engine_->createObject("Account");
        auto& k = o.addComponent<BeKing>();
        k.options = &hidden("Options");
        k.lodingtriangle = &hidden("Waiting");
        k.optionsMessage = &text("Why");
        return k;
    }
    // Looks for the lobby's name anywhere in the record of loaded scenes. A test that expects a
    // second arrival must clear scenesLoaded_ first, or the old entry answers at once. False is a
    // proper result too: the BeKing cases that stay on the account scene wait out the full limit
    // to prove that no lobby load came.
    bool toLobby() {
        return pumpUntil([&] { return scenesLoaded_.find("2.Menu1") != std::string::npos; }, 30);
    }
};

// Each case stores credentials, then builds a new BeKing, which begins signing in with no call
// from the test. The result is either the lobby or the options panel, with the server's reason
// when a stored password was refused.
TEST_F(Screens, BeKingSignsInWithWhatWasStored) {
    registerAccount("shark", "shark@example.com", "Secret123");
    struct Case {
        const char* name;
        std::function<void()> store;
        bool lobby;
        bool options;
        const char* why;
    } cases[] = {
        {"nothing stored: the choices", [] {}, false, true, ""},
        {"user name and password",
         [this] {
             Prefs::shared().setString("username", "shark");
             secrets_.store("password", "Secret123");
         },
         true, false, ""},
        {"a stale password: the choices with the reason",
         [this] {
             Prefs::shared().setString("username", "shark");
             secrets_.store("password", "Wrong1234");
         },
         false, true, "Invalid username or password"},
        {"the device identity", [] { Prefs::shared().setString("deviceId", "007"); }, true, false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // An earlier case may have left credentials behind, by its own store step or by a sign-in
        // that succeeded. The password lives in secrets_ rather than in the preferences, so it
        // needs an erase of its own.
        Prefs::shared().deleteAll();
        secrets_.erase("password");
        // Without this, the lobby load of the second case would make the third, with its stale
        // password, look like a success.
        scenesLoaded_.clear();
        c.store();
        BeKing& k = king();
        bool lobby = toLobby();
        EXPECT_EQ(lobby, c.lobby);
        if (lobby)
            continue; // the lobby's load ended the account scene
        settle();
        EXPECT_EQ(k.options->activeSelf(), c.options);
        EXPECT_FALSE(k.lodingtriangle->activeSelf());
        EXPECT_EQ(k.optionsMessage->text(), c.why);
        // A case that stays on the account scene leaves its controller alive. It is removed, and
        // the engine run briefly, before the next case builds another one.
        engine_->destroy(k.object());
        runFor(0.1);
    }
}

TEST_F(Screens, NoNetworkShowsNoInternetAndTriesAgainWhenClosed) {
    bool online = false;
    // The check captures the flag by reference, so changing online later changes the answer
    // without installing a new check.
    reachability::setReachabilityCheck([&] { return online; });
    Object& layer = engine_->createObject("Popups");
    Object& window = engine_->createObject("nointernet", &layer);
    auto& popup = window.addComponent<PopupWindow>();
    popup.setId("nointernet");
    window.setActive(false);
    layer.addComponent<PopupManager>();
    // Gives the pop-up layer some frames before the BeKing exists, so that the window is ready
    // when the missing network is noticed.
    runFor(0.05);
    BeKing& k = king();
    runFor(0.1);
    EXPECT_TRUE(popup.isShowing());
    EXPECT_FALSE(k.lodingtriangle->activeSelf());
    // The network must be back before the pop-up closes, because closing it is what starts the new
    // try. This test stores no credentials, so that try ends at the options panel and not in the
    // lobby.
    online = true;
    popup.close();
    runFor(0.1);
    EXPECT_TRUE(k.options->activeSelf()) << "closing the pop-up tried again";
}

// Uses one screen for a refused sign-in and then a good one, which also shows that a refusal
// leaves the screen usable.
TEST_F(Screens, UserNameSignIn) {
    registerAccount("ace", "ace@example.com", "Secret123");
    fabManager();
    auto& screen = engine_->createObject("SignIn").addComponent<UISignIn>();
    screen.errorText = &text("Error");
    // Hidden beforehand, so that finding it active after the refusal shows the screen brought it
    // up.
    screen.errorText->object().setActive(false);
    screen.canvas = &screen.object();
    screen.loadingcanvas = &hidden("Waiting");
    runFor(0.05);
    screen.UpdateUsername("ace");
    screen.UpdatePassword("nope");
    screen.SignIn();
    // Read before any frame has run: SignIn() shows the waiting panel within the call itself, not
    // when the answer arrives.
    EXPECT_TRUE(screen.loadingcanvas->activeSelf());
    ASSERT_TRUE(pumpUntil([&] { return !screen.waiting(); }));
    EXPECT_FALSE(screen.loadingcanvas->activeSelf());
    EXPECT_TRUE(screen.errorText->object().activeSelf());
    EXPECT_EQ(screen.errorText->text(), "Invalid username or password");
    // Only the password is replaced; the screen still holds the user name "ace" from the first
    // attempt.
    screen.UpdatePassword("Secret123");
    screen.SignIn();
    ASSERT_TRUE(toLobby());
    EXPECT_EQ(Prefs::shared().getString("username"), "ace");
}

// Runs one screen through addresses and passwords it refuses by itself, one address the server
// refuses, and finally an account that is made. The successful row has to stay last, because it
// leaves for the lobby.
TEST_F(Screens, AccountCreation) {
    registerAccount("taken", "taken@example.com", "Secret123");
    fabManager();
    auto& screen = engine_->createObject("Create").addComponent<UICreateAccount>();
    screen.errorText = &text("Error");
    screen.canvas = &screen.object();
    screen.loadingcanvas = &hidden("Waiting");
    runFor(0.05);
    struct Case {
        const char* user;
        const char* mail;
        const char* password;
        const char* error; // "" when the account is made
        bool contacted;    // the back-end was asked
    } cases[] = {
        {"newbie", "", "Secret123", "Invalid Email Address", false},
        {"newbie", "Newbie@example.com", "Secret123", "Invalid Email Address", false},
        {"newbie", "newbie@example.com", "", "Invalid Password", false},
        {"newbie", "newbie@example.com", "secret123", "Invalid Password", false},
        {"newbie", "taken@example.com", "Secret123", "Email address not available", true},
        {"newbie", "newbie@example.com", "Secret123", "", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.mail << " / " << c.password);
        screen.UpdateUsername(c.user);
        screen.UpdateEmailAddress(c.mail);
        screen.UpdatePassword(c.password);
        // Emptied for each row because neighbouring rows expect the same message: without this,
        // the text left by the first invalid address would satisfy the second even if the screen
        // said nothing.
        screen.errorText->setText("");
        screen.CreateAcount();
        EXPECT_EQ(screen.waiting(), c.contacted);
        if (!c.contacted) {
            EXPECT_EQ(screen.errorText->text(), c.error);
            continue;
        }
        // Tests the first character: an empty string starts with its terminator, zero, which
        // selects the branch for a completed account.
        if (*c.error) {
            ASSERT_TRUE(pumpUntil([&] { return !screen.waiting(); }));
            EXPECT_EQ(screen.errorText->text(), c.error);
            EXPECT_FALSE(screen.loadingcanvas->activeSelf());
        } else {
            ASSERT_TRUE(toLobby()) << "a completed account creation goes on to the lobby";
            settle();
            auto values = storedValues();
            EXPECT_EQ(values.at("Coins"), "1500") << "starting data once";
        }
    }
}

TEST_F(Screens, DeviceSignInFirstAndAgain) {
    fabManager();
    auto& device = engine_->createObject("Device").addComponent<UIDeviceLogIn>();
    device.loadingcanvas = &hidden("Waiting");
    device.errortext = &text("Why");
    runFor(0.05);
    device.SignIn();
    ASSERT_TRUE(toLobby());
    settle();
    EXPECT_EQ(storedValues().at("Coins"), "1500");
    // Signing in again finds the account: its data is not granted a second time.
    store({{"Coins", "77"}});
    // The first sign-in's lobby load is still recorded and would end the next wait before the
    // second sign-in had done anything.
    scenesLoaded_.clear();
    device.SignIn();
    ASSERT_TRUE(toLobby());
    settle();
    EXPECT_EQ(storedValues().at("Coins"), "77");
}

// The e-mail boxes with plain widgets.
class EmailBoxes : public Screens {
protected:
    // Points into a component held by an engine object, so it is not owned here; SetUp() sets it
    // for each test.
    SignManager* sign = nullptr;
    // Builds the whole form by hand: input fields, buttons, message plates and the three boxes.
    // The PlayFab manager is made before the SignManager.
    void SetUp() override {
        Screens::SetUp();
        playFabManager();
        sign = &engine_->createObject("Sign").addComponent<SignManager>();
        auto input = [&](const char* n) { return &engine_->createObject(n).addComponent<InputField>(); };
        // A message plate is a hidden object with an Image and a child label. said() reads the
        // label and red() the image, so both parts must exist or those helpers would dereference
        // null.
        auto plate = [&](const char* n) {
            Object& o = hidden(n);
            o.addComponent<Image>();
            text("Text", &o);
            return &o;
        };
        auto button = [&](const char* n) { return &engine_->createObject(n).addComponent<Button>(); };
        sign->regiterEmail = input("RegEmail");
        sign->registerPassword = input("RegPassword");
        sign->registerconfirmPassword = input("RegConfirm");
        sign->registerNickname = input("Nickname");
        sign->loginEmail = input("LoginEmail");
        sign->loginPassword = input("LoginPassword");
        sign->resetEmail = input("ResetEmail");
        sign->RegMessageText = plate("RegMessage");
        sign->LogINMessageText = plate("LoginMessage");
        sign->ResetPassMessageText = plate("ResetMessage");
        sign->RegisterButton = button("Register");
        sign->LoginButton = button("Login");
        sign->ForgetYourPassword = button("Forget");
        sign->RegisterNewAccount = button("New");
        sign->LoginBox = &hidden("LoginBox");
        sign->RegisterBox = &hidden("RegisterBox");
        sign->ResetBox = &hidden("ResetBox");
        // The SignManager gets its first frames only now, after its fields have been filled.
        runFor(0.05);
    }
    // Plates start hidden, so the search is told to include inactive objects; a message can be
    // read whether or not its plate is showing.
    std::string said(Object* plate) { return plate->getComponentInChildren<UiText>(true)->text(); }
    // Counts as red when the red channel is exactly 1 and green exactly 0; blue is not looked at.
    bool red(Object* plate) {
        return plate->getComponent<Image>()->color().r == 1 && plate->getComponent<Image>()->color().g == 0;
    }
    // Fills in all four fields before pressing register, so nothing typed by an earlier case
    // remains. The outcome is read afterwards with said() and red().
    void registration(const char* nick, const char* mail, const char* password, const char* confirm) {
        sign->registerNickname->setText(nick);
        sign->regiterEmail->setText(mail);
        sign->registerPassword->setText(password);
        sign->registerconfirmPassword->setText(confirm);
        sign->RegisterNewAccountWithID();
    }
};

// The rows follow the order of the checks: each passes the earlier ones and breaks the next. With
// everything empty only the nickname is asked for, and with both passwords empty the message is
// about the password, not its confirmation.
TEST_F(EmailBoxes, RegistrationChecks) {
    const std::string passwordRule =
        "*****Password (Must be 8 characters Long,Include 1 Small , 1 Capital , 1 Number Characters)******";
    struct Case {
        const char *nick, *mail, *password, *confirm;
        std::string message;
    } cases[] = {
        {"", "", "", "", "*****Enter Nick Name******"},
        {"Shark", "", "Secret123", "Secret123", "*****Enter Email******"},
        {"Shark", "Shark@example.com", "Secret123", "Secret123", "*****Invalid Email******"},
        {"Shark", "shark@example", "Secret123", "Secret123", "*****Invalid Email******"},
        {"Shark", "shark@example.com", "", "", "*****Enter Password******"},
        {"Shark", "shark@example.com", "secret123", "secret123", passwordRule},
        {"Shark", "shark@example.com", "Secret123", "", "*****Enter Confirm Password******"},
        {"Shark", "shark@example.com", "Secret123", "Secret124", "*****Password Does not Match******"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        // No frame is run before the message is read, so these refusals have to come from within
        // the call, without waiting for the server.
        registration(c.nick, c.mail, c.password, c.confirm);
        EXPECT_EQ(said(sign->RegMessageText), c.message);
        EXPECT_TRUE(red(sign->RegMessageText));
        EXPECT_TRUE(sign->RegisterButton->interactable()) << "a refusal makes the button usable again";
    }
}

// Follows one address through its whole life: registered, refused when registered again, then
// logged in to.
TEST_F(EmailBoxes, RegisterThenLogInToTheMenu) {
    registration("Shark", "shark@example.com", "Secret123", "Secret123");
    EXPECT_EQ(said(sign->RegMessageText), "Creating Account....");
    EXPECT_FALSE(sign->RegisterButton->interactable());
    ASSERT_TRUE(pumpUntil([&] { return said(sign->RegMessageText) == "Success...."; }));
    // The success text can appear while other requests are still under way, so they are allowed to
    // finish before the stored values and the log are read.
    settle();
    EXPECT_FALSE(red(sign->RegMessageText));
    EXPECT_TRUE(sign->LoginBox->activeSelf());
    auto values = storedValues();
    EXPECT_EQ(values.at("PlayerName"), "Shark");
    EXPECT_EQ(values.at("LoggedType"), "EmailAccount");
    EXPECT_EQ(values.at("Coins"), "100");
    EXPECT_EQ(values.at("Cash"), "5");
    EXPECT_EQ(values.at("UsedCue"), "'1';'1';'1';'1'");
    EXPECT_TRUE(logged("Title Display name updated successfully")) << "named after the nickname";

    // Registering the same address again.
    registration("Other", "shark@example.com", "Secret123", "Secret123");
    // Works because registration puts "Creating Account...." on the plate within the call,
    // replacing the earlier "Success....". Whatever follows that text is the server's answer.
    ASSERT_TRUE(pumpUntil([&] { return said(sign->RegMessageText) != "Creating Account...."; }));
    EXPECT_EQ(said(sign->RegMessageText), "Email already registered");

    // Logging in: stored once, then the player data and the menu.
    GameManager::ResetInstance();
    sign->loginEmail->setText("shark@example.com");
    sign->loginPassword->setText("Secret123");
    sign->LoginWithEmailAccount();
    ASSERT_TRUE(pumpUntil([&] { return scenesLoaded_.find("2.Menu") != std::string::npos; }, 30));
    // The singleton was reset just before the log-in, so the nickname and the 100 coins must have
    // been filled in again from the account's stored data.
    EXPECT_EQ(GameManager::Instance().MyUserName, "Shark");
    EXPECT_EQ(GameManager::Instance().MyCoins, 100);
    EXPECT_EQ(Prefs::shared().getString("email_account"), "shark@example.com");
    EXPECT_EQ(Prefs::shared().getString("LoggedType"), "EmailAccount");
    EXPECT_EQ(secrets_.load("password").value_or(""), "Secret123");
    EXPECT_FALSE(Prefs::shared().hasKey("password")) << "never in the plain preferences";
}

TEST_F(EmailBoxes, LogInRefusalsAndASecondAccountOnTheDevice) {
    struct Case {
        const char *mail, *password, *message;
    } cases[] = {{"", "x", "Enter Email"},
                 {"a@b.co", "", "Enter Password"},
                 {"nobody@example.com", "Secret123", "Incorrect Email or Password"}};
    for (const auto& c : cases) {
        sign->loginEmail->setText(c.mail);
        sign->loginPassword->setText(c.password);
        sign->LoginWithEmailAccount();
        // The two cases with an empty field have their message at once and end the wait
        // immediately; only the unknown address passes through "Logining....".
        pumpUntil([&] { return said(sign->LogINMessageText) != "Logining...."; });
        EXPECT_EQ(said(sign->LogINMessageText), c.message);
        EXPECT_TRUE(sign->LoginButton->interactable());
        EXPECT_TRUE(sign->ForgetYourPassword->interactable());
        EXPECT_TRUE(sign->RegisterNewAccount->interactable());
    }
    registerAccount("", "first@example.com", "Secret123");
    registerAccount("", "second@example.com", "Secret456");
    // Sets up the device as if the first account had logged in on it, so the log-in below is that
    // of a second account.
    Prefs::shared().setString("email_account", "first@example.com");
    secrets_.store("password", "Secret123");
    sign->loginEmail->setText("second@example.com");
    sign->loginPassword->setText("Secret456");
    sign->LoginWithEmailAccount();
    // Both "Logining...." and "Login Success" are steps on the way, so the wait goes on until a
    // message that is neither.
    ASSERT_TRUE(pumpUntil([&] {
        return said(sign->LogINMessageText) != "Logining...." &&
               said(sign->LogINMessageText) != "Login Success";
    }));
    // No "PlayerName" on that account: the player is told instead of waiting for ever.
    EXPECT_TRUE(red(sign->LogINMessageText));
    EXPECT_EQ(Prefs::shared().getString("email_account"), "first@example.com") << "the first account stays";
}

TEST_F(EmailBoxes, ResetAndBoxes) {
    registerAccount("", "known@example.com", "Secret123");
    struct Case {
        const char *mail, *message;
        bool error;
    } cases[] = {{"", "Enter Email", true},
                 {"known@example.com", "Your reset request was accepted", false},
                 {"unknown@example.com", "Account with specified email doesn't exist", true}};
    // The accepted address comes directly after a refusal that turned the plate red, so its row
    // also shows that the colour is taken back.
    for (const auto& c : cases) {
        sign->resetEmail->setText(c.mail);
        sign->resetPassword();
        pumpUntil([&] { return said(sign->ResetPassMessageText) != "Sending Reset Line"; });
        EXPECT_EQ(said(sign->ResetPassMessageText), c.message);
        EXPECT_EQ(red(sign->ResetPassMessageText), c.error);
    }
    // Walks through the boxes in one chain, each step starting from the state the last one left.
    // Leaving the reset box returns to the log-in box, hiding the log-in box brings up
    // registration, and showing the log-in box puts the other two away.
    sign->ShowResetBox();
    EXPECT_TRUE(sign->ResetBox->activeSelf());
    EXPECT_FALSE(sign->LoginBox->activeSelf());
    sign->HideResetBox();
    EXPECT_TRUE(sign->LoginBox->activeSelf());
    sign->HideLoginBox();
    EXPECT_TRUE(sign->RegisterBox->activeSelf());
    sign->ShowLoginBox();
    EXPECT_FALSE(sign->RegisterBox->activeSelf());
    EXPECT_FALSE(sign->ResetBox->activeSelf());
}

} // namespace
} // namespace zb::test
