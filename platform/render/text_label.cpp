/*
 * Draws a text in the world and reports the pixels it covers. Setters mark the label changed only
 * when a value differs. draw and pixelBounds each build a box in local units, placed so that the
 * anchor falls on the local origin. The box formulas in both must stay the same, or the bounds no
 * longer match the drawn text.
 */
#include "platform/render/text_label.h"

#include "platform/render/text.h"

#include <cmath>

namespace zb {

void TextLabel::setText(std::string text) {
    if (text != text_) {
        text_ = std::move(text);
        markChanged();
    }
}

void TextLabel::setFontSize(float worldUnits) {
    if (worldUnits != style_.size) {
        style_.size = worldUnits;
        markChanged();
    }
}

void TextLabel::setColor(Color c) {
    if (!(c == style_.color)) {
        style_.color = c;
        markChanged();
    }
}

void TextLabel::setAlignment(TextAlign a) {
    if (a != style_.align) {
        style_.align = a;
        markChanged();
    }
}

void TextLabel::setBold(bool bold) {
    if (bold != style_.bold) {
        style_.bold = bold;
        markChanged();
    }
}

void TextLabel::setShadow(bool shadow) {
    if (shadow != style_.shadow) {
        style_.shadow = shadow;
        markChanged();
    }
}

void TextLabel::setMaxWidth(float width) {
    if (width != maxWidth_) {
        maxWidth_ = width;
        // Wrapping follows the width: 0 or less turns it off.
        style_.wrap = width > 0;
        markChanged();
    }
}

void TextLabel::setAlpha(float a) {
    setColor(style_.color.withAlpha(a));
}

std::optional<Rect> TextLabel::pixelBounds(const RenderView& view) const {
    if (text_.empty())
        return Rect{};
    // Measured at the size it is drawn, so the box matches the pixels.
    Affine2 t = view.planeToPixels(object());
    // The square root of the area factor is the mean scale: a determinant of 10000 gives 100
    // pixels per unit. abs keeps a mirrored label, whose determinant is negative, from giving NaN.
    float scale = std::sqrt(std::abs(t.determinant()));
    if (scale <= 1e-6f)
        return Rect{};
    TextStyle st = style_;
    st.size = std::max(1.0f, std::round(style_.size * scale));
    Vec2 size = TextEngine::shared().measure(text_, st, maxWidth_ * scale) / scale;
    float w = maxWidth_ > 0 ? maxWidth_ : size.x;
    // Relies on TextAlign's order, three per row: MiddleRight is 5, so row 1 and col 2, and the
    // box starts at -w, -size.y / 2.
    int row = int(style_.align) / 3, col = int(style_.align) % 3;
    float x = col == 0 ? 0 : col == 1 ? -w / 2 : -w;
    float y = row == 0 ? -size.y : row == 1 ? -size.y / 2 : 0;
    return view.localRectToPixels(object(), {x, y, w, size.y}, 4);
}

void TextLabel::draw(Painter& painter, const RenderView&) {
    if (text_.empty() || style_.color.a <= 0)
        return;
    // The box is sized to the text so that the alignment's anchor point lands on the object's position.
    Vec2 size = painter.measureText(text_, style_, maxWidth_);
    float w = maxWidth_ > 0 ? maxWidth_ : size.x;
    int row = int(style_.align) / 3, col = int(style_.align) % 3;
    float x = col == 0 ? 0 : col == 1 ? -w / 2 : -w;
    float y = row == 0 ? -size.y : row == 1 ? -size.y / 2 : 0;
    painter.drawText(text_, {x, y, w, size.y}, style_);
}

} // namespace zb
