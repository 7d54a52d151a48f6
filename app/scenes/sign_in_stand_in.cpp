/*
 * Signs in with the device identity and leads on to the menu, driven by two static FabManager
 * events. InitSession subscribes and then sends the request; onDestroy unsubscribes, because the
 * listeners capture this object and the events can outlive it.
 */
#include "app/scenes/sign_in_stand_in.h"

#include "online/fab_manager.h"
#include "online/playfab_manager.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/ui/ui_text.h"

void SignInStandIn::start() {
    if (startAtOnce)
        InitSession();
}

void SignInStandIn::onDestroy() {
    if (signedIn_)
        FabManager::OnSignInSuccess.removeListener(signedIn_);
    if (failed_)
        FabManager::OnSignInFailed.removeListener(failed_);
}

void SignInStandIn::InitSession() {
    if (statusText)
        statusText->setText("Signing in...");
    // Zero stands for not subscribed, so calling InitSession again repeats the request without
    // doubling the listeners.
    if (!signedIn_)
        signedIn_ = FabManager::OnSignInSuccess.addListener([this] {
            if (menuScene != "2.Menu")
                return invoke("LoadMenu", 1, [this] { engine().loadScene(menuScene); });
            // On this path only a failure is handled here; nothing in this callback loads the
            // menu.
            if (auto* data = PlayFabManager::Instance)
                data->GetPlayerDataRequest([this](const std::string& why) {
                    if (statusText)
                        statusText->setText("Your data did not load: " + why);
                });
        });
    if (!failed_)
        failed_ = FabManager::OnSignInFailed.addListener([this](const std::string& why) {
            if (statusText)
                statusText->setText("Sign-in failed: " + why);
        });
    if (auto* fab = FabManager::Instance)
        fab->SignInWithDevice();
    else
        zb::log::error("No FabManager in the sign-in scene");
}
