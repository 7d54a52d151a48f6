#pragma once
// The e-mail account start-up: the connectivity test, then the e-mail sign-in (EmailSignIn on SignObj).
// It also offers the signed configuration check against the storage service: the version and status
// document kept as an object of a bucket, fetched with a signature-version-2 request.
//
// Its one dialog carries a message and one button: "RETRY" runs the start again, "UPDATE" opens the
// store page, "CLOSE" does nothing (the service is closed; the player can only leave).
#include "platform/core/component.h"
#include "platform/net/web_request.h"

#include <string>

namespace zb {
class Object;
class UiText;
class Animator;
} // namespace zb
class EmailSignIn;

class S3Manager : public zb::Component {
public:
    // Process-wide, fixed at start-up.
    static inline std::string bucketname;
    static inline std::string AWS_S3_URL; // http(s)://<bucket>.<service host>/
    // Scene values (from the settings).
    std::string filename;
    std::string aws_access_id;
    std::string aws_secret_key;
    std::string buildVersion;
    std::string storePage;
    // The dialog.
    std::string ServerMessage = " ";
    std::string ButtonAction = " ";
    zb::Object* LoadingTriangle = nullptr;
    zb::Object* ResponseBox = nullptr;
    zb::Animator* responseAnimator = nullptr; // "ShowRestartMenu" / "HideRestartMenu"
    zb::UiText* ResponseMessage = nullptr;
    zb::UiText* ButtonText = nullptr;
    zb::Object* SignObj = nullptr;

    void DirectLogin();
    void Connect_AWS_S3();
    void ParseResponse(const std::string& rawJson);
    void ShowDialogBox();
    void HideDialogBox();
    void DialogButtonPress();
    void OpenPlayStore();

    // The built-in document of the "AutoMan" rule: a failed storage request on a reachable network.
    static inline const std::string kBuiltInDocument = R"({"version":"2.0", "status":"OK"})";
    // The last request's verdict (tests): whether it was judged valid.
    bool lastResponseValid() const { return lastValid_; }

protected:
    void start() override;
    void onDestroy() override;

private:
    void judge(const zb::WebResponse& response);
    void signIn();
    EmailSignIn* signIn_ = nullptr;
    zb::WebRequestId request_ = 0;
    bool lastValid_ = false;
};
