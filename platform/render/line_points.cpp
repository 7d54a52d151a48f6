/*
 * Stores the line's points and settings behind setters that compare before writing:
 * pointsChanged() fires only on a real difference, so repeating the same value each frame costs no
 * redraw.
 */
#include "platform/render/line_points.h"

#include <algorithm>

namespace zb {

void LinePoints::setPositionCount(int count) {
    count = std::max(count, 0);
    if (count != int(points_.size())) {
        points_.resize(std::size_t(count));
        pointsChanged();
    }
}

Vec3 LinePoints::position(int index) const {
    if (index < 0 || index >= int(points_.size()))
        return {};
    return points_[std::size_t(index)];
}

// An index outside the list is ignored and doesn't grow it, so setPositionCount or setPositions
// has to make room first.
void LinePoints::setPosition(int index, Vec3 p) {
    if (index < 0 || index >= int(points_.size()))
        return;
    if (!(points_[std::size_t(index)] == p)) {
        points_[std::size_t(index)] = p;
        pointsChanged();
    }
}

void LinePoints::setPositions(std::vector<Vec3> points) {
    if (points != points_) {
        points_ = std::move(points);
        pointsChanged();
    }
}

void LinePoints::setUseWorldSpace(bool world) {
    if (world != worldSpace_) {
        worldSpace_ = world;
        pointsChanged();
    }
}

void LinePoints::setLoop(bool loop) {
    if (loop != loop_) {
        loop_ = loop;
        pointsChanged();
    }
}

} // namespace zb
