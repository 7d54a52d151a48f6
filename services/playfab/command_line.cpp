/*
 * Turns the argument list into ServerSettings in one pass from left to right, starting from the
 * defaults and stopping at the first bad option. Small helpers check single values, and the title
 * data file is read only after the whole line has been accepted. The caller gets either complete
 * settings or none, so values stored before an error are dropped with the local copy.
 */
#include "services/playfab/command_line.h"

#include "services/playfab/json_request.h"

#include <charconv>
#include <fstream>
#include <sstream>

namespace zb::services {
namespace {

// Accepts text only if all of it is one decimal number within low and high, both included. For
// "12x" the parse stops at the x, so p is not the end and the result is false; empty text, a
// leading plus sign and overflow fail too. `out` may have been written even when the result is
// false, so use it only after true.
bool toInt(const std::string& text, long long low, long long high, long long& out) {
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && p == text.data() + text.size() && out >= low && out <= high;
}

// Fills `out` entry by entry, so a failure halfway leaves the earlier entries in it;
// parseCommandLine then discards the settings that hold them.
bool loadTitleData(const std::string& path, std::map<std::string, std::string>& out, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read the title data file " + path;
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    // Using the request body parser gives the file the same rules: a JSON object at the top and
    // the same nesting limit.
    auto parsed = parseRequestBody(text.str());
    if (auto* e = std::get_if<ApiError>(&parsed)) {
        error = path + ": " + e->errorMessage;
        return false;
    }
    for (const auto& [key, value] : std::get<nlohmann::json>(parsed).items()) {
        // Values are kept as text, so a number or nested object has to be written as a quoted
        // string in the file.
        if (!value.is_string()) {
            error = path + ": the value of " + key + " is not a string";
            return false;
        }
        out[key] = value.get<std::string>();
    }
    return true;
}

// Splits at the first equals sign: "kills=Max" has it at position 5, giving the name "kills" and
// the method "Max". "=Max" is refused because the name would be empty, and "a=b=Sum" because
// "b=Sum" is no method. Methods are case-sensitive, and naming a statistic again replaces its
// earlier method.
bool aggregation(const std::string& option, ServerSettings& s) {
    auto eq = option.find('=');
    if (eq == std::string::npos || eq == 0)
        return false;
    std::string name = option.substr(0, eq), method = option.substr(eq + 1);
    if (method == "Last")
        s.aggregations[name] = Aggregation::Last;
    else if (method == "Max")
        s.aggregations[name] = Aggregation::Max;
    else if (method == "Min")
        s.aggregations[name] = Aggregation::Min;
    else if (method == "Sum")
        s.aggregations[name] = Aggregation::Sum;
    else
        return false;
    return true;
}

} // namespace

std::string usage() {
    return "usage: zembro-server --db PATH --title-id ID [options]\n"
           "  --port N                  port on 127.0.0.1 (0, the default: any free port)\n"
           "  --db PATH                 the SQLite file (created if missing)\n"
           "  --title-id ID             the title this server answers for\n"
           "  --pbkdf2-iterations N     password hash iterations (default 600000, at least 100000)\n"
           "  --player-rate N           calls a second per player, bursts of 2N (default 100; 0: no limit)\n"
           "  --address-rate N          calls a second without a valid ticket per address (default 50)\n"
           "  --ticket-lifetime S       session ticket lifetime in seconds (default 86400)\n"
           "  --title-data FILE         JSON object of title data (key -> text)\n"
           "  --statistic NAME=METHOD   aggregation of a statistic: Last (default), Max, Min or Sum\n"
           "  --max-body BYTES          largest request body (default 1048576)\n"
           "  --threads N               worker threads that run calls (default 4)\n"
           "  --idle-timeout S          seconds an idle connection is kept (default 2)\n"
           "  --sync normal|full        SQLite synchronous mode in WAL (default normal)\n"
           "  --log-requests            one line per call on stderr\n"
           "  --set-password NAME       give the account with this user name or e-mail the password read\n"
           "                            from standard input, sign out its sessions, and end\n"
           "Prints \"listening <port>\" on stdout once it accepts connections.\n";
}

// A repeated option overwrites its earlier value, except that --statistic adds one entry per name.
std::optional<ServerSettings> parseCommandLine(const std::vector<std::string>& args, std::string& error) {
    ServerSettings s;
    std::string titleDataPath;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& flag = args[i];
        // The one option without a value, so it must be handled before the check for a following
        // argument.
        if (flag == "--log-requests") {
            s.logRequests = true;
            continue;
        }
        if (i + 1 >= args.size()) {
            // A closing --help leaves the error empty, which sets it apart from a real mistake.
            error = flag == "--help" ? "" : "missing value after " + flag;
            return std::nullopt;
        }
        // Steps over the value, so the next round starts at the following option even if this
        // value begins with dashes.
        const std::string& value = args[++i];
        long long n = 0;
        bool ok = true;
        // The comma expression stores the number only after toInt succeeds and yields true
        // whatever the number is; port 0 would otherwise count as a failure.
        if (flag == "--port")
            ok = toInt(value, 0, 65535, n) && (s.port = int(n), true);
        else if (flag == "--db")
            s.databasePath = value;
        else if (flag == "--title-id")
            s.titleId = value;
        else if (flag == "--pbkdf2-iterations") {
            // The range starts at 1 so that a count that is merely too low reaches the fuller
            // message below instead of "bad value".
            ok = toInt(value, 1, 100000000, n) && (s.pbkdf2Iterations = int(n), true);
            if (ok && n < kMinPbkdf2Iterations) {
                error = "--pbkdf2-iterations must be at least " + std::to_string(kMinPbkdf2Iterations) +
                        " (the default is 600000): fewer make stored passwords cheap to guess";
                return std::nullopt;
            }
        } else if (flag == "--player-rate" || flag == "--address-rate") {
            ok = toInt(value, 0, 1000000, n);
            auto& rule =
                flag == "--player-rate" ? s.rateLimits.callsPerPlayer : s.rateLimits.anonymousCallsPerAddress;
            // The second number is the burst: 100 gives {100, 200}, and 0 gives {0, 0}, which
            // usage() describes as no limit.
            rule = {double(n), double(2 * n)};
        } else if (flag == "--ticket-lifetime")
            ok = toInt(value, 1, 365LL * 24 * 3600, n) && (s.ticketLifetimeSeconds = n, true);
        else if (flag == "--title-data")
            titleDataPath = value;
        else if (flag == "--statistic")
            ok = aggregation(value, s);
        else if (flag == "--max-body")
            ok = toInt(value, 1024, 64LL << 20, n) && (s.maxBodyBytes = std::size_t(n), true);
        else if (flag == "--threads")
            ok = toInt(value, 1, 64, n) && (s.workerThreads = int(n), true);
        else if (flag == "--idle-timeout")
            ok = toInt(value, 1, 3600, n) && (s.idleTimeoutSeconds = int(n), true);
        else if (flag == "--sync" && (value == "normal" || value == "full"))
            s.durability = value == "full" ? Durability::Full : Durability::Normal;
        else {
            // Also reached by --sync with a value other than normal or full, which is why the
            // value is part of the message.
            error = "unknown option " + flag + " " + value;
            return std::nullopt;
        }
        if (!ok) {
            error = "bad value for " + flag + ": " + value;
            return std::nullopt;
        }
    }
    if (s.databasePath.empty() || s.titleId.empty()) {
        error = "--db and --title-id are required";
        return std::nullopt;
    }
    if (!titleDataPath.empty() && !loadTitleData(titleDataPath, s.titleData, error))
        return std::nullopt;
    return s;
}

} // namespace zb::services
