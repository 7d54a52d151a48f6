#pragma once
// The coin and cash balance writes both account components make, and the arithmetic that keeps a
// balance inside the int32 range the back-end stores.
#include "online/user_data_writes.h"

#include <cstdint>
#include <functional>

namespace zb::online {

// balance + amount, kept inside the int32 range instead of wrapping round.
[[nodiscard]] std::int32_t addClamped(std::int32_t balance, std::int64_t amount);
// The same, and a result of 0 or less becomes 0.
[[nodiscard]] std::int32_t addFloored(std::int32_t balance, std::int64_t amount);

// A write of "Coins" (or "Cash") as the decimal text of the balance `change` leaves in the record; the
// caller adds the permission and the answers.
[[nodiscard]] PendingWrite coinsWrite(std::function<void(BackedFields&)> change);
[[nodiscard]] PendingWrite cashWrite(std::function<void(BackedFields&)> change);

} // namespace zb::online
