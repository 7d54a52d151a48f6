/*
 * Takes an order over JSON, gives it a payment page under a random key, and settles it when the
 * page is confirmed. firstCall() checks the order against its issued token and stores it;
 * showPage() draws it by state; pagePost() moves it out of Waiting once and redirects back to the
 * page. The two maps are shared between requests and used only under mutex_.
 */
#include "services/gateway/payment_gateway.h"

#include "services/gateway/payment_page.h"
#include "services/playfab/crypto.h"
#include "services/playfab/order_tokens.h"

#include <cctype>
#include <cstdio>
#include <nlohmann/json.hpp>

namespace zb::services {
namespace {

constexpr const char* kHtml = "text/html; charset=utf-8";
constexpr const char* kPagePrefix = "/gateway/pay/";

bool digits(const std::string& s, std::size_t maxLength) {
    if (s.empty() || s.size() > maxLength)
        return false;
    for (char c : s)
        if (!std::isdigit(static_cast<unsigned char>(c)))
            return false;
    return true;
}

// Refuses anything but 32 lowercase hex characters before the key is looked up.
bool pageKey(const std::string& s) {
    if (s.size() != 32)
        return false;
    for (char c : s)
        if (!std::isdigit(static_cast<unsigned char>(c)) && !(c >= 'a' && c <= 'f'))
            return false;
    return true;
}

void answerJson(http::Response& res, int status, const nlohmann::json& body) {
    res.status = status;
    res.body = body.dump();
}

// The policy blocks scripts and outside resources, and lets the page use inline styles and post
// its forms to its own origin. no-store matters because the same address shows a different page
// once the order is settled.
void answerPage(http::Response& res, int status, std::string html) {
    res.status = status;
    res.contentType = kHtml;
    res.setHeader("Content-Security-Policy",
                  "default-src 'none'; style-src 'unsafe-inline'; form-action 'self'");
    res.setHeader("X-Frame-Options", "DENY");
    res.setHeader("Cache-Control", "no-store");
    res.body = std::move(html);
}

} // namespace

// Reads the port at each call, so addresses follow the value stored at that moment.
std::string PaymentGateway::base() const {
    return "http://127.0.0.1:" + std::to_string(port_.load()) + "/gateway";
}

void PaymentGateway::addRoutes(http::Routes& routes) {
    routes.add("POST", "/gateway/firstcall",
               [this](const http::Request& q, http::Response& r) { firstCall(q, r); });
    routes.addPrefix("GET", kPagePrefix,
                     [this](const http::Request& q, http::Response& r) { showPage(q, r); });
    routes.addPrefix("POST", kPagePrefix,
                     [this](const http::Request& q, http::Response& r) { pagePost(q, r); });
    routes.add("GET", "/gateway/return", [this](const http::Request&, http::Response& r) {
        answerPage(r, 200,
                   payment_page::result("All done", "You can close this window.", true, base() + "/return"));
    });
}

void PaymentGateway::firstCall(const http::Request& req, http::Response& res) {
    // A prefix test, so "application/json; charset=utf-8" passes too.
    if (req.header("Content-Type").rfind("application/json", 0) != 0)
        return answerJson(res, 415, {{"error", "the order must be JSON"}});
    // With exceptions off, broken JSON gives a discarded value, which is not an object and so also
    // ends in the 400 below.
    nlohmann::json order = nlohmann::json::parse(req.body, nullptr, false);
    if (!order.is_object())
        return answerJson(res, 400, {{"error", "the order is not a JSON object"}});
    // A missing field and one that is not a string both read as empty. The amount must therefore
    // be sent as "500"; the number 500 fails the digits check.
    auto field = [&](const char* name) -> std::string {
        auto it = order.find(name);
        return it != order.end() && it->is_string() ? it->get<std::string>() : std::string();
    };
    PendingOrder o;
    o.orderId = field("orderId");
    o.token = field("orderToken");
    o.productTitle = field("productTitle");
    o.channelId = field("channelId");
    o.currency = field("currency");
    o.amount = field("amount");
    // From here on refusals answer 200 with an "error" field; 415 and 400 are kept for bodies that
    // are not a JSON order at all.
    if (order.contains("appUserPwd"))
        return answerJson(res, 200, {{"error", "passwords are not accepted; send an order token"}});
    bool known = field("apiType") == "Direct" && field("appId") == "2783";
    bool channel = o.channelId == "35" || o.channelId == "28" || o.channelId == "26";
    if (!known || !channel || o.orderId.empty() || o.orderId.size() > 64 || !digits(o.amount, 9) ||
        (!o.currency.empty() && o.currency != "MMK") || o.productTitle.size() > 200)
        return answerJson(res, 200, {{"error", "the order is not valid"}});

    std::optional<order_tokens::Order> issued;
    {
        // The block ends the database read before mutex_ is taken. pagePost() opens the database
        // while holding mutex_, so nesting them the other way round here could deadlock.
        auto db = db_.read();
        issued = order_tokens::find(db, o.token, now_());
    }
    // A valid token is not enough: it must have been issued for this very order id.
    if (!issued || issued->orderId != o.orderId)
        return answerJson(res, 200, {{"error", "the order token is not valid for this order"}});
    std::string key = crypto::randomHex(16);
    {
        std::lock_guard lock(mutex_);
        // Check and insert share one lock, so of two simultaneous calls for an order only one gets
        // a page. The entry stays after a cancelled or failed payment, so the same id cannot be
        // placed again.
        if (orderPages_.count(o.orderId))
            return answerJson(res, 200, {{"error", "this order was already placed"}});
        orderPages_[o.orderId] = key;
        pages_[key] = o;
    }
    answerJson(res, 200, {{"url", base() + "/pay/" + key}, {"returnUrl", base() + "/return"}});
}

void PaymentGateway::showPage(const http::Request& req, http::Response& res) {
    std::string key = req.path.substr(std::string(kPagePrefix).size());
    std::lock_guard lock(mutex_);
    // A malformed key and an unknown one give the same 404.
    auto it = pageKey(key) ? pages_.find(key) : pages_.end();
    if (it == pages_.end())
        return answerPage(res, 404,
                          payment_page::result("Unknown order", "This payment page does not exist.", false,
                                               base() + "/return"));
    const PendingOrder& o = it->second;
    if (o.state != PageState::Waiting)
        return answerPage(
            res, 200,
            payment_page::result(o.state == PageState::Paid ? "Payment complete" : "Payment not made",
                                 o.outcome, o.state == PageState::Paid, base() + "/return"));
    answerPage(res, 200, payment_page::offer(key, o.productTitle, o.amount, o.currency, o.channelId));
}

void PaymentGateway::pagePost(const http::Request& req, http::Response& res) {
    std::string rest = req.path.substr(std::string(kPagePrefix).size());
    auto slash = rest.find('/');
    // "<key>/confirm" splits at the slash. Without one the whole rest is the key and the action is
    // empty, which is refused below.
    std::string key = rest.substr(0, slash);
    std::string action = slash == std::string::npos ? "" : rest.substr(slash + 1);
    // Held through the redemption, so a second click waits, finds the state changed and is only
    // redirected.
    std::lock_guard lock(mutex_);
    auto it = pageKey(key) && (action == "confirm" || action == "cancel") ? pages_.find(key) : pages_.end();
    if (it == pages_.end())
        return answerPage(res, 404,
                          payment_page::result("Unknown order", "This payment page does not exist.", false,
                                               base() + "/return"));
    PendingOrder& o = it->second;
    if (o.state == PageState::Waiting) {
        if (action == "cancel") {
            // Leaving Waiting is what makes a later confirm do nothing.
            o.state = PageState::Cancelled;
            o.outcome = "You cancelled the payment. Nothing was charged.";
        } else {
            order_tokens::Redemption r;
            {
                auto db = db_.write();
                r = order_tokens::redeem(db, o.token, o.orderId, now_());
                // Only a credited order is committed; any other result ends the block without a
                // commit.
                if (r.result == order_tokens::Redeemed::Credited)
                    db.commit();
            }
            o.token.clear(); // used up either way
            if (r.result == order_tokens::Redeemed::Credited) {
                o.state = PageState::Paid;
                o.outcome = o.productTitle + " was added to your account.";
                std::fprintf(stderr, "payment gateway: order %s paid\n", o.orderId.c_str());
            } else {
                o.state = PageState::Failed;
                o.outcome = r.result == order_tokens::Redeemed::Expired
                                ? "The order expired before it was paid. Nothing was charged."
                                : "The order could not be settled. Nothing was charged.";
            }
        }
    }
    // Post, then show the page by its address, so a reload never posts again.
    res.status = 303;
    res.contentType = kHtml;
    res.setHeader("Location", base() + "/pay/" + key);
}

} // namespace zb::services
