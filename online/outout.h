#pragma once
// The device start-up: the connectivity test, the version and status document (from an endpoint kept
// shifted in the settings, asked with the API key in "x-api-key"), the sign-in with this device's custom
// identifier, the starting data of a new account, the nickname and the player data, then "2.Menu".
//
// Every way the check can stop shows a dialog: a retry for what may pass later (no network, no answer,
// an answer that is not the document, a refused sign-in or data load), the store page for another
// version, and quitting for a closed service.
#include "platform/core/component.h"
#include "platform/net/web_request.h"

#include <cstdint>
#include <string>

namespace zb {
class ModalWindow;
class Object;
class UiText;
} // namespace zb

class Outout : public zb::Component {
public:
    // Scene values (from the settings).
    std::string virtualhost; // the version document's address, shifted by hc_ao
    std::int32_t hc_ao = 0;
    std::string apk;          // sent as "x-api-key"
    std::string buildVersion; // the running build's version text
    std::string storePage;    // the app's page in the store
    zb::ModalWindow* serverErrormessage = nullptr;
    zb::ModalWindow* serverUpdatemessage = nullptr;
    zb::Object* LoadingTriangle = nullptr;
    zb::UiText* statusText = nullptr; // what the check is doing, under the waiting indicator
    // State.
    bool reconnect = false;
    std::string cusId;

    void run();
    void PopupErrormessage(const std::string& msg, bool connect);
    void PopUpversionupdate();
    void LoginWithDeviceID();
    // The dialogs' buttons: the error dialog's confirm and cancel, the update dialog's confirm.
    void Repress();
    void Cancle();
    void OpenPlayStore();

    // Texts of the dialogs.
    static inline const std::string kNetworkError = "Network Error!\nPlease Check Internet.";
    static inline const std::string kNotCompatible =
        "Google Play Service is not compatable\nPlease contact Zembro Facebook";
    static inline const std::string kVersionUpdate = "Please,Version Update.";
    static inline const std::string kNoAnswer = "Connection Lost!\nPlease Check Internet.";
    static inline const std::string kBadDocument =
        "The server's answer was not understood.\nPlease try again.";

    // The step reached (reports and tests): "checking", "version", "signing-in", "loading", "menu",
    // "dialog".
    const std::string& stage() const { return stage_; }

protected:
    void start() override;
    void onDestroy() override;

private:
    void versionAnswered(const zb::WebResponse& response, const std::string& address);
    [[nodiscard]] zb::Routine loadPlayerData();
    void status(const std::string& text);
    zb::WebRequestId request_ = 0;
    std::string stage_;
};
