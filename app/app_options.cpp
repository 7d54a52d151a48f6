/*
 * Turns the argument list into an AppOptions record and supplies the help text. parseOptions walks
 * the arguments once from left to right; a flag sets a field, while an option with a value also
 * consumes the argument after it. The first bad argument puts a message in error and ends the
 * walk, so fields set before it keep their values and later arguments are not looked at. A caller
 * should therefore check error before using the other fields.
 */
#include "app/app_options.h"

#include <charconv>

namespace zb::app {
namespace {
// Succeeds only if the whole string is a number: for "12abc" stod stops after 2 of 5 characters,
// so the result is false. out may already have been written by then, so use it only after a true
// result.
bool toNumber(const std::string& s, double& out) {
    try {
        std::size_t used = 0;
        out = std::stod(s, &used);
        return used == s.size();
    } catch (...) {
        // stod throws both for text that is no number and for one out of a double's range; both
        // end up as a plain false.
        return false;
    }
}
} // namespace

AppOptions parseOptions(const std::vector<std::string>& args) {
    AppOptions o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Moves i on to the value, so the loop's own ++i then steps past it. The next argument is
        // taken as it stands, even if it begins with dashes.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                o.error = a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        double n = 0;
        if (a == "--gallery")
            o.gallery = true;
        else if (a == "--cards")
            o.cardsDemo = true;
        else if (a == "--test-mode")
            o.testMode = true;
        else if (a == "--headless")
            o.headless = true;
        else if (a == "--offscreen")
            o.offscreen = true;
        else if (a == "--software")
            o.software = true;
        else if (a == "--no-backend")
            o.embeddedBackend = false;
        else if (a == "--help" || a == "-h")
            o.help = true;
        else if (a == "--scene") {
            if (!value(o.firstScene))
                break;
        } else if (a == "--screenshot") {
            if (!value(o.screenshotPath))
                break;
        } else if (a == "--write-icon") {
            if (!value(o.iconPath))
                break;
        } else if (a == "--script") {
            if (!value(o.scriptPath))
                break;
        } else if (a == "--run-for") {
            if (!value(v) || !toNumber(v, n) || n < 0) {
                // Replaces the "needs a value" message that value() may just have set, so a
                // missing and a malformed number read the same.
                o.error = "--run-for needs a number of seconds";
                break;
            }
            o.runSeconds = n;
        } else if (a == "--seed") {
            if (!value(v) || !toNumber(v, n) || n < 0) {
                o.error = "--seed needs a whole number";
                break;
            }
            o.seed = unsigned(n);
        } else if (a == "--size") {
            if (!value(v)) {
                break;
            }
            auto x = v.find('x');
            double w = 0, h = 0;
            // For "1280x720" x is 4, which gives w = 1280 and h = 720. The npos test must come
            // first, because the substr calls rely on a found position. The limits 320x240 and
            // 8192x8192 are themselves accepted.
            if (x == std::string::npos || !toNumber(v.substr(0, x), w) || !toNumber(v.substr(x + 1), h) ||
                w < 320 || h < 240 || w > 8192 || h > 8192) {
                o.error = "--size needs WIDTHxHEIGHT, for example 1280x720";
                break;
            }
            o.width = int(w);
            o.height = int(h);
        } else {
            o.error = "unknown option " + a;
            break;
        }
    }
    return o;
}

std::string usage() {
    // Kept by hand beside parseOptions and the defaults in AppOptions: a new option or another
    // default size has to be changed here too.
    return "usage: zembro [options]\n"
           "With no options the game opens in a window with its local back-end.\n"
           "  --scene NAME        open this scene first (\"3.Solo\", \"4.Online\", ...)\n"
           "  --gallery           show every generated picture and widget, page by page\n"
           "  --cards             loop the card deals, strikes and red cards to watch the animations\n"
           "  --test-mode         table debug aid: object balls can be dragged to any place on the cloth\n"
           "  --size WxH          window size in pixels (default 1280x720)\n"
           "  --software          draw with SDL's software renderer, without OpenGL\n"
           "  --headless          no window and no pixels (scripted runs, tests)\n"
           "  --offscreen         draw real pixels without opening a window (screenshots)\n"
           "  --no-backend        do not start the local back-end (use one that already runs)\n"
           "  --script FILE       replay the injected input written in FILE (no first-visit help)\n"
           "  --screenshot PATH   write a PNG of the last frame before quitting\n"
           "  --run-for SECONDS   quit after this much real time\n"
           "  --seed N            seed the random source, for a repeatable game\n"
           "  --write-icon PATH   write the game's icon as a PNG file and quit\n"
           "  --help              this text\n";
}

} // namespace zb::app
