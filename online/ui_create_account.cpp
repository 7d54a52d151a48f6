/*
 * Checks the typed address and password, shows the loading canvas and asks FabManager to create
 * the account. The base class then routes the answer: failed() puts the reason on the screen,
 * succeeded() hides the screen and goes on to the lobby.
 */
#include "online/ui_create_account.h"

#include "online/fab_manager.h"
#include "online/sign_in_rules.h"
#include "platform/core/engine.h"
#include "platform/ui/ui_text.h"

namespace {
void show(zb::Object* o, bool on) {
    if (o)
        o->setActive(on);
}
} // namespace

bool UICreateAccount::CheckEmailValid(const std::string& mail) {
    return mail.empty() || !sign_in_rules::emailAccepted(mail);
}

bool UICreateAccount::CheckValidPassword(const std::string& pw) {
    return pw.empty() || !sign_in_rules::passwordAccepted(pw);
}

void UICreateAccount::showError(const std::string& message) {
    if (!errorText)
        return;
    errorText->setText(message);
    errorText->object().setActive(true);
}

void UICreateAccount::CreateAcount() {
    // A tap while an answer is pending is ignored, so one account is requested at a time.
    if (waiting())
        return;
    if (CheckEmailValid(emailAddress))
        return showError("Invalid Email Address");
    if (CheckValidPassword(password))
        return showError("Invalid Password");
    if (errorText)
        errorText->object().setActive(false);
    show(loadingcanvas, true);
    // Must come before CreateAccount(): the base class drops answers that arrive while no attempt
    // is marked.
    beginAttempt();
    if (FabManager::Instance)
        FabManager::Instance->CreateAccount(username, emailAddress, password);
    else
        failed("The sign-in service is not available");
}

void UICreateAccount::failed(const std::string& message) {
    show(loadingcanvas, false);
    showError(message);
}

void UICreateAccount::succeeded() {
    show(loadingcanvas, false);
    show(canvas, false);
    goToLobby();
}
