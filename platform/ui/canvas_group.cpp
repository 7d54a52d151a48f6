/*
 * Works out an object's combined alpha, interactability and touch blocking by walking up its
 * parents on each query. No combined value is stored in the groups, so a change of alpha, parent
 * rule or enabled state marks the renderers of the branch as changed.
 */
#include "platform/ui/canvas_group.h"

#include "platform/core/object.h"
#include "platform/render/renderer.h"

#include <algorithm>

namespace zb {

namespace {

// Walks the enabled groups from `object` upwards until one that ignores its parents.
template <class F> void forGroups(const Object& object, F&& f) {
    for (const Object* o = &object; o; o = o->parent()) {
        bool stop = false;
        for (CanvasGroup* g : o->getComponents<CanvasGroup>()) {
            // A disabled group is skipped whole, so its ignore flag does not stop the walk either.
            if (!g->enabled())
                continue;
            f(*g);
            // The stop takes effect after this object, so other groups beside the ignoring one
            // still count.
            stop = stop || g->ignoreParentGroups();
        }
        if (stop)
            return;
    }
}

} // namespace

void CanvasGroup::setAlpha(float a) {
    a = std::clamp(a, 0.0f, 1.0f);
    if (a != alpha_) {
        alpha_ = a;
        markBranchChanged();
    }
}

void CanvasGroup::setIgnoreParentGroups(bool on) {
    ignoreParent_ = on;
    markBranchChanged();
}

void CanvasGroup::onEnable() {
    markBranchChanged();
}
void CanvasGroup::onDisable() {
    markBranchChanged();
}

void CanvasGroup::markBranchChanged() {
    for (Renderer* r : object().getComponentsInChildren<Renderer>(true))
        r->markChanged();
}

float CanvasGroup::alphaFor(const Object& object) {
    float a = 1;
    // A group at 0.5 inside one at 0.4 gives 0.2.
    forGroups(object, [&](const CanvasGroup& g) { a *= g.alpha(); });
    return a;
}

bool CanvasGroup::interactableFor(const Object& object) {
    bool on = true;
    forGroups(object, [&](const CanvasGroup& g) { on = on && g.interactable(); });
    return on;
}

bool CanvasGroup::blocksRaycastsFor(const Object& object) {
    bool on = true;
    forGroups(object, [&](const CanvasGroup& g) { on = on && g.blocksRaycasts(); });
    return on;
}

} // namespace zb
