#pragma once
// A line drawn with the interface (over the screen, in its canvas's order), through points with round
// joints and caps, in the graphic's colour and a width in reference pixels. Points are world positions
// (the frame interface objects are placed in, so another object's position() can be used directly), or
// this rectangle's own units (relative to its pivot) when useWorldSpace is off. It takes no touches.
#include "platform/ui/ui_graphic.h"

#include <vector>

namespace zb {

class UiLine : public UiGraphic {
public:
    UiLine();

    int positionCount() const { return int(points_.size()); }
    void setPositionCount(int count);
    Vec3 position(int index) const;
    void setPosition(int index, Vec3 p);
    const std::vector<Vec3>& positions() const { return points_; }
    void setPositions(std::vector<Vec3> points);

    bool useWorldSpace() const { return worldSpace_; }
    void setUseWorldSpace(bool world);
    float width() const { return width_; }
    void setWidth(float width);
    // Joins the last point back to the first.
    bool loop() const { return loop_; }
    void setLoop(bool loop);

protected:
    void drawContent(Painter& painter, Rect rect) override;

private:
    std::vector<Vec3> points_;
    bool worldSpace_ = true;
    bool loop_ = false;
    float width_ = 4;
    std::vector<Vec2> scratch_;
};

} // namespace zb
