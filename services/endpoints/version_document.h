#pragma once
// GET /version: the JSON document naming the build version that may play and the service status, for
// callers that send the configured key in "x-api-key" (others get 403).
#include "services/endpoints/outside_settings.h"
#include "services/http/http_message.h"

namespace zb::services {

void answerVersionDocument(const OutsideSettings& settings, const http::Request& req, http::Response& res);

} // namespace zb::services
