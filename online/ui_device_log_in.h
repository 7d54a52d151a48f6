#pragma once
// The device sign-in pop-up: signs in with this device's identity; a refusal shows the reason in the
// pop-up, a completed sign-in goes on to the lobby.
#include "online/sign_in_screen.h"

namespace zb {
class Object;
class PopupWindow;
class UiText;
} // namespace zb

class UIDeviceLogIn : public SignInScreen {
public:
    zb::Object* loadingcanvas = nullptr;
    zb::UiText* errortext = nullptr;
    // The pop-up that shows the refusal; none: the pop-up on this object.
    zb::PopupWindow* popup = nullptr;

    void SignIn();

protected:
    void succeeded() override;
    void failed(const std::string& message) override;
};
