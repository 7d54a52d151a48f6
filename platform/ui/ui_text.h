#pragma once
// A text inside its rectangle, in any of the game's scripts, with the alignment, wrapping and
// shrink-to-fit of its style. The graphic's colour is the text colour.
#include "platform/render/text_style.h"
#include "platform/ui/ui_graphic.h"

#include <string>

namespace zb {

class UiText : public UiGraphic {
public:
    UiText();

    const std::string& text() const { return text_; }
    void setText(std::string text);
    const TextStyle& style() const { return style_; }
    void setStyle(const TextStyle& style);
    void setFontSize(float size);
    void setAlignment(TextAlign align);
    void setBold(bool bold);

    // Size of the text as drawn at its style's size (layout, the input field's caret).
    Vec2 preferredSize() const;

protected:
    void drawContent(Painter& painter, Rect rect) override;

private:
    std::string text_;
    TextStyle style_;
};

} // namespace zb
