#pragma once
// Stands in for the sign-in screens until they are built: signs in with the device identity and goes on
// to the flow's menu, so every start-up flow reaches a menu.
#include "online/email_sign_in.h"
#include "platform/core/component.h"

#include <string>

namespace zb {
class UiText;
}

class SignInStandIn : public zb::Component, public EmailSignIn {
public:
    std::string menuScene = "2.Menu"; // "2.Menu" loads through the player data, others directly
    bool startAtOnce = false;         // the account flow starts itself; the e-mail flow is started
    zb::UiText* statusText = nullptr;

    void InitSession() override;

protected:
    void start() override;
    void onDestroy() override;

private:
    int signedIn_ = 0, failed_ = 0;
};
