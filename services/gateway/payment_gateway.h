#pragma once
// The local carrier-billing gateway, the stand-in for the outside party that settles carrier payments.
// It serves under /gateway/ on the back-end's HTTP front and shares the back-end's database:
//   POST /gateway/firstcall           a JSON order; answers {"url": the payment page, "returnUrl": where
//                                     the page ends} when its order token is valid for that order, else
//                                     {"error": ...}
//   GET  /gateway/pay/<page>          the payment page: the pack, its price, Pay and Cancel
//   POST /gateway/pay/<page>/confirm  settles the payment: redeems the order token, which credits the pack
//                                     to the player once (a replayed order or a second confirm credits
//                                     nothing)
//   POST /gateway/pay/<page>/cancel   abandons it
//   GET  /gateway/return              where the page goes when the player is done
// Pending orders and their tokens are kept in memory only.
#include "services/http/routes.h"
#include "services/playfab/database.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>

namespace zb::services {

class PaymentGateway {
public:
    using Now = std::function<std::int64_t()>; // milliseconds since the epoch
    PaymentGateway(Database& db, Now now) : db_(db), now_(std::move(now)) {}
    PaymentGateway(const PaymentGateway&) = delete;
    PaymentGateway& operator=(const PaymentGateway&) = delete;

    // Before the server starts.
    void addRoutes(http::Routes& routes);
    // The port the server listens on, for the page addresses in the answers.
    void setPort(int port) { port_ = port; }

private:
    enum class PageState { Waiting, Paid, Cancelled, Failed };
    struct PendingOrder {
        std::string orderId, token, productTitle, channelId, currency, amount;
        PageState state = PageState::Waiting;
        std::string outcome; // what the result page says
    };
    void firstCall(const http::Request& req, http::Response& res);
    void showPage(const http::Request& req, http::Response& res);
    void pagePost(const http::Request& req, http::Response& res);
    std::string base() const;

    Database& db_;
    Now now_;
    std::atomic<int> port_{0};
    std::mutex mutex_;
    std::map<std::string, PendingOrder> pages_;     // page key -> order
    std::map<std::string, std::string> orderPages_; // order id -> page key, to refuse a replayed order
};

} // namespace zb::services
