#pragma once
// Points the PlayFab client at the configured back-end, starting the embedded local server (with its data
// in the user's data folder) when the settings name none, and stops that server again at the end.
//
// Settings (settings.ini or ZEMBRO_<KEY>):
//   playfab.title_id       the title (default "ZEMBRO")
//   playfab.base_address   "embedded" (default): the local server on 127.0.0.1;
//                          "hosted": https://{title_id}.playfabapi.com; or any address such as
//                          http://127.0.0.1:8080 of a server that is already running
//   playfab.server_program path of zembro-server (default: found next to the game)
//   playfab.pbkdf2_iterations  password hash work of the embedded server (default: the server's own)
// The embedded server also runs the local carrier-billing gateway; its first-call address is put in the
// setting store.embedded_gateway_url.
#include "platform/net/local_server.h"

#include <string>

namespace zb::online {

class OnlineBackend {
public:
    ~OnlineBackend() { end(); }
    // False, with the reason, when the embedded server could not be started; the game can still run
    // offline then (every back-end call fails with a connection error).
    [[nodiscard]] bool begin(std::string& error);
    void end();
    bool embedded() const { return embedded_; }
    const std::string& baseAddress() const { return baseAddress_; }

private:
    LocalServer server_;
    bool embedded_ = false;
    std::string baseAddress_;
};

} // namespace zb::online
