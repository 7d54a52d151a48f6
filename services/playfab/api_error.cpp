/*
 * Builds the refusals the server can answer with and turns both outcomes of a call into JSON text.
 * Each factory fixes an HTTP code, a name and a number, and leaves the message to the caller where
 * it depends on the request. A refusal then travels as a plain value until errorEnvelope writes it
 * out, while successEnvelope wraps the data of a call that worked. Both envelopes carry a code and
 * a status, so a client can read the outcome from the body alone.
 */
#include "services/playfab/api_error.h"

namespace zb::services {

// Messages for one member collect in the order they were added, and the first one creates its
// list. Returning the object itself lets calls be chained.
ApiError& ApiError::detail(const std::string& member, std::string message) {
    errorDetails[member].push_back(std::move(message));
    return *this;
}

namespace errors {
namespace {
// Fills only the four fields that each refusal has; details and the retry delay stay empty unless
// someone adds them later, and errorEnvelope then leaves them out.
ApiError make(int http, const char* name, int code, std::string message) {
    ApiError e;
    e.httpCode = http;
    e.error = name;
    e.errorCode = code;
    e.errorMessage = std::move(message);
    return e;
}
} // namespace

ApiError invalidParams(std::string message) {
    return make(400, "InvalidParams", 1000, std::move(message));
}
ApiError accountNotFound() {
    return make(400, "AccountNotFound", 1001, "User not found");
}
// One answer covers both a wrong name and a wrong password, so its text does not tell which of the
// two failed. invalidEmailOrPassword does the same for e-mail sign-in under its own number.
ApiError invalidUsernameOrPassword() {
    return make(401, "InvalidUsernameOrPassword", 1003, "Invalid username or password");
}
ApiError invalidTitleId() {
    return make(400, "InvalidTitleId", 1004, "Invalid title id");
}
ApiError invalidEmailAddress(std::string message) {
    return make(400, "InvalidEmailAddress", 1005, std::move(message));
}
ApiError emailAddressNotAvailable() {
    return make(400, "EmailAddressNotAvailable", 1006, "Email address not available");
}
ApiError invalidUsername(std::string message) {
    return make(400, "InvalidUsername", 1007, std::move(message));
}
ApiError invalidPassword(std::string message) {
    return make(400, "InvalidPassword", 1008, std::move(message));
}
ApiError usernameNotAvailable() {
    return make(400, "UsernameNotAvailable", 1009, "Username not available");
}
ApiError linkedAccountAlreadyClaimed() {
    return make(400, "LinkedAccountAlreadyClaimed", 1012,
                "The identifier is already linked to another account");
}
ApiError nameNotAvailable() {
    return make(400, "NameNotAvailable", 1058, "Name not available");
}
ApiError notAuthenticated() {
    return make(401, "NotAuthenticated", 1074, "This API method does not allow anonymous callers.");
}
ApiError invalidSessionTicket() {
    return make(401, "InvalidSessionTicket", 1100, "The session ticket is invalid or has expired");
}
ApiError internalServerError() {
    return make(500, "InternalServerError", 1110, "Internal server error");
}
ApiError serviceUnavailable(std::string message) {
    return make(503, "ServiceUnavailable", 1123, std::move(message));
}
ApiError invalidEmailOrPassword() {
    return make(401, "InvalidEmailOrPassword", 1142, "Invalid email address or password");
}
ApiError invalidContentType() {
    return make(400, "InvalidContentType", 1144, "The request content type must be application/json");
}
ApiError keyLengthExceeded(std::string message) {
    return make(400, "KeyLengthExceeded", 1145, std::move(message));
}
ApiError dataLengthExceeded(std::string message) {
    return make(400, "DataLengthExceeded", 1146, std::move(message));
}
ApiError tooManyKeys(std::string message) {
    return make(400, "TooManyKeys", 1147, std::move(message));
}
ApiError statisticVersionInvalid() {
    return make(400, "StatisticVersionInvalid", 1198, "The statistic version is not valid");
}
ApiError statisticCountLimitExceeded(std::string message) {
    return make(400, "StatisticCountLimitExceeded", 1203, std::move(message));
}
ApiError duplicateStatisticName(const std::string& name) {
    return make(400, "DuplicateStatisticName", 1253, "The statistic " + name + " appears more than once");
}
ApiError statisticValueAggregationOverflow(const std::string& name) {
    return make(400, "StatisticValueAggregationOverflow", 1308,
                "The aggregated value of " + name + " does not fit in 32 bits");
}
// The name and number stay those of invalidParams whatever the HTTP code. With 413, for example,
// the envelope says code 413 and status RequestEntityTooLarge, but still error InvalidParams and
// errorCode 1000.
ApiError framing(int httpCode, std::string message) {
    return make(httpCode, "InvalidParams", 1000, std::move(message));
}
ApiError rateLimited(int retryAfterSeconds) {
    ApiError e = make(429, "APIClientRequestRateLimitExceeded", 1199,
                      "The client has exceeded the maximum API request rate and is being throttled");
    // Setting this has two effects: the envelope gains a retryAfterSeconds member, and the router
    // adds a Retry-After header.
    e.retryAfterSeconds = retryAfterSeconds;
    return e;
}
// Shares its name and number with invalidParams, so only the HTTP code and the message set it
// apart.
ApiError unknownCall() {
    return make(404, "InvalidParams", 1000, "Unknown API call");
}
} // namespace errors

std::string statusName(int httpCode) {
    switch (httpCode) {
    case 200:
        return "OK";
    case 400:
        return "BadRequest";
    case 401:
        return "Unauthorized";
    case 403:
        return "Forbidden";
    case 404:
        return "NotFound";
    case 405:
        return "MethodNotAllowed";
    case 408:
        return "RequestTimeout";
    case 411:
        return "LengthRequired";
    case 413:
        return "RequestEntityTooLarge";
    case 414:
        return "RequestUriTooLong";
    case 415:
        return "UnsupportedMediaType";
    case 416:
        return "RequestedRangeNotSatisfiable";
    case 429:
        return "TooManyRequests";
    case 431:
        return "RequestHeaderFieldsTooLarge";
    case 500:
        return "InternalServerError";
    case 503:
        return "ServiceUnavailable";
    default:
        // Codes not listed fall back to the general name of their class: 502 becomes
        // InternalServerError and 409 becomes BadRequest.
        return httpCode >= 500 ? "InternalServerError" : "BadRequest";
    }
}

std::string successEnvelope(const nlohmann::json& data) {
    // A braced list of pairs that each start with a string becomes a JSON object, not an array.
    nlohmann::json out = {{"code", 200}, {"status", "OK"}, {"data", data}};
    // The -1 gives compact output on one line. Invalid UTF-8 in the data is replaced, since the
    // default handler would throw and turn a finished call into a failure.
    return out.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string errorEnvelope(const ApiError& error) {
    // The code here is the error's own, even when the router sends the reply with HTTP status 200.
    nlohmann::json out = {{"code", error.httpCode},
                          {"status", statusName(error.httpCode)},
                          {"error", error.error},
                          {"errorCode", error.errorCode},
                          {"errorMessage", error.errorMessage}};
    // Optional members are left out rather than sent as null or empty, so their presence alone
    // carries meaning.
    if (!error.errorDetails.empty())
        out["errorDetails"] = error.errorDetails;
    if (error.retryAfterSeconds)
        out["retryAfterSeconds"] = *error.retryAfterSeconds;
    // Replace, not throw, on bad UTF-8: messages can quote what a client sent.
    return out.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

} // namespace zb::services
