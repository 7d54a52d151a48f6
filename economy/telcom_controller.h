#pragma once
// Sends a carrier-billing order to the gateway's first-call endpoint and hands back the payment page's
// address.
#include "economy/telcom_model.h"
#include "platform/core/component.h"
#include "platform/net/web_request.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

class TelComController : public zb::Component {
public:
    // (url, "Success") or ("", "fail"); with an optional address the page goes to when the player is done.
    using Callback = std::function<void(const std::string& url, const std::string& msg)>;

    std::string tovi_firstcall_url; // the gateway's first-call endpoint (a setting)
    TelComModel Data;
    std::string jsonString;             // the last answer body
    std::string returnUrl;              // the answer's "returnUrl", when it gave one
    zb::WebClient* webClient = nullptr; // none: the process-wide client

    void WebCall(const TelComModel& data, Callback callback);
    [[nodiscard]] zb::Routine GetWebDeviat(Callback callBack);

    // The page address of an answer body: its "url" member when the body is a JSON object other than
    // "null" and the member is an http or https address; else empty.
    static std::string pageAddress(const std::string& body);

private:
    std::shared_ptr<std::optional<zb::WebResponse>> answer_;
};
