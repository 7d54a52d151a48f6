#pragma once
// Draws the scene into regions of the frame: for each camera by depth, its world renderers sorted by
// sorting layer, order, distance (farther first) and hierarchy; then the screen-space renderers. In a
// partial frame only the renderers whose last bounds touch a region are drawn, clipped to it.
#include "platform/core/math.h"
#include "platform/render/picture.h"

#include <vector>

namespace zb {

class Camera;
class DamageTracker;
class Engine;
class Painter;
class RenderDevice;
class Renderer;

struct SceneDraw {
    const std::vector<Camera*>& cameras; // live, by depth
    const std::vector<Renderer*>& renderers;
    const std::vector<Rect>& regions;
    bool full = true;
    Color clearColor;
};

// Returns how many renderer draws were made.
int drawScene(Engine& engine, Painter& painter, RenderDevice& device, DamageTracker& damage,
              const SceneDraw& what);

} // namespace zb
