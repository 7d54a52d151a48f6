#pragma once
// The e-mail account scene: log in, register and reset-password boxes. It talks to the back-end itself,
// fills the game record through PlayFabManager, and leads to the main menu "2.Menu".
//
// Every message is shown in its box's message object (red for errors, green otherwise); a refusal makes
// the box's buttons usable again, so the player can correct and retry.
#include "online/email_sign_in.h"
#include "platform/core/component.h"

#include <string>

namespace zb {
class Button;
class InputField;
class Object;
} // namespace zb

class SignManager : public zb::Component, public EmailSignIn {
public:
    zb::InputField* regiterEmail = nullptr;
    zb::InputField* registerPassword = nullptr;
    zb::InputField* registerconfirmPassword = nullptr;
    zb::InputField* registerNickname = nullptr;
    zb::InputField* loginEmail = nullptr;
    zb::InputField* loginPassword = nullptr;
    zb::InputField* resetEmail = nullptr;
    zb::Object* RegMessageText = nullptr;
    zb::Object* LogINMessageText = nullptr;
    zb::Object* ResetPassMessageText = nullptr;
    zb::Button* RegisterButton = nullptr;
    zb::Button* LoginButton = nullptr;
    zb::Button* ForgetYourPassword = nullptr;
    zb::Button* RegisterNewAccount = nullptr;
    zb::Object* LoginBox = nullptr;
    zb::Object* RegisterBox = nullptr;
    zb::Object* ResetBox = nullptr;
    std::string PlayFabId;

    void InitSession() override;
    void LoginWithEmailAccount();
    void RegisterNewAccountWithID();
    void resetPassword();
    void ShowResetBox();
    void HideResetBox();
    void ShowLoginBox();
    void HideLoginBox();

    // Each true when the input is refused.
    [[nodiscard]] static bool CheckEmailValid(const std::string& mail);
    [[nodiscard]] static bool CheckValidPassword(const std::string& password);
    [[nodiscard]] static bool CheckPasswordMatch(const std::string& password,
                                                 const std::string& confirmpassword);

    void ShowMessage_Reg(const std::string& message, bool error);
    void ShowMessage_Login(const std::string& message, bool error);
    void ShowMessage_Reset(const std::string& message, bool error);

    void Login(const std::string& email, const std::string& password);

private:
    void loginButtonsUsable(bool usable);
    void readPlayerData();
};
