/*
 * Keeps one-time tokens for pack orders in a database table and turns a redeemed token into a
 * larger balance in the player's user data. issue stores the token's hash beside order, player,
 * pack and expiry; find looks a token up without spending it, and redeem checks it, marks it and
 * credits the pack. Nothing here commits, so the mark and the credit both wait for the caller's
 * commit.
 */
#include "services/playfab/order_tokens.h"

#include "services/playfab/crypto.h"
#include "services/playfab/user_data_store.h"

#include <array>
#include <limits>

namespace zb::services::order_tokens {
namespace {

// redeem takes the amount from this table, not from the stored row, so a changed amount also
// applies to tokens already issued, and a removed product id makes its tokens unredeemable.
constexpr std::array kPacks = {
    Pack{"com.zembro.coin1000", "Coins", 1000}, Pack{"com.zembro.coin2000", "Coins", 2000},
    Pack{"com.zembro.coin3900", "Coins", 3900}, Pack{"com.zembro.coin5900", "Coins", 5900},
    Pack{"com.zembro.coin7000", "Coins", 7000}, Pack{"com.zembro.coin9000", "Coins", 9000},
    Pack{"com.zembro.cash10", "Cash", 10},      Pack{"com.zembro.cash20", "Cash", 20},
    Pack{"com.zembro.cash45", "Cash", 45},      Pack{"com.zembro.cash65", "Cash", 65},
    Pack{"com.zembro.cash80", "Cash", 80},      Pack{"com.zembro.cash100", "Cash", 100},
};

// Made on first use, so the tokens need nothing of the server's own schema code.
void ensureTable(Database::Access& db) {
    db.prepare("CREATE TABLE IF NOT EXISTS order_tokens ("
               " token_hash TEXT PRIMARY KEY,"
               " order_id TEXT NOT NULL UNIQUE,"
               " playfab_id TEXT NOT NULL,"
               " product_id TEXT NOT NULL,"
               " expires INTEGER NOT NULL,"
               " redeemed INTEGER NOT NULL DEFAULT 0)")
        .run();
}

// Returns the row in whatever state it is, expired and redeemed ones included; the callers judge
// that.
std::optional<Order> load(Database::Access& db, const std::string& token) {
    ensureTable(db);
    auto q = db.prepare("SELECT playfab_id, order_id, product_id, expires, redeemed FROM order_tokens"
                        " WHERE token_hash = ?1");
    q.bind(1, crypto::sha256Hex(token));
    if (!q.step())
        return std::nullopt;
    // Columns are read by position, so the SELECT list has to keep the order of Order's fields.
    return Order{q.text(0), q.text(1), q.text(2), q.integer(3), q.integer(4) != 0};
}

std::int32_t parseBalance(const std::string& text) {
    try {
        std::size_t used = 0;
        long long v = std::stoll(text, &used);
        // stoll stops at the first character it cannot use, so "12abc" gives 12 with used = 2 of 5
        // and counts as 0. Empty text makes it throw, which ends at the same 0.
        if (used == text.size() && v >= std::numeric_limits<std::int32_t>::min() &&
            v <= std::numeric_limits<std::int32_t>::max())
            return std::int32_t(v);
    } catch (const std::exception&) {
    }
    return 0; // a balance that is not a number counts as none
}

} // namespace

const Pack* packFor(const std::string& productId) {
    for (const auto& p : kPacks)
        if (productId == p.productId)
            return &p;
    return nullptr;
}

std::string issue(Database::Access& db, const std::string& playFabId, const std::string& orderId,
                  const std::string& productId, std::int64_t now) {
    if (!packFor(productId) || orderId.empty() || orderId.size() > 64)
        return {};
    ensureTable(db);
    // Asking first turns a repeated order into an empty answer instead of a broken UNIQUE
    // constraint at the INSERT.
    auto exists = db.prepare("SELECT 1 FROM order_tokens WHERE order_id = ?1");
    exists.bind(1, orderId);
    if (exists.step())
        return {};
    std::string token = crypto::randomHex(32);
    db.prepare("INSERT INTO order_tokens (token_hash, order_id, playfab_id, product_id, expires)"
               " VALUES (?1, ?2, ?3, ?4, ?5)")
        .bind(1, crypto::sha256Hex(token))
        .bind(2, orderId)
        .bind(3, playFabId)
        .bind(4, productId)
        .bind(5, now + kLifetimeMillis)
        .run();
    return token;
}

std::optional<Order> find(Database::Access& db, const std::string& token, std::int64_t now) {
    auto order = load(db, token);
    // A token is expired at the very millisecond of its expiry: issued at 1000 it expires at
    // 901000, so 900999 is the last moment it is found.
    if (!order || order->redeemed || order->expires <= now)
        return std::nullopt;
    return order;
}

Redemption redeem(Database::Access& db, const std::string& token, const std::string& orderId,
                  std::int64_t now) {
    Redemption r;
    auto order = load(db, token);
    if (!order)
        return r;
    r.order = *order;
    if (order->orderId != orderId) {
        r.result = Redeemed::WrongOrder;
        return r;
    }
    // Tested before the expiry, so a repeated request that arrives late still learns that the
    // token was redeemed.
    if (order->redeemed) {
        r.result = Redeemed::AlreadyRedeemed;
        return r;
    }
    if (order->expires <= now) {
        r.result = Redeemed::Expired;
        return r;
    }
    // Looked up before the token is marked, so a product without a pack does not use the token up.
    const Pack* pack = packFor(order->productId);
    if (!pack)
        return r;
    // The redeemed = 0 condition and the change count decide who gets the credit: it follows only
    // if this statement changed the row.
    auto marked = db.prepare("UPDATE order_tokens SET redeemed = 1 WHERE token_hash = ?1 AND redeemed = 0");
    marked.bind(1, crypto::sha256Hex(token)).run();
    if (db.changes() != 1) {
        r.result = Redeemed::AlreadyRedeemed;
        return r;
    }
    std::int32_t balance = 0;
    std::string permission = "Private";
    for (const auto& rec : userdata::read(db, order->playFabId, std::vector<std::string>{pack->key}, false)) {
        balance = parseBalance(rec.value);
        permission = rec.permission;
    }
    // Added in 64 bits and capped: 2147483000 + 1000 becomes 2147483647 instead of wrapping to a
    // negative balance.
    long long sum = (long long)balance + pack->amount;
    r.newBalance = std::int32_t(std::min<long long>(sum, std::numeric_limits<std::int32_t>::max()));
    userdata::put(db, order->playFabId, pack->key, std::to_string(r.newBalance), permission, now);
    userdata::bumpVersion(db, order->playFabId);
    r.result = Redeemed::Credited;
    return r;
}

} // namespace zb::services::order_tokens
