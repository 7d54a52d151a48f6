#pragma once
// The back-end components against the real local server, with chosen player-data writes sent by a
// client that never signed in, so the server refuses exactly those.
#include "online/user_data_writes.h"
#include "online_fixture.h"

#include <set>

namespace zb::test {

class RefusingWrites : public OnlineTest {
protected:
    // A client that never signed in: the server refuses its writes (NotAuthenticated).
    std::unique_ptr<playfab::PlayFabClient> refusing;
    // Which writes go to the refusing client, by their order counting from the last `writes = 0`.
    std::set<int> refusedWrites;
    int writes = 0;

    void SetUp() override {
        OnlineTest::SetUp();
        refusing = otherClient(web_, backend_->baseAddress());
        online::UserDataWrites::shared().useClient([this]() -> playfab::PlayFabClient& {
            return refusedWrites.count(writes++) ? *refusing : *client_;
        });
    }
    void TearDown() override {
        online::UserDataWrites::shared().reset();
        refusing.reset();
        OnlineTest::TearDown();
    }
};

} // namespace zb::test
