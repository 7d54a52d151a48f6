#pragma once
// The local stand-ins of the game's outside parties, on the server's HTTP front and a UDP port of their
// own, all on 127.0.0.1:
//   GET /version          the version document (Part of the start-up check; needs "x-api-key")
//   GET /connectivity     the page of the full connectivity test
//   GET /store/<package>  the app's store page
//   GET /<bucket>/<obj>   the storage object, also as http://<bucket>.localhost:<port>/<obj>
//   UDP                   the time server (SNTP)
#include "services/endpoints/outside_settings.h"
#include "services/endpoints/sntp_responder.h"

#include <memory>
#include <string>

namespace zb::services {
namespace http {
class Routes;
}

class OutsideServices {
public:
    explicit OutsideServices(OutsideSettings settings);
    // Adds the HTTP routes; they answer as long as this object lives.
    void addRoutes(http::Routes& routes);
    // Starts the time server; false, with the reason, when its port cannot be bound.
    [[nodiscard]] bool startTimeServer(std::string& error);
    void stop();
    int timeServerPort() const { return sntp_.port(); }
    const OutsideSettings& settings() const { return *settings_; }

private:
    std::shared_ptr<const OutsideSettings> settings_;
    SntpResponder sntp_;
};

} // namespace zb::services
