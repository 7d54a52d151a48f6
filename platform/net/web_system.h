#pragma once
// Joins a WebClient to the engine's frame: its transfers move on and their callbacks run at the start of
// every frame, on the main loop. Between frames a paced loop lets the transfers move on too, and an answer
// that comes then brings the next frame at once, so a chain of requests is not held to one step a frame.
#include "platform/core/engine.h"
#include "platform/net/web_request.h"

namespace zb {

class WebSystem : public EngineSystem {
public:
    explicit WebSystem(WebClient& web = WebClient::shared()) : web_(web) {}
    void input(Engine&) override { web_.poll(0); }
    bool busy() const override { return web_.pending() > 0; }
    bool waitForWork(double seconds) override { return web_.waitForResults(seconds); }
    WebClient& client() { return web_; }

private:
    WebClient& web_;
};

} // namespace zb
