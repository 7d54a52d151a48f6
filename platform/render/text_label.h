#pragma once
// A text in the world: UTF-8, any of the game's scripts, anchored on the object's position (the anchor point
// of the alignment: UpperLeft puts the text's upper-left corner there). Font size is in world units; the text
// is rasterised at the pixel size it is shown at, so it stays sharp.
#include "platform/core/tween.h"
#include "platform/render/renderer.h"
#include "platform/render/text_style.h"

#include <string>

namespace zb {

class TextLabel : public Renderer, public AlphaTarget {
public:
    const std::string& text() const { return text_; }
    void setText(std::string text);
    float fontSize() const { return style_.size; }
    void setFontSize(float worldUnits);
    Color color() const { return style_.color; }
    void setColor(Color c);
    TextAlign alignment() const { return style_.align; }
    void setAlignment(TextAlign a);
    bool bold() const { return style_.bold; }
    void setBold(bool bold);
    bool shadow() const { return style_.shadow; }
    void setShadow(bool shadow);
    // Wrap width in world units (0: no wrapping).
    float maxWidth() const { return maxWidth_; }
    void setMaxWidth(float width);
    const TextStyle& style() const { return style_; }

    float alpha() const override { return style_.color.a; }
    void setAlpha(float a) override;

    void draw(Painter& painter, const RenderView& view) override;
    std::optional<Rect> pixelBounds(const RenderView& view) const override;

private:
    std::string text_;
    TextStyle style_{.size = 0.3f, .align = TextAlign::MiddleCenter};
    float maxWidth_ = 0;
};

} // namespace zb
