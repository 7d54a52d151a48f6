#pragma once
// The store of a machine without a platform store: each purchase asks the player in an in-game
// confirmation "Buy <title> for <price>?", whose confirm completes it and whose cancel fails it with
// UserCancelled. One purchase at a time: another one while a confirmation is open fails with
// ExistingPurchasePending.
#include "platform/core/signal.h"
#include "platform/store/purchase_service.h"

#include <map>

namespace zb {
class Engine;
class Object;
class ModalWindow;
} // namespace zb

namespace zb::store {

class LocalPurchaseService : public PurchaseService {
public:
    void registerProduct(Product product) override;
    const Product* product(const std::string& id) const override;
    void purchase(const std::string& productId, Completed completed, Failed failed) override;

    // The confirmation on screen, if any (tests press its buttons).
    ModalWindow* confirmation() const { return dialog_; }
    bool pending() const { return pending_; }

private:
    void finish(bool confirmed);
    std::map<std::string, Product> products_;
    bool pending_ = false;
    Product current_;
    Completed completed_;
    Failed failed_;
    Object* canvas_ = nullptr;
    ModalWindow* dialog_ = nullptr;
    Connection dialogAnswers_[2]; // confirm, cancel
};

} // namespace zb::store
