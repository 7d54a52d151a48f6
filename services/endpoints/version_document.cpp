/*
 * Returns the version and status as JSON to a caller with the right key.
 */
#include "services/endpoints/version_document.h"

#include "services/endpoints/outside_crypto.h"

#include <nlohmann/json.hpp>

namespace zb::services {

void answerVersionDocument(const OutsideSettings& settings, const http::Request& req, http::Response& res) {
    std::string key = req.header("x-api-key");
    // An empty configured key refuses everyone; otherwise an empty header would equal it. A
    // repeated header is refused as well.
    if (settings.apiKey.empty() || req.headerCount("x-api-key") != 1 ||
        !outside::sameText(key, settings.apiKey)) {
        res.status = 403;
        res.body = R"({"message":"Forbidden"})";
        return;
    }
    res.status = 200;
    res.body =
        nlohmann::json{{"version", settings.documentVersion}, {"status", settings.documentStatus}}.dump();
}

} // namespace zb::services
