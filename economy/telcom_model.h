#pragma once
// The carrier-billing order, and its order id.
//
// The order carries, in place of the player's password, a short-lived order token that the back-end
// issued for this player and this order; the gateway redeems it to credit the pack, so no password ever
// leaves the game.
#include <cstdint>
#include <string>

class TelComModel {
public:
    std::string apiType;
    std::string appId;
    std::string appUserId;
    std::string orderToken;
    std::string orderId;
    std::string productTitle;
    std::string channelId;
    std::string currency;
    std::string amount;

    // A JSON object with the members in the order above, each under its field name (a missing value is
    // sent as an empty string).
    std::string toJson() const;
};

namespace order_id {

// The tick count as 8 bytes, least significant first, in Base64 with "+" as "_", "/" as "-" and the
// trailing "=" removed (11 characters).
std::string encode(std::uint64_t ticks);
// A new order id from the local date-time: never the same twice in this process, even within one tick
// (a later id takes the next free tick).
std::string generate(std::uint64_t localTicks);
// The tick count back from an id; false when it is not one.
[[nodiscard]] bool decode(const std::string& id, std::uint64_t& ticks);

} // namespace order_id
