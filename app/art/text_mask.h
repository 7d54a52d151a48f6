#pragma once
// Letters for the pictures (card ranks, ball numbers, badge digits): a line of text as a coverage mask,
// trimmed to its ink so it can be centred on a shape by eye rather than by font metrics.
#include "app/art/pixmap.h"

#include <string_view>

namespace zb::art {

enum class Typeface { Sans, Display, Serif };

struct TextStyle {
    Typeface face = Typeface::Sans;
    bool bold = true;
    float size = 32; // em size in pixels
};

// The mask of the text's ink; empty (0 x 0) when no font could be opened or the text is blank.
Mask textMask(std::string_view utf8, const TextStyle& style);

// The em size at which the text's ink fits inside maxWidth x maxHeight, at most `style.size`.
float fitTextSize(std::string_view utf8, TextStyle style, float maxWidth, float maxHeight);

} // namespace zb::art
