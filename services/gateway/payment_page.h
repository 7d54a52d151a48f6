#pragma once
// The gateway's HTML pages (every value from an order is escaped).
#include <string>

namespace zb::services::payment_page {

std::string escape(const std::string& text);
// The page offering Pay and Cancel for an order.
std::string offer(const std::string& pageKey, const std::string& productTitle, const std::string& amount,
                  const std::string& currency, const std::string& channelId);
// A result page ("Payment complete", "Payment cancelled", ...) with a button back to the game.
std::string result(const std::string& title, const std::string& message, bool good,
                   const std::string& returnUrl);

} // namespace zb::services::payment_page
