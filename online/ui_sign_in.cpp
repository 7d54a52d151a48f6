/*
 * Sends the typed user name and password to FabManager under a loading canvas; the base class
 * returns the answer to succeeded() or failed().
 */
#include "online/ui_sign_in.h"

#include "online/fab_manager.h"
#include "platform/core/engine.h"
#include "platform/ui/ui_text.h"

namespace {
void show(zb::Object* o, bool on) {
    if (o)
        o->setActive(on);
}
} // namespace

void UISignIn::SignIn() {
    if (waiting())
        return;
    if (errorText)
        errorText->object().setActive(false);
    show(loadingcanvas, true);
    // Marked before the request, since an answer without a marked attempt is ignored.
    beginAttempt();
    if (FabManager::Instance)
        FabManager::Instance->SignIn(username, password, false);
    else
        failed("The sign-in service is not available");
}

void UISignIn::failed(const std::string& message) {
    show(loadingcanvas, false);
    if (errorText) {
        errorText->setText(message);
        errorText->object().setActive(true);
    }
}

void UISignIn::succeeded() {
    show(loadingcanvas, false);
    show(canvas, false);
    goToLobby();
}
