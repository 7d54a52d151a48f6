#pragma once
// The game process: settings, log, the engine with its facilities, the scenes, the embedded back-end.
#include "app/app_options.h"

namespace zb::app {

// Runs the game until the window closes (or the scripted run ends); returns the exit status.
int runGame(const AppOptions& options);

} // namespace zb::app
