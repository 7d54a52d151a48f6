#pragma once
// Short-lived order tokens: the back-end issues one to a signed-in player for one carrier-billing order
// and one pack; the payment gateway redeems it once, which credits the pack to that player's user data
// in the same transaction. Only the token's SHA-256 is kept.
#include "services/playfab/database.h"

#include <cstdint>
#include <optional>
#include <string>

namespace zb::services::order_tokens {

inline constexpr std::int64_t kLifetimeMillis = 15 * 60 * 1000;

struct Pack {
    const char* productId;
    const char* key; // "Coins" or "Cash"
    std::int32_t amount;
};
// The pack a product id names, or none.
const Pack* packFor(const std::string& productId);

struct Order {
    std::string playFabId;
    std::string orderId;
    std::string productId;
    std::int64_t expires = 0;
    bool redeemed = false;
};

// A new token for the player's order; empty when the order id was already given a token or the product is
// not a pack.
std::string issue(Database::Access& db, const std::string& playFabId, const std::string& orderId,
                  const std::string& productId, std::int64_t now);
// The order of a token that is still valid (known, not expired, not redeemed), or none.
[[nodiscard]] std::optional<Order> find(Database::Access& db, const std::string& token, std::int64_t now);

enum class Redeemed { Credited, Unknown, Expired, AlreadyRedeemed, WrongOrder };
struct Redemption {
    Redeemed result = Redeemed::Unknown;
    Order order;
    std::int32_t newBalance = 0;
};
// Redeems the token for `orderId` and credits its pack (call inside a write access, then commit).
Redemption redeem(Database::Access& db, const std::string& token, const std::string& orderId,
                  std::int64_t now);

} // namespace zb::services::order_tokens
