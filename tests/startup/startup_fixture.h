#pragma once
// The start-up scenes on a headless engine against the real local services (zembro-server with its
// outside stand-ins) on 127.0.0.1, with the settings pointed at them as the game points them.
#include "online/outside_endpoints.h"
#include "platform/core/engine.h"
#include "platform/net/local_server.h"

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
    template <class Pred> bool pumpUntil(Pred done, double maxSeconds = 20) {
        for (int i = 0; i < int(maxSeconds * 60) && !done(); ++i)
            step();
        return done();
    }
    bool loggedContaining(const std::string& part) const;
    std::unique_ptr<Engine> engine_;
    std::vector<std::string> lines_;
    int sink_ = 0;
};

} // namespace zb::test
