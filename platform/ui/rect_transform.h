#pragma once
// A screen rectangle laid out inside its parent's: anchors (corners of a reference box, as fractions of
// the parent), a pivot (the point the rectangle turns and scales about, as a fraction of itself), a size
// delta (the size beyond what the anchors span) and an anchored position (the pivot's offset from the
// anchors' reference point). Units are the canvas's reference pixels, y up.
//
// The object's local position is kept equal to the pivot's place in the parent, so tweens that move,
// scale or turn the object move the rectangle too; a move made that way becomes the new anchored position.
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/render/affine.h"

namespace zb {

class Object;

class RectTransform : public Component {
public:
    // The object's RectTransform, added when it has none.
    static RectTransform& of(Object& object);

    Vec2 anchorMin() const { return anchorMin_; }
    Vec2 anchorMax() const { return anchorMax_; }
    Vec2 pivot() const { return pivot_; }
    Vec2 sizeDelta() const { return sizeDelta_; }
    Vec2 anchoredPosition() const;
    void setAnchorMin(Vec2 a);
    void setAnchorMax(Vec2 a);
    void setAnchors(Vec2 min, Vec2 max);
    void setPivot(Vec2 p);
    void setSizeDelta(Vec2 s);
    void setAnchoredPosition(Vec2 p);

    // Shorthands. Fixed size at one anchor point of the parent (pivot at the same point unless given):
    void place(Vec2 anchor, Vec2 position, Vec2 size);
    void place(Vec2 anchor, Vec2 pivot, Vec2 position, Vec2 size);
    // Fills the parent, less the margins.
    void stretch(float left = 0, float bottom = 0, float right = 0, float top = 0);
    // The size, whatever the anchors (sets sizeDelta so that the rectangle has this size).
    void setSize(Vec2 size);

    // The rectangle in its own units, relative to the pivot: (-pivot * size, size).
    Rect rect() const;
    Vec2 size() const {
        Rect r = rect();
        return {r.width, r.height};
    }
    // From this rectangle's units to screen pixels (y up), through every parent and the canvas scale.
    Affine2 localToScreen() const;
    // The bounding box of the rectangle on screen, in pixels.
    Rect screenRect() const;
    bool containsScreenPoint(Vec2 screen) const;
    Vec2 screenToLocal(Vec2 screen) const;

    // The parent's rectangle; none for a root.
    RectTransform* parentRect() const;
    // Asks every renderer under this object to draw again (layout changed).
    void markLayoutChanged();

    // The canvas sets its root's size from the screen.
    void setRootSize(Vec2 size);

private:
    // Brings the object's local position in line with the layout (and adopts outside moves).
    void sync() const;
    Vec2 anchorReference() const;

    Vec2 anchorMin_{0.5f, 0.5f};
    Vec2 anchorMax_{0.5f, 0.5f};
    Vec2 pivot_{0.5f, 0.5f};
    Vec2 sizeDelta_{100, 100};
    mutable Vec2 anchoredPosition_;
    mutable Vec2 written_;    // the local position this component last wrote
    mutable Vec2 writtenRef_; // the anchor reference point it was written for
    mutable bool hasWritten_ = false;
};

} // namespace zb
