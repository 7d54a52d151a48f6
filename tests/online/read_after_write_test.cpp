// A user-data read that was sent before a balance write, or answered while one waits, never puts the
// values from before the write back into what it reports; fields no write touched come from the read.
#include "game/game_manager.h"
#include "online/user_data_writes.h"
#include "online_fixture.h"

#include <optional>

namespace zb::test {
namespace {

class ReadAfterWrite : public OnlineTest {};

TEST_F(ReadAfterWrite, AReadSentBeforeAWriteReportsTheWrittenBalance) {
    struct Case {
        const char* name;
        bool writeBetween; // a coin write made after the read was sent, before its answer
        int coins;         // what the read reports
    } cases[] = {
        {"no write: the stored balance", false, 1000},
        {"a fee charged meanwhile: the balance after it", true, 700},
    };
    auto& fab = fabManager();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        signInNewPlayer();
        store({{"Coins", "1000"}, {"Cash", "5"}, {"UsedCue", "'1';'1';'1';'1'"}});
        auto& g = GameManager::Instance();
        g.MyCoins = 1000;
        g.MyCashs = 0; // no write touches the cash: the read's value counts
        std::optional<ProfileData> got;
        zb::Connection listening =
            FabManager::OnUserDataRetrieved.connect([&](const ProfileData& d) { got = d; });
        fab.GetUserData();
        if (c.writeBetween)
            fab.UpdateCoins(-300, gamstate::start_solo);
        settle();
        listening.disconnect();
        ASSERT_TRUE(got.has_value());
        EXPECT_EQ(got->coins, c.coins);
        EXPECT_EQ(got->cash, 5);
        EXPECT_EQ(storedValues().at("Coins"), std::to_string(c.coins));
    }
}

} // namespace
} // namespace zb::test
