/*
 * Turns a click on the object's Button into a purchase of productId and passes the service's
 * answer on to one of two signals.
 */
#include "platform/store/purchase_button.h"

#include "platform/core/object.h"
#include "platform/ui/button.h"

namespace zb::store {

void PurchaseButton::awake() {
    if (auto* b = object().getComponent<Button>())
        keepConnected(b->onClick().connect([this] { purchase(); }));
}

void PurchaseButton::onDestroy() {
    *life_ = false;
}

void PurchaseButton::purchase() {
    // The answer may come after this button is gone: lock fails once life_ is freed, and onDestroy
    // has set the flag to false before that.
    std::weak_ptr<bool> life = life_;
    PurchaseService::shared().purchase(
        productId,
        [this, life](const Product& p) {
            if (auto alive = life.lock(); alive && *alive)
                complete_.invoke(p);
        },
        [this, life](const Product& p, PurchaseFailureReason reason) {
            if (auto alive = life.lock(); alive && *alive)
                failed_.invoke(p, reason);
        });
}

} // namespace zb::store
