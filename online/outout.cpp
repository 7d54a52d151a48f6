/*
 * Runs the start-up check as a chain of asynchronous steps, each started by the success of the one
 * before: connectivity, version document, sign-in, player data. A step that fails ends the chain
 * in one of two dialogs, and the error dialog's retry begins again from the first step. `stage_`
 * follows the progress, and `reconnect` records whether a retry is allowed.
 */
#include "online/outout.h"

#include "game/game_manager.h"
#include "online/fab_manager.h"
#include "online/internet_controller.h"
#include "online/playfab_manager.h"
#include "online/shifted_address.h"
#include "online/user_data_writes.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/paths.h"
#include "platform/core/settings.h"
#include "platform/net/device_identity.h"
#include "platform/net/json_text.h"
#include "platform/net/playfab_client.h"
#include "platform/net/url_opener.h"
#include "platform/ui/button.h"
#include "platform/ui/modal_window.h"
#include "platform/ui/ui_text.h"

void Outout::start() {
    run();
}

void Outout::onDestroy() {
    // The response handler holds `this`, so an unanswered request must be cancelled before the
    // component goes.
    if (request_)
        zb::WebClient::shared().cancel(request_);
    request_ = 0;
}

void Outout::status(const std::string& text) {
    if (statusText)
        statusText->setText(text);
}

void Outout::run() {
    stage_ = "checking";
    if (LoadingTriangle)
        LoadingTriangle->setActive(true);
    status("Connecting...");
    startRoutine(InternetController::CheckInternetDeepLayer([this](bool online) {
                     if (!online)
                         return PopupErrormessage(kNetworkError, true);
                     // No retry is offered when the address cannot be restored: the same scene
                     // values would give the same result again.
                     auto address = zb::online::unshiftAddress(virtualhost, hc_ao);
                     if (!address)
                         return PopupErrormessage(kNotCompatible, false);
                     stage_ = "version";
                     status("Checking the game version...");
                     auto request = zb::WebRequest::get(*address)
                                        .header("Content-Type", "application/json")
                                        .header("x-api-key", apk);
                     request_ = zb::WebClient::shared().send(
                         request, [this, where = *address](const zb::WebResponse& r) {
                             // Cleared first, so onDestroy() does not cancel a request that has
                             // already been answered.
                             request_ = 0;
                             versionAnswered(r, where);
                         });
                 }),
                 "CheckInternet");
}

// Checks the answer in order: the transport, the two required fields, the version, then the
// status. The version comes before the status, so an outdated build is sent to the update dialog
// even while the service is closed.
void Outout::versionAnswered(const zb::WebResponse& response, const std::string& address) {
    if (response.result != zb::WebResult::Success) {
        // Keeps the part after the last slash for the log: an address ending in "/live/version"
        // gives "version". Without a slash, rfind's npos plus one wraps to 0 and the whole address
        // is kept.
        std::string last = address.substr(address.rfind('/') + 1);
        const char* middle = response.result == zb::WebResult::ProtocolError ? ": HTTP Error: " : ": Error: ";
        zb::log::error(last + middle + response.error);
        return PopupErrormessage(kNoAnswer, true);
    }
    auto document = zb::readJsonObject(response.text);
    if (!document || !document->count("version") || !document->count("status")) {
        zb::log::error("The version document lacks \"version\" or \"status\": " +
                       response.text.substr(0, 200));
        return PopupErrormessage(kBadDocument, true);
    }
    const std::string& version = document->at("version");
    const std::string& state = document->at("status");
    if (version != buildVersion)
        return PopUpversionupdate();
    if (state == "OK") {
        zb::log::info("Start-up check passed: version " + version + ", status OK");
        return LoginWithDeviceID();
    }
    // Any status other than "OK" is itself the message shown to the player, without a retry.
    PopupErrormessage(state, false);
}

// `connect` decides two things that must agree: whether the confirm button is visible and whether
// Repress() will act on it. The stage and the flag are set even if the scene has no error window.
void Outout::PopupErrormessage(const std::string& msg, bool connect) {
    stage_ = "dialog";
    zb::log::info("Start-up stopped: " + msg + (connect ? " (retry offered)" : ""));
    reconnect = connect;
    if (LoadingTriangle)
        LoadingTriangle->setActive(false);
    status("");
    if (!serverErrormessage)
        return;
    serverErrormessage->setDescriptionText(msg);
    if (!serverErrormessage->object().activeSelf())
        serverErrormessage->object().setActive(true);
    // Only a message that may pass later offers a retry; the others offer quitting.
    if (auto* confirm = serverErrormessage->confirmButton())
        confirm->object().setActive(connect);
    serverErrormessage->open();
}

void Outout::PopUpversionupdate() {
    stage_ = "dialog";
    zb::log::info("Start-up stopped: " + kVersionUpdate);
    if (LoadingTriangle)
        LoadingTriangle->setActive(false);
    status("");
    if (!serverUpdatemessage)
        return;
    serverUpdatemessage->setDescriptionText(kVersionUpdate);
    if (!serverUpdatemessage->object().activeSelf())
        serverUpdatemessage->object().setActive(true);
    serverUpdatemessage->open();
}

// Clearing the flag before the new run makes a second press do nothing until another failure
// offers a retry.
void Outout::Repress() {
    if (!reconnect)
        return;
    reconnect = false;
    run();
}

void Outout::Cancle() {
    zb::log::info("Game Quite");
    engine().quit();
}

// Opens the store page, then quits three seconds later through Cancle().
void Outout::OpenPlayStore() {
    zb::openUrl(storePage);
    invoke("Cancle", 3, [this] { Cancle(); });
}

// Signs in with an identifier tied to this device. CreateAccount lets an unknown device get an
// account in the same call, and NewlyCreated then tells the handler to write the starting data.
void Outout::LoginWithDeviceID() {
    stage_ = "signing-in";
    status("Signing in...");
    cusId = zb::deviceUniqueIdentifier(zb::paths::dataDir() + "/device-id");
    zb::playfab::LoginWithCustomIDRequest request;
    request.CustomId = cusId;
    request.CreateAccount = true;
    zb::playfab::PlayFabClient::shared().LoginWithCustomID(
        request,
        [this](const zb::playfab::LoginResult& result) {
            // The rank lookup in FabManager compares leaderboard entries with this id, so it is
            // stored as soon as the sign-in succeeds.
            FabManager::playfabID = result.PlayFabId;
            auto& g = GameManager::Instance();
            g.PlayFabId = result.PlayFabId;
            if (result.NewlyCreated) {
                if (auto* data = PlayFabManager::Instance) {
                    // These starting writes happen only on the sign-in that created the account;
                    // repeating them would grant the coins and cash again. loadPlayerData() waits
                    // for pending writes before it reads.
                    data->SetInitNewAccountData();
                    data->AddCoinsRequest(1000000);
                    data->AddCashRequest(5);
                }
            }
            if (FabManager::Instance)
                g.MyUserName = FabManager::Instance->GetNickName();
            else
                zb::log::error("No FabManager in the start-up scene: the player has no nickname");
            startRoutine(loadPlayerData(), "loadPlayerData");
        },
        [this](const zb::playfab::PlayFabError& e) {
            zb::log::error("Login Fail " + e.GenerateErrorReport());
            PopupErrormessage("Login Fail\n" + e.ErrorMessage, true);
        });
}

zb::Routine Outout::loadPlayerData() {
    stage_ = "loading";
    status("Loading your data...");
    // The starting data of a new account is written first, so the first menu shows its balances.
    co_await zb::until([] { return zb::online::UserDataWrites::shared().pending() == 0; });
    // Looked up after the wait, because the component may have come or gone while the routine was
    // suspended.
    auto* data = PlayFabManager::Instance;
    if (!data) {
        PopupErrormessage(kNoAnswer, true);
        co_return;
    }
    data->GetPlayerDataRequest([this](const std::string& why) {
        zb::log::error("The player data did not load: " + why);
        PopupErrormessage(kNoAnswer, true);
    });
    // Reached once the data request has been issued, not when its answer is in; a failure reported
    // later moves the stage to "dialog".
    stage_ = "menu";
}
