#include "online/sign_in_screen.h"

#include "online/fab_manager.h"
#include "platform/core/engine.h"

void SignInScreen::onEnable() {
    auto success = FabManager::OnSignInSuccess.addListener([this] {
        if (!attempting_)
            return;
        attempting_ = false;
        succeeded();
    });
    auto fail = [this](const std::string& message) {
        if (!attempting_)
            return;
        attempting_ = false;
        failed(message);
    };
    auto failure = FabManager::OnSignInFailed.addListener(fail);
    removers_.push_back([success] { FabManager::OnSignInSuccess.removeListener(success); });
    removers_.push_back([failure] { FabManager::OnSignInFailed.removeListener(failure); });
    if (listensToCreation) {
        auto creation = FabManager::OnCreateAccountFailed.addListener(fail);
        removers_.push_back([creation] { FabManager::OnCreateAccountFailed.removeListener(creation); });
    }
}

void SignInScreen::onDisable() {
    for (auto& r : removers_)
        r();
    removers_.clear();
}

void SignInScreen::goToLobby() {
    // A delayed call, not a routine: the screen may hide its own canvas meanwhile.
    invoke("GoToLobby", 1, [this] { engine().loadScene(kLobbyScene); });
}
