#pragma once
// Ends the game like its window's close button when the process is asked to stop (SIGTERM, SIGINT) while
// it has no window to receive that request: a headless run under a script or a benchmark then stops at
// once instead of running out its time. A window gets these signals as its quit event already.
#include "platform/core/component.h"

namespace zb::app {

class QuitOnSignal : public Component {
public:
    // Catches SIGTERM and SIGINT from now on (for the rest of the process).
    static void install();
    // Whether one came since install() (tests).
    static bool requested();

    void update() override;
};

} // namespace zb::app
