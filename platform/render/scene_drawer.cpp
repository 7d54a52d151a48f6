/*
 * Draws one frame, or only the changed parts of it, from lists of cameras and renderers. Enabled
 * renderers are numbered by hierarchy and sorted once into a list per camera plus one for screen
 * space, and those lists are then replayed for each region. Within a region the order is fixed:
 * uncovered background first, then each camera's background and world items, then the screen items
 * on top. The damage tracker supplies the bounds that let a partial frame skip renderers, and it
 * is told which renderers need another draw next frame.
 */
#include "platform/render/scene_drawer.h"

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/render/camera.h"
#include "platform/render/camera_view.h"
#include "platform/render/damage_tracker.h"
#include "platform/render/painter.h"
#include "platform/render/pixel_rects.h"
#include "platform/render/render_device.h"
#include "platform/render/renderer.h"

#include <algorithm>
#include <exception>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>

namespace zb {

int drawScene(Engine& engine, Painter& painter, RenderDevice& device, DamageTracker& damage,
              const SceneDraw& what) {
    const std::vector<Camera*>& cameras = what.cameras;
    const std::vector<Rect>& regions = what.regions;
    const bool full = what.full;
    painter.resetState();
    std::vector<Renderer*> renderers;
    for (Renderer* r : what.renderers)
        if (r->enabled())
            renderers.push_back(r);
    // Hierarchy order breaks ties: parents before children, siblings in order, roots in creation order.
    std::unordered_map<const Object*, int> order;
    {
        // Preorder walk with an explicit stack: roots and children are pushed in reverse so that
        // the first one is popped first. A root with children A and B, where A has a child C, is
        // numbered root 0, A 1, C 2, B 3.
        int next = 0;
        std::vector<const Object*> stack;
        auto all = engine.allObjects();
        for (auto it = all.rbegin(); it != all.rend(); ++it)
            if (!(*it)->parent())
                stack.push_back(*it);
        while (!stack.empty()) {
            const Object* o = stack.back();
            stack.pop_back();
            order[o] = next++;
            const auto& kids = o->children();
            for (auto it = kids.rbegin(); it != kids.rend(); ++it)
                stack.push_back(*it);
        }
    }
    auto orderOf = [&](const Renderer* r) {
        auto it = order.find(&r->object());
        return it == order.end() ? 0 : it->second;
    };
    auto boundsKnown = [&](const Renderer* r) { return damage.boundsOf(r); };

    struct Item {
        Renderer* r;
        float depth;
        int order;
        // Empty when the tracker has no bounds for the renderer; such an item cannot be ruled out
        // and is drawn in each region its view reaches.
        std::optional<Rect> bounds;
    };
    auto byOrder = [](const Item& a, const Item& x) {
        if (a.r->sortingLayer() != x.r->sortingLayer())
            return a.r->sortingLayer() < x.r->sortingLayer();
        if (a.r->sortingOrder() != x.r->sortingOrder())
            return a.r->sortingOrder() < x.r->sortingOrder();
        if (a.depth != x.depth)
            return a.depth > x.depth; // the farther first
        return a.order < x.order;
    };
    std::vector<std::pair<RenderView, std::vector<Item>>> passes;
    for (Camera* cam : cameras) {
        RenderView view = viewOf(*cam, engine.time().frameCount);
        if (view.viewport.width <= 0 || view.viewport.height <= 0)
            continue;
        std::vector<Item> items;
        for (Renderer* r : renderers)
            if (r->space() == RenderSpace::World && sees(*cam, *r))
                items.push_back({r, view.depth(r->object().position()), orderOf(r), boundsKnown(r)});
        std::stable_sort(items.begin(), items.end(), byOrder);
        passes.emplace_back(view, std::move(items));
    }
    // Screen items share depth 0, so after layer and order only the hierarchy number separates
    // them.
    std::vector<Item> screenItems;
    for (Renderer* r : renderers)
        if (r->space() == RenderSpace::Screen)
            screenItems.push_back({r, 0, orderOf(r), boundsKnown(r)});
    std::stable_sort(screenItems.begin(), screenItems.end(), byOrder);
    RenderView screen;
    screen.viewport = {0, 0, float(device.width()), float(device.height())};
    screen.frame = engine.time().frameCount;

    // The bars and whatever no camera covers; skipped when the first camera clears the whole screen anyway.
    bool covered = false;
    // Only the first camera is tested. The half pixel of slack lets a rectangle that ends at
    // 1279.6 still count as covering a device 1280 pixels wide.
    if (!cameras.empty() && cameras.front()->clearsBackground()) {
        Rect r = cameras.front()->pixelRect();
        covered = r.x <= 0.5f && r.y <= 0.5f && r.x + r.width >= float(device.width()) - 0.5f &&
                  r.y + r.height >= float(device.height()) - 0.5f;
    }

    int drawn = 0;
    // The result is dropped here, so that a flag left by earlier drawing is not charged to the
    // first renderer below.
    device.takeApproximated();
    // The clip is set before the transform because the reset comes first. A standard exception
    // ends only that renderer's draw: it is logged, still counted, and the frame goes on. A
    // renderer that touches two regions counts twice.
    auto drawOne = [&](Renderer* r, const RenderView& view, Rect clip) {
        painter.resetState(clip);
        if (view.camera)
            painter.setTransform(view.planeToPixels(r->object()));
        try {
            r->draw(painter, view);
        } catch (const std::exception& e) {
            log::error(std::string("render: a renderer failed: ") + e.what());
        }
        // Drawn the quick way while changing: draw it again next frame, properly, in case it stops.
        if (device.takeApproximated())
            damage.redrawNextFrame(r);
        ++drawn;
    };
    for (const Rect& region : regions) {
        if (!covered) {
            if (full) {
                device.clear(what.clearColor);
            } else {
                // A partial frame must leave the pixels outside the region alone, so it fills the
                // region instead of clearing the device.
                painter.resetState();
                painter.setBlendMode(BlendMode::Opaque);
                painter.fillRect(region, what.clearColor.withAlpha(1));
            }
        }
        for (auto& [view, items] : passes) {
            Rect clip = intersect(view.viewport, region);
            if (clip.width <= 0 || clip.height <= 0)
                continue;
            // The background, unless the first thing drawn covers the whole view anyway (the table cloth).
            if (view.camera->clearsBackground() &&
                (items.empty() || !items.front().r->coversOpaquely(view, view.viewport))) {
                painter.resetState(clip);
                painter.setBlendMode(BlendMode::Opaque);
                painter.fillRect(clip, view.camera->backgroundColor().withAlpha(1));
            }
            for (const Item& it : items)
                if (full || !it.bounds || overlaps(*it.bounds, clip))
                    drawOne(it.r, view, clip);
        }
        for (const Item& it : screenItems)
            if (full || !it.bounds || overlaps(*it.bounds, region))
                drawOne(it.r, screen, region);
    }
    painter.resetState();

    return drawn;
}

} // namespace zb
