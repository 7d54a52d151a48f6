/*
 * Decides which parts of the screen must be drawn again by comparing a hash of each enabled
 * renderer with the one kept from the last frame. track() collects the old and new bounds of
 * whatever changed, appeared or went away, then merges them or falls back to the whole screen.
 * unchangedSince() lets a caller skip that walk, but only after noteSceneStamp() has followed the
 * latest track(), which clears the stamp.
 */
#include "platform/render/damage_tracker.h"

#include "platform/core/object.h"
#include "platform/render/camera.h"
#include "platform/render/camera_view.h"
#include "platform/render/pixel_rects.h"
#include "platform/render/renderer.h"

#include <cstring>

namespace zb {
namespace {

std::uint64_t mix(std::uint64_t h, std::uint64_t v) {
    return h ^ (v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2));
}

// Hashes the exact bit pattern, so 0.0 and -0.0 count as different; that costs at most a needless
// redraw.
std::uint64_t bits(float f) {
    std::uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    return u;
}

// The drawn pose of an object: values, not versions, so setting a transform to what it already was (as
// per-frame code often does) does not cost a redraw.
std::uint64_t pose(std::uint64_t h, const Object& o) {
    Vec3 p = o.position(), s = o.lossyScale();
    Quat q = o.rotation();
    for (float f : {p.x, p.y, p.z, s.x, s.y, s.z, q.x, q.y, q.z, q.w})
        h = mix(h, bits(f));
    return h;
}

// Merges overlapping regions, and neighbours whose union is not much bigger than the two apart.
void merge(std::vector<Rect>& regions) {
    // The search restarts after each merge because the grown region may now touch ones already
    // passed. Each merge removes a region, so the loop ends.
    for (bool merged = true; merged;) {
        merged = false;
        for (std::size_t i = 0; i < regions.size() && !merged; ++i)
            for (std::size_t j = i + 1; j < regions.size() && !merged; ++j) {
                Rect u = unite(regions[i], regions[j]);
                float separate = regions[i].width * regions[i].height + regions[j].width * regions[j].height;
                // Two 10x10 squares side by side with a gap of 5 unite to 250 pixels, under 200 *
                // 1.4 = 280, and are merged. With a gap of 10 the union is 300 and they stay
                // apart.
                if (overlaps(regions[i], regions[j]) || u.width * u.height < separate * 1.4f) {
                    regions[i] = u;
                    regions.erase(regions.begin() + std::ptrdiff_t(j));
                    merged = true;
                }
            }
    }
}

} // namespace

std::uint64_t DamageTracker::cameraSignature(const std::vector<Camera*>& cameras, int screenWidth,
                                             int screenHeight) const {
    std::uint64_t h = mix(std::uint64_t(screenWidth), std::uint64_t(screenHeight));
    for (Camera* c : cameras) {
        h = mix(h, reinterpret_cast<std::uintptr_t>(c));
        h = mix(h, c->changeStamp());
        h = pose(h, c->object());
    }
    return h;
}

// An empty optional means the bounds are unknown, while an empty rect means the renderer is known
// to show nowhere. One unknown bound from a camera that sees it makes the whole answer unknown.
std::optional<Rect> DamageTracker::boundsNow(const Renderer& r, const std::vector<Camera*>& cameras,
                                             int screenWidth, int screenHeight) const {
    if (r.space() == RenderSpace::Screen) {
        RenderView screen;
        screen.viewport = {0, 0, float(screenWidth), float(screenHeight)};
        return r.pixelBounds(screen);
    }
    std::optional<Rect> all = Rect{};
    bool first = true;
    for (Camera* cam : cameras) {
        if (!sees(*cam, r))
            continue;
        RenderView view = viewOf(*cam, frameNumber_);
        std::optional<Rect> b = r.pixelBounds(view);
        if (!b)
            return std::nullopt;
        Rect clipped = intersect(*b, view.viewport);
        if (clipped.width <= 0 || clipped.height <= 0)
            continue;
        // The flag keeps the empty starting rect out of the union.
        all = first ? clipped : unite(*all, clipped);
        first = false;
    }
    return all;
}

Damage DamageTracker::track(const std::vector<Renderer*>& renderers, const std::vector<Camera*>& cameras,
                            int screenWidth, int screenHeight, bool forceFull, bool partial) {
    ++frameNumber_;
    redrawPending_ = false;
    sceneStamp_.reset();
    Damage damage;
    std::uint64_t camSig = cameraSignature(cameras, screenWidth, screenHeight);
    bool full = forceFull || camSig != cameraSignature_;
    cameraSignature_ = camSig;
    std::vector<Rect> dirty;
    bool changed = full;
    for (Renderer* r : renderers) {
        if (!r->enabled())
            continue;
        std::uint64_t state = mix(reinterpret_cast<std::uintptr_t>(r), r->changeStamp());
        // Multiplying by 64 leaves room for the layer: id 3 on layer 5 gives 197. The id also
        // tells apart a new object whose renderer reuses an old address.
        state = mix(state, r->object().id() * 64 + std::uint64_t(r->object().layer()));
        state = pose(state, r->object());
        auto [it, added] = drawn_.try_emplace(r);
        Drawn& d = it->second;
        // Marked as live before the early exit below; otherwise the sweep after this loop would
        // drop unchanged renderers.
        d.frame = frameNumber_;
        // A full frame refreshes the bounds of unchanged renderers too, since a camera change
        // moves them on screen.
        if (!added && d.state == state && !full)
            continue;
        changed = true;
        std::optional<Rect> now = boundsNow(*r, cameras, screenWidth, screenHeight);
        if (!full) {
            // The old place must be repainted as well as the new one, or the previous image would
            // stay behind. A renderer just added has no old place.
            if (!added) {
                if (d.bounds)
                    dirty.push_back(*d.bounds);
                else
                    full = true;
            }
            if (now)
                dirty.push_back(*now);
            else
                full = true;
        }
        d.state = state;
        d.bounds = now;
    }
    // Entries not marked this frame belong to renderers that were disabled or are gone. Their last
    // bounds are redrawn to show what lay behind them.
    for (auto it = drawn_.begin(); it != drawn_.end();) {
        if (it->second.frame == frameNumber_) {
            ++it;
            continue;
        }
        changed = true;
        if (it->second.bounds)
            dirty.push_back(*it->second.bounds);
        else
            full = true;
        it = drawn_.erase(it);
    }
    if (!changed)
        return damage;
    damage.changed = true;
    Rect screen{0, 0, float(screenWidth), float(screenHeight)};
    if (!full && partial) {
        for (Rect r : dirty) {
            r = intersect(snapOut(r), screen);
            if (r.width > 0 && r.height > 0)
                damage.regions.push_back(r);
        }
        merge(damage.regions);
        float area = 0;
        for (const Rect& r : damage.regions)
            area += r.width * r.height;
        // The area is summed after merging. On a 1280x720 screen the limit is 552960 pixels.
        if (damage.regions.size() > 32 || area > screen.width * screen.height * 0.6f)
            full = true;
    } else {
        full = true;
    }
    damage.full = full;
    if (full)
        damage.regions = {screen};
    return damage;
}

std::optional<Rect> DamageTracker::boundsOf(const Renderer* renderer) const {
    auto it = drawn_.find(renderer);
    return it == drawn_.end() ? std::nullopt : it->second.bounds;
}

// Clearing the state makes the renderer look changed to the next track(), while its bounds stay so
// the old place is repainted. The pending flag stops unchangedSince() from skipping that frame.
void DamageTracker::redrawNextFrame(const Renderer* renderer) {
    if (auto it = drawn_.find(renderer); it != drawn_.end())
        it->second.state = 0;
    redrawPending_ = true;
}

bool DamageTracker::unchangedSince(std::uint64_t sceneStamp, const std::vector<Camera*>& cameras,
                                   int screenWidth, int screenHeight) const {
    // The camera hash comes last, so the cheap tests can spare the walk over the cameras.
    return sceneStamp_ && *sceneStamp_ == sceneStamp && !redrawPending_ &&
           cameraSignature(cameras, screenWidth, screenHeight) == cameraSignature_;
}

} // namespace zb
