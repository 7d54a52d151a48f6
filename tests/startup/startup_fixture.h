#pragma once
// The start-up scenes on a headless engine against the real local services (zembro-server with its
// outside stand-ins) on 127.0.0.1, with the settings pointed at them as the game points them.
#include "online/outside_endpoints.h"
#include "platform/core/engine.h"
#include "platform/net/local_server.h"

#include <chrono>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace zb::test {

inline constexpr const char* kTitleId = "START1";

// zembro-server with the outside services, on a scratch database and keys of its own.
class LocalServices {
public:
    explicit LocalServices(std::vector<std::string> extraArguments = {});
    ~LocalServices();
    int httpPort() const { return server_.port(); }
    int sntpPort() const { return server_.announcedPort("sntp"); }
    const online::OutsideKeys& keys() const { return keys_; }
    std::string base() const { return server_.baseAddress(); }
    void stop() { server_.stop(); }

private:
    std::string dir_;
    online::OutsideKeys keys_;
    LocalServer server_;
};

class StartupTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Points every setting at `services` (and the client at its back-end), as the game does at start.
    void pointAt(const LocalServices& services);
    void step();
    // Frames of 1/60 s until `done`, for at least `maxSeconds` of game time and of the wall clock (the
    // services answer in real time, however loaded the machine).
    template <class Pred> bool pumpUntil(Pred done, double maxSeconds = 20) {
        auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(maxSeconds);
        for (int i = 0; !done() && (i < int(maxSeconds * 60) || std::chrono::steady_clock::now() < end); ++i)
            step();
        return done();
    }
    bool loggedContaining(const std::string& part) const;
    std::unique_ptr<Engine> engine_;
    std::vector<std::string> lines_;
    int sink_ = 0;
};

} // namespace zb::test
