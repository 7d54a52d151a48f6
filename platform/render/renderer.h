#pragma once
// Base of everything drawn: sprites, lines, texts, balls, shadows, and the interface widgets.
//
// The RenderSystem draws, for each camera by depth, the world renderers on the camera's culling layers, then
// every screen-space renderer over all cameras. Order: sortingLayer, then sortingOrder, then (world) the
// farther first, then hierarchy order (a parent before its children, siblings in order). Only enabled
// renderers on active, non-template objects are drawn.
//
// Frames are only redrawn when something changed. A renderer's transform is watched automatically; any
// other change to what it draws must call markChanged() (every setter here does).
#include "platform/core/component.h"
#include "platform/render/painter.h"
#include "platform/render/render_view.h"

#include <cstdint>
#include <optional>

namespace zb {

enum class RenderSpace { World, Screen };

class Renderer : public Component {
public:
    Renderer() = default;
    Renderer(const Renderer& other);

    int sortingLayer() const { return sortingLayer_; }
    void setSortingLayer(int layer);
    int sortingOrder() const { return sortingOrder_; }
    void setSortingOrder(int order);
    RenderSpace space() const { return space_; }

    // Draws this renderer. The painter's transform starts as the object's local x/y plane projected to
    // pixels for world renderers (view.planeToPixels(object())), and as the identity (pixels, y up) for
    // screen-space ones; a renderer may set any transform, the next one starts afresh.
    virtual void draw(Painter& painter, const RenderView& view) = 0;

    // Where this renderer draws, in target pixels (y up), or nullopt when it cannot tell. A software frame
    // is then redrawn only where something changed; a changed renderer without bounds redraws everything.
    virtual std::optional<Rect> pixelBounds(const RenderView& /*view*/) const { return std::nullopt; }

    // True when this renderer paints every pixel of `pixels` opaquely (the table cloth under everything);
    // the camera then skips clearing its background.
    virtual bool coversOpaquely(const RenderView& /*view*/, Rect /*pixels*/) const { return false; }

    // Grows with every change that needs a redraw.
    std::uint64_t changeStamp() const { return changeStamp_; }
    // Changes whenever any renderer changed what it draws.
    static std::uint64_t latestStamp();
    void markChanged();

protected:
    void setSpace(RenderSpace s);
    void onEnable() override { markChanged(); }
    void onDisable() override { markChanged(); }

private:
    int sortingLayer_ = 0;
    int sortingOrder_ = 0;
    RenderSpace space_ = RenderSpace::World;
    std::uint64_t changeStamp_ = 0;
};

} // namespace zb
