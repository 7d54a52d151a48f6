#pragma once
// The local PlayFab-compatible service: its database, its calls and its HTTP front on 127.0.0.1.
// Other local services share the front: add their routes to routes() before bind() or start().
#include "services/http/http_server.h"
#include "services/playfab/call_router.h"
#include "services/playfab/server_settings.h"

#include <atomic>
#include <memory>
#include <string>
#include <thread>

namespace zb::services {

class PlayFabService {
public:
    // Opens the database; on failure returns nothing and says why in `error`.
    static std::unique_ptr<PlayFabService> open(ServerSettings settings, std::string& error,
                                                NowMillis now = nullptr);
    ~PlayFabService();
    PlayFabService(const PlayFabService&) = delete;
    PlayFabService& operator=(const PlayFabService&) = delete;

    // Binds 127.0.0.1 on the configured port (0: any free one). Returns the port, or -1.
    int bind();
    // Serves until stop() (from another thread or a signal watcher).
    void run();
    // bind() if needed, then run() on a thread of its own; returns the port, or -1.
    int start();
    void stop();
    int port() const { return port_; }
    const ServerSettings& settings() const { return settings_; }
    // The routes the front serves; "POST /Client/..." is this service's own.
    http::Routes& routes() { return routes_; }
    // Connections open right now (for tests and diagnostics).
    std::size_t openConnections() const { return http_ ? http_->openConnections() : 0; }
    // Shared with the payment gateway that runs beside the service.
    Database& database() { return *db_; }

private:
    PlayFabService(ServerSettings settings, NowMillis now);
    void serveCall(const http::Request& req, http::Response& res);

    ServerSettings settings_;
    std::unique_ptr<Database> db_;
    std::unique_ptr<CallRouter> router_;
    http::Routes routes_;
    std::unique_ptr<http::HttpServer> http_;
    std::thread thread_;
    std::atomic<bool> listenEnded_{false};
    int port_ = -1;
};

} // namespace zb::services
