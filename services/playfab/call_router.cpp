/*
 * Takes one incoming call from its name to a finished reply. The name selects a table entry, which
 * says whether the call needs a session ticket and which handler serves it. The checks then run in
 * a fixed order: content type, ticket, rate limit, body, title id; the first one to fail ends the
 * call. What remains goes to the handler in a CallContext, and its result, like each earlier
 * refusal, passes through one function that fills in the reply. Exceptions thrown after the
 * content type check become an internal server error.
 */
#include "services/playfab/call_router.h"

#include "services/playfab/account_calls.h"
#include "services/playfab/cloud_script_calls.h"
#include "services/playfab/json_request.h"
#include "services/playfab/session_store.h"
#include "services/playfab/statistic_calls.h"
#include "services/playfab/user_data_calls.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <exception>

namespace zb::services {
namespace {

// The anonymous flag steers handle(): it decides which rate limit applies, whether a ticket is
// resolved and whether TitleId is demanded. A wrong flag on a new entry would open a call to
// callers without a ticket.
struct CallEntry {
    std::string_view name;
    bool anonymous; // takes TitleId in the body instead of a ticket
    CallHandler handler;
};

constexpr std::array kCalls = {
    CallEntry{"LoginWithCustomID", true, calls::loginWithCustomID},
    CallEntry{"LoginWithAndroidDeviceID", true, calls::loginWithAndroidDeviceID},
    CallEntry{"LoginWithIOSDeviceID", true, calls::loginWithIOSDeviceID},
    CallEntry{"LoginWithPlayFab", true, calls::loginWithPlayFab},
    CallEntry{"LoginWithEmailAddress", true, calls::loginWithEmailAddress},
    CallEntry{"RegisterPlayFabUser", true, calls::registerPlayFabUser},
    CallEntry{"SendAccountRecoveryEmail", true, calls::sendAccountRecoveryEmail},
    CallEntry{"GetAccountInfo", false, calls::getAccountInfo},
    CallEntry{"UpdateUserTitleDisplayName", false, calls::updateUserTitleDisplayName},
    CallEntry{"GetUserData", false, calls::getUserData},
    CallEntry{"UpdateUserData", false, calls::updateUserData},
    CallEntry{"GetPlayerStatistics", false, calls::getPlayerStatistics},
    CallEntry{"UpdatePlayerStatistics", false, calls::updatePlayerStatistics},
    CallEntry{"GetLeaderboard", false, calls::getLeaderboard},
    CallEntry{"GetLeaderboardAroundPlayer", false, calls::getLeaderboardAroundPlayer},
    CallEntry{"GetTitleData", false, calls::getTitleData},
    CallEntry{"ExecuteCloudScript", false, calls::executeCloudScript},
    CallEntry{"LinkCustomID", false, calls::linkCustomID},
    CallEntry{"UnlinkCustomID", false, calls::unlinkCustomID},
};

// Calls PlayFab's Client API does not have, served under /Local/ in the same envelope.
constexpr std::array kLocalCalls = {
    CallEntry{"SignOut", false, calls::signOut},
};

// Compares the media type without regard to case and allows parameters after it:
// "Application/JSON; charset=utf-8" passes, while "application/jsonp" fails on the character after
// the match.
bool isJsonContentType(std::string_view type) {
    constexpr std::string_view json = "application/json";
    if (type.size() < json.size())
        return false;
    for (std::size_t i = 0; i < json.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(type[i])) != json[i])
            return false;
    // The size test comes first, so the character after the match is read only when there is one.
    return type.size() == json.size() || type[json.size()] == ';' || type[json.size()] == ' ';
}

} // namespace

CallRouter::CallRouter(Database& db, const ServerSettings& settings, NowMillis now)
    : db_(db), settings_(settings), now_(std::move(now)) {}

CallReply CallRouter::handle(const IncomingCall& call) {
    CallReply reply;
    // Every return in handle() goes through here, so the envelope, the code and the headers always
    // agree. It fills the shared reply, which keeps a caller set earlier.
    auto finish = [&](const CallResult& result) {
        if (const auto* error = std::get_if<ApiError>(&result)) {
            reply.code = error->httpCode;
            reply.body = errorEnvelope(*error);
            if (error->retryAfterSeconds)
                reply.headers.emplace_back("Retry-After", std::to_string(*error->retryAfterSeconds));
        } else {
            reply.code = 200;
            reply.body = successEnvelope(std::get<nlohmann::json>(result));
        }
        // A client may ask for errors under HTTP 200. A throttled call then has httpStatus 200,
        // while reply.code and the body still say 429.
        reply.httpStatus = call.reportErrorAsSuccess ? 200 : reply.code;
        return reply;
    };

    auto find = [&](const auto& table) -> const CallEntry* {
        auto it =
            std::find_if(table.begin(), table.end(), [&](const CallEntry& e) { return e.name == call.call; });
        return it == table.end() ? nullptr : &*it;
    };
    // The two tables are searched separately, so a local call is not reachable under a Client API
    // name, nor the other way round. Names must match exactly, including case.
    const CallEntry* entry = call.local ? find(kLocalCalls) : find(kCalls);
    if (!entry)
        return finish(errors::unknownCall());
    if (!isJsonContentType(call.contentType))
        return finish(errors::invalidContentType());

    try {
        // The time is read once, so the ticket check, the rate limits and the handler all work
        // with the same instant.
        std::int64_t now = now_();
        const auto& rates = settings_.rateLimits;
        const std::string address = "address:" + addressKey(call.remoteAddress);
        if (!entry->anonymous) {
            std::optional<std::string> caller;
            if (call.authorization && !call.authorization->empty()) {
                // The read access ends with this block, so it is not still held when the handler
                // runs with the database.
                auto db = db_.read();
                caller = sessions::resolve(db, std::string(*call.authorization), now);
            }
            if (!caller) {
                // Guessing tickets is throttled like calls without one.
                if (auto wait = limiter_.take(address, rates.anonymousCallsPerAddress, now))
                    return finish(errors::rateLimited(*wait));
                return finish(call.authorization && !call.authorization->empty()
                                  ? errors::invalidSessionTicket()
                                  : errors::notAuthenticated());
            }
            // Set before the player's limit is checked, so even a throttled reply names its
            // caller.
            reply.caller = *caller;
            // A valid ticket is charged to the player and not to the address, so players behind
            // one address do not use up each other's allowance.
            if (auto wait = limiter_.take("player:" + *caller, rates.callsPerPlayer, now))
                return finish(errors::rateLimited(*wait));
        } else if (auto wait = limiter_.take(address, rates.anonymousCallsPerAddress, now)) {
            return finish(errors::rateLimited(*wait));
        }

        // Parsing waits until the limits have passed, so a throttled call costs no parsing.
        auto parsed = parseRequestBody(call.body);
        if (auto* error = std::get_if<ApiError>(&parsed))
            return finish(*error);
        const auto& body = std::get<nlohmann::json>(parsed);

        // Calls with a ticket skip this check. A wrong title id has already been charged to the
        // address by now.
        if (entry->anonymous) {
            RequestReader in(body);
            std::string titleId = in.requiredString("TitleId");
            if (!in.ok())
                return finish(in.error());
            if (titleId != settings_.titleId)
                return finish(errors::invalidTitleId());
        }

        // Reading the authorization is valid here, because a call that needs a ticket and lacks
        // one has already returned. The context refers to locals and to the reply, so a handler
        // must not keep it after returning.
        CallContext context{db_,
                            settings_,
                            now,
                            reply.caller,
                            body,
                            limiter_,
                            call.remoteAddress,
                            entry->anonymous ? std::string_view() : *call.authorization};
        return finish(entry->handler(context));
    } catch (const std::exception& e) {
        // The detail stays in the server's log; the client learns only that it failed.
        std::fprintf(stderr, "zembro-server: %.*s failed: %s\n", int(call.call.size()), call.call.data(),
                     e.what());
        return finish(errors::internalServerError());
    } catch (...) {
        // Something other than a std::exception was thrown, so there is no message to log, only
        // the call's name.
        std::fprintf(stderr, "zembro-server: %.*s failed\n", int(call.call.size()), call.call.data());
        return finish(errors::internalServerError());
    }
}

} // namespace zb::services
