/*
 * Keeps a string and its style, and hands both to the painter inside the graphic's rectangle. Only
 * setText() skips the change mark for an equal value; the style setters mark every call.
 */
#include "platform/ui/ui_text.h"

#include "platform/render/text.h"

namespace zb {

UiText::UiText() {
    style_.size = 28;
    style_.align = TextAlign::MiddleCenter;
    // Texts are read, not touched: they let clicks reach the widget under them.
    setRaycastTarget(false);
}

void UiText::setText(std::string text) {
    if (text != text_) {
        text_ = std::move(text);
        markChanged();
    }
}

void UiText::setStyle(const TextStyle& style) {
    style_ = style;
    markChanged();
}

void UiText::setFontSize(float size) {
    style_.size = size;
    markChanged();
}

void UiText::setAlignment(TextAlign align) {
    style_.align = align;
    markChanged();
}

void UiText::setBold(bool bold) {
    style_.bold = bold;
    markChanged();
}

Vec2 UiText::preferredSize() const {
    return TextEngine::shared().measure(text_, style_);
}

void UiText::drawContent(Painter& painter, Rect rect) {
    if (text_.empty())
        return;
    // The colour goes into a copy: whatever colour the style holds is overridden by the tinted
    // graphic colour.
    TextStyle s = style_;
    s.color = drawColor();
    painter.drawText(text_, rect, s);
}

} // namespace zb
