/*
 * Turns strings into measured lines and white pictures with coverage in the alpha channel, using
 * SDL_ttf and a font chosen per script. layout() breaks text by asking measureLine() for widths,
 * and rasterizeLine() draws one line. When fonts exist, both rely on runs(), which cuts a line by
 * script and direction and puts the pieces in drawing order. Open fonts, metrics and pictures are
 * cached in one Impl without locks, so calls on an engine must not overlap between threads.
 */
#include "platform/render/text.h"

#include "platform/core/log.h"
#include "platform/render/font_files.h"

#include <SDL2/SDL_ttf.h>
#include <algorithm>
#include <cmath>
#include <list>
#include <map>
#include <unordered_map>

namespace zb {

// Sorts a code point by fixed Unicode ranges. The answer drives three things: the font, the
// reading direction, and whether layout() may break a line beside the character.
Script scriptOf(char32_t c) {
    // 0xD7 and 0xF7 are the multiplication and division signs, which sit among the accented
    // letters but are not letters.
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
        (c >= 0xC0 && c <= 0x24F && c != 0xD7 && c != 0xF7) || (c >= 0x1E00 && c <= 0x1EFF))
        return Script::Latin;
    if ((c >= 0x370 && c <= 0x3FF) || (c >= 0x1F00 && c <= 0x1FFF))
        return Script::Greek;
    // Kana and Han ideographs alike count as Japanese, so Han text is drawn with the Japanese
    // font.
    if ((c >= 0x3040 && c <= 0x30FF) || (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) ||
        (c >= 0xFF66 && c <= 0xFF9F) || (c >= 0x31F0 && c <= 0x31FF) || (c >= 0xF900 && c <= 0xFAFF))
        return Script::Japanese;
    if (c >= 0x900 && c <= 0x97F)
        return Script::Devanagari;
    // Arabic-Indic digits are numbers, not letters: they keep left-to-right order inside Arabic text.
    if ((c >= 0x600 && c <= 0x6FF && !(c >= 0x660 && c <= 0x669) && !(c >= 0x6F0 && c <= 0x6F9)) ||
        (c >= 0x750 && c <= 0x77F) || (c >= 0xFB50 && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFF))
        return Script::Arabic;
    if ((c >= 0x590 && c <= 0x5FF) || (c >= 0xFB1D && c <= 0xFB4F))
        return Script::Hebrew;
    // Spaces, digits, punctuation and letters outside the ranges above end up here. runs() later
    // lends them a neighbour's script or falls back to Latin.
    return Script::Common;
}

bool isRightToLeft(Script s) {
    return s == Script::Arabic || s == Script::Hebrew;
}

namespace {

// Impl::files is indexed by int(Script), so this must grow with the enum.
constexpr int kScriptCount = 7;

bool isDigit(char32_t c) {
    return (c >= '0' && c <= '9') || (c >= 0x660 && c <= 0x669) || (c >= 0x6F0 && c <= 0x6F9);
}

// Combining marks belong to the letter before them whatever their block says.
bool isMark(char32_t c) {
    // The last two are the zero-width non-joiner and joiner; splitting a run at them would break
    // the shaping of the letters around them.
    return (c >= 0x300 && c <= 0x36F) || (c >= 0x591 && c <= 0x5C7) || (c >= 0x610 && c <= 0x61A) ||
           (c >= 0x64B && c <= 0x65F) || c == 0x670 || (c >= 0x900 && c <= 0x903) ||
           (c >= 0x93A && c <= 0x94F) || c == 0x200C || c == 0x200D;
}

std::vector<std::pair<char32_t, std::size_t>> decode(std::string_view s) {
    // Code point and the byte offset it starts at; bad bytes become U+FFFD.
    std::vector<std::pair<char32_t, std::size_t>> out;
    std::size_t i = 0;
    while (i < s.size()) {
        auto b = static_cast<unsigned char>(s[i]);
        char32_t c = 0xFFFD;
        // A lead byte whose sequence would run past the end, or a stray byte, keeps this length
        // and the U+FFFD above, so decoding moves on by one byte.
        std::size_t len = 1;
        if (b < 0x80) {
            c = b;
        } else if ((b >> 5) == 6 && i + 1 < s.size()) {
            c = char32_t((b & 0x1F) << 6 | (s[i + 1] & 0x3F));
            len = 2;
        } else if ((b >> 4) == 14 && i + 2 < s.size()) {
            // The bytes E3 83 89 give 3 << 12 | 3 << 6 | 9, which is 0x30C9.
            c = char32_t((b & 0x0F) << 12 | (s[i + 1] & 0x3F) << 6 | (s[i + 2] & 0x3F));
            len = 3;
        } else if ((b >> 3) == 30 && i + 3 < s.size()) {
            c = char32_t((b & 0x07) << 18 | (s[i + 1] & 0x3F) << 12 | (s[i + 2] & 0x3F) << 6 |
                         (s[i + 3] & 0x3F));
            len = 4;
        }
        out.emplace_back(c, i);
        i += len;
    }
    return out;
}

// Four-letter ISO 15924 tags, the form TTF_SetFontScriptName() takes. Common shares the Latin tag
// because it is drawn with the Latin font.
const char* scriptTag(Script s) {
    switch (s) {
    case Script::Latin:
        return "Latn";
    case Script::Greek:
        return "Grek";
    case Script::Japanese:
        return "Kana";
    case Script::Devanagari:
        return "Deva";
    case Script::Arabic:
        return "Arab";
    case Script::Hebrew:
        return "Hebr";
    case Script::Common:
        return "Latn";
    }
    return "Latn";
}

// `searched` tells a font not yet looked up from one looked up without success; in the second case
// the path stays empty.
struct FontEntry {
    std::string path;
    int index = 0;
    bool searched = false;
};

// A run of one line: the bytes, the font's script, and its direction.
struct Run {
    std::string text;
    Script script = Script::Latin;
    bool rtl = false;
};

} // namespace

// Holds the SDL_ttf state and the caches. Each LRU list has its newest entry in front, and the map
// entries keep iterators into the list; std::list iterators survive splice(), so a hit can move
// its entry without touching the map.
struct TextEngine::Impl {
    bool ttfReady = false;
    bool fontsChecked = false;
    bool anyFont = false;
    // Second index: 0 regular, 1 bold.
    FontEntry files[kScriptCount][2];

    struct OpenFont {
        TTF_Font* font = nullptr;
        std::list<std::uint64_t>::iterator lru;
    };
    std::unordered_map<std::uint64_t, OpenFont> fonts;
    std::list<std::uint64_t> fontLru;

    struct LineKey {
        std::string text;
        int size;
        bool bold;
        // Compares the cheap numbers before the text. std::map treats two keys as equal when
        // neither is less, so each field that affects the result must take part.
        bool operator<(const LineKey& o) const {
            return std::tie(size, bold, text) < std::tie(o.size, o.bold, o.text);
        }
    };
    struct CachedLine {
        std::shared_ptr<const Picture> picture;
        std::list<LineKey>::iterator lru;
    };
    std::map<LineKey, CachedLine> lines;
    std::list<LineKey> lineLru;
    // Sum of the pixel bytes of the pictures in `lines`; it has to change with each insertion and
    // removal there.
    std::size_t lineBytes = 0;

    struct Metrics {
        float width, ascent, height;
    };
    std::map<LineKey, Metrics> metrics;

    // Fonts must be closed before TTF_Quit(), which is called only if this object's own TTF_Init()
    // succeeded.
    ~Impl() {
        for (auto& [key, f] : fonts)
            TTF_CloseFont(f.font);
        fonts.clear();
        if (ttfReady)
            TTF_Quit();
    }

    // A failed start is not remembered, so the next request for a font tries again.
    bool init() {
        if (!ttfReady) {
            if (TTF_Init() != 0) {
                log::error(std::string("text: TTF_Init failed: ") + TTF_GetError());
                return false;
            }
            ttfReady = true;
        }
        return true;
    }

    static std::string family(Script s) {
        switch (s) {
        case Script::Japanese:
            return "Noto Sans CJK JP";
        case Script::Devanagari:
            return "Noto Sans Devanagari";
        case Script::Arabic:
            return "Noto Naskh Arabic";
        case Script::Hebrew:
            return "Noto Sans Hebrew";
        default:
            return "Noto Sans";
        }
    }

    static char32_t sample(Script s) {
        switch (s) {
        case Script::Japanese:
            return 0x30C9;
        case Script::Devanagari:
            return 0x0921;
        case Script::Arabic:
            return 0x0688;
        case Script::Hebrew:
            return 0x05D3;
        case Script::Greek:
            return 0x0394;
        default:
            return 'A';
        }
    }

    FontEntry& file(Script s, bool bold) {
        FontEntry& f = files[int(s)][bold ? 1 : 0];
        if (f.searched)
            return f;
        // Set before the search, so a script without a font is searched for and logged once, not
        // on each call.
        f.searched = true;
        FontQuery query{family(s), bold, sample(s), s == Script::Japanese ? "ja" : ""};
        FontFile found = findFont(query);
        f.path = found.path;
        f.index = found.index;
        if (f.path.empty())
            log::error("text: no font found for " + query.family);
        return f;
    }

    // Returns an open font or null. The cache owns it: opening further fonts may evict and close
    // it, so callers should fetch it again instead of keeping the pointer.
    TTF_Font* font(Script s, bool bold, int size) {
        if (!init())
            return nullptr;
        // Done before the key is built, so Common and Latin share one open font.
        if (s == Script::Common)
            s = Script::Latin;
        size = std::clamp(size, 1, 512);
        // The size, at most 512, fits in the low 16 bits; bold is bit 16 and the script starts at
        // bit 32. Bold at size 16 gives 0x10010 in the low half.
        std::uint64_t key = std::uint64_t(int(s)) << 32 | std::uint64_t(bold) << 16 | std::uint64_t(size);
        if (auto it = fonts.find(key); it != fonts.end()) {
            fontLru.splice(fontLru.begin(), fontLru, it->second.lru);
            return it->second.font;
        }
        FontEntry& f = file(s, bold);
        if (f.path.empty()) {
            // The retry asks for Latin, and Latin itself returns null here, so this recurses once
            // at most.
            if (s != Script::Latin)
                return font(Script::Latin, bold, size);
            return nullptr;
        }
        TTF_Font* opened = TTF_OpenFontIndex(f.path.c_str(), size, f.index);
        if (!opened) {
            log::error("text: cannot open " + f.path + ": " + TTF_GetError());
            // With the path emptied, later requests take the no-font branch above and do not try
            // this file again.
            f.path.clear();
            return nullptr;
        }
        // HarfBuzz does not guess: without these Devanagari loses its conjuncts and RTL comes out reversed.
        TTF_SetFontDirection(opened, isRightToLeft(s) ? TTF_DIRECTION_RTL : TTF_DIRECTION_LTR);
        TTF_SetFontScriptName(opened, scriptTag(s));
        TTF_SetFontHinting(opened, TTF_HINTING_LIGHT);
        fontLru.push_front(key);
        fonts[key] = {opened, fontLru.begin()};
        // The new font is at the front of the list, so eviction from the back cannot close the
        // font about to be returned.
        while (fonts.size() > 48) {
            std::uint64_t old = fontLru.back();
            fontLru.pop_back();
            TTF_CloseFont(fonts[old].font);
            fonts.erase(old);
        }
        anyFont = true;
        return opened;
    }

    // Probes once with a regular Latin font. A later successful open in font() also turns the
    // answer true.
    bool hasFonts() {
        if (!fontsChecked) {
            fontsChecked = true;
            anyFont = font(Script::Latin, false, 16) != nullptr;
        }
        return anyFont;
    }

    // Splits one line into runs in visual order.
    std::vector<Run> runs(std::string_view line, bool bold, int size) {
        auto cps = decode(line);
        std::size_t n = cps.size();
        if (n == 0)
            return {};
        // Strong scripts per character; digits are weak left-to-right; the rest is neutral.
        std::vector<Script> script(n, Script::Common);
        std::vector<int> dir(n, 0); // 1 rtl, -1 ltr, 0 unresolved
        std::vector<bool> digit(n, false);
        for (std::size_t i = 0; i < n; ++i) {
            char32_t c = cps[i].first;
            // A mark copies all three properties of the character before it, so it cannot start a
            // run of its own. A mark at the very start has none to copy and is classified like a
            // letter.
            if (isMark(c) && i > 0) {
                script[i] = script[i - 1];
                dir[i] = dir[i - 1];
                digit[i] = digit[i - 1];
                continue;
            }
            Script s = scriptOf(c);
            script[i] = s;
            if (s != Script::Common)
                dir[i] = isRightToLeft(s) ? 1 : -1;
            else if (isDigit(c)) {
                digit[i] = true;
                dir[i] = -1;
            }
        }
        // The first character with a script sets the line's direction; digits do not count, and a
        // line without letters is left to right.
        int base = -1;
        for (std::size_t i = 0; i < n; ++i)
            if (script[i] != Script::Common) {
                base = dir[i];
                break;
            }
        // Neutrals take the direction of their neighbours when both agree, else the line's.
        for (std::size_t i = 0; i < n; ++i) {
            if (dir[i] != 0)
                continue;
            std::size_t j = i;
            while (j < n && dir[j] == 0)
                ++j;
            // On a right-to-left line a digit next to a neutral counts as right-to-left, so the
            // space between an Arabic word and a number stays with the Arabic. The line's ends
            // count as its base direction.
            int before = i > 0 ? (digit[i - 1] && base == 1 ? 1 : dir[i - 1]) : base;
            int after = j < n ? (digit[j] && base == 1 ? 1 : dir[j]) : base;
            int d = before == after ? before : base;
            for (std::size_t k = i; k < j; ++k)
                dir[k] = d;
            // Continues after the stretch just resolved; the loop's increment moves on to j.
            i = j - 1;
        }
        // The font of a neutral or digit: the nearest strong letter of the same direction, when it has it.
        for (std::size_t i = 0; i < n; ++i) {
            if (script[i] != Script::Common)
                continue;
            Script pick = Script::Common;
            // Walks back to the nearest character with a script and stops there whether or not it
            // suits. Neutrals settled earlier in this pass already carry a script and count too.
            for (std::size_t k = i; k-- > 0;)
                if (script[k] != Script::Common) {
                    if ((isRightToLeft(script[k]) ? 1 : -1) == dir[i] && !digit[i])
                        pick = script[k];
                    break;
                }
            // Looks ahead only if nothing before it suited. Digits skip both searches and so end
            // up in the Latin font.
            if (pick == Script::Common && !digit[i])
                for (std::size_t k = i + 1; k < n; ++k)
                    if (script[k] != Script::Common) {
                        if ((isRightToLeft(script[k]) ? 1 : -1) == dir[i])
                            pick = script[k];
                        break;
                    }
            if (pick != Script::Common) {
                TTF_Font* f = font(pick, bold, size);
                // Borrowing a script helps just when its font has the glyph; otherwise the
                // character goes back to Common and the Latin font, instead of showing a
                // missing-glyph box.
                if (!f || !TTF_GlyphIsProvided32(f, cps[i].first))
                    pick = Script::Common;
            }
            script[i] = pick;
        }
        // Digits inside right-to-left text still read left to right: a digit run is its own LTR run.
        std::vector<Run> logical;
        auto bytes = [&](std::size_t from, std::size_t to) {
            std::size_t a = cps[from].second;
            std::size_t b = to < n ? cps[to].second : line.size();
            return std::string(line.substr(a, b - a));
        };
        std::size_t start = 0;
        // Runs one step past the end so the last run is closed too; `i == n` comes first and keeps
        // the other tests from reading outside the vectors.
        for (std::size_t i = 1; i <= n; ++i) {
            bool split =
                i == n || script[i] != script[start] || dir[i] != dir[start] || digit[i] != digit[start];
            if (!split)
                continue;
            // Run text stays in reading order. Turning the letters of a right-to-left run around
            // is left to the font, opened with that direction.
            Script s = script[start] == Script::Common ? Script::Latin : script[start];
            logical.push_back({bytes(start, i), s, dir[start] == 1 && !digit[start]});
            start = i;
        }
        // Visual order: groups of right-to-left runs (with the digit runs inside them) are reversed; on a
        // right-to-left line the group order is reversed too.
        struct Group {
            bool rtl;
            std::vector<Run> items;
        };
        std::vector<Group> groups;
        for (std::size_t i = 0; i < logical.size(); ++i) {
            bool rtl = logical[i].rtl;
            if (!rtl && base == 1) {
                // A digit-only LTR run between RTL runs belongs to the RTL group.
                bool digitsOnly = true;
                for (auto [c, off] : decode(logical[i].text))
                    digitsOnly = digitsOnly && (isDigit(c) || c == '.' || c == ',');
                (void)0;
                if (digitsOnly)
                    rtl = true;
            }
            // Neighbouring runs of one direction share a group. On a right-to-left line, Arabic A,
            // digits 12, Arabic B and Latin X make the groups [A 12 B] and [X], which come out as
            // X, B, 12, A.
            if (groups.empty() || groups.back().rtl != rtl)
                groups.push_back({rtl, {}});
            groups.back().items.push_back(logical[i]);
        }
        if (base == 1)
            std::reverse(groups.begin(), groups.end());
        std::vector<Run> visual;
        for (auto& g : groups) {
            if (g.rtl)
                std::reverse(g.items.begin(), g.items.end());
            for (auto& r : g.items)
                visual.push_back(std::move(r));
        }
        return visual;
    }

    // Returns the width, ascent and height of a single line in pixels at a whole font size, and
    // remembers them. The text must hold no line breaks, which layout() has already split off.
    Metrics measureLine(std::string_view line, bool bold, int size) {
        LineKey key{std::string(line), size, bold};
        if (auto it = metrics.find(key); it != metrics.end())
            return it->second;
        Metrics m{0, 0, 0};
        if (!hasFonts()) {
            // Without fonts a rough guess keeps layouts usable: 10 characters at size 20 count as
            // 10 * 0.55 * 20 = 110 wide.
            m.width = float(decode(line).size()) * 0.55f * float(size);
            m.ascent = 0.9f * float(size);
            m.height = 1.2f * float(size);
        } else {
            TTF_Font* latin = font(Script::Latin, bold, size);
            // Starting from the Latin font gives an empty line a height and keeps lines without
            // tall scripts evenly spaced.
            m.ascent = float(TTF_FontAscent(latin));
            m.height = float(TTF_FontHeight(latin));
            float descent = m.height - m.ascent;
            for (const Run& r : runs(line, bold, size)) {
                TTF_Font* f = font(r.script, bold, size);
                if (!f)
                    continue;
                int w = 0, h = 0;
                if (TTF_SizeUTF8(f, r.text.c_str(), &w, &h) == 0)
                    m.width += float(w);
                m.ascent = std::max(m.ascent, float(TTF_FontAscent(f)));
                descent = std::max(descent, float(TTF_FontHeight(f) - TTF_FontAscent(f)));
            }
            // Ascent and descent are maximised separately because the fonts share a baseline.
            // Ascents 18 and 22 with descents 5 and 4 give 22 + 5 = 27, more than either font
            // alone.
            m.height = m.ascent + descent;
        }
        // Metrics are tiny and quick to rebuild, so the whole table is dropped when it grows past
        // the limit, with no LRU order to maintain.
        if (metrics.size() > 4096)
            metrics.clear();
        metrics.emplace(std::move(key), m);
        return m;
    }

    // Draws one line into a picture, or returns the cached one. With no font or no text the result
    // is an empty picture, cached like the rest, and not null.
    std::shared_ptr<const Picture> rasterize(std::string_view line, int size, bool bold) {
        LineKey key{std::string(line), size, bold};
        if (auto it = lines.find(key); it != lines.end()) {
            lineLru.splice(lineLru.begin(), lineLru, it->second.lru);
            return it->second.picture;
        }
        auto picture = std::make_shared<Picture>();
        if (hasFonts() && !line.empty()) {
            Metrics m = measureLine(line, bold, size);
            std::vector<std::pair<SDL_Surface*, int>> parts; // surface, its font's ascent
            int width = 0;
            for (const Run& r : runs(line, bold, size)) {
                TTF_Font* f = font(r.script, bold, size);
                if (!f)
                    continue;
                SDL_Surface* s = TTF_RenderUTF8_Blended(f, r.text.c_str(), SDL_Color{255, 255, 255, 255});
                if (!s)
                    continue;
                parts.emplace_back(s, TTF_FontAscent(f));
                width += s->w;
            }
            // measureLine() and this loop go through the same runs and fonts, so the measured
            // height has room for each part.
            int height = int(std::ceil(m.height));
            *picture = Picture(std::max(width, 1), std::max(height, 1));
            int x = 0;
            for (auto [s, ascent] : parts) {
                // Lines up the baselines: in a line with ascent 22, a font with ascent 18 starts 4
                // rows down.
                int top = int(std::lround(m.ascent)) - ascent;
                SDL_Surface* argb = s->format->format == SDL_PIXELFORMAT_ARGB8888
                                        ? s
                                        : SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
                if (argb) {
                    SDL_LockSurface(argb);
                    for (int y = 0; y < argb->h; ++y) {
                        int ty = top + y;
                        if (ty < 0 || ty >= picture->height)
                            continue;
                        // The surface's pitch is in bytes and may include padding, so the row is
                        // found through a byte pointer before the cast.
                        auto* src = reinterpret_cast<const std::uint32_t*>(
                            static_cast<const std::uint8_t*>(argb->pixels) + y * argb->pitch);
                        std::uint8_t* dst = picture->row(ty);
                        for (int px = 0; px < argb->w && x + px < picture->width; ++px) {
                            // Coverage is all that is kept; the colour is plain white, so a tint
                            // can be applied when the picture is drawn.
                            std::uint8_t a = std::uint8_t(src[px] >> 24);
                            std::uint8_t* d = dst + (x + px) * 4;
                            d[0] = d[1] = d[2] = 255;
                            // The maximum keeps what is already there, so a part's transparent
                            // pixels cannot wipe out another's.
                            d[3] = std::max(d[3], a);
                        }
                    }
                    SDL_UnlockSurface(argb);
                    // The conversion makes a new surface that must be freed here; the original is
                    // freed below in either case.
                    if (argb != s)
                        SDL_FreeSurface(argb);
                }
                x += s->w;
                SDL_FreeSurface(s);
            }
        }
        lineBytes += picture->pixels.size();
        lineLru.push_front(key);
        lines[key] = {picture, lineLru.begin()};
        // Evicts from the old end while there are more than 512 lines or over 48 MiB of pixels,
        // but keeps the newest even if it alone is too big. Callers holding an evicted picture
        // keep it alive through their shared_ptr.
        while ((lines.size() > 512 || lineBytes > (48u << 20)) && lineLru.size() > 1) {
            auto it = lines.find(lineLru.back());
            // The size has to be read before erase() drops the entry.
            lineBytes -= it->second.picture->pixels.size();
            lines.erase(it);
            lineLru.pop_back();
        }
        return picture;
    }
};

TextEngine& TextEngine::shared() {
    // Built on the first call, so no font work happens before text is needed.
    static TextEngine engine;
    return engine;
}

TextEngine::TextEngine() : impl_(std::make_unique<Impl>()) {}
// Defined here and not in the header because unique_ptr needs the complete Impl to destroy it.
TextEngine::~TextEngine() = default;

bool TextEngine::hasFonts() {
    return impl_->hasFonts();
}

// May trigger the font search. Unlike font(), it does not fall back to Latin: a script without a
// font gives an empty path.
std::string TextEngine::fontPath(Script s, bool bold) {
    if (s == Script::Common)
        s = Script::Latin;
    return impl_->file(s, bold).path;
}

std::size_t TextEngine::cachedLines() const {
    return impl_->lines.size();
}

// The lines, their LRU list and the byte count must be reset together, since eviction relies on
// all three agreeing. Open fonts and found font files are kept.
void TextEngine::clearCache() {
    impl_->lines.clear();
    impl_->lineLru.clear();
    impl_->lineBytes = 0;
    impl_->metrics.clear();
}

std::shared_ptr<const Picture> TextEngine::rasterizeLine(std::string_view line, int pixelSize, bool bold) {
    // Clamped to the range font() uses, so the cache key names the size really drawn.
    return impl_->rasterize(line, std::clamp(pixelSize, 1, 512), bold);
}

// Splits text at line breaks, wraps each paragraph if asked, and returns the lines with their
// sizes and the total. Widths are compared at the whole pixel size px; everything stored in the
// result is multiplied by scale.
TextLayout TextEngine::layout(std::string_view text, const TextStyle& style, float maxWidth) {
    TextLayout out;
    float size = std::max(style.size, 0.5f);
    // Fonts come in whole pixel sizes; other sizes are measured at the nearest and scaled.
    int px = std::clamp(int(std::lround(size)), 1, 512);
    // Size 13.4 is measured at 13 and scaled by about 1.031; sizes above 512 are measured at 512
    // and enlarged.
    float scale = size / float(px);
    auto measure = [&](std::string_view s) { return impl_->measureLine(s, style.bold, px); };

    std::vector<std::string_view> paragraphs;
    std::size_t from = 0;
    // A trailing line break yields a last empty paragraph, so "a\n" lays out as two lines.
    while (true) {
        std::size_t nl = text.find('\n', from);
        paragraphs.push_back(
            text.substr(from, nl == std::string_view::npos ? std::string_view::npos : nl - from));
        if (nl == std::string_view::npos)
            break;
        from = nl + 1;
    }
    // Converted to the units of the measured font: a maxWidth of 200 at size 13.4 becomes about
    // 194. Zero switches wrapping off.
    float limit = maxWidth > 0 && style.wrap ? maxWidth / scale : 0;
    for (std::string_view para : paragraphs) {
        if (limit <= 0) {
            auto m = measure(para);
            out.lines.push_back({std::string(para), m.width * scale, m.ascent * scale, m.height * scale});
            continue;
        }
        // Greedy breaking at spaces; Japanese may break between any two characters.
        auto cps = decode(para);
        std::size_t lineStart = 0; // byte offset
        // The test on lineStart being 0 lets an empty paragraph in, so it still produces a line;
        // the loop itself ends through the breaks inside.
        while (lineStart < para.size() || out.lines.empty() || lineStart == 0) {
            std::string_view rest = para.substr(lineStart);
            auto whole = measure(rest);
            if (whole.width <= limit || rest.empty()) {
                out.lines.push_back(
                    {std::string(rest), whole.width * scale, whole.ascent * scale, whole.height * scale});
                break;
            }
            // Zero can stand for "none found" because candidates must lie beyond lineStart.
            std::size_t best = 0;
            for (std::size_t i = 0; i < cps.size(); ++i) {
                std::size_t off = cps[i].second;
                if (off <= lineStart)
                    continue;
                // The break falls before character i, so a space goes to the following line, where
                // it is skipped, while a Japanese character allows a break on either side of it.
                bool breakable = cps[i].first == ' ' || scriptOf(cps[i].first) == Script::Japanese ||
                                 (i > 0 && scriptOf(cps[i - 1].first) == Script::Japanese);
                if (!breakable)
                    continue;
                // Measures the whole stretch from the line's start each time, because shaping and
                // font changes keep widths from simply adding up. The metrics cache softens the
                // cost.
                if (measure(para.substr(lineStart, off - lineStart)).width <= limit)
                    best = off;
                else
                    break;
            }
            if (best == 0) {
                // No break fits: cut at the last character that fits (at least one).
                std::size_t cut = 0;
                for (std::size_t i = 0; i < cps.size(); ++i) {
                    std::size_t off = cps[i].second;
                    if (off <= lineStart)
                        continue;
                    if (measure(para.substr(lineStart, off - lineStart)).width <= limit)
                        cut = off;
                    else
                        break;
                }
                // Not even one character fits, so one is taken anyway; without that, lineStart
                // would stand still and the loop would not end.
                if (cut == 0) {
                    for (auto& [c, off] : cps)
                        if (off > lineStart) {
                            cut = off;
                            break;
                        }
                    // No later character starts after lineStart, so the rest is a single
                    // character.
                    if (cut == 0)
                        cut = para.size();
                }
                best = cut;
            }
            std::string_view piece = para.substr(lineStart, best - lineStart);
            // Spaces at the break are cut off before the final measurement, so they do not add to
            // the line's width.
            while (!piece.empty() && piece.back() == ' ')
                piece.remove_suffix(1);
            auto m = measure(piece);
            out.lines.push_back({std::string(piece), m.width * scale, m.ascent * scale, m.height * scale});
            lineStart = best;
            while (lineStart < para.size() && para[lineStart] == ' ')
                ++lineStart;
            // Skipping spaces may use up the paragraph; leaving here avoids an extra empty line.
            if (lineStart >= para.size())
                break;
        }
    }
    float width = 0, height = 0;
    for (std::size_t i = 0; i < out.lines.size(); ++i) {
        width = std::max(width, out.lines[i].width);
        // Line spacing applies between lines and not after the last: two lines of height 20 at
        // spacing 1.2 give 24 + 20 = 44.
        height += out.lines[i].height * (i + 1 < out.lines.size() ? style.lineSpacing : 1.0f);
    }
    out.size = {width, height};
    out.emSize = size;
    return out;
}

// Runs the full layout, so its size matches what layout() gives for the same arguments. No
// pictures are made.
Vec2 TextEngine::measure(std::string_view text, const TextStyle& style, float maxWidth) {
    return layout(text, style, maxWidth).size;
}

} // namespace zb
