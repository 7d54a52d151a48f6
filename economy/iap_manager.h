#pragma once
// The platform-store side of the pack store: the twelve product ids, registered with the purchase
// service, and the handlers of the platform purchase buttons, which credit a confirmed pack through the
// back-end's balance updates.
#include "platform/core/component.h"
#include "platform/core/instance.h"
#include "platform/store/purchase_service.h"

#include <string>

class iapManager : public zb::Component, public zb::LatestInstanceReplaces<iapManager> {
public:
    std::string coin1000 = "com.zembro.coin1000";
    std::string coin2000 = "com.zembro.coin2000";
    std::string coin3900 = "com.zembro.coin3900";
    std::string coin5900 = "com.zembro.coin5900";
    std::string coin7000 = "com.zembro.coin7000";
    std::string coin9000 = "com.zembro.coin9000";
    std::string cash10 = "com.zembro.cash10";
    std::string cash20 = "com.zembro.cash20";
    std::string cash45 = "com.zembro.cash45";
    std::string cash65 = "com.zembro.cash65";
    std::string cash80 = "com.zembro.cash80";
    std::string cash100 = "com.zembro.cash100";

    void OnPurchaseComplete(const zb::store::Product& product);
    void OnPurchaseFailed(const zb::store::Product& product, zb::store::PurchaseFailureReason reason);
    void ShowMainMenu();

    // What a confirmed product credits: coins or cash and how many; nothing for another id.
    struct Credit {
        bool cash = false;
        int amount = 0;
    };
    Credit creditFor(const std::string& productId) const;

    // Registers the twelve products with their titles and platform-store prices.
    static void registerProducts(zb::store::PurchaseService& service);

protected:
    void awake() override;
    void onDestroy() override;
};
