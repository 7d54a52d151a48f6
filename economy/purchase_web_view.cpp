/*
 * Takes a carrier purchase through a chain of asynchronous steps: order token, gateway call,
 * payment page, close. ToviWebRequest starts it and each answer triggers the next step, with
 * order_ carrying the data along. busy_ admits one purchase at a time, and attempt_ ties answers
 * to the purchase that asked for them. HideTelcomPurchaseWeb ends a purchase, whether through the
 * Done button, a closed window or an unusable gateway answer.
 */
#include "economy/purchase_web_view.h"

#include "economy/telcom_controller.h"
#include "economy/ticks.h"
#include "game/static_string.h"
#include "online/playfab_manager.h"
#include "online/user_profile.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/prefs.h"
#include "platform/core/wiring.h"
#include "platform/net/playfab_client.h"
#include "platform/ui/button.h"
#include "platform/ui/ui_text.h"
#include "platform/webview/web_address.h"

void PurchaseWebView::awake() {
    // A controller set directly in the scene wins; the Telcom object is searched only when there
    // is none.
    if (Telcom && !telcomcontroller)
        telcomcontroller = Telcom->getComponent<TelComController>();
    if (doneButton)
        keepConnected(doneButton->onClick().connect([this] { HideTelcomPurchaseWeb(); }));
}

std::string PurchaseWebView::GenerateUniqueOrderId() {
    return order_id::generate(ticks::localNow());
}

// Without a stored e-mail account appUserId keeps its default. A currency other than the one in
// StaticString is sent as an empty string.
TelComModel PurchaseWebView::buildOrder(const std::string& telcomId, const std::string& currency,
                                        const std::string& amount, const std::string& item,
                                        const std::string& orderId) {
    TelComModel m;
    m.apiType = StaticString::Telcom_Apitype;
    m.appId = StaticString::Telcom_AppId;
    auto& prefs = zb::Prefs::shared();
    if (prefs.hasKey("email_account"))
        m.appUserId = prefs.getString("email_account");
    m.orderId = orderId;
    m.productTitle = item;
    m.channelId = telcomId;
    m.currency = currency == StaticString::Telcom_Currency ? StaticString::Telcom_Currency : "";
    m.amount = amount;
    return m;
}

void PurchaseWebView::setStatus(const std::string& text) {
    if (statusText)
        statusText->setText(text);
}

void PurchaseWebView::ToviWebRequest(const std::string& telcomId, const std::string& currency,
                                     const std::string& amount, const std::string& item,
                                     const std::string& productId) {
    if (busy_) {
        zb::log::info("A purchase is already open");
        return;
    }
    // Checked before busy_ is set, so a missing controller does not leave a purchase marked as
    // open.
    if (!ZB_WIRED(telcomcontroller, "the PurchaseWebView's TelComController"))
        return;
    order_ = buildOrder(telcomId, currency, amount, item, GenerateUniqueOrderId());
    busy_ = true;
    // The callbacks keep this number by value and compare it with attempt_ later. If purchase 3 is
    // closed, attempt_ becomes 4 and a late answer carrying 3 is dropped.
    unsigned attempt = ++attempt_;
    if (webPanel)
        webPanel->setActive(true);
    // Done stays hidden while the order is prepared; DisplayTelcomPurchaseWeb brings it back when
    // the player has to end the purchase by hand.
    if (doneButton)
        doneButton->object().setActive(false);
    setStatus("Preparing your order...");

    // The back-end issues a short-lived token for this player and this order; the gateway redeems it.
    zb::playfab::ExecuteCloudScriptRequest request;
    request.FunctionName = "IssueOrderToken";
    request.FunctionParameter = {{"orderId", order_.orderId}, {"productId", productId}};
    zb::playfab::PlayFabClient::shared().ExecuteCloudScript(
        request,
        [this, attempt](const zb::playfab::ExecuteCloudScriptResult& result) {
            if (attempt != attempt_ || !busy_)
                return;
            auto token = result.FunctionResult.find("orderToken");
            // The order of the tests matters: the token is read only after the search is known to
            // have found one. An empty token counts as a refusal too.
            if (result.Error || token == result.FunctionResult.end() || token->second.empty()) {
                zb::log::error("Order token refused: " + (result.Error ? result.Error->Message : "no token"));
                setStatus("The store could not take this order. Please try again later.");
                return;
            }
            // The token has to be in order_ before WebCall, which sends the order to the gateway.
            order_.orderToken = token->second;
            setStatus("Opening the payment page...");
            telcomcontroller->WebCall(order_,
                                      [this, attempt](const std::string& url, const std::string& msg) {
                                          // Checked again because the player may have closed the
                                          // purchase while the gateway was answering.
                                          if (attempt == attempt_ && busy_)
                                              DisplayTelcomPurchaseWeb(url, msg);
                                      });
        },
        [this, attempt](const zb::playfab::PlayFabError& e) {
            if (attempt != attempt_ || !busy_)
                return;
            zb::log::error("Order token error " + e.ErrorMessage);
            setStatus("The store could not be reached. Please try again later.");
        });
}

void PurchaseWebView::DisplayTelcomPurchaseWeb(const std::string& url, const std::string& msg) {
    // Both are required: the message must be exactly "Success" and the url must be a web address.
    // Otherwise the purchase closes without showing a page.
    if (msg != "Success" || !zb::web::isWebAddress(url)) {
        HideTelcomPurchaseWeb();
        return;
    }
    view_ = makeWebView ? makeWebView() : nullptr;
    std::string error;
    // A copy, so the scene's pageWindow stays unchanged when the return address is added for this
    // page.
    zb::WebViewOptions options = pageWindow;
    options.closeOnPrefix = telcomcontroller ? telcomcontroller->returnUrl : "";
    if (!view_ || !view_->open(url, options, error)) {
        zb::log::error("The payment page could not be shown: " + error);
        setStatus("The payment page could not be opened.");
        view_.reset();
        // With no page to close, Done is the player's way out of the panel.
        if (doneButton)
            doneButton->object().setActive(true);
        return;
    }
    zb::log::info("Payment page shown: " + url);
    // A view that watches its window lets update notice the end. For one that cannot, such as a
    // page in the desktop browser, the player has to press Done.
    if (view_->watchesClosing()) {
        setStatus("Complete the payment in the payment window.");
    } else {
        setStatus("Complete the payment in your browser, then press Done.");
        if (doneButton)
            doneButton->object().setActive(true);
    }
}

void PurchaseWebView::update() {
    // Hiding resets view_, so this condition holds once per page and the player's data is not
    // requested again on each update.
    if (view_ && view_->watchesClosing() && !view_->isOpen())
        HideTelcomPurchaseWeb();
}

void PurchaseWebView::HideTelcomPurchaseWeb() {
    // Raised first, so answers still under way no longer match and cannot reopen the page or
    // change the status text.
    ++attempt_;
    busy_ = false;
    // What the gateway credited is read back from the back-end.
    if (UserProfile::Instance)
        UserProfile::Instance->GetUserData();
    else if (PlayFabManager::Instance)
        PlayFabManager::Instance->GetCoinsAndCash(nullptr, nullptr);
    // There is no view when the purchase ends before a page was shown or after opening it failed.
    if (view_) {
        view_->close();
        view_.reset();
    }
    if (webPanel)
        webPanel->setActive(false);
    zb::log::info("Purchase page closed");
}
