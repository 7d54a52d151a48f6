#pragma once
// Text shaping and measuring, usable without a window (layout in headless runs measures real fonts).
//
// Fonts are Noto faces found through fontconfig. A string is split into runs by script (Latin/Greek,
// Japanese, Devanagari, Arabic/Urdu, Hebrew; spaces, digits and punctuation join the run around them); each
// run is shaped by HarfBuzz with its own font, script and direction, and the runs are placed in visual
// order (right to left when the first strong letter of the line is Arabic or Hebrew). "\n" breaks lines.
#include "platform/core/math.h"
#include "platform/render/picture.h"
#include "platform/render/text_style.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zb {

enum class Script { Common, Latin, Greek, Japanese, Devanagari, Arabic, Hebrew };

// The script of one code point (Common for spaces, digits, punctuation and symbols).
Script scriptOf(char32_t codePoint);
bool isRightToLeft(Script s);

// One laid-out line: its text, width and the vertical metrics of the fonts it uses.
struct TextLine {
    std::string text;
    float width = 0;
    float ascent = 0; // above the baseline
    float height = 0; // line box height
};

struct TextLayout {
    std::vector<TextLine> lines;
    Vec2 size;        // of the whole block
    float emSize = 0; // em size after shrink-to-fit
};

class TextEngine {
public:
    // The process-wide engine (fonts are opened lazily and kept).
    static TextEngine& shared();
    ~TextEngine();

    // Lays out `text` at `style.size` (pixels); maxWidth > 0 wraps when style.wrap is set.
    TextLayout layout(std::string_view text, const TextStyle& style, float maxWidth = 0);
    Vec2 measure(std::string_view text, const TextStyle& style, float maxWidth = 0);
    // A white picture of one line at an integer pixel size (tint it when drawing); cached by text, size,
    // weight.
    std::shared_ptr<const Picture> rasterizeLine(std::string_view line, int pixelSize, bool bold);
    // False when no font could be opened (measurements then fall back to 0.55 em per character).
    bool hasFonts();
    // Path of the font chosen for a script (empty when none): diagnostics and tests.
    std::string fontPath(Script s, bool bold);
    std::size_t cachedLines() const;
    void clearCache();

    struct Impl;

private:
    TextEngine();
    std::unique_ptr<Impl> impl_;
};

} // namespace zb
