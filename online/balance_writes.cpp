/*
 * Does clamped balance arithmetic and packs a balance change into a write for the queue. Each
 * write pairs a field mask and a change to the record with a function that turns the changed
 * record into key and text.
 */
#include "online/balance_writes.h"

#include "online/profile_keys.h"
#include "online/user_data_text.h"

#include <algorithm>
#include <limits>

namespace zb::online {

// Adding in 64 bits lets the limits be applied before narrowing: 2147483647 + 1 stays 2147483647.
std::int32_t addClamped(std::int32_t balance, std::int64_t amount) {
    std::int64_t sum = std::int64_t(balance) + amount;
    sum = std::max<std::int64_t>(sum, std::numeric_limits<std::int32_t>::min());
    sum = std::min<std::int64_t>(sum, std::numeric_limits<std::int32_t>::max());
    return std::int32_t(sum);
}

// A balance of 100 with -150 gives -50, which becomes 0.
std::int32_t addFloored(std::int32_t balance, std::int64_t amount) {
    return std::max<std::int32_t>(addClamped(balance, amount), 0);
}

PendingWrite coinsWrite(std::function<void(BackedFields&)> change) {
    PendingWrite w;
    w.fields = CoinsField;
    w.change = std::move(change);
    w.data = [](const BackedFields& f) {
        return std::map<std::string, std::string>{{ProfileKeys::Coins, userdata::intText(f.MyCoins)}};
    };
    return w;
}

PendingWrite cashWrite(std::function<void(BackedFields&)> change) {
    PendingWrite w;
    w.fields = CashField;
    w.change = std::move(change);
    w.data = [](const BackedFields& f) {
        return std::map<std::string, std::string>{{ProfileKeys::Cash, userdata::intText(f.MyCashs)}};
    };
    return w;
}

} // namespace zb::online
