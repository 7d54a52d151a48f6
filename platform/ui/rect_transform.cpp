/*
 * Computes a rectangle from its parent's on demand and caches no size, so a parent's new size
 * reaches its children when they are next read. Size comes down through rect(), position through
 * anchorReference() and sync(), and localToScreen() chains the positions up to the canvas. sync()
 * is const yet may write the object's local position, so a plain read can move the object. Methods
 * that change anchors or pivot end in setAnchoredPosition(), which rewrites the position and marks
 * the renderers below.
 */
#include "platform/ui/rect_transform.h"

#include "platform/core/object.h"
#include "platform/render/renderer.h"
#include "platform/ui/ui_canvas.h"

#include <cmath>

namespace zb {

RectTransform& RectTransform::of(Object& object) {
    if (auto* r = object.getComponent<RectTransform>())
        return *r;
    return object.addComponent<RectTransform>();
}

RectTransform* RectTransform::parentRect() const {
    Object* p = object().parent();
    return p ? p->getComponent<RectTransform>() : nullptr;
}

// The pivot picks the point between the two anchors: anchors 0 and 1 with pivot 0.25 in a parent
// spanning -100 to 100 give -100 + 0.25 * 200 = -50. Without a parent rectangle the reference is
// the origin.
Vec2 RectTransform::anchorReference() const {
    RectTransform* parent = parentRect();
    if (!parent)
        return {};
    Rect pr = parent->rect();
    Vec2 a{lerp(anchorMin_.x, anchorMax_.x, pivot_.x), lerp(anchorMin_.y, anchorMax_.y, pivot_.y)};
    return {pr.x + a.x * pr.width, pr.y + a.y * pr.height};
}

// An outside move is measured against writtenRef_, not the current reference, as the parent may
// have resized since. Written at 50 for reference 20 and found at 65, the anchored position
// becomes 45; with the reference now 40, the object goes to 85.
void RectTransform::sync() const {
    Vec3 local = object().localPosition();
    Vec2 now{local.x, local.y};
    // Someone else moved the object (a tween, a script): that move is the new anchored position.
    if (hasWritten_ && (std::fabs(now.x - written_.x) > 1e-4f || std::fabs(now.y - written_.y) > 1e-4f))
        anchoredPosition_ = now - writtenRef_;
    else if (!hasWritten_)
        anchoredPosition_ = now - anchorReference();
    Vec2 ref = anchorReference();
    Vec2 want = ref + anchoredPosition_;
    if (!hasWritten_ || std::fabs(want.x - now.x) > 1e-4f || std::fabs(want.y - now.y) > 1e-4f)
        object().setLocalPosition({want.x, want.y, local.z});
    written_ = want;
    writtenRef_ = ref;
    hasWritten_ = true;
}

Vec2 RectTransform::anchoredPosition() const {
    sync();
    return anchoredPosition_;
}

void RectTransform::setAnchoredPosition(Vec2 p) {
    sync();
    anchoredPosition_ = p;
    hasWritten_ = true;
    // Writes the new place at once so the object's transform (and tweens reading it) agree.
    Vec2 ref = anchorReference();
    object().setLocalPosition({ref.x + p.x, ref.y + p.y, object().localPosition().z});
    written_ = ref + p;
    writtenRef_ = ref;
    markLayoutChanged();
}

void RectTransform::setAnchorMin(Vec2 a) {
    setAnchors(a, anchorMax_);
}
void RectTransform::setAnchorMax(Vec2 a) {
    setAnchors(anchorMin_, a);
}

void RectTransform::setAnchors(Vec2 min, Vec2 max) {
    // Read before the anchors change, so that sync() resolves a pending outside move under the old
    // ones.
    Vec2 keep = anchoredPosition();
    anchorMin_ = min;
    anchorMax_ = max;
    setAnchoredPosition(keep);
}

void RectTransform::setPivot(Vec2 p) {
    Vec2 keep = anchoredPosition();
    pivot_ = p;
    setAnchoredPosition(keep);
}

void RectTransform::setSizeDelta(Vec2 s) {
    sizeDelta_ = s;
    markLayoutChanged();
}

void RectTransform::place(Vec2 anchor, Vec2 position, Vec2 size) {
    place(anchor, anchor, position, size);
}

void RectTransform::place(Vec2 anchor, Vec2 pivot, Vec2 position, Vec2 size) {
    anchorMin_ = anchorMax_ = anchor;
    pivot_ = pivot;
    sizeDelta_ = size;
    setAnchoredPosition(position);
}

void RectTransform::stretch(float left, float bottom, float right, float top) {
    anchorMin_ = {0, 0};
    anchorMax_ = {1, 1};
    pivot_ = {0.5f, 0.5f};
    // Margins of 10 left and 30 right in a parent 200 wide give width 160 and centre -10, so the
    // edges lie at -90 and 70.
    sizeDelta_ = {-(left + right), -(bottom + top)};
    setAnchoredPosition({(left - right) / 2, (bottom - top) / 2});
}

void RectTransform::setSize(Vec2 size) {
    RectTransform* parent = parentRect();
    Vec2 span{};
    if (parent) {
        Rect pr = parent->rect();
        span = {(anchorMax_.x - anchorMin_.x) * pr.width, (anchorMax_.y - anchorMin_.y) * pr.height};
    }
    // rect() adds the span back: with a span of 200, size 150 is stored as -50. With spread
    // anchors, a later resize of the parent changes the size again.
    setSizeDelta(size - span);
}

void RectTransform::setRootSize(Vec2 size) {
    if (std::fabs(size.x - sizeDelta_.x) > 1e-4f || std::fabs(size.y - sizeDelta_.y) > 1e-4f) {
        sizeDelta_ = size;
        markLayoutChanged();
    }
}

Rect RectTransform::rect() const {
    Vec2 s = sizeDelta_;
    if (RectTransform* parent = parentRect()) {
        Rect pr = parent->rect();
        s.x += (anchorMax_.x - anchorMin_.x) * pr.width;
        s.y += (anchorMax_.y - anchorMin_.y) * pr.height;
    }
    return {-pivot_.x * s.x, -pivot_.y * s.y, s.x, s.y};
}

Affine2 RectTransform::localToScreen() const {
    // A canvas ends the climb: its own position and rotation are ignored, and only its scale
    // factor applies.
    if (UiCanvas* canvas = object().getComponent<UiCanvas>())
        return Affine2::scaling({canvas->scaleFactor(), canvas->scaleFactor()});
    sync();
    Affine2 parent = Affine2::identity();
    if (RectTransform* p = parentRect())
        parent = p->localToScreen();
    Vec3 pos = object().localPosition();
    Vec3 scale = object().localScale();
    float angle = object().localEulerAngles().z;
    // Applied right to left: scale and turn about the pivot, which is the origin of rect(), then
    // move, then the parent.
    return parent * Affine2::translation({pos.x, pos.y}) * Affine2::rotation(angle) *
           Affine2::scaling({scale.x, scale.y});
}

Rect RectTransform::screenRect() const {
    Affine2 m = localToScreen();
    Rect r = rect();
    Vec2 corners[4] = {m.apply({r.x, r.y}), m.apply({r.x + r.width, r.y}), m.apply({r.x, r.y + r.height}),
                       m.apply({r.x + r.width, r.y + r.height})};
    float x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
    for (Vec2 c : corners) {
        x0 = std::min(x0, c.x);
        x1 = std::max(x1, c.x);
        y0 = std::min(y0, c.y);
        y1 = std::max(y1, c.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

Vec2 RectTransform::screenToLocal(Vec2 screen) const {
    return localToScreen().inverse().apply(screen);
}

bool RectTransform::containsScreenPoint(Vec2 screen) const {
    Affine2 m = localToScreen();
    if (std::fabs(m.determinant()) < 1e-9f)
        return false; // scaled to nothing
    // Testing in local space follows a turned rectangle exactly, where screenRect() would give
    // only its bounding box.
    return rect().contains(m.inverse().apply(screen));
}

void RectTransform::markLayoutChanged() {
    for (Renderer* r : object().getComponentsInChildren<Renderer>(true))
        r->markChanged();
}

} // namespace zb
