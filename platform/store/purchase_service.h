#pragma once
// The platform app store as the game sees it: products by id, and a purchase that ends in exactly one of
// a completion or a failure with its reason. The desktop has no platform store, so the game plugs in the
// local one (an in-game confirmation); a real store plugs in behind the same interface.
#include <functional>
#include <string>
#include <vector>

namespace zb::store {

struct Product {
    std::string id;    // "com.zembro.coin1000"
    std::string title; // "1000 Coins"
    std::string price; // as the store shows it: "0.99 $"
};

enum class PurchaseFailureReason {
    PurchasingUnavailable,
    ExistingPurchasePending,
    ProductUnavailable,
    SignatureInvalid,
    UserCancelled,
    PaymentDeclined,
    DuplicateTransaction,
    Unknown,
};
// "UserCancelled", ...
const char* reasonName(PurchaseFailureReason reason);

class PurchaseService {
public:
    using Completed = std::function<void(const Product&)>;
    using Failed = std::function<void(const Product&, PurchaseFailureReason)>;
    virtual ~PurchaseService() = default;

    virtual void registerProduct(Product product) = 0;
    // The product known under `id`, or none.
    virtual const Product* product(const std::string& id) const = 0;
    // Buys one product. Exactly one of the callbacks runs, later on the main loop (never inside this call).
    virtual void purchase(const std::string& productId, Completed completed, Failed failed) = 0;

    // The process-wide service (the local one unless another was installed).
    static PurchaseService& shared();
    static void setShared(PurchaseService* service); // nullptr: back to the local one
};

} // namespace zb::store
