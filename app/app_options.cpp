#include "app/app_options.h"

#include <charconv>

namespace zb::app {
namespace {
bool toNumber(const std::string& s, double& out) {
    try {
        std::size_t used = 0;
        out = std::stod(s, &used);
        return used == s.size();
    } catch (...) {
        return false;
    }
}
} // namespace

AppOptions parseOptions(const std::vector<std::string>& args) {
    AppOptions o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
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
        } else if (a == "--script") {
            if (!value(o.scriptPath))
                break;
        } else if (a == "--run-for") {
            if (!value(v) || !toNumber(v, n) || n < 0) {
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
    return "usage: zembro [options]\n"
           "  --scene NAME        open this scene first (\"3.Solo\", \"4.Online\", ...)\n"
           "  --gallery           every generated picture and widget\n"
           "  --cards             the card deals, to watch the animations\n"
           "  --test-mode         table debug aid: place the cue ball anywhere\n"
           "  --size WxH          window size (default 1280x720)\n"
           "  --software          SDL's software renderer\n"
           "  --headless          no window (scripted runs)\n"
           "  --offscreen         real pixels without a window\n"
           "  --no-backend        do not start the embedded local back-end\n"
           "  --script FILE       replay injected input from FILE\n"
           "  --screenshot PATH   write a PNG of the last frame before quitting\n"
           "  --run-for SECONDS   quit after this much real time\n"
           "  --seed N            seed the random source\n";
}

} // namespace zb::app
