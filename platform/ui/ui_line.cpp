#include "platform/ui/ui_line.h"

#include "platform/core/object.h"

#include <algorithm>

namespace zb {

UiLine::UiLine() {
    setRaycastTarget(false);
}

void UiLine::setPositionCount(int count) {
    count = std::max(count, 0);
    if (count != int(points_.size())) {
        points_.resize(std::size_t(count));
        markChanged();
    }
}

Vec3 UiLine::position(int index) const {
    if (index < 0 || index >= int(points_.size()))
        return {};
    return points_[std::size_t(index)];
}

void UiLine::setPosition(int index, Vec3 p) {
    if (index < 0 || index >= int(points_.size()))
        return;
    if (!(points_[std::size_t(index)] == p)) {
        points_[std::size_t(index)] = p;
        markChanged();
    }
}

void UiLine::setPositions(std::vector<Vec3> points) {
    if (points != points_) {
        points_ = std::move(points);
        markChanged();
    }
}

void UiLine::setUseWorldSpace(bool world) {
    if (world != worldSpace_) {
        worldSpace_ = world;
        markChanged();
    }
}

void UiLine::setWidth(float width) {
    if (width != width_) {
        width_ = width;
        markChanged();
    }
}

void UiLine::setLoop(bool loop) {
    if (loop != loop_) {
        loop_ = loop;
        markChanged();
    }
}

void UiLine::drawContent(Painter& painter, Rect) {
    if (points_.size() < 2 || width_ <= 0)
        return;
    scratch_.clear();
    for (Vec3 p : points_)
        scratch_.push_back(worldSpace_ ? object().inverseTransformPoint(p).xy() : p.xy());
    painter.strokePolyline(scratch_, width_, drawColor(), loop_);
}

} // namespace zb
