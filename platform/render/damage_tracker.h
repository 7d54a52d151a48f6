#pragma once
// What must be drawn again: each live renderer's drawn state (settings stamp, pose, object) and pixel
// bounds are remembered, and a frame compares them with now. Poses are compared by value, so setting a
// transform to what it already was does not cost a redraw. The changed renderers' old and new bounds
// become the regions to redraw, merged where they overlap; many or large regions, a camera change or an
// unknown bound make the frame whole.
#include "platform/core/math.h"

#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

namespace zb {

class Camera;
class Renderer;

struct Damage {
    bool changed = false;      // something drawn changed since the last frame
    bool full = false;         // the whole frame is drawn again
    std::vector<Rect> regions; // what to draw: the whole screen when `full`; empty when nothing shows
};

class DamageTracker {
public:
    // Compares the live renderers and cameras with what was drawn. `forceFull` draws everything;
    // `partial` allows redrawing regions (only a target that keeps its pixels can).
    Damage track(const std::vector<Renderer*>& renderers, const std::vector<Camera*>& cameras,
                 int screenWidth, int screenHeight, bool forceFull, bool partial);
    // True when nothing track() compares can have changed since it last ran: the same `sceneStamp` (the
    // caller's summary of every transform, renderer setting and live set), cameras and screen, and no
    // renderer waiting to be drawn again. A still scene then costs no walk over its renderers.
    bool unchangedSince(std::uint64_t sceneStamp, const std::vector<Camera*>& cameras, int screenWidth,
                        int screenHeight) const;
    // The summary the last track() saw (set by the caller right after it).
    void noteSceneStamp(std::uint64_t sceneStamp) { sceneStamp_ = sceneStamp; }
    // Where the renderer was last drawn, in pixels; nothing when unknown.
    std::optional<Rect> boundsOf(const Renderer* renderer) const;
    // Draws the renderer again next frame (it was drawn the quick way while changing).
    void redrawNextFrame(const Renderer* renderer);

private:
    struct Drawn {
        std::uint64_t state = 0;    // what was drawn: settings stamp, pose, object
        std::optional<Rect> bounds; // where, in pixels
        std::uint64_t frame = 0;    // last frame it was live
    };
    std::uint64_t cameraSignature(const std::vector<Camera*>& cameras, int screenWidth,
                                  int screenHeight) const;
    std::optional<Rect> boundsNow(const Renderer& r, const std::vector<Camera*>& cameras, int screenWidth,
                                  int screenHeight) const;

    std::unordered_map<const Renderer*, Drawn> drawn_;
    std::uint64_t cameraSignature_ = 0;
    std::uint64_t frameNumber_ = 0;
    std::optional<std::uint64_t> sceneStamp_;
    bool redrawPending_ = false; // redrawNextFrame() since the last track()
};

} // namespace zb
