/*
 * Intersects the screen rectangles of the enabled masks above an object, and marks the renderers
 * below a mask as changed when it is switched on or off, since either alters what they may show.
 */
#include "platform/ui/rect_mask.h"

#include "platform/core/object.h"
#include "platform/render/renderer.h"
#include "platform/ui/rect_transform.h"

#include <algorithm>

namespace zb {

std::optional<Rect> RectMask::clipFor(const Object& object) {
    std::optional<Rect> clip;
    for (const Object* o = object.parent(); o; o = o->parent()) {
        auto* mask = o->getComponent<RectMask>();
        auto* rt = o->getComponent<RectTransform>();
        if (!mask || !mask->enabled() || !rt)
            continue;
        Rect r = rt->screenRect();
        if (!clip) {
            clip = r;
            continue;
        }
        float x0 = std::max(clip->x, r.x), y0 = std::max(clip->y, r.y);
        float x1 = std::min(clip->x + clip->width, r.x + r.width),
              y1 = std::min(clip->y + clip->height, r.y + r.height);
        // Masks spanning x 0 to 50 and 80 to 100 give 50 - 80 = -30, held at 0: an empty clip,
        // distinct from nullopt.
        clip = Rect{x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
    }
    return clip;
}

void RectMask::onEnable() {
    for (Renderer* r : object().getComponentsInChildren<Renderer>(true))
        r->markChanged();
}

void RectMask::onDisable() {
    onEnable();
}

} // namespace zb
