#pragma once
// Command-line options of the game executable.
#include <optional>
#include <string>
#include <vector>

namespace zb::app {

struct AppOptions {
    std::string firstScene;      // empty: the build's start scene
    bool gallery = false;        // --gallery: every generated picture and widget
    bool cardsDemo = false;      // --cards: the card deals, for watching the animations
    bool testMode = false;       // --test-mode: debug aid on the table (drag object balls freely)
    bool headless = false;       // --headless: no window, no pixels (scripted runs)
    bool offscreen = false;      // --offscreen: real pixels without a window
    bool software = false;       // --software: SDL's software renderer
    bool embeddedBackend = true; // --no-backend: do not start the local server
    int width = 1280, height = 720;
    double runSeconds = 0;        // --run-for S: quit after S seconds of real time
    std::string screenshotPath;   // --screenshot PATH: written before quitting
    std::string scriptPath;       // --script PATH: injected input, see input_script.h
    std::string iconPath;         // --write-icon PATH: write the game's icon as PNG and quit
    std::optional<unsigned> seed; // --seed N
    bool help = false;
    std::string error; // a bad option
};

AppOptions parseOptions(const std::vector<std::string>& args);
std::string usage();

} // namespace zb::app
