/*
 * Turns FabManager's notifications into one succeeded() or failed() call per attempt:
 * beginAttempt() raises the flag and the first answer lowers it. Connections last from onEnable()
 * to onDisable().
 */
#include "online/sign_in_screen.h"

#include "online/fab_manager.h"
#include "platform/core/engine.h"

void SignInScreen::onEnable() {
    connections_.push_back(FabManager::OnSignInSuccess.connect([this] {
        if (!attempting_)
            return;
        // Cleared before the handler runs, so succeeded() sees waiting() as false and a second
        // answer is dropped.
        attempting_ = false;
        succeeded();
    }));
    auto fail = [this](const std::string& message) {
        if (!attempting_)
            return;
        attempting_ = false;
        failed(message);
    };
    connections_.push_back(FabManager::OnSignInFailed.connect(fail));
    if (listensToCreation)
        connections_.push_back(FabManager::OnCreateAccountFailed.connect(fail));
}

void SignInScreen::onDisable() {
    connections_.clear();
}

void SignInScreen::goToLobby() {
    // A delayed call, not a routine: the screen may hide its own canvas meanwhile.
    invoke("GoToLobby", 1, [this] { engine().loadScene(kLobbyScene); });
}
