#pragma once
// Joins a WebClient to the engine's frame: its transfers move on and their callbacks run at the start of
// every frame, on the main loop.
#include "platform/core/engine.h"
#include "platform/net/web_request.h"

namespace zb {

class WebSystem : public EngineSystem {
public:
    explicit WebSystem(WebClient& web = WebClient::shared()) : web_(web) {}
    void input(Engine&) override { web_.poll(0); }
    bool busy() const override { return web_.pending() > 0; }
    WebClient& client() { return web_; }

private:
    WebClient& web_;
};

} // namespace zb
