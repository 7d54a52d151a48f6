#pragma once
// Which way a window is drawn. OpenGL pays off only on a real graphics device: Mesa's software rasterisers
// (llvmpipe, softpipe) draw the same frames at many times the CPU, memory and threads of the game's own
// software path, so that path is the default wherever OpenGL would not be accelerated.
#include <string>
#include <string_view>

namespace zb {

enum class RenderDriver {
    Auto,     // OpenGL on a real graphics device, software otherwise
    Software, // always SDL's software renderer, presented without OpenGL
    OpenGL,   // always OpenGL, even a software rasteriser
};

// "auto", "software", "opengl" (any case); anything else is Auto.
RenderDriver renderDriverNamed(std::string_view name);
// True for the GL_RENDERER text of a rasteriser that runs on the CPU.
bool isSoftwareRasteriser(std::string_view glRenderer);
// True when the machine has a graphics device that OpenGL could drive (a DRM render node).
bool hasGraphicsDevice();
// GL_RENDERER of the OpenGL context current on this thread; empty without one.
std::string currentGlRenderer();

} // namespace zb
