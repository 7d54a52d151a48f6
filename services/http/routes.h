#pragma once
// The server's routes: a handler per method and exact path, or per method and path prefix. Every local
// service adds its own before the server starts, for example
//     routes.add("GET", "/status.json", [](const http::Request& req, http::Response& res) { ... });
//     routes.addPrefix("POST", "/Client/", handlePlayFabCall);
// Handlers run on the server's worker threads, several at once, so they must be safe to call in
// parallel. They get whole requests (head and body already read and checked) and never see a socket.
#include "services/http/http_message.h"

#include <functional>
#include <string>
#include <vector>

namespace zb::services::http {

using Handler = std::function<void(const Request&, Response&)>;

class Routes {
public:
    void add(std::string method, std::string path, Handler handler);
    void addPrefix(std::string method, std::string prefix, Handler handler);

    // The handler of a request: an exact path first, then the longest prefix; nullptr if none.
    const Handler* find(const std::string& method, const std::string& path) const;

private:
    struct Route {
        std::string method;
        std::string path;
        bool prefix;
        Handler handler;
    };
    std::vector<Route> routes_;
};

} // namespace zb::services::http
