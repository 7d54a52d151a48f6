/*
 * Puts the outside services behind one object: the HTTP handlers and the time server work from the
 * same constant settings. Two answers are built here, while the version document and the storage
 * object are passed on to their own functions.
 */
#include "services/endpoints/outside_services.h"

#include "services/endpoints/storage_object.h"
#include "services/endpoints/version_document.h"
#include "services/http/routes.h"

#include <cctype>

namespace zb::services {

OutsideServices::OutsideServices(OutsideSettings settings)
    : settings_(std::make_shared<const OutsideSettings>(std::move(settings))) {}

void OutsideServices::addRoutes(http::Routes& routes) {
    // The handlers that need the settings hold a shared pointer of their own, so the settings stay
    // alive as long as those handlers do.
    auto s = settings_;
    routes.add("GET", "/version",
               [s](const http::Request& req, http::Response& res) { answerVersionDocument(*s, req, res); });
    routes.add("GET", "/connectivity", [](const http::Request&, http::Response& res) {
        res.status = 200;
        res.contentType = "text/plain; charset=utf-8";
        res.body = "online\n";
    });
    routes.addPrefix("GET", "/store/", [](const http::Request& req, http::Response& res) {
        // 7 is the length of "/store/". The name goes into the page unescaped, so only letters,
        // digits, dots and underscores pass; an empty name gets 404.
        std::string package = req.path.substr(7);
        bool plain = !package.empty();
        for (char c : package)
            plain = plain && (std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '_');
        res.status = plain ? 200 : 404;
        res.contentType = "text/html; charset=utf-8";
        res.body = plain ? "<!doctype html><title>Zembro</title><h1>Zembro</h1><p>" + package +
                               ": the newest version is installed with the game's own update.</p>"
                         : "<!doctype html><title>Not found</title>";
    });
    // Every other GET is a storage request (its object name is any path).
    routes.addPrefix("GET", "/", [s](const http::Request& req, http::Response& res) {
        answerStorageObject(*s, req, res);
    });
}

bool OutsideServices::startTimeServer(std::string& error) {
    return sntp_.start(settings_->sntpPort, settings_->ntpNow, error);
}

void OutsideServices::stop() {
    sntp_.stop();
}

} // namespace zb::services
