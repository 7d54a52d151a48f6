/*
 * Shapes a line renderer into a ring at start, sized from the cue ball's collider; with no line
 * renderer it does nothing, and with no collider the radii keep their preset values.
 */
#include "table/aiming/circle_line_renderer.h"

#include "platform/core/engine.h"
#include "platform/physics/sphere_collider.h"
#include "platform/render/line_renderer.h"
#include "table/aiming/aim_rules.h"

void CircleLineRenderer::start() {
    if (!lineRenderer)
        lineRenderer = object().getComponent<zb::LineRenderer>();
    if (!lineRenderer)
        return;
    if (zb::Object* ball = engine().find("CueBall"))
        if (auto* sphere = ball->getComponent<zb::SphereCollider>())
            xradius = yradius = 0.95f * sphere->radius();
    lineRenderer->setUseWorldSpace(false);
    lineRenderer->setPositions(aiming::CirclePoints(segments, xradius, yradius));
}
