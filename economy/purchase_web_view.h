#pragma once
// The carrier-billing purchase: builds the order, gets an order token from the back-end for it, sends it
// through the TelComController, shows the gateway's payment page and, when the player leaves the page,
// reloads the player's data so the balance the gateway credited shows. The game never credits a carrier
// purchase itself.
#include "economy/telcom_model.h"
#include "platform/core/component.h"
#include "platform/webview/web_view.h"

#include <functional>
#include <memory>
#include <string>

namespace zb {
class Object;
class UiText;
class Button;
} // namespace zb
class TelComController;

class PurchaseWebView : public zb::Component {
public:
    zb::Object* webPanel = nullptr; // shown during a purchase
    zb::Object* Telcom = nullptr;   // the object with the TelComController
    TelComController* telcomcontroller = nullptr;
    zb::UiText* statusText = nullptr; // on the panel: what the purchase is waiting for
    zb::Button* doneButton = nullptr; // on the panel: "Done" when the page is in the desktop browser

    // Where the page window opens (screen pixels); the desktop browser ignores it.
    zb::WebViewOptions pageWindow;
    // Makes the web view for a page (tests put their own in).
    std::function<std::unique_ptr<zb::WebView>()> makeWebView = [] { return zb::WebView::create(); };

    void ToviWebRequest(const std::string& telcomId, const std::string& currency, const std::string& amount,
                        const std::string& item, const std::string& productId = {});
    void DisplayTelcomPurchaseWeb(const std::string& url, const std::string& msg);
    void HideTelcomPurchaseWeb();
    std::string GenerateUniqueOrderId();

    // The order as it would be sent for an outlet (the token is added once the back-end issued it).
    static TelComModel buildOrder(const std::string& telcomId, const std::string& currency,
                                  const std::string& amount, const std::string& item,
                                  const std::string& orderId);

    bool purchaseOpen() const { return busy_; }
    zb::WebView* webView() const { return view_.get(); }
    const TelComModel& lastOrder() const { return order_; }

protected:
    void awake() override;
    void update() override;

private:
    void setStatus(const std::string& text);
    std::unique_ptr<zb::WebView> view_;
    TelComModel order_;
    bool busy_ = false;
    unsigned attempt_ = 0; // answers of an abandoned purchase are ignored
};
