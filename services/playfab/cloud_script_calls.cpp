/*
 * Runs one named script function for a player and answers in the shape of a script result. The
 * request is read first, and only malformed fields end in an API error. An unknown name or a
 * refused order is still an ordinary result, with the reason in its "Error" member.
 */
#include "services/playfab/cloud_script_calls.h"

#include "services/playfab/json_request.h"
#include "services/playfab/order_tokens.h"

namespace zb::services::calls {
namespace {

// Has no "FunctionResult" member, so a reply carries either that or "Error".
nlohmann::json scriptError(const std::string& name, const std::string& error, const std::string& message) {
    return {{"FunctionName", name},
            {"Revision", 1},
            {"ExecutionTimeSeconds", 0.0},
            {"Logs", nlohmann::json::array()},
            {"Error", {{"Error", error}, {"Message", message}, {"StackTrace", ""}}}};
}

} // namespace

CallResult executeCloudScript(CallContext& c) {
    RequestReader in(c.body);
    std::string name = in.requiredString("FunctionName");
    const nlohmann::json* parameter = in.member("FunctionParameter");
    if (parameter && !parameter->is_null() && !parameter->is_object())
        in.fail("FunctionParameter", "must be an object");
    if (!in.ok())
        return in.error();
    if (name != "IssueOrderToken")
        return scriptError(name, "CloudScriptNotFound",
                           "No function named " + name + " was found to execute");

    // A missing or non-string entry becomes an empty string, so order_tokens::issue makes the
    // decision rather than the reader.
    auto member = [&](const char* key) -> std::string {
        if (!parameter || !parameter->is_object())
            return {};
        auto it = parameter->find(key);
        return it != parameter->end() && it->is_string() ? it->get<std::string>() : std::string();
    };
    std::string orderId = member("orderId");
    std::string productId = member("productId");
    std::string token;
    {
        // The inner block gives the connection back before the reply is built.
        auto db = c.db.write();
        token = order_tokens::issue(db, c.caller, orderId, productId, c.now);
        db.commit();
    }
    // An empty token is how issue reports a refusal.
    if (token.empty())
        return scriptError(name, "JavascriptException",
                           "The order could not be accepted (unknown pack or an order id already used)");
    // The lifetime is kept in milliseconds but sent in seconds, so 90000 would go out as 90.
    return nlohmann::json{
        {"FunctionName", name},
        {"Revision", 1},
        {"ExecutionTimeSeconds", 0.0},
        {"Logs", nlohmann::json::array()},
        {"FunctionResult",
         {{"orderToken", token}, {"expiresInSeconds", order_tokens::kLifetimeMillis / 1000}}}};
}

} // namespace zb::services::calls
