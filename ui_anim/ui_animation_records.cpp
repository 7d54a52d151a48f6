// How each transform record reads and writes its property.
#include "platform/core/object.h"
#include "platform/ui/rect_transform.h"
#include "ui_anim/ui_animation.h"

using zb::Vec3;

namespace {

// The layout rectangle of an interface object; none for a plain object (nothing anchored to read).
zb::RectTransform* layoutOf(zb::Object* o) {
    // The null test here lets callers pass their transform unchecked, as the size record does.
    return o ? o->getComponent<zb::RectTransform>() : nullptr;
}

} // namespace

// The result is expressed in the space coordinateSpace selects. WriteCurrent switches on the same
// field, so a value read under one space must not be written back under another.
Vec3 UIAnimation::PositionAnimation::ReadCurrent() const {
    if (!transform)
        return {};
    switch (coordinateSpace) {
    case CoordinateSpace::World:
        return transform->position();
    case CoordinateSpace::Local:
        return transform->localPosition();
    case CoordinateSpace::Anchored:
        // The 2D anchored position is widened with z = 0, so (12, 30) reads as (12, 30, 0).
        // Without a layout rectangle the read falls back to a default Vec3.
        if (auto* rect = layoutOf(transform))
            return {rect->anchoredPosition(), 0};
        return {};
    }
    return {};
}

void UIAnimation::PositionAnimation::WriteCurrent(Vec3 value) {
    if (!transform)
        return;
    switch (coordinateSpace) {
    case CoordinateSpace::World:
        transform->setPosition(value);
        break;
    case CoordinateSpace::Local:
        transform->setLocalPosition(value);
        break;
    case CoordinateSpace::Anchored:
        // Only x and y are stored: writing (12, 30, 5) sets (12, 30). Without a layout rectangle
        // the write does nothing.
        if (auto* rect = layoutOf(transform))
            rect->setAnchoredPosition(value.xy());
        break;
    }
}

// A missing transform reads as one, the neutral scale, where the other records return a default
// Vec3.
Vec3 UIAnimation::ScaleAnimation::ReadCurrent() const {
    return transform ? transform->localScale() : Vec3::one();
}

void UIAnimation::ScaleAnimation::WriteCurrent(Vec3 value) {
    if (transform)
        transform->setLocalScale(value);
}

Vec3 UIAnimation::RotationAnimation::ReadCurrent() const {
    if (!transform)
        return {};
    switch (coordinateSpace) {
    case CoordinateSpace::World:
        return transform->eulerAngles();
    case CoordinateSpace::Local:
        return transform->localEulerAngles();
    // Rotation has no anchored form: this read gives a default Vec3 and the matching write leaves
    // the object as it is.
    case CoordinateSpace::Anchored:
        return {};
    }
    return {};
}

void UIAnimation::RotationAnimation::WriteCurrent(Vec3 value) {
    if (!transform)
        return;
    switch (coordinateSpace) {
    case CoordinateSpace::World:
        transform->setEulerAngles(value);
        break;
    case CoordinateSpace::Local:
        transform->setLocalEulerAngles(value);
        break;
    case CoordinateSpace::Anchored:
        break;
    }
}

// Size ignores coordinateSpace and depends only on the layout rectangle; layoutOf also covers a
// null transform.
Vec3 UIAnimation::SizeAnimation::ReadCurrent() const {
    if (auto* rect = layoutOf(transform))
        return {rect->size(), 0};
    return {};
}

// Drops z, mirroring the 0 that ReadCurrent puts there.
void UIAnimation::SizeAnimation::WriteCurrent(Vec3 value) {
    if (auto* rect = layoutOf(transform))
        rect->setSize(value.xy());
}
