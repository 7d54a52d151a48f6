/*
 * Starts a sign-in with the device's identity and reacts to the answer the base class passes on:
 * the lobby on success, the reason in a pop-up on failure.
 */
#include "online/ui_device_log_in.h"

#include "online/fab_manager.h"
#include "platform/core/engine.h"
#include "platform/ui/popup_window.h"
#include "platform/ui/ui_text.h"

namespace {
void show(zb::Object* o, bool on) {
    if (o)
        o->setActive(on);
}
} // namespace

void UIDeviceLogIn::SignIn() {
    if (waiting())
        return;
    if (errortext)
        errortext->setText("");
    show(loadingcanvas, true);
    beginAttempt();
    if (FabManager::Instance)
        FabManager::Instance->SignInWithDevice();
    else
        failed("The sign-in service is not available");
}

void UIDeviceLogIn::failed(const std::string& message) {
    show(loadingcanvas, false);
    if (errortext)
        errortext->setText(message);
    // The assigned popup wins, then a PopupWindow on this object; with neither, the object itself
    // is made active.
    if (auto* window = popup ? popup : object().getComponent<zb::PopupWindow>())
        window->show();
    else
        object().setActive(true);
}

void UIDeviceLogIn::succeeded() {
    show(loadingcanvas, false);
    goToLobby();
}
