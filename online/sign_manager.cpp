/*
 * Drives the login, register and reset boxes of the e-mail account scene. The player's actions
 * read the input fields, refuse bad input with a message, and otherwise send a PlayFab request
 * whose callbacks carry the flow on. A login stores PlayFabId, reads the player's data, puts the
 * name in GameManager and hands over to PlayFabManager. A registration saves the name and starting
 * balance, then returns to the login box. Login and register messages also govern the buttons: an
 * error frees them, other messages leave them as they are.
 */
#include "online/sign_manager.h"

#include "game/game_manager.h"
#include "online/playfab_manager.h"
#include "online/sign_in_rules.h"
#include "platform/core/credentials.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/prefs.h"
#include "platform/net/playfab_client.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/ui_text.h"

using zb::playfab::PlayFabClient;
using zb::playfab::PlayFabError;

namespace {
void show(zb::Object* o, bool on) {
    if (o)
        o->setActive(on);
}
std::string textOf(const zb::InputField* f) {
    return f ? f->text() : std::string();
}
void usable(zb::Button* b, bool on) {
    if (b)
        b->setInteractable(on);
}
// Image and label are each optional. Without a message object nothing is shown, but the callers'
// button handling still runs.
void showIn(zb::Object* messageObject, const std::string& message, bool error) {
    if (!messageObject)
        return;
    messageObject->setActive(true);
    if (auto* image = messageObject->getComponent<zb::Image>())
        image->setColor(error ? zb::Color(1, 0, 0, 1) : zb::Color(0, 1, 0, 1));
    if (auto* label = messageObject->getComponentInChildren<zb::UiText>(true))
        label->setText(message);
}
} // namespace

bool SignManager::CheckEmailValid(const std::string& mail) {
    return !sign_in_rules::emailAccepted(mail);
}

// "Abcdefg1" gives false, since it has 8 characters, a digit, a capital and a small letter;
// "abcdefg1" has no capital and gives true.
bool SignManager::CheckValidPassword(const std::string& password) {
    return !sign_in_rules::passwordAccepted(password);
}

bool SignManager::CheckPasswordMatch(const std::string& password, const std::string& confirmpassword) {
    return password != confirmpassword;
}

// Only an error frees RegisterButton. A progress message such as "Creating Account...." must leave
// it off, or a second tap could send a second registration.
void SignManager::ShowMessage_Reg(const std::string& message, bool error) {
    showIn(RegMessageText, message, error);
    if (error)
        usable(RegisterButton, true);
}

// An error frees all three login buttons at once, which is how a failed check or request in the
// login flow hands control back to the player.
void SignManager::ShowMessage_Login(const std::string& message, bool error) {
    showIn(LogINMessageText, message, error);
    if (error)
        loginButtonsUsable(true);
}

void SignManager::ShowMessage_Reset(const std::string& message, bool error) {
    showIn(ResetPassMessageText, message, error);
}

void SignManager::loginButtonsUsable(bool on) {
    usable(LoginButton, on);
    usable(ForgetYourPassword, on);
    usable(RegisterNewAccount, on);
}

// Logs in without input when both halves of an earlier login are kept: the e-mail in Prefs and the
// password in CredentialStore. The login box is shown in either case, so a refused automatic login
// leaves the player where they can type.
void SignManager::InitSession() {
    auto& prefs = zb::Prefs::shared();
    auto password = zb::CredentialStore::shared().load("password");
    if (!prefs.hasKey("email_account") || !password) {
        ShowLoginBox();
        return;
    }
    ShowLoginBox();
    loginButtonsUsable(false);
    ShowMessage_Login("Logining....", false);
    Login(prefs.getString("email_account"), *password);
}

// The buttons go off first, and each early return goes through an error message that turns them on
// again. A new check added here must do the same, or the buttons stay off.
void SignManager::LoginWithEmailAccount() {
    loginButtonsUsable(false);
    std::string email = textOf(loginEmail), password = textOf(loginPassword);
    if (email.empty())
        return ShowMessage_Login("Enter Email", true);
    if (password.empty())
        return ShowMessage_Login("Enter Password", true);
    ShowMessage_Login("Logining....", false);
    Login(email, password);
}

// Shared by InitSession() and LoginWithEmailAccount(). The e-mail and password are captured by
// value, because the caller's strings may be gone by the time the answer arrives.
void SignManager::Login(const std::string& email, const std::string& password) {
    zb::playfab::LoginWithEmailAddressRequest request;
    request.Email = email;
    request.Password = password;
    PlayFabClient::shared().LoginWithEmailAddress(
        request,
        [this, email, password](const zb::playfab::LoginResult& result) {
            PlayFabId = result.PlayFabId;
            auto& prefs = zb::Prefs::shared();
            if (!prefs.hasKey("email_account")) {
                zb::log::info("Login Success");
                prefs.setString("email_account", email);
                if (!zb::CredentialStore::shared().store("password", password))
                    zb::log::info("The password is not kept: no protected storage");
                prefs.setString("LoggedType", "EmailAccount");
                prefs.save();
            }
            ShowMessage_Login("Login Success", false);
            // The buttons stay off here: the login is complete only when the player's data is in,
            // and readPlayerData() turns them on again only if something fails.
            readPlayerData();
        },
        [this](const PlayFabError& e) {
            ShowMessage_Login("Incorrect Email or Password", true);
            zb::log::error("Error logging in player with email:");
            zb::log::error(e.ErrorMessage);
        });
}

// Second step of a login; it needs the PlayFabId that the login callback has just set. Each
// failure handled here ends in a login error message, which frees the buttons for another try.
void SignManager::readPlayerData() {
    zb::playfab::GetUserDataRequest request;
    request.PlayFabId = PlayFabId;
    PlayFabClient::shared().GetUserData(
        request,
        [this](const zb::playfab::GetUserDataResult& result) {
            auto it = result.Data.find("PlayerName");
            if (it == result.Data.end()) {
                // Without a name the menu cannot greet the player: say so instead of waiting for ever.
                zb::log::error("The account has no PlayerName");
                ShowMessage_Login("This account has no player data yet", true);
                return;
            }
            // The name is set before PlayFabManager starts its request. The callback given to it
            // handles failure only; a success brings nothing further here.
            GameManager::Instance().MyUserName = it->second.Value;
            if (PlayFabManager::Instance)
                PlayFabManager::Instance->GetPlayerDataRequest([this](const std::string& why) {
                    ShowMessage_Login("Your player data could not be read: " + why, true);
                });
            else
                ShowMessage_Login("The player data service is not available", true);
        },
        [this](const PlayFabError& e) {
            zb::log::error("Data updated error " + e.ErrorMessage);
            ShowMessage_Login("Your player data could not be read. Please try again.", true);
        });
}

// The checks stop at the first refusal, so the player sees one message at a time. Each refusal is
// shown as an error, which undoes the switching off of RegisterButton.
void SignManager::RegisterNewAccountWithID() {
    usable(RegisterButton, false);
    std::string email = textOf(regiterEmail), password = textOf(registerPassword);
    std::string nickname = textOf(registerNickname), confirm = textOf(registerconfirmPassword);
    if (nickname.empty())
        return ShowMessage_Reg("*****Enter Nick Name******", true);
    if (email.empty())
        return ShowMessage_Reg("*****Enter Email******", true);
    if (CheckEmailValid(email))
        return ShowMessage_Reg("*****Invalid Email******", true);
    if (password.empty())
        return ShowMessage_Reg("*****Enter Password******", true);
    if (CheckValidPassword(password))
        return ShowMessage_Reg("*****Password (Must be 8 characters Long,Include 1 Small , 1 Capital , 1 "
                               "Number Characters)******",
                               true);
    if (confirm.empty())
        return ShowMessage_Reg("*****Enter Confirm Password******", true);
    if (CheckPasswordMatch(password, confirm))
        return ShowMessage_Reg("*****Password Does not Match******", true);

    ShowMessage_Reg("Creating Account....", false);
    zb::playfab::RegisterPlayFabUserRequest request;
    request.Email = email;
    request.Password = password;
    // Only an e-mail is supplied, so PlayFab must not insist on a user name too.
    request.RequireBothUsernameAndEmail = false;
    PlayFabClient::shared().RegisterPlayFabUser(
        request,
        [this, nickname, email](const zb::playfab::RegisterPlayFabUserResult& result) {
            PlayFabId = result.PlayFabId;
            zb::log::info("Got PlayFabID: " + PlayFabId);
            GameManager::Instance().MyUserName = nickname;
            // The account is named after the nickname the player chose.
            zb::playfab::UpdateUserTitleDisplayNameRequest rename;
            // The rename and the data update below are sent together, neither waiting for the
            // other. A failed rename is only logged and does not hold up the registration.
            rename.DisplayName = nickname;
            PlayFabClient::shared().UpdateUserTitleDisplayName(
                rename,
                [](const zb::playfab::UpdateUserTitleDisplayNameResult&) {
                    zb::log::info("Title Display name updated successfully");
                },
                [](const PlayFabError& e) {
                    zb::log::error("Title Display name updated error: " + e.Error);
                });
            zb::playfab::UpdateUserDataRequest data;
            data.Data["LoggedType"] = "EmailAccount";
            // readPlayerData() looks for this key at each login, so an account without it cannot
            // get past the login box.
            data.Data["PlayerName"] = nickname;
            data.Permission = zb::playfab::UserDataPermission::Public;
            PlayFabClient::shared().UpdateUserData(
                data,
                [this, email](const zb::playfab::UpdateUserDataResult&) {
                    // The starting balance of 100 coins and 5 cash is requested only once the
                    // account's data has been saved.
                    if (auto* manager = PlayFabManager::Instance) {
                        manager->SetInitNewAccountData();
                        manager->AddCoinsRequest(100);
                        manager->AddCashRequest(5);
                    }
                    ShowMessage_Reg("Success....", false);
                    // A success message does not free the button, so it is done here for the next
                    // registration.
                    usable(RegisterButton, true);
                    ShowLoginBox();
                    // The login box takes the player on: their e-mail filled in, the success shown there.
                    if (loginEmail)
                        loginEmail->setText(email);
                    ShowMessage_Login("Success....", false);
                    zb::log::info("Data updated successfull ");
                },
                [this](const PlayFabError& e) {
                    zb::log::error("Data updated error " + e.ErrorMessage);
                    ShowMessage_Reg("The account was created but its data could not be saved. Please log in.",
                                    true);
                });
        },
        [this](const PlayFabError& e) {
            ShowMessage_Reg(
                e.Error == "EmailAddressNotAvailable" ? "Email already registered" : e.ErrorMessage, true);
            zb::log::error("Error registering new account with email: " + e.ErrorMessage + "\n" +
                           e.GenerateErrorReport());
        });
}

void SignManager::resetPassword() {
    std::string email = textOf(resetEmail);
    if (email.empty())
        return ShowMessage_Reset("Enter Email", true);
    ShowMessage_Reset("Sending Reset Line", false);
    zb::playfab::SendAccountRecoveryEmailRequest request;
    request.Email = email;
    PlayFabClient::shared().SendAccountRecoveryEmail(
        request,
        [this](const zb::playfab::SendAccountRecoveryEmailResult&) {
            ShowMessage_Reset("Your reset request was accepted", false);
        },
        [this](const PlayFabError&) {
            ShowMessage_Reset("Account with specified email doesn't exist", true);
        });
}

void SignManager::ShowResetBox() {
    show(ResetBox, true);
    show(LoginBox, false);
}

void SignManager::HideResetBox() {
    show(ResetBox, false);
    show(LoginBox, true);
}

// Sets all three boxes, so it works from any state, such as at start-up or after a registration.
void SignManager::ShowLoginBox() {
    show(LoginBox, true);
    show(ResetBox, false);
    show(RegisterBox, false);
}

void SignManager::HideLoginBox() {
    show(LoginBox, false);
    show(RegisterBox, true);
}
