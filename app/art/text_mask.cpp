/*
 * Turns a line of text into a coverage mask cropped to its visible pixels. Fonts are looked up and
 * opened on first use, then kept in one process-wide cache, whose mutex is held for the whole
 * rendering. Size fitting renders a trial mask and scales from its measured ink.
 */
#include "app/art/text_mask.h"

#include "platform/render/font_files.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>

namespace zb::art {

namespace {

const char* familyOf(Typeface face) {
    return face == Typeface::Serif     ? "Noto Serif"
           : face == Typeface::Display ? "Noto Sans Display"
                                       : "Noto Sans";
}

struct FontCache {
    std::mutex mutex;
    std::map<std::pair<int, int>, std::unique_ptr<FontFace>> fonts; // (face*2+bold, size) -> font
    std::map<int, FontFile> files;

    // Call with the mutex held. Nothing is ever erased, so the returned pointer stays valid; a
    // null font is remembered too and not opened again.
    const FontFace* get(Typeface face, bool bold, int size) {
        int key = int(face) * 2 + (bold ? 1 : 0);
        auto it = fonts.find({key, size});
        if (it != fonts.end())
            return it->second.get();
        auto f = files.find(key);
        if (f == files.end())
            f = files.emplace(key, findFont({familyOf(face), bold})).first;
        auto& font = fonts[{key, size}];
        font = FontFace::open(f->second, size);
        return font.get();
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
    const FontFace* font = c.get(style.face, style.bold, size);
    if (!font || utf8.empty())
        return {};
    Picture line = font->renderLine(utf8);
    // Trim to the ink.
    int w = line.width, h = line.height;
    auto alphaAt = [&](int x, int y) { return line.row(y)[x * 4 + 3] / 255.0f; };
    int minX = w, minY = h, maxX = -1, maxY = -1;
    // Alpha up to 5 of 255 does not widen the box, since 5 / 255 is just under 0.02, but such
    // faint pixels inside it are still copied.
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
    return out;
}

float fitTextSize(std::string_view utf8, TextStyle style, float maxWidth, float maxHeight) {
    Mask probe = textMask(utf8, style);
    if (probe.width() == 0)
        return style.size;
    // Only shrinks: ink of 40 x 20 at size 32 in a 30 x 30 box gives 0.75, so 24. The lower limit
    // matches the smallest size textMask renders.
    float k = std::min({1.0f, maxWidth / float(probe.width()), maxHeight / float(probe.height())});
    return std::max(4.0f, std::floor(style.size * k));
}

} // namespace zb::art
