/*
 * Process entry: turns the arguments into options, then takes the first case that applies: a usage
 * error (exit 2), help (0), writing the icon (0 or 1), or the game, whose status it returns.
 */
#include "app/app_options.h"
#include "app/art/app_icon_art.h"
#include "app/art/png.h"
#include "app/game_app.h"
#include "app/heap_trimmer.h"

#include <cstdio>

int main(int argc, char** argv) {
    // Comes before runGame(), so the cap already holds when the game runs.
    zb::app::limitAllocatorPools();
    std::vector<std::string> args(argv + 1, argv + argc);
    zb::app::AppOptions options = zb::app::parseOptions(args);
    if (!options.error.empty()) {
        std::fprintf(stderr, "zembro: %s\n%s", options.error.c_str(), zb::app::usage().c_str());
        return 2;
    }
    if (options.help) {
        std::printf("%s", zb::app::usage().c_str());
        return 0;
    }
    if (!options.iconPath.empty()) {
        if (zb::art::writePng(options.iconPath, zb::art::drawAppIcon()))
            return 0;
        std::fprintf(stderr, "zembro: cannot write %s\n", options.iconPath.c_str());
        return 1;
    }
    return zb::app::runGame(options);
}
