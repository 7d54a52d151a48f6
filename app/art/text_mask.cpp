#include "app/art/text_mask.h"

#include "platform/core/log.h"

#include <SDL_ttf.h>
#include <algorithm>
#include <cmath>
#include <fontconfig/fontconfig.h>
#include <map>
#include <mutex>
#include <string>
#include <utility>

namespace zb::art {

namespace {

std::string findFontFile(FcConfig* config, Typeface face, bool bold) {
    const char* family = face == Typeface::Serif     ? "Noto Serif"
                         : face == Typeface::Display ? "Noto Sans Display"
                                                     : "Noto Sans";
    std::string found;
    if (config) {
        FcPattern* pattern = FcPatternCreate();
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
        FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
        FcConfigSubstitute(config, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result = FcResultNoMatch;
        FcPattern* match = FcFontMatch(config, pattern, &result);
        FcChar8* file = nullptr;
        if (match && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file)
            found = reinterpret_cast<const char*>(file);
        if (match)
            FcPatternDestroy(match);
        FcPatternDestroy(pattern);
    }
    return found;
}

struct FontCache {
    std::mutex mutex;
    bool initialised = false;
    bool failed = false;
    std::map<std::pair<int, int>, TTF_Font*> fonts; // (face*2+bold, size) -> font
    std::map<int, std::string> files;
    FcConfig* config = nullptr;

    ~FontCache() {
        for (auto& [key, font] : fonts)
            if (font)
                TTF_CloseFont(font);
        if (initialised && !failed)
            TTF_Quit();
        if (config)
            FcConfigDestroy(config);
    }

    TTF_Font* get(Typeface face, bool bold, int size) {
        if (!initialised) {
            initialised = true;
            // TTF_Init counts its callers, so sharing it with the renderer's text is safe.
            if (TTF_Init() != 0) {
                failed = true;
                log::error(std::string("art: text unavailable: ") + TTF_GetError());
            }
        }
        if (failed)
            return nullptr;
        int key = int(face) * 2 + (bold ? 1 : 0);
        auto it = fonts.find({key, size});
        if (it != fonts.end())
            return it->second;
        auto f = files.find(key);
        if (f == files.end()) {
            // A private configuration, released with the cache, keeps fontconfig's globals untouched.
            if (!config)
                config = FcInitLoadConfigAndFonts();
            f = files.emplace(key, findFontFile(config, face, bold)).first;
        }
        TTF_Font* font = f->second.empty() ? nullptr : TTF_OpenFont(f->second.c_str(), size);
        if (!font) {
            log::error("art: cannot open font '" + f->second + "'");
        } else {
            TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
        }
        fonts[{key, size}] = font;
        return font;
    }
};

FontCache& cache() {
    static FontCache c;
    return c;
}

} // namespace

Mask textMask(std::string_view utf8, const TextStyle& style) {
    FontCache& c = cache();
    std::lock_guard lock(c.mutex);
    int size = std::max(4, int(std::lround(style.size)));
    TTF_Font* font = c.get(style.face, style.bold, size);
    if (!font || utf8.empty())
        return {};
    std::string text(utf8);
    SDL_Surface* rendered = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255});
    if (!rendered)
        return {};
    SDL_Surface* surface = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(rendered);
    if (!surface)
        return {};
    // Trim to the ink.
    int w = surface->w, h = surface->h;
    auto alphaAt = [&](int x, int y) {
        const auto* row =
            static_cast<const std::uint8_t*>(surface->pixels) + std::ptrdiff_t(y) * surface->pitch;
        return row[x * 4 + 3] / 255.0f;
    };
    int minX = w, minY = h, maxX = -1, maxY = -1;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (alphaAt(x, y) > 0.02f) {
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
                minY = std::min(minY, y);
                maxY = std::max(maxY, y);
            }
    Mask out;
    if (maxX >= minX) {
        out = Mask(maxX - minX + 1, maxY - minY + 1);
        for (int y = minY; y <= maxY; ++y)
            for (int x = minX; x <= maxX; ++x)
                out.at(x - minX, y - minY) = alphaAt(x, y);
    }
    SDL_FreeSurface(surface);
    return out;
}

float fitTextSize(std::string_view utf8, TextStyle style, float maxWidth, float maxHeight) {
    Mask probe = textMask(utf8, style);
    if (probe.width() == 0)
        return style.size;
    float k = std::min({1.0f, maxWidth / float(probe.width()), maxHeight / float(probe.height())});
    return std::max(4.0f, std::floor(style.size * k));
}

} // namespace zb::art
