#pragma once
// The errors the server answers with, by PlayFab's names and numbers, and the envelope both kinds of
// answer travel in.
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace zb::services {

// A refusal is always answered: one made and then dropped is a request let through.
struct [[nodiscard]] ApiError {
    int httpCode = 400;
    std::string error;
    int errorCode = 0;
    std::string errorMessage;
    std::map<std::string, std::vector<std::string>> errorDetails;
    std::optional<int> retryAfterSeconds; // throttled: also sent as Retry-After

    ApiError& detail(const std::string& member, std::string message);
};

namespace errors {
ApiError invalidParams(std::string message = "Invalid input parameters");
ApiError accountNotFound();
ApiError invalidUsernameOrPassword();
ApiError invalidTitleId();
ApiError invalidEmailAddress(std::string message);
ApiError emailAddressNotAvailable();
ApiError invalidUsername(std::string message);
ApiError invalidPassword(std::string message);
ApiError usernameNotAvailable();
ApiError linkedAccountAlreadyClaimed();
ApiError nameNotAvailable();
ApiError notAuthenticated();
ApiError invalidSessionTicket();
ApiError internalServerError();
ApiError serviceUnavailable(std::string message);
ApiError invalidEmailOrPassword();
ApiError invalidContentType();
ApiError keyLengthExceeded(std::string message);
ApiError dataLengthExceeded(std::string message);
ApiError tooManyKeys(std::string message);
ApiError statisticVersionInvalid();
ApiError statisticCountLimitExceeded(std::string message);
ApiError duplicateStatisticName(const std::string& name);
ApiError statisticValueAggregationOverflow(const std::string& name);
// Framing refusals made before the body is read; the HTTP code tells them apart.
ApiError framing(int httpCode, std::string message);
ApiError unknownCall();
ApiError rateLimited(int retryAfterSeconds);
} // namespace errors

// "OK", "BadRequest", "Unauthorized", ... as the service spells them.
std::string statusName(int httpCode);

std::string successEnvelope(const nlohmann::json& data);
std::string errorEnvelope(const ApiError& error);

} // namespace zb::services
