#pragma once
// A storage service holding the start-up configuration object, reached in virtual-hosted style
// (GET http://<bucket>.<host>/<object>) or path style (GET /<bucket>/<object>). Every request must be
// signed with signature version 2: "Authorization: AWS <access id>:<signature>" over
//   GET \n <Content-MD5> \n <Content-Type> \n \n x-amz-date:<date> \n /<bucket>/<object>
// with the configured secret, and carry an "x-amz-date" within the allowed skew of the service's clock.
// Refusals answer the storage service's XML error document with its error code.
#include "services/endpoints/outside_settings.h"
#include "services/http/http_message.h"

#include <cstdint>
#include <optional>
#include <string>

namespace zb::services {

void answerStorageObject(const OutsideSettings& settings, const http::Request& req, http::Response& res);

// "Fri, 18 Dec 2026 01:05:21 GMT" as Unix seconds; nothing for another form.
[[nodiscard]] std::optional<std::int64_t> parseHttpDate(const std::string& text);

} // namespace zb::services
