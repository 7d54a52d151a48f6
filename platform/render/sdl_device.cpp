/*
 * Draws pictures, rectangles and triangles through an SDL renderer, keeping a cache of textures
 * and ready-made copies (shrunk, resized, turned or tinted) keyed by picture and shape. An image
 * draw first looks for a copy that maps one to one onto frame pixels, and falls back to letting
 * SDL scale a half-size level. When the frame is a software surface, such copies are blended into
 * it directly, after SDL's queued draws are flushed to keep the order. The frame counter drives
 * both the choice of making a copy and the eviction of idle ones, so endFrame must run once per
 * frame.
 */
#include "platform/render/sdl_device.h"

#include "platform/render/image_ops.h"
#include "platform/render/soft_raster.h"

#include <SDL2/SDL.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <cmath>
#include <cstddef>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace zb {
namespace {

// The kind also sets how long an idle entry lives: endFrame keeps Base and Mip far longer than the
// other three.
enum class Kind : std::uint8_t { Base, Mip, Exact, Turned, Tinted };

// Names one cached texture. The picture's version is left out on purpose: it sits in Texture, so a
// changed picture overwrites its old entry instead of adding a second one. Fields a kind does not
// use must keep their defaults, because equality compares all of them.
struct Key {
    std::uint64_t serial = 0;
    Kind kind = Kind::Base;
    int level = 0; // mip level
    int w = 0, h = 0;
    int angle = 0; // tenths of a degree
    // Bit 0 is the horizontal flip, bit 1 the vertical. Set only for Turned copies, where the
    // mirroring is baked in; the other kinds are mirrored while drawing and share one copy.
    int flips = 0;
    PixelRect region;
    std::uint32_t tint = 0xffffffffu; // baked into the copy
    bool operator==(const Key&) const = default;
};

struct KeyHash {
    std::size_t operator()(const Key& k) const {
        std::uint64_t h = k.serial * 0x9E3779B97F4A7C15ull;
        auto mixIn = [&](std::uint64_t v) { h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2); };
        mixIn(std::uint64_t(k.kind));
        mixIn(std::uint64_t(k.level));
        // Casting to 32 bits before widening stops a negative value from spreading its sign bits
        // over the other half of the word.
        mixIn(std::uint64_t(std::uint32_t(k.w)) << 32 | std::uint32_t(k.h));
        mixIn(std::uint64_t(std::uint32_t(k.angle)) << 8 | std::uint64_t(k.flips));
        mixIn(std::uint64_t(std::uint32_t(k.region.x)) << 32 | std::uint32_t(k.region.y));
        mixIn(std::uint64_t(std::uint32_t(k.region.width)) << 32 | std::uint32_t(k.region.height));
        mixIn(k.tint);
        return std::size_t(h);
    }
};

// A picture ready to draw: premultiplied ARGB pixels for our own blits into a software frame, and an SDL
// texture (made when first needed) for everything SDL draws.
struct Texture {
    // Owned by the cache entry: whoever erases an entry must destroy this first, since Texture has
    // no destructor of its own.
    SDL_Texture* texture = nullptr;
    // Filled only when drawing into a software frame, and empty otherwise; draw() uses that to
    // tell whether its own blit is possible.
    std::vector<std::uint32_t> premul;
    int w = 0, h = 0;
    bool opaque = false;
    // Version of the source picture, also for derived copies; a mismatch makes the next lookup
    // rebuild the entry.
    std::uint64_t version = 0;
    std::uint64_t lastUsed = 0;
};

std::uint32_t packTint(const ImageDraw& d) {
    // Red is in the top byte and alpha in the lowest, unlike the ARGB pixels. Full white,
    // 0xffffffff, means no tint throughout this code.
    return std::uint32_t(d.r) << 24 | std::uint32_t(d.g) << 16 | std::uint32_t(d.b) << 8 | d.a;
}

// The tint multiplied into the pixels, so the draw needs no colour modulation.
Picture baked(Picture p, std::uint32_t tint) {
    if (tint == 0xffffffffu)
        return p;
    // Same order as the picture's bytes: red, green, blue, alpha. Adding 127 rounds to nearest, so
    // 200 tinted by 128 is 25727 / 255 = 100.
    std::uint32_t m[4] = {tint >> 24, (tint >> 16) & 0xff, (tint >> 8) & 0xff, tint & 0xff};
    for (std::size_t i = 0; i < p.pixels.size(); i += 4)
        for (std::size_t k = 0; k < 4; ++k)
            p.pixels[i + k] = std::uint8_t((std::uint32_t(p.pixels[i + k]) * m[k] + 127) / 255);
    return p;
}

SDL_BlendMode sdlBlend(BlendMode b) {
    switch (b) {
    case BlendMode::Additive:
        return SDL_BLENDMODE_ADD;
    case BlendMode::Opaque:
        return SDL_BLENDMODE_NONE;
    default:
        return SDL_BLENDMODE_BLEND;
    }
}

inline std::uint32_t div255(std::uint32_t x) {
    // Division by 255 rounded down, without a divide, for products of two bytes: 255 * 255 gives
    // (65025 + 1 + 254) >> 8 = 255, and 254 gives 0.
    return (x + 1 + (x >> 8)) >> 8;
}

// dst = src + dst * (1 - src alpha), on premultiplied ARGB over an opaque frame.
inline std::uint32_t over(std::uint32_t s, std::uint32_t d) {
    std::uint32_t a = s >> 24;
    if (a == 255)
        return s;
    if (a == 0)
        return d;
    std::uint32_t ia = 255 - a;
    // Red and blue are scaled together, each with 16 bits of room, and rounded to nearest: 200
    // under a source alpha of 128 becomes 200 * 127 = 25400, then (25528 + 99) >> 8 = 100. The
    // final sum cannot carry into the next channel, because a premultiplied colour is at most its
    // alpha and the scaled frame value at most 255 minus alpha.
    std::uint32_t rb = (d & 0x00ff00ffu) * ia + 0x00800080u;
    rb = ((rb + ((rb >> 8) & 0x00ff00ffu)) >> 8) & 0x00ff00ffu;
    std::uint32_t g = (d & 0x0000ff00u) * ia + 0x00008000u;
    g = ((g + ((g >> 8) & 0x0000ff00u)) >> 8) & 0x0000ff00u;
    return 0xff000000u | ((s & 0x00ffffffu) + rb + g);
}

// A row of premultiplied pixels over the frame; four at a time where SSE2 is there (every x86-64).
void overRow(std::uint32_t* out, const std::uint32_t* in, int n) {
    // The vector loop takes whole groups of four and the scalar loop the rest: 10 pixels are two
    // groups and two singles. Both round the same way, so no seam shows where they meet.
    int i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128(), c255 = _mm_set1_epi32(255), c128 = _mm_set1_epi16(128);
    const __m128i opaque = _mm_set1_epi32(int(0xff000000u));
    for (; i + 4 <= n; i += 4) {
        __m128i src = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
        __m128i dst = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out + i));
        __m128i ia = _mm_sub_epi32(c255, _mm_srli_epi32(src, 24));
        // Copies the inverse alpha into both 16-bit halves of its lane; the unpacks below then
        // double the lanes, giving one multiplier for each of a pixel's four channels.
        ia = _mm_or_si128(ia, _mm_slli_epi32(ia, 16));
        __m128i iaLo = _mm_unpacklo_epi32(ia, ia), iaHi = _mm_unpackhi_epi32(ia, ia);
        __m128i lo = _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(dst, zero), iaLo), c128);
        __m128i hi = _mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(dst, zero), iaHi), c128);
        lo = _mm_srli_epi16(_mm_add_epi16(lo, _mm_srli_epi16(lo, 8)), 8);
        hi = _mm_srli_epi16(_mm_add_epi16(hi, _mm_srli_epi16(hi, 8)), 8);
        __m128i blended = _mm_add_epi8(src, _mm_packus_epi16(lo, hi));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_or_si128(blended, opaque));
    }
#endif
    for (; i < n; ++i)
        out[i] = over(in[i], out[i]);
}

inline std::uint32_t add(std::uint32_t s, std::uint32_t d) {
    // Each channel stops at 255 instead of wrapping: 250 + 10 gives 255. Source alpha needs no
    // multiply here, as it is already in the premultiplied colour.
    std::uint32_t out = 0xff000000u;
    for (int shift = 0; shift < 24; shift += 8)
        out |= std::min<std::uint32_t>(255, ((s >> shift) & 0xff) + ((d >> shift) & 0xff)) << shift;
    return out;
}

// A premultiplied pixel scaled by a tint (colour and alpha modulation).
inline std::uint32_t modulate(std::uint32_t s, std::uint32_t tint) {
    // Tint alpha scales the colours as well as the alpha, which keeps the pixel premultiplied. A
    // channel of 200 with tint 128 and tint alpha 128 goes to 100, then to 50.
    std::uint32_t ta = tint & 0xff;
    std::uint32_t a = div255((s >> 24) * ta);
    std::uint32_t r = div255(div255(((s >> 16) & 0xff) * (tint >> 24)) * ta);
    std::uint32_t g = div255(div255(((s >> 8) & 0xff) * ((tint >> 16) & 0xff)) * ta);
    std::uint32_t b = div255(div255((s & 0xff) * ((tint >> 8) & 0xff)) * ta);
    return a << 24 | r << 16 | g << 8 | b;
}

} // namespace

struct SdlDevice::Impl {
    SDL_Renderer* renderer;
    // Set only when the frame is a software surface; its presence is what software() reports.
    std::function<SDL_Surface*()> surface;
    std::optional<PixelRect> clip;
    std::uint64_t frame = 1;
    std::unordered_map<Key, Texture, KeyHash> textures;
    // Lets wantsVariant() recognise a picture's first frame; emptied by endFrame when it grows too
    // large.
    std::unordered_map<std::uint64_t, std::uint64_t> seen; // serial -> frame first drawn
    // Copies asked for in the last frame and in this one, whether or not they were made; endFrame
    // swaps them.
    std::unordered_set<Key, KeyHash> previousVariants, currentVariants;
    // Scratch memory shared by sdlTexture(), upload() and blit(). Each call overwrites it, so
    // nothing may keep a pointer into it.
    std::vector<std::uint32_t> staging;
    // Points at the owning device's counters. The constructor must set it before the first upload,
    // which counts without a null check.
    DrawStats* stats = nullptr;

    // Destroying textures needs the SDL renderer they belong to, so the device has to go before
    // that renderer does.
    ~Impl() {
        for (auto& [k, t] : textures)
            if (t.texture)
                SDL_DestroyTexture(t.texture);
    }

    bool software() const { return bool(surface); }

    SDL_Texture* sdlTexture(Texture& t) {
        // Outside software mode upload() has already made the texture, so the conversion below
        // runs only for entries that hold premultiplied pixels.
        if (t.texture)
            return t.texture;
        t.texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, t.w, t.h);
        if (!t.texture)
            return nullptr;
        // SDL blends straight alpha: undo the premultiplication.
        staging.resize(t.premul.size());
        for (std::size_t i = 0; i < staging.size(); ++i) {
            std::uint32_t s = t.premul[i], a = s >> 24;
            if (a == 0 || a == 255) {
                staging[i] = a == 0 ? 0 : s;
                continue;
            }
            // Rounded division, capped at 255. The round trip can lose a step: 200 at alpha 128
            // was stored as 100 and comes back as (25500 + 64) / 128 = 199.
            auto un = [&](std::uint32_t c) { return std::min<std::uint32_t>(255, (c * 255 + a / 2) / a); };
            staging[i] = a << 24 | un((s >> 16) & 0xff) << 16 | un((s >> 8) & 0xff) << 8 | un(s & 0xff);
        }
        SDL_UpdateTexture(t.texture, nullptr, staging.data(), t.w * 4);
        stats->textureUploads++;
        return t.texture;
    }

    bool upload(Texture& t, const Picture& p) {
        // A static texture cannot change size, so a picture with new dimensions needs a new one.
        if (t.texture && (t.w != p.width || t.h != p.height)) {
            SDL_DestroyTexture(t.texture);
            t.texture = nullptr;
        }
        t.w = p.width;
        t.h = p.height;
        std::size_t n = std::size_t(p.width) * std::size_t(p.height);
        bool opaque = true;
        const std::uint8_t* s = p.pixels.data();
        // In software mode only the premultiplied pixels are kept and this cannot return false;
        // the SDL texture waits until sdlTexture() is asked for it. Otherwise the pixels go
        // straight to SDL with straight alpha.
        if (software()) {
            t.premul.resize(n);
            for (std::size_t i = 0; i < n; ++i, s += 4) {
                std::uint32_t a = s[3];
                t.premul[i] = a << 24 | div255(s[0] * a) << 16 | div255(s[1] * a) << 8 | div255(s[2] * a);
                opaque = opaque && a == 255;
            }
            if (t.texture) {
                SDL_DestroyTexture(t.texture); // remade from the new pixels when SDL needs it
                t.texture = nullptr;
            }
        } else {
            if (!t.texture)
                t.texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                              p.width, p.height);
            if (!t.texture)
                return false;
            staging.resize(n);
            for (std::size_t i = 0; i < n; ++i, s += 4) {
                staging[i] =
                    std::uint32_t(s[3]) << 24 | std::uint32_t(s[0]) << 16 | std::uint32_t(s[1]) << 8 | s[2];
                opaque = opaque && s[3] == 255;
            }
            SDL_UpdateTexture(t.texture, nullptr, staging.data(), p.width * 4);
        }
        t.opaque = opaque;
        t.version = p.version();
        stats->textureUploads++;
        return true;
    }

    Texture* base(const Picture& p) {
        Key k{p.serial(), Kind::Base};
        // The lookup inserts an empty entry when there is none, so a failed upload has to erase it
        // again. The returned pointer survives later insertions, but not the erasing of its entry.
        Texture& t = textures[k];
        t.lastUsed = frame;
        if ((!t.texture && t.premul.empty()) || t.version != p.version() || t.w != p.width || t.h != p.height)
            if (!upload(t, p)) {
                textures.erase(k);
                return nullptr;
            }
        return &t;
    }

    // Level `level` of the picture's half-size chain (level 0 is the picture).
    Texture* mip(const Picture& p, int level) {
        if (level <= 0)
            return base(p);
        Key k{p.serial(), Kind::Mip, level};
        auto it = textures.find(k);
        if (it != textures.end() && it->second.version == p.version()) {
            it->second.lastUsed = frame;
            return &it->second;
        }
        // Each level is halved from the full picture rather than from a cached level: level 2
        // costs two halvings even when level 1 is cached.
        Picture current = downsampleHalf(p);
        for (int i = 1; i < level; ++i)
            current = downsampleHalf(current);
        Texture& t = textures[k];
        t.lastUsed = frame;
        if (!upload(t, current)) {
            textures.erase(k);
            return nullptr;
        }
        // upload() stored the shrunken copy's own version; the check above compares with the
        // source picture's, so that one must replace it.
        t.version = p.version();
        return &t;
    }

    template <class Make> Texture* variant(const Key& k, const Picture& p, Make make) {
        // `make` runs only on a miss, so the key must hold everything that `make` depends on;
        // otherwise a stale copy would be returned.
        auto it = textures.find(k);
        if (it != textures.end() && it->second.version == p.version()) {
            it->second.lastUsed = frame;
            return &it->second;
        }
        Picture made = make();
        Texture& t = textures[k];
        t.lastUsed = frame;
        if (!upload(t, made)) {
            textures.erase(k);
            return nullptr;
        }
        t.version = p.version();
        return &t;
    }

    // A resampled copy pays off unless the size changes every frame (an animation).
    bool wantsVariant(const Key& k) {
        // Recorded even when the answer is no, so asking for the same copy again next frame
        // succeeds. A picture first met in frame 10 gets its copy at once; a new size in frame 11
        // is refused, and the same size in frame 12 is accepted.
        currentVariants.insert(k);
        if (previousVariants.count(k) || textures.count(k))
            return true;
        auto [it, fresh] = seen.emplace(k.serial, frame);
        return fresh || it->second == frame;
    }

    void prepare(SDL_Texture* tex, const Texture& t, const ImageDraw& d, bool tintBaked) {
        std::uint8_t r = tintBaked ? 255 : d.r, g = tintBaked ? 255 : d.g, b = tintBaked ? 255 : d.b;
        std::uint8_t a = tintBaked ? 255 : d.a;
        // These settings stay on the SDL texture between draws, so they are set each time, even to
        // neutral values. An opaque picture at full alpha skips blending, which would give the
        // same pixels.
        SDL_SetTextureColorMod(tex, r, g, b);
        SDL_SetTextureAlphaMod(tex, a);
        SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
        SDL_BlendMode mode = sdlBlend(d.blend);
        if (d.blend == BlendMode::Alpha && t.opaque && a == 255)
            mode = SDL_BLENDMODE_NONE;
        SDL_SetTextureBlendMode(tex, mode);
    }

    // The software frame, with SDL's queued draws done, or null.
    SDL_Surface* frameSurface() {
        if (!surface)
            return nullptr;
        SDL_Surface* s = surface();
        // Both accepted formats keep red, green and blue in the same bits, so the pixel code
        // serves either. For other formats null sends the caller to SDL.
        if (!s || s->format->BytesPerPixel != 4 ||
            (s->format->format != SDL_PIXELFORMAT_ARGB8888 && s->format->format != SDL_PIXELFORMAT_RGB888))
            return nullptr;
        SDL_RenderFlush(renderer); // earlier draws still queued in the renderer land first
        return s;
    }

    PixelRect clipIn(const SDL_Surface* s) const {
        // Overlap of the clip and the surface, never with negative size: a clip at x -5 with width
        // 20 becomes x 0 with width 15. The pixel writes rely on this to stay inside the surface.
        PixelRect c = clip.value_or(PixelRect{0, 0, s->w, s->h});
        int x0 = std::max(c.x, 0), y0 = std::max(c.y, 0);
        int x1 = std::min(c.x + c.width, s->w), y1 = std::min(c.y + c.height, s->h);
        return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    }

    // One picture pixel per frame pixel, straight into the software frame.
    void blit(SDL_Surface* s, const Texture& t, SDL_Rect src, int dx, int dy, bool flipX, bool flipY,
              std::uint32_t tint, BlendMode blend) {
        PixelRect c = clipIn(s);
        int x0 = std::max(dx, c.x), y0 = std::max(dy, c.y);
        int x1 = std::min(dx + src.w, c.x + c.width), y1 = std::min(dy + src.h, c.y + c.height);
        if (x0 >= x1 || y0 >= y1)
            return;
        SDL_LockSurface(s);
        auto* frame = static_cast<std::uint32_t*>(s->pixels);
        // SDL gives the pitch in bytes; the row arithmetic below counts 4-byte pixels.
        int pitch = s->pitch / 4;
        bool plain = tint == 0xffffffffu;
        int n = x1 - x0;
        std::vector<std::uint32_t>& row = staging;
        row.resize(std::size_t(n));
        for (int y = y0; y < y1; ++y) {
            // Rows are counted from the unclipped top, so clipping cuts the picture instead of
            // shifting it. With 10 rows flipped, the first frame row reads source row 9.
            int sy = src.y + (flipY ? src.h - 1 - (y - dy) : (y - dy));
            const std::uint32_t* in = t.premul.data() + std::ptrdiff_t(sy) * t.w + src.x;
            std::uint32_t* out = frame + std::ptrdiff_t(y) * pitch + x0;
            // The source row in frame order (mirrored and tinted when asked).
            const std::uint32_t* line = in + (x0 - dx);
            // Only a mirrored or tinted row is copied to scratch. With a width of 8 and 3 columns
            // clipped on the left, a mirrored row starts at column 8 - 1 - 3 = 4.
            if (flipX || !plain) {
                for (int i = 0; i < n; ++i) {
                    int sx = flipX ? src.w - 1 - (x0 - dx + i) : (x0 - dx + i);
                    row[std::size_t(i)] = plain ? in[sx] : modulate(in[sx], tint);
                }
                line = row.data();
            }
            if (blend == BlendMode::Opaque) {
                // Not memcpy: its "rep movsb" runs several times slower here for some buffer placements.
                for (int i = 0; i < n; ++i)
                    out[i] = line[i] | 0xff000000u;
            } else if (blend == BlendMode::Additive) {
                for (int i = 0; i < n; ++i)
                    out[i] = add(line[i], out[i]);
            } else {
                overRow(out, line, n);
            }
        }
        SDL_UnlockSurface(s);
    }

    // Draws `t` (its `src` part) into `dst`: our own blit when it is one to one in a software frame.
    void draw(Texture& t, SDL_Rect src, SDL_FRect dst, double angle, bool flipX, bool flipY,
              const ImageDraw& d, bool tintBaked) {
        // Unturned and within a hundredth of a pixel of the source size, so no filtering is
        // needed. Everything else, and frames without a usable surface, goes through SDL, which
        // turns the picture about the middle of `dst`.
        bool oneToOne =
            angle == 0 && std::abs(dst.w - float(src.w)) < 0.01f && std::abs(dst.h - float(src.h)) < 0.01f;
        if (oneToOne && !t.premul.empty())
            if (SDL_Surface* s = frameSurface()) {
                std::uint32_t tint = tintBaked ? 0xffffffffu : packTint(d);
                blit(s, t, src, int(std::lround(dst.x)), int(std::lround(dst.y)), flipX, flipY, tint,
                     d.blend == BlendMode::Alpha && t.opaque && (tint & 0xff) == 255 ? BlendMode::Opaque
                                                                                     : d.blend);
                return;
            }
        SDL_Texture* tex = sdlTexture(t);
        if (!tex)
            return;
        prepare(tex, t, d, tintBaked);
        SDL_RenderCopyExF(
            renderer, tex, &src, &dst, angle, nullptr,
            SDL_RendererFlip((flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0)));
    }
};

SdlDevice::SdlDevice(SDL_Renderer* renderer, std::function<SDL_Surface*()> softwareSurface)
    : impl_(std::make_unique<Impl>()) {
    impl_->renderer = renderer;
    impl_->surface = std::move(softwareSurface);
    impl_->stats = &stats_;
}

SdlDevice::~SdlDevice() = default;

void SdlDevice::beginFrame() {
    stats_ = {};
}

void SdlDevice::endFrame() {
    // Call after the frame's last draw: the swap makes this frame's requests the previous ones,
    // and the counter moves on only at the end.
    Impl& m = *impl_;
    m.previousVariants.swap(m.currentVariants);
    m.currentVariants.clear();
    // Textures not drawn for a while go; resampled copies sooner than the pictures themselves.
    for (auto it = m.textures.begin(); it != m.textures.end();) {
        std::uint64_t idle = m.frame - it->second.lastUsed;
        // Idle time in frames. An entry last used in frame 100 is dropped at the end of frame 221
        // if it is a resampled or tinted copy, and of frame 1001 if it is a picture or a half-size
        // level.
        bool old = it->first.kind == Kind::Base || it->first.kind == Kind::Mip ? idle > 900 : idle > 120;
        if (old) {
            if (it->second.texture)
                SDL_DestroyTexture(it->second.texture);
            it = m.textures.erase(it);
        } else {
            ++it;
        }
    }
    // Bounds the memory. Pictures forgotten here simply count as new on their next request.
    if (m.seen.size() > 8192)
        m.seen.clear();
    ++m.frame;
}

void SdlDevice::releaseUndrawn() {
    Impl& m = *impl_;
    for (auto it = m.textures.begin(); it != m.textures.end();) {
        // Meant to run between frames, when the counter is already one ahead: with the counter at
        // 51, textures used in frame 50 stay and those from 49 go.
        if (it->second.lastUsed + 1 < m.frame) {
            if (it->second.texture)
                SDL_DestroyTexture(it->second.texture);
            it = m.textures.erase(it);
        } else {
            ++it;
        }
    }
    m.previousVariants.clear();
}

std::size_t SdlDevice::textureCount() const {
    return impl_->textures.size();
}

int SdlDevice::width() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(impl_->renderer, &w, &h);
    return w;
}

int SdlDevice::height() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(impl_->renderer, &w, &h);
    return h;
}

void SdlDevice::clear(Color c) {
    SDL_SetRenderDrawColor(impl_->renderer, std::uint8_t(clamp01(c.r) * 255),
                           std::uint8_t(clamp01(c.g) * 255), std::uint8_t(clamp01(c.b) * 255),
                           std::uint8_t(clamp01(c.a) * 255));
    // SDL's clear ignores the clip rectangle and covers the whole target.
    SDL_RenderClear(impl_->renderer);
}

void SdlDevice::setClip(std::optional<PixelRect> clip) {
    // Kept here as well as in SDL, because our own blits and triangles write to the surface
    // without passing through SDL's clip.
    impl_->clip = clip;
    if (!clip) {
        SDL_RenderSetClipRect(impl_->renderer, nullptr);
        return;
    }
    SDL_Rect r{clip->x, clip->y, std::max(clip->width, 0), std::max(clip->height, 0)};
    // An empty SDL clip rect means "no clip"; a one-pixel rect off screen hides everything instead.
    if (r.w == 0 || r.h == 0)
        r = {-2, -2, 1, 1};
    SDL_RenderSetClipRect(impl_->renderer, &r);
}

void SdlDevice::fillRect(float x, float y, float w, float h, std::uint8_t r, std::uint8_t g, std::uint8_t b,
                         std::uint8_t a, BlendMode blend) {
    // This goes through SDL even for a software frame; frameSurface() flushes it before any direct
    // write, which keeps the drawing order.
    SDL_SetRenderDrawBlendMode(impl_->renderer,
                               a == 255 && blend == BlendMode::Alpha ? SDL_BLENDMODE_NONE : sdlBlend(blend));
    SDL_SetRenderDrawColor(impl_->renderer, r, g, b, a);
    SDL_FRect rect{x, y, w, h};
    SDL_RenderFillRectF(impl_->renderer, &rect);
    stats_.rectCalls++;
}

void SdlDevice::drawGeometry(const Picture* picture, BlendMode blend, std::span<const DeviceVertex> vertices,
                             std::span<const int> indices) {
    if (vertices.empty() || indices.empty())
        return;
    stats_.geometryCalls++;
    stats_.vertices += int(vertices.size());
    // Triangles without a picture are rasterised straight into a software frame. A picture, or a
    // frame without a usable surface, takes the SDL path below.
    if (!picture)
        if (SDL_Surface* s = impl_->frameSurface()) {
            SDL_LockSurface(s);
            SoftTarget t;
            t.pixels = static_cast<std::uint32_t*>(s->pixels);
            t.pitch = s->pitch / 4;
            t.width = s->w;
            t.height = s->h;
            t.clip = impl_->clipIn(s);
            rasterTriangles(t, vertices, indices, blend);
            SDL_UnlockSurface(s);
            return;
        }
    SDL_Texture* tex = nullptr;
    if (picture && !picture->empty()) {
        Texture* t = impl_->base(*picture);
        if (!t || !(tex = impl_->sdlTexture(*t)))
            return;
        // An earlier image draw may have left its tint on this shared texture; here the colour
        // comes from the vertices, so the tint is reset.
        SDL_SetTextureColorMod(tex, 255, 255, 255);
        SDL_SetTextureAlphaMod(tex, 255);
        SDL_SetTextureBlendMode(tex, sdlBlend(blend));
    }
    SDL_SetRenderDrawBlendMode(impl_->renderer, sdlBlend(blend));
    // SDL reads the attributes in place: each pointer starts at its field in the first vertex and
    // steps by the whole vertex. The colour must therefore be four consecutive bytes in r, g, b, a
    // order.
    const auto* first = reinterpret_cast<const std::uint8_t*>(vertices.data());
    constexpr int stride = int(sizeof(DeviceVertex));
    SDL_RenderGeometryRaw(impl_->renderer, tex,
                          reinterpret_cast<const float*>(first + offsetof(DeviceVertex, x)), stride,
                          reinterpret_cast<const SDL_Color*>(first + offsetof(DeviceVertex, r)), stride,
                          reinterpret_cast<const float*>(first + offsetof(DeviceVertex, u)), stride,
                          int(vertices.size()), indices.data(), int(indices.size()), int(sizeof(int)));
}

void SdlDevice::drawImage(const ImageDraw& d) {
    if (!d.picture || d.picture->empty() || d.width <= 0 || d.height <= 0 || d.a == 0)
        return;
    Impl& m = *impl_;
    const Picture& p = *d.picture;
    PixelRect src = d.source;
    // Forces the source inside the picture and to at least one pixel: in a picture 100 wide, x 95
    // with width 20 becomes width 5.
    src.x = std::clamp(src.x, 0, p.width - 1);
    src.y = std::clamp(src.y, 0, p.height - 1);
    src.width = std::clamp(src.width, 1, p.width - src.x);
    src.height = std::clamp(src.height, 1, p.height - src.y);
    int W = std::max(1, int(std::lround(d.width))), H = std::max(1, int(std::lround(d.height)));
    // Brings the angle into -180 to 180, so 350 becomes -10 and 360 counts as not turned.
    float angle = std::remainder(d.angleDegrees, 360.0f);
    bool turned = std::abs(angle) > 0.05f;
    int flips = (d.flipX ? 1 : 0) | (d.flipY ? 2 : 0);
    std::uint32_t tint = packTint(d);
    float cx = d.x + d.width / 2, cy = d.y + d.height / 2;
    stats_.imageCalls++;

    if (!turned) {
        // Whole-pixel size and position around the same centre, so a copy maps one to one: x 10
        // with width 20.4 has centre 20.2 and lands at 10 with width 20.
        SDL_FRect dst{std::round(cx - float(W) / 2), std::round(cy - float(H) / 2), float(W), float(H)};
        if (W == src.width && H == src.height) {
            // Baking tints the whole picture, so only a draw of all of it can use a tinted copy. A
            // part is drawn from the base texture and tinted on the way.
            bool whole = src.x == 0 && src.y == 0 && src.width == p.width && src.height == p.height;
            Key k{p.serial(), Kind::Tinted, 0, W, H, 0, 0, src, tint};
            if (tint != 0xffffffffu && whole && m.wantsVariant(k))
                if (Texture* t = m.variant(k, p, [&] { return baked(p, tint); })) {
                    m.draw(*t, {0, 0, W, H}, dst, 0, d.flipX, d.flipY, d, true);
                    return;
                }
            if (Texture* t = m.base(p))
                m.draw(*t, {src.x, src.y, src.width, src.height}, dst, 0, d.flipX, d.flipY, d, false);
            return;
        }
        Key k{p.serial(), Kind::Exact, 0, W, H, 0, 0, src, tint};
        if (m.wantsVariant(k))
            if (Texture* t = m.variant(k, p, [&] { return baked(resizeArea(p, src, W, H), tint); })) {
                m.draw(*t, {0, 0, W, H}, dst, 0, d.flipX, d.flipY, d, true);
                return;
            }
    } else {
        // Angles that round to the same tenth share one copy: 12.34 and 12.28 degrees both give
        // 123.
        Key k{p.serial(), Kind::Turned, 0, W, H, int(std::lround(angle * 10)), flips, src, tint};
        if (m.wantsVariant(k)) {
            float rad = angle * kDegToRad;
            // Size of the box around the turned picture, plus two pixels of margin: 100 by 50 at
            // 30 degrees needs 111.6 by 93.3, so the copy is 114 by 96.
            float bw = std::abs(float(W) * std::cos(rad)) + std::abs(float(H) * std::sin(rad));
            float bh = std::abs(float(W) * std::sin(rad)) + std::abs(float(H) * std::cos(rad));
            int ow = int(std::ceil(bw)) + 2, oh = int(std::ceil(bh)) + 2;
            Texture* t = m.variant(k, p, [&] {
                return baked(rotateScaled(p, src, float(W), float(H), angle, d.flipX, d.flipY, ow, oh), tint);
            });
            if (t) {
                SDL_FRect dst{std::round(cx - float(t->w) / 2), std::round(cy - float(t->h) / 2), float(t->w),
                              float(t->h)};
                // Angle, flips and tint are already in the copy, so it is drawn upright and
                // neutral.
                m.draw(*t, {0, 0, t->w, t->h}, dst, 0, false, false, d, true);
                return;
            }
        }
    }
    // Changing sizes: SDL scales a mip level of about the right size.
    approximated_ = true;
    int level = 0;
    // Takes the smallest level that is still at least as large as the target, so SDL never shrinks
    // by more than about half: 400 pixels drawn at 90 pass 200 and 100 and stop at level 2.
    while (level < 8 && float(src.width >> (level + 1)) >= d.width &&
           float(src.height >> (level + 1)) >= d.height && (src.width >> (level + 1)) > 0 &&
           (src.height >> (level + 1)) > 0)
        ++level;
    Texture* t = m.mip(p, level);
    if (!t)
        return;
    // Moves the source rectangle into the level's coordinates: x 40 with width 400 becomes x 10
    // with width 100 at level 2.
    float f = 1.0f / float(1 << level);
    SDL_Rect s{int(float(src.x) * f), int(float(src.y) * f), std::max(1, int(float(src.width) * f)),
               std::max(1, int(float(src.height) * f))};
    m.draw(*t, s, {d.x, d.y, d.width, d.height}, angle, d.flipX, d.flipY, d, false);
}

} // namespace zb
