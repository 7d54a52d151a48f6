/*
 * Drives the account start-up screen as a chain of callbacks ending in either the sign-in or the
 * dialog. start runs DirectLogin, whose connectivity answer leads straight to signIn or to an
 * error. Connect_AWS_S3 is a separate entry: its answer passes through judge, then ParseResponse,
 * and reaches the same two ends. ServerMessage and ButtonAction are the shared state; they must be
 * set before ShowDialogBox copies them to the widgets, and DialogButtonPress later picks its
 * action from ButtonAction.
 */
#include "online/s3_manager.h"

#include "online/email_sign_in.h"
#include "online/internet_controller.h"
#include "online/storage_signature.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/net/json_text.h"
#include "platform/net/url_opener.h"
#include "platform/ui/animator.h"
#include "platform/ui/ui_text.h"

#include <ctime>

void S3Manager::start() {
    if (LoadingTriangle)
        LoadingTriangle->setActive(true);
    // One component is tried first, and the loop below searches them all only if that was not the
    // sign-in. If several match there, the last one is kept.
    if (SignObj)
        signIn_ = dynamic_cast<EmailSignIn*>(SignObj->getComponent<zb::Component>());
    if (SignObj && !signIn_)
        for (auto* c : SignObj->getComponents<zb::Component>())
            if (auto* s = dynamic_cast<EmailSignIn*>(c))
                signIn_ = s;
    DirectLogin();
}

void S3Manager::onDestroy() {
    // The pending callback captures `this`, so the request is cancelled before the component goes
    // away.
    if (request_)
        zb::WebClient::shared().cancel(request_);
    request_ = 0;
}

void S3Manager::signIn() {
    if (signIn_)
        signIn_->InitSession();
    else
        zb::log::error("No e-mail sign-in on the sign-in object");
}

void S3Manager::DirectLogin() {
    // Ends a check still running under this name, so that a retry does not leave two checks that
    // could each sign in.
    stopRoutine("CheckInternet");
    startRoutine(InternetController::CheckInternetDeepLayer([this](bool online) {
                     if (online)
                         return signIn();
                     ServerMessage = "Network Error!\nPlease Check Internet.";
                     ButtonAction = "RETRY";
                     ShowDialogBox();
                 }),
                 "CheckInternet");
}

void S3Manager::Connect_AWS_S3() {
    if (request_)
        return; // one check at a time
    std::string date = zb::online::storageDateText(std::time(nullptr));
    zb::log::info("Date: " + date);
    // The same `date` goes into the signed text and the x-amz-date header; if they differed, the
    // service could not reproduce the signature.
    std::string toSign = zb::online::storageStringToSign(date, bucketname, filename);
    std::string signature = zb::online::storageSignature(aws_secret_key, toSign);
    auto request = zb::WebRequest::get(AWS_S3_URL + filename)
                       .header("x-amz-date", date)
                       .header("Authorization", "AWS " + aws_access_id + ":" + signature);
    request_ = zb::WebClient::shared().send(request, [this](const zb::WebResponse& r) {
        // Cleared before judging, because a nonzero id makes Connect_AWS_S3 return at once.
        request_ = 0;
        judge(r);
    });
}

void S3Manager::judge(const zb::WebResponse& response) {
    bool valid = false;
    if (response.result == zb::WebResult::Success) {
        if (!response.error.empty()) {
            ServerMessage = "No Internet Access!\nPlease Check Internet.";
            ButtonAction = "RETRY";
        } else if (response.text.empty()) {
            ServerMessage = "Connection Lost!\nPlease Check Internet.";
            ButtonAction = "RETRY";
        } else {
            valid = true;
        }
    } else if (InternetController::quickTest()) {
        // Serves as a marker rather than a message: the test further down recognises this text and
        // parses the built-in document in place of the missing response.
        ServerMessage = "AutoMan";
        valid = true;
    } else {
        ServerMessage = "Network Error!\nPlease Check Internet.";
        ButtonAction = "RETRY";
    }
    lastValid_ = valid;
    if (!valid)
        return ShowDialogBox();
    if (ServerMessage == "AutoMan") {
        zb::log::info("AutoMan");
        ServerMessage = " "; // cleared first, so a refusal of the built-in document keeps its own message
        ParseResponse(kBuiltInDocument);
        return;
    }
    ParseResponse(response.text);
}

void S3Manager::ParseResponse(const std::string& rawJson) {
    auto document = zb::readJsonObject(rawJson);
    if (!document || !document->count("version") || !document->count("status")) {
        zb::log::error("The configuration document lacks \"version\" or \"status\"");
        ServerMessage = "Connection Lost!\nPlease Check Internet.";
        ButtonAction = "RETRY";
        return ShowDialogBox();
    }
    // Compared as text, so "2.0" and "2.00" differ. The built-in document is held to this too:
    // with a buildVersion other than "2.0" it leads to the update dialog.
    if (document->at("version") != buildVersion) {
        ServerMessage = "Please,Version Update.";
        ButtonAction = "UPDATE";
        return ShowDialogBox();
    }
    if (document->at("status") == "OK")
        return signIn();
    ServerMessage = "Server is Maintaining.\nPlease try-again later.";
    ButtonAction = "CLOSE";
    ShowDialogBox();
}

void S3Manager::ShowDialogBox() {
    if (LoadingTriangle)
        LoadingTriangle->setActive(false);
    if (ResponseBox)
        ResponseBox->setActive(true);
    if (ResponseMessage)
        ResponseMessage->setText(ServerMessage);
    if (ButtonText)
        ButtonText->setText(ButtonAction);
    if (responseAnimator)
        responseAnimator->play("ShowRestartMenu");
}

void S3Manager::HideDialogBox() {
    if (LoadingTriangle)
        LoadingTriangle->setActive(true);
    if (ResponseBox)
        ResponseBox->setActive(false);
    // A blank matches no branch of DialogButtonPress, so a press after hiding does nothing until a
    // new dialog sets the action.
    ServerMessage = " ";
    ButtonAction = " ";
    if (ResponseMessage)
        ResponseMessage->setText(ServerMessage);
    if (ButtonText)
        ButtonText->setText(ButtonAction);
    if (responseAnimator)
        responseAnimator->play("HideRestartMenu");
}

void S3Manager::DialogButtonPress() {
    if (ButtonAction == "RETRY") {
        HideDialogBox();
        DirectLogin();
    } else if (ButtonAction == "UPDATE") {
        OpenPlayStore();
    }
    // "CLOSE": the service is closed; nothing to do.
}

void S3Manager::OpenPlayStore() {
    zb::openUrl(storePage);
}
