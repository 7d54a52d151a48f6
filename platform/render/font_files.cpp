/*
 * Looks up a font file through fontconfig, opens it with SDL_ttf and renders single lines of text
 * into pictures. findFont() turns a query into a path and face index, which FontFace::open() loads
 * at a pixel size for renderLine() to use. Lookups share one configuration behind a mutex, and
 * releaseFontLookup() drops it until the next lookup loads it again. Failures come back as an
 * empty result or a null pointer, not as exceptions.
 */
#include "platform/render/font_files.h"

#include "platform/core/log.h"

#include <SDL2/SDL_ttf.h>
#include <cstring>
#include <fontconfig/fontconfig.h>
#include <mutex>

namespace zb {
namespace {

// One private fontconfig configuration for the process, loaded at the first lookup; a private one
// leaves fontconfig's globals to whoever else uses them.
struct FontConfig {
    // Guards config and loaded. get() and release() do not lock, so their callers must hold it.
    std::mutex mutex;
    FcConfig* config = nullptr;
    bool loaded = false;
    ~FontConfig() {
        if (config)
            FcConfigDestroy(config);
    }
    FcConfig* get() {
        if (!loaded) {
            // Set before the attempt, so a failed load is logged once and not retried on each
            // lookup until release() resets it.
            loaded = true;
            config = FcInitLoadConfigAndFonts();
            if (!config)
                log::error("text: fontconfig could not load its configuration");
        }
        return config;
    }
    void release() {
        if (config)
            FcConfigDestroy(config);
        config = nullptr;
        loaded = false;
    }
};

FontConfig& fontConfig() {
    static FontConfig c;
    return c;
}

} // namespace

void releaseFontLookup() {
    FontConfig& fc = fontConfig();
    std::lock_guard lock(fc.mutex);
    fc.release();
}

FontFile findFont(const FontQuery& query) {
    FontConfig& fc = fontConfig();
    std::lock_guard lock(fc.mutex);
    FontFile found;
    FcConfig* config = fc.get();
    if (!config)
        return found;
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(query.family.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, query.bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    // The pattern takes its own reference to the set, so this one is released separately at the
    // end.
    FcCharSet* need = nullptr;
    if (query.mustCover) {
        need = FcCharSetCreate();
        FcCharSetAddChar(need, query.mustCover);
        FcPatternAddCharSet(pattern, FC_CHARSET, need);
    }
    if (!query.language.empty())
        FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>(query.language.c_str()));
    // Fontconfig expects both substitutions, the configuration's rules first and then the
    // defaults, before a match is asked for.
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(config, pattern, &result);
    if (match) {
        FcCharSet* has = nullptr;
        // The matcher returns the closest font even when it lacks the wanted character, so
        // coverage is checked on the match itself.
        bool covers = !query.mustCover || (FcPatternGetCharSet(match, FC_CHARSET, 0, &has) == FcResultMatch &&
                                           FcCharSetHasChar(has, query.mustCover));
        FcChar8* path = nullptr;
        if (covers && FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch && path) {
            int index = 0;
            FcPatternGetInteger(match, FC_INDEX, 0, &index);
            // The path string belongs to the match, so it is copied out before the match is
            // destroyed.
            found.path = reinterpret_cast<const char*>(path);
            found.index = index;
        }
        FcPatternDestroy(match);
    }
    if (need)
        FcCharSetDestroy(need);
    FcPatternDestroy(pattern);
    return found;
}

// Must be created only after TTF_Init() has succeeded, because its destructor always calls
// TTF_Quit(). The font is closed first, while the library is still up.
struct FontFace::Impl {
    TTF_Font* font = nullptr;
    ~Impl() {
        if (font)
            TTF_CloseFont(font);
        TTF_Quit(); // TTF_Init counts its callers
    }
};

FontFace::FontFace(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
FontFace::~FontFace() = default;

std::unique_ptr<FontFace> FontFace::open(const FontFile& file, int pixelSize) {
    if (TTF_Init() != 0) {
        log::error(std::string("text: fonts unavailable: ") + TTF_GetError());
        return nullptr;
    }
    auto impl = std::make_unique<Impl>();
    // A file that was not found leaves the font null and takes the same failure path as one that
    // will not open.
    if (file.found())
        impl->font = TTF_OpenFontIndex(file.path.c_str(), pixelSize, file.index);
    if (!impl->font) {
        log::error("text: cannot open font '" + file.path + "'");
        return nullptr; // impl's destructor balances TTF_Init
    }
    TTF_SetFontHinting(impl->font, TTF_HINTING_LIGHT);
    return std::unique_ptr<FontFace>(new FontFace(std::move(impl)));
}

// Draws in white with the glyph coverage in alpha. Empty text or a failed step gives an empty
// picture.
Picture FontFace::renderLine(std::string_view utf8) const {
    if (utf8.empty())
        return {};
    // SDL_ttf needs a terminated string, which a string_view does not promise.
    std::string text(utf8);
    SDL_Surface* rendered = TTF_RenderUTF8_Blended(impl_->font, text.c_str(), SDL_Color{255, 255, 255, 255});
    if (!rendered)
        return {};
    // RGBA32 puts the bytes in R, G, B, A order on any machine. The first surface is freed before
    // the check, so a failed conversion leaks nothing.
    SDL_Surface* surface = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(rendered);
    if (!surface)
        return {};
    Picture out(surface->w, surface->h);
    // Copied row by row because a surface's pitch may be wider than its pixels, while the
    // picture's rows are packed at 4 bytes a pixel.
    for (int y = 0; y < surface->h; ++y)
        std::memcpy(out.pixels.data() + std::size_t(y) * std::size_t(surface->w) * 4,
                    static_cast<const std::uint8_t*>(surface->pixels) + std::ptrdiff_t(y) * surface->pitch,
                    std::size_t(surface->w) * 4);
    SDL_FreeSurface(surface);
    return out;
}

} // namespace zb
