#pragma once
// How the renderer opens: a window, an offscreen surface or nothing, and the window's settings.
#include "platform/render/picture.h"
#include "platform/render/renderer_choice.h"

#include <string>

namespace zb {

enum class RenderBackend { Window, Offscreen, Headless };

struct RenderOptions {
    RenderBackend backend = RenderBackend::Window;
    int width = 1280;
    int height = 720;
    std::string title = "Zembro";
    bool resizable = true;
    bool fullscreen = false;
    bool vsync = true;
    // How the window draws (see renderer_choice.h); `software` forces the software path.
    RenderDriver driver = RenderDriver::Auto;
    bool software = false;
    // The window is made but not shown (screenshots in tests still work).
    bool hidden = false;
    // Colour of the letterbox bars and of anything no camera covers.
    Color clearColor = Color::black();
    // Frame-rate cap while animating when the display's rate is unknown.
    float fallbackRefreshHz = 60;
};

} // namespace zb
