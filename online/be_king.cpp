/*
 * Picks a way into the account when the scene opens. ConnectInternet checks the network and passes
 * to InitSession, which starts a stored sign-in or shows the choices; the outcome comes back
 * through succeeded() or failed().
 */
#include "online/be_king.h"

#include "online/fab_manager.h"
#include "online/reachability.h"
#include "platform/core/credentials.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/prefs.h"
#include "platform/ui/popup_manager.h"
#include "platform/ui/ui_text.h"

namespace {
void show(zb::Object* o, bool on) {
    if (o)
        o->setActive(on);
}
FabManager* fab() {
    return FabManager::Instance;
}
} // namespace

void BeKing::start() {
    show(options, false);
    ConnectInternet();
}

void BeKing::ConnectInternet() {
    show(lodingtriangle, true);
    if (reachability::deviceReachable()) {
        InitSession();
        return;
    }
    show(lodingtriangle, false);
    auto retry = [this] { ConnectInternet(); };
    // Without a pop-up manager, or when it declines to show, the choices take over; the triangle
    // is already hidden, so the player would otherwise have nothing to act on.
    if (!zb::PopupManager::Instance || !zb::PopupManager::Instance->show("nointernet", retry))
        showOptions("No internet connection");
}

void BeKing::InitSession() {
    auto& prefs = zb::Prefs::shared();
    if (!fab()) {
        showOptions("");
        return;
    }
    if (prefs.hasKey("username")) {
        // A user name without its password does not end here: the device identity is tried next,
        // then the choices.
        auto password = zb::CredentialStore::shared().load("password");
        if (password) {
            beginAttempt();
            fab()->SignIn(prefs.getString("username"), *password, false);
            return;
        }
        zb::log::info("The stored password is not available; asking the player");
    }
    if (prefs.hasKey("deviceId")) {
        beginAttempt();
        fab()->SignInWithDevice();
        return;
    }
    showOptions("");
}

void BeKing::showOptions(const std::string& message) {
    show(lodingtriangle, false);
    show(options, true);
    if (optionsMessage) {
        optionsMessage->setText(message);
        // An empty message hides the text object as well.
        optionsMessage->object().setActive(!message.empty());
    }
}

void BeKing::succeeded() {
    goToLobby();
}

void BeKing::failed(const std::string& message) {
    showOptions(message);
}

void BeKing::LeaveGame() {
    engine().quit();
}
