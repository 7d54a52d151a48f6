/*
 * Keeps the handlers in one list, in the order they were added, and searches it from the front.
 * find() returns a pointer into that list, so no route may be added while one is in use.
 */
#include "services/http/routes.h"

namespace zb::services::http {

void Routes::add(std::string method, std::string path, Handler handler) {
    routes_.push_back({std::move(method), std::move(path), false, std::move(handler)});
}

void Routes::addPrefix(std::string method, std::string prefix, Handler handler) {
    routes_.push_back({std::move(method), std::move(prefix), true, std::move(handler)});
}

const Handler* Routes::find(const std::string& method, const std::string& path) const {
    const Route* best = nullptr;
    for (const auto& r : routes_) {
        if (r.method != method)
            continue;
        if (!r.prefix && r.path == path)
            return &r.handler;
        // At equal length the prefix added first stays.
        if (r.prefix && path.compare(0, r.path.size(), r.path) == 0 &&
            (!best || r.path.size() > best->path.size()))
            best = &r;
    }
    return best ? &best->handler : nullptr;
}

} // namespace zb::services::http
