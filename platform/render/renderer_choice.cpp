/*
 * Supplies the facts for choosing between OpenGL and software drawing: the requested driver,
 * whether a render node exists, and what the current GL context calls itself. The device check
 * needs no context; the renderer text does.
 */
#include "platform/render/renderer_choice.h"

#include <SDL.h>
#include <algorithm>
#include <array>
#include <cctype>
#include <filesystem>

namespace zb {
namespace {

std::string lower(std::string_view s) {
    std::string out(s);
    // The unsigned char parameter matters: std::tolower is undefined for negative values other
    // than EOF.
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return out;
}

} // namespace

RenderDriver renderDriverNamed(std::string_view name) {
    std::string n = lower(name);
    if (n == "software")
        return RenderDriver::Software;
    if (n == "opengl")
        return RenderDriver::OpenGL;
    return RenderDriver::Auto;
}

bool isSoftwareRasteriser(std::string_view glRenderer) {
    std::string r = lower(glRenderer);
    // Entries must be lower case, since they are searched for inside lowered text.
    static constexpr std::array<std::string_view, 4> kSoftware = {"llvmpipe", "softpipe", "swrast",
                                                                  "software rasterizer"};
    return std::any_of(kSoftware.begin(), kSoftware.end(),
                       [&](std::string_view s) { return r.find(s) != std::string::npos; });
}

bool hasGraphicsDevice() {
    std::error_code ec;
    // With the error code, a directory that cannot be opened gives an empty range, hence false,
    // instead of throwing.
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", ec))
        if (entry.path().filename().string().rfind("renderD", 0) == 0)
            return true;
    return false;
}

std::string currentGlRenderer() {
    using GetString = const unsigned char* (*)(unsigned int);
    constexpr unsigned int kGlRenderer = 0x1F01;
    // glGetString needs a current context, so this check comes first.
    if (!SDL_GL_GetCurrentContext())
        return {};
    auto get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* text = get ? get(kGlRenderer) : nullptr;
    return text ? reinterpret_cast<const char*>(text) : std::string();
}

} // namespace zb
