#pragma once
// A button bound to a platform-store product: a click buys the product through the purchase service and
// raises the completion or the failure notification (the store's handlers listen to them).
#include "platform/core/component.h"
#include "platform/core/signal.h"
#include "platform/store/purchase_service.h"

#include <memory>
#include <string>

namespace zb::store {

class PurchaseButton : public Component {
public:
    std::string productId;

    Signal<const Product&>& onPurchaseComplete() { return complete_; }
    Signal<const Product&, PurchaseFailureReason>& onPurchaseFailed() { return failed_; }

    void purchase();

protected:
    void awake() override;
    void onDestroy() override;

private:
    Signal<const Product&> complete_;
    Signal<const Product&, PurchaseFailureReason> failed_;
    std::shared_ptr<bool> life_ = std::make_shared<bool>(true);
};

} // namespace zb::store
