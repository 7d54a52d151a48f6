/*
 * Sells products by asking the player in a modal dialog. purchase checks the request, stores the
 * product and callbacks, and opens the dialog; its confirm or cancel signal calls finish, which
 * clears that state, removes the canvas and hands the answer to later. pending_ guards the state
 * in between, so one set of callbacks is enough. shared returns the local instance unless
 * setShared has put another in place.
 */
#include "platform/store/local_purchase_service.h"

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/ui/modal_window.h"
#include "platform/ui/ui_factory.h"

namespace zb::store {
namespace {

// Runs `call` at the next frame, so a purchase never answers inside the call that started it.
void later(std::function<void()> call) {
    Engine* engine = Engine::current();
    if (!engine) {
        call();
        return;
    }
    Object& o = engine->createObject("PurchaseAnswer");
    struct Answer : Component {
        std::function<void()> call;
        void update() override {
            // Moved to a local first, because destroy gives up the object that holds this
            // component; from then on only c is used.
            auto c = std::move(call);
            engine().destroy(object());
            if (c)
                c();
        }
    };
    o.addComponent<Answer>().call = std::move(call);
}

} // namespace

const char* reasonName(PurchaseFailureReason reason) {
    switch (reason) {
    case PurchaseFailureReason::PurchasingUnavailable:
        return "PurchasingUnavailable";
    case PurchaseFailureReason::ExistingPurchasePending:
        return "ExistingPurchasePending";
    case PurchaseFailureReason::ProductUnavailable:
        return "ProductUnavailable";
    case PurchaseFailureReason::SignatureInvalid:
        return "SignatureInvalid";
    case PurchaseFailureReason::UserCancelled:
        return "UserCancelled";
    case PurchaseFailureReason::PaymentDeclined:
        return "PaymentDeclined";
    case PurchaseFailureReason::DuplicateTransaction:
        return "DuplicateTransaction";
    case PurchaseFailureReason::Unknown:
        break;
    }
    return "Unknown";
}

void LocalPurchaseService::registerProduct(Product product) {
    // The id is read as the key before the assignment moves product's strings away. A repeated id
    // replaces the earlier entry.
    products_[product.id] = std::move(product);
}

const Product* LocalPurchaseService::product(const std::string& id) const {
    auto it = products_.find(id);
    return it == products_.end() ? nullptr : &it->second;
}

void LocalPurchaseService::purchase(const std::string& productId, Completed completed, Failed failed) {
    const Product* known = product(productId);
    // An unknown id still gives the failure callback a Product: "x" becomes id "x", title "x" and
    // an empty price.
    Product asked = known ? *known : Product{productId, productId, ""};
    auto fail = [&](PurchaseFailureReason reason) {
        // Captures copies, since the answer can run after purchase has returned and its locals are
        // gone.
        later([failed, asked, reason] {
            if (failed)
                failed(asked, reason);
        });
    };
    if (!known)
        return fail(PurchaseFailureReason::ProductUnavailable);
    if (pending_)
        return fail(PurchaseFailureReason::ExistingPurchasePending);
    Engine* engine = Engine::current();
    if (!engine)
        return fail(PurchaseFailureReason::PurchasingUnavailable);

    pending_ = true;
    current_ = asked;
    completed_ = std::move(completed);
    failed_ = std::move(failed);
    canvas_ = &ui::canvas(*engine, "StoreConfirmation", 1000);
    engine->dontDestroyOnLoad(*canvas_); // a scene change must not strand an open purchase
    dialog_ = &ui::modalWindow(*canvas_, "storeconfirmation");
    dialog_->setTitle("Store");
    dialog_->setDescriptionText("Buy " + asked.title + " for " + asked.price + "?");
    dialogAnswers_[0] = dialog_->onConfirm().connect([this] { finish(true); });
    dialogAnswers_[1] = dialog_->onCancel().connect([this] { finish(false); });
    dialog_->open();
}

void LocalPurchaseService::finish(bool confirmed) {
    if (!pending_)
        return; // a second press of the closing dialog
    // Cleared before the answer goes out, so a callback may start the next purchase without
    // getting ExistingPurchasePending.
    pending_ = false;
    if (canvas_ && Engine::current())
        Engine::current()->destroy(*canvas_);
    canvas_ = nullptr;
    dialog_ = nullptr;
    Product bought = current_;
    auto completed = std::move(completed_);
    auto failed = std::move(failed_);
    log::info(std::string("Store: ") + (confirmed ? "bought " : "cancelled ") + bought.id);
    // Captures by value and uses no member, so a purchase started in the meantime cannot change
    // this answer.
    later([=] {
        if (confirmed) {
            if (completed)
                completed(bought);
        } else if (failed) {
            failed(bought, PurchaseFailureReason::UserCancelled);
        }
    });
}

namespace {
PurchaseService* installed = nullptr;
}

PurchaseService& PurchaseService::shared() {
    static LocalPurchaseService local;
    return installed ? *installed : local;
}

void PurchaseService::setShared(PurchaseService* service) {
    // Only the pointer is kept: the caller must keep the service alive until it is replaced.
    installed = service;
}

} // namespace zb::store
