#pragma once
// The user-name sign-in screen: a refused sign-in shows the back-end's reason; a completed one goes on
// to the lobby.
#include "online/sign_in_screen.h"

namespace zb {
class Object;
class UiText;
} // namespace zb

class UISignIn : public SignInScreen {
public:
    zb::UiText* errorText = nullptr;
    zb::Object* canvas = nullptr;
    zb::Object* loadingcanvas = nullptr;
    std::string username;
    std::string password;

    void UpdateUsername(const std::string& text) { username = text; }
    void UpdatePassword(const std::string& text) { password = text; }
    void SignIn();

protected:
    void succeeded() override;
    void failed(const std::string& message) override;
};
