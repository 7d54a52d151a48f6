/*
 * Converts between Picture and PNG files by way of temporary SDL surfaces in RGBA32, the byte
 * order used for Picture's pixels here. Failure comes back as false or an empty optional.
 */
#include "platform/render/picture_io.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <cstring>

namespace zb {

bool savePng(const Picture& picture, const std::string& path) {
    if (picture.empty())
        return false;
    // The surface borrows the picture's pixels without copying, hence the const_cast; freeing it
    // leaves them alone, and the picture must outlive it. Rows are packed, so the pitch is width *
    // 4.
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(picture.pixels.data()), picture.width,
                                           picture.height, 32, picture.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface)
        return false;
    bool ok = IMG_SavePNG(surface, path.c_str()) == 0;
    SDL_FreeSurface(surface);
    return ok;
}

std::optional<Picture> loadPng(const std::string& path) {
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded)
        return std::nullopt;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba)
        return std::nullopt;
    Picture out(rgba->w, rgba->h);
    // Copied row by row because SDL may pad its rows: pitch can exceed w * 4.
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(out.row(y), static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch,
                    std::size_t(rgba->w) * 4);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return out;
}

} // namespace zb
