/*
 * Strokes a polyline through the points held by LinePoints, in the frame that UiGraphic::draw()
 * has already set up.
 */
#include "platform/ui/ui_line.h"

#include "platform/core/object.h"

#include <algorithm>

namespace zb {

UiLine::UiLine() {
    setRaycastTarget(false);
}

void UiLine::setWidth(float width) {
    if (width != width_) {
        width_ = width;
        markChanged();
    }
}

void UiLine::drawContent(Painter& painter, Rect) {
    if (points_.size() < 2 || width_ <= 0)
        return;
    scratch_.clear();
    // The painter already applies this rectangle's transform, so world points are first taken back
    // to local units.
    for (Vec3 p : points_)
        scratch_.push_back(worldSpace_ ? object().inverseTransformPoint(p).xy() : p.xy());
    painter.strokePolyline(scratch_, width_, drawColor(), loop_);
}

} // namespace zb
