#pragma once
// The ghost circle's outline, on the CircleRender object: once when created its line gets segments + 1
// points in the object's own coordinates on a circle of 0.95 times the cue ball's radius, so the circle
// moves with the object to wherever the aim sweep meets the first ball.
#include "platform/core/component.h"

namespace zb {
class LineRenderer;
}

class CircleLineRenderer : public zb::Component {
public:
    int segments = 20;
    float xradius = 0, yradius = 0;
    zb::LineRenderer* lineRenderer = nullptr;

protected:
    void start() override;
};
