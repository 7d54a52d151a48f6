#pragma once
// The points a drawn line runs through, shared by the world's lines (LineRenderer) and the interface's
// (UiLine): world positions, or the object's own space when useWorldSpace is off, and whether the last
// point joins the first. Every change that alters the points calls pointsChanged() (a redraw).
#include "platform/core/math.h"

#include <vector>

namespace zb {

class LinePoints {
public:
    virtual ~LinePoints() = default;

    int positionCount() const { return int(points_.size()); }
    void setPositionCount(int count);
    Vec3 position(int index) const;
    void setPosition(int index, Vec3 p);
    const std::vector<Vec3>& positions() const { return points_; }
    void setPositions(std::vector<Vec3> points);

    bool useWorldSpace() const { return worldSpace_; }
    void setUseWorldSpace(bool world);
    // Joins the last point back to the first.
    bool loop() const { return loop_; }
    void setLoop(bool loop);

protected:
    virtual void pointsChanged() = 0;
    std::vector<Vec3> points_;
    bool worldSpace_ = true;
    bool loop_ = false;
};

} // namespace zb
