#pragma once
// How a text is set: size, weight, colour, anchor in its box, wrapping.
#include "platform/core/math.h"

namespace zb {

// Where a text sits in its box (the nine anchors of a box).
enum class TextAlign {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

struct TextStyle {
    float size = 24; // em size in drawing units (pixels on screen, world units in the world)
    bool bold = false;
    Color color = Color::white();
    TextAlign align = TextAlign::UpperLeft;
    bool wrap = false;        // break lines at spaces to fit the box width
    float lineSpacing = 1.0f; // multiple of the line height
    float minSize = 0;        // > 0: shrink down to this size until the text fits its box
    bool shadow = false;      // a soft dark copy one pixel down-right, for text over busy pictures
    Color shadowColor = Color(0, 0, 0, 0.6f);
};

} // namespace zb
