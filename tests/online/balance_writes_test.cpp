// Balance arithmetic stays inside the int32 range the back-end stores, and the balance writes send the
// balance the change leaves.
#include "online/balance_writes.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <limits>

namespace zb::online {
namespace {

// The limits are held as 64-bit values so that the table can go past them: kMax + kMax is
// 4294967294 here, where a 32-bit sum would overflow.
constexpr std::int64_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int64_t kMin = std::numeric_limits<std::int32_t>::min();

// The two functions differ only when the sum is below zero: 1000 - 1001 gives -1 clamped but 0
// floored, and -50 + 20 gives -30 and 0. At the upper end both stop at the int32 maximum.
TEST(BalanceArithmetic, SumsAreClampedToTheInt32RangeAndFlooredSumsStopAtZero) {
    struct Case {
        std::int32_t balance;
        std::int64_t amount;
        std::int32_t clamped, floored;
    };
    const Case cases[] = {
        {1000, -300, 700, 700},
        {1000, -1000, 0, 0},
        {1000, -1001, -1, 0},
        {std::int32_t(kMax), 1, std::int32_t(kMax), std::int32_t(kMax)}, // no wrap round to negative
        {std::int32_t(kMax - 5), 4000000000LL, std::int32_t(kMax), std::int32_t(kMax)},
        {std::int32_t(kMin), -1, std::int32_t(kMin), 0},
        {-50, 20, -30, 0},
        {0, kMax + kMax, std::int32_t(kMax), std::int32_t(kMax)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(addClamped(c.balance, c.amount), c.clamped) << c.balance << " + " << c.amount;
        EXPECT_EQ(addFloored(c.balance, c.amount), c.floored) << c.balance << " + " << c.amount;
    }
}

TEST(BalanceWrites, EachSendsItsOwnKeyWithTheBalanceTheChangeLeaves) {
    BackedFields record;
    record.MyCoins = 40;
    record.MyCashs = 7;
    PendingWrite coins = coinsWrite([](BackedFields& f) { f.MyCoins = -12; });
    PendingWrite cash = cashWrite([](BackedFields& f) { f.MyCashs = 2147483647; });
    EXPECT_EQ(coins.fields, unsigned(CoinsField));
    EXPECT_EQ(cash.fields, unsigned(CashField));
    // Each change runs on its own copy of the record, and data() then reads that changed copy, so
    // the order matters: asking before the change would send 40 coins instead of -12. Comparing
    // whole maps also shows that no second key is sent, and the negative value shows that the
    // write itself applies no floor.
    BackedFields afterCoins = record, afterCash = record;
    coins.change(afterCoins);
    cash.change(afterCash);
    EXPECT_EQ(coins.data(afterCoins), (std::map<std::string, std::string>{{"Coins", "-12"}}));
    EXPECT_EQ(cash.data(afterCash), (std::map<std::string, std::string>{{"Cash", "2147483647"}}));
    EXPECT_FALSE(coins.permission) << "the caller chooses the permission";
}

} // namespace
} // namespace zb::online
