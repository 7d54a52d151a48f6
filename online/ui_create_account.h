#pragma once
// The account creation screen: checks the e-mail address and the password, creates the account and
// signs in with it, then goes on to the lobby.
#include "online/sign_in_screen.h"

namespace zb {
class Object;
class UiText;
} // namespace zb

class UICreateAccount : public SignInScreen {
public:
    UICreateAccount() { listensToCreation = true; }
    UICreateAccount(const UICreateAccount& other) : SignInScreen(other) { listensToCreation = true; }

    zb::UiText* errorText = nullptr;
    zb::Object* canvas = nullptr;
    zb::Object* loadingcanvas = nullptr;
    std::string username;
    std::string password;
    std::string emailAddress;

    void UpdateUsername(const std::string& text) { username = text; }
    void UpdatePassword(const std::string& text) { password = text; }
    void UpdateEmailAddress(const std::string& text) { emailAddress = text; }
    void CreateAcount();
    // True when the address is empty or refused.
    [[nodiscard]] static bool CheckEmailValid(const std::string& mail);
    // True when the password is empty or refused.
    [[nodiscard]] static bool CheckValidPassword(const std::string& password);

protected:
    void succeeded() override;
    void failed(const std::string& message) override;

private:
    void showError(const std::string& message);
};
