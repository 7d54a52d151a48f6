#pragma once
// A line drawn with the interface (over the screen, in its canvas's order), through points with round
// joints and caps, in the graphic's colour and a width in reference pixels. Points are world positions
// (the frame interface objects are placed in, so another object's position() can be used directly), or
// this rectangle's own units (relative to its pivot) when useWorldSpace is off. It takes no touches.
#include "platform/render/line_points.h"
#include "platform/ui/ui_graphic.h"

#include <vector>

namespace zb {

class UiLine : public UiGraphic, public LinePoints {
public:
    UiLine();

    float width() const { return width_; }
    void setWidth(float width);

protected:
    void drawContent(Painter& painter, Rect rect) override;
    void pointsChanged() override { markChanged(); }

private:
    float width_ = 4;
    std::vector<Vec2> scratch_;
};

} // namespace zb
