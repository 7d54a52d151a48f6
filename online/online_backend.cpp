/*
 * Chooses the back-end address from the settings and configures the PlayFab client with it. For
 * the embedded choice it first starts the local server, then publishes the addresses that depend
 * on the running server's ports.
 */
#include "online/online_backend.h"

#include "online/outside_endpoints.h"
#include "platform/core/log.h"
#include "platform/core/paths.h"
#include "platform/core/settings.h"
#include "platform/net/playfab_client.h"

namespace zb::online {

bool OnlineBackend::begin(std::string& error) {
    auto& settings = Settings::shared();
    std::string titleId = settings.get("playfab.title_id", "ZEMBRO");
    std::string address = settings.get("playfab.base_address", "embedded");
    embedded_ = address == "embedded";
    baseAddress_ = address == "hosted" ? std::string() : address;
    if (embedded_) {
        LocalServerOptions options;
        options.executable = settings.get("playfab.server_program", "");
        options.databasePath = paths::dataDir() + "/backend.db";
        options.titleId = titleId;
        options.pbkdf2Iterations = settings.getInt("playfab.pbkdf2_iterations", 0);
        // The stand-ins of the other outside parties run in the same server.
        OutsideKeys keys;
        std::string keyError;
        if (!loadOrMakeOutsideKeys(paths::dataDir() + "/service-keys", keys, keyError))
            log::error("The local services have no keys: " + keyError);
        options.extraArguments = outsideServerArguments();
        options.environment = outsideServerEnvironment(keys);
        if (!server_.start(options, error)) {
            log::error("The local back-end did not start: " + error);
            // The client is still configured, with port 0 where no server can listen, so later
            // calls end in connection errors.
            baseAddress_ = "http://127.0.0.1:0";
            playfab::PlayFabClient::shared().configure({titleId, baseAddress_});
            return false;
        }
        // The address and ports are read only after a successful start, since they come from the
        // running server.
        baseAddress_ = server_.baseAddress();
        log::info("Local back-end on " + baseAddress_);
        settings.set("store.embedded_gateway_url", baseAddress_ + "/gateway/firstcall");
        applyOutsideDefaults(server_.port(), server_.announcedPort("sntp"), keys);
    }
    playfab::PlayFabClient::shared().configure({titleId, baseAddress_});
    return true;
}

// Also run by the destructor; clearing the flag makes a second call do nothing.
void OnlineBackend::end() {
    if (embedded_)
        server_.stop();
    embedded_ = false;
}

} // namespace zb::online
