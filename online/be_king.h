#pragma once
// The account scene's controller: signs in again with what an earlier sign-in stored (the user name and
// protected password, else the device identity), else shows the sign-in choices. Without a network it
// shows "nointernet" and tries again when that pop-up closes. A failed automatic sign-in shows the
// choices with the reason, so the player always has a way on.
#include "online/sign_in_screen.h"

namespace zb {
class Object;
class UiText;
} // namespace zb

class BeKing : public SignInScreen {
public:
    zb::Object* options = nullptr;
    zb::Object* lodingtriangle = nullptr;
    zb::UiText* optionsMessage = nullptr; // on the choices: why the automatic sign-in did not work

    void ConnectInternet();
    void InitSession();
    void LeaveGame();

protected:
    void start() override;
    void succeeded() override;
    void failed(const std::string& message) override;

private:
    void showOptions(const std::string& message);
};
