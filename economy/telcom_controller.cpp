/*
 * Posts an order as JSON to the gateway and reports the payment page's address to the caller.
 * WebCall() keeps the order in Data and starts the GetWebDeviat() routine, which sends it, waits
 * for the answer slot to fill, and reads the addresses out of the body. jsonString and returnUrl
 * hold results of the latest answer and are set before the callback runs, so it can read them.
 */
#include "economy/telcom_controller.h"

#include "platform/core/log.h"
#include "platform/net/json_text.h"
#include "platform/net/web_request.h"
#include "platform/webview/web_address.h"

#include <memory>
#include <optional>

void TelComController::WebCall(const TelComModel& data, Callback callback) {
    Data = data;
    startRoutine(GetWebDeviat(std::move(callback)), "GetWebDeviat");
}

// The address comes from the network, so it is checked before anyone may open it. Each refusal
// gives an empty text, which GetWebDeviat() turns into "fail".
std::string TelComController::pageAddress(const std::string& body) {
    if (body == "null")
        return {};
    auto members = zb::readJsonObject(body);
    if (!members)
        return {};
    auto it = members->find("url");
    if (it == members->end() || !zb::web::isWebAddress(it->second))
        return {};
    return it->second;
}

zb::Routine TelComController::GetWebDeviat(Callback callBack) {
    if (!zb::web::isSafeEndpoint(tovi_firstcall_url)) {
        // An order names the player: it goes only over https, or to this machine.
        zb::log::error("Purchase gateway address refused (https is needed off this machine): " +
                       tovi_firstcall_url);
        co_return;
    }
    // The answer lands in a slot of this component (the request's callback keeps the slot alive).
    answer_ = std::make_shared<std::optional<zb::WebResponse>>();
    // The request's callback captures this local share rather than the component, so a late answer
    // still has somewhere to land after the component is gone.
    std::shared_ptr<std::optional<zb::WebResponse>> slot = answer_;
    (webClient ? *webClient : zb::WebClient::shared())
        .send(zb::WebRequest::post(tovi_firstcall_url, Data.toJson(), "application/json"),
              [slot](const zb::WebResponse& r) { *slot = r; });
    slot.reset();
    co_await zb::until([this] { return answer_ && answer_->has_value(); });
    // Copied, because the callback below may start another call, which replaces answer_.
    const zb::WebResponse r = **answer_;
    if (r.result != zb::WebResult::Success) {
        zb::log::error("Purchase gateway error: " + r.error + " " + r.text);
        co_return;
    }
    jsonString = r.text;
    zb::log::info("Purchase gateway answered: " + jsonString);
    std::string url = pageAddress(jsonString);
    // Cleared first, so an answer without a valid "returnUrl" does not keep the one from an
    // earlier order.
    returnUrl.clear();
    if (!url.empty()) {
        if (auto members = zb::readJsonObject(jsonString);
            members && members->count("returnUrl") && zb::web::isWebAddress(members->at("returnUrl")))
            returnUrl = members->at("returnUrl");
        callBack(url, "Success");
    } else {
        callBack("", "fail");
    }
}
