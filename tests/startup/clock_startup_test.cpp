// The trusted clock against the real local time server: its reading is the machine's UTC time.
#include "online/unbiased_time.h"
#include "platform/core/settings.h"
#include "tests/startup/startup_fixture.h"

#include <chrono>
#include <thread>

namespace zb::test {
namespace {

class ClockStartup : public StartupTest {
protected:
    // Frames as long as the wall clock's: the time server answers in real time, so a test that ran its
    // 5 s attempts in a few simulated milliseconds would measure the machine's load, not the clock.
    template <class Pred> bool runRealTimeUntil(Pred done, double maxSeconds) {
        auto last = std::chrono::steady_clock::now();
        auto end = last + std::chrono::duration<double>(maxSeconds);
        while (!done() && std::chrono::steady_clock::now() < end) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            auto now = std::chrono::steady_clock::now();
            engine_->frame(std::chrono::duration<float>(now - last).count());
            last = now;
        }
        return done();
    }
};

TEST_F(ClockStartup, TheLocalTimeServerGivesTheClockTheMachinesTime) {
    LocalServices services;
    ASSERT_GT(services.sntpPort(), 0) << "the server announces its time server";
    pointAt(services);
    EXPECT_EQ(Settings::shared().get("time.server"), "127.0.0.1:" + std::to_string(services.sntpPort()));
    auto& clock = UnbiasedTime::Instance();
    ASSERT_TRUE(runRealTimeUntil([&] { return !clock.isUpdating; }, 10)) << ::testing::PrintToString(lines_);
    EXPECT_FALSE(clock.failed);
    auto now = std::chrono::time_point_cast<std::chrono::milliseconds>(std::chrono::system_clock::now());
    auto off = (clock.dateTime() - now).count();
    EXPECT_LT(std::abs(off), 2000) << "the reading is " << off << " ms off the machine's clock";

    services.stop(); // a server gone: the next request fails after its attempts, and the clock carries on
    clock.GetTime();
    ASSERT_TRUE(pumpUntil([&] { return !clock.isUpdating; }, 20)); // simulated time: no answer comes
    EXPECT_TRUE(clock.failed);
    EXPECT_LT(std::abs((clock.dateTime() - now).count()), 30000) << "the last reading still counts";
}

} // namespace
} // namespace zb::test
