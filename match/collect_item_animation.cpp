/*
 * Moves one item through a burst and a flight, driven by elapsed time in update. Init fixes the
 * three points of the path and Play starts the clock, so Init has to come first. On landing the
 * item deactivates itself and reports through the callback.
 */
#include "match/collect_item_animation.h"

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/random.h"
#include "platform/core/tween.h"
#include "platform/ui/rect_transform.h"

#include <algorithm>
#include <cmath>

void CollectItemAnimation::Init(zb::Vec3 destination, zb::Vec3 popPosition, zb::Vec3 startOffset, float scale,
                                ExpansionMode mode) {
    destination_ = destination;
    start_ = popPosition + startOffset;
    scale_ = scale;
    // Degrees with 90 pointing straight up; at that angle and a burstDistance of 1.2 the burst
    // ends 0.6 to 1.2 units above the start.
    float angle =
        mode == ExpansionMode::UPWARD ? zb::random::range(55.0f, 125.0f) : zb::random::range(0.0f, 360.0f);
    float reach = burstDistance * zb::random::range(0.5f, 1.0f);
    float rad = angle * 3.14159265f / 180.0f;
    burstTo_ = start_ + zb::Vec3{std::cos(rad) * reach, std::sin(rad) * reach, 0};
}

void CollectItemAnimation::Play(std::function<void()> arrived) {
    arrived_ = std::move(arrived);
    elapsed_ = 0;
    running_ = true;
    object().setActive(true);
    // Zero scale keeps the item from showing at full size before its first update.
    object().setLocalScale(zb::Vec3{0, 0, 1});
    place(start_);
}

void CollectItemAnimation::place(zb::Vec3 p) {
    if (auto* rect = object().getComponent<zb::RectTransform>())
        rect->setAnchoredPosition({p.x, p.y});
    else
        object().setPosition(p);
}

void CollectItemAnimation::update() {
    if (!running_)
        return;
    elapsed_ += engine().time().deltaTime;
    if (elapsed_ < burstSeconds) {
        float t = elapsed_ / burstSeconds;
        place(lerp(start_, burstTo_, zb::ease(zb::Ease::OutCubic, t)));
        float s = scale_ * zb::ease(zb::Ease::OutBack, t);
        object().setLocalScale({s, s, 1});
        return;
    }
    float t = std::min(1.0f, (elapsed_ - burstSeconds) / flySeconds);
    place(lerp(burstTo_, destination_, zb::ease(zb::Ease::InQuad, t)));
    // With the default times and scale_ 1, 0.675 s after the start gives t = 0.5 and a scale of
    // 0.8.
    float s = scale_ * (1 + (arrivalScale - 1) * t);
    object().setLocalScale({s, s, 1});
    if (t < 1)
        return;
    running_ = false;
    object().setActive(false);
    // The callback is moved out and running_ cleared beforehand, so it may call Play on this same
    // item again.
    if (auto done = std::move(arrived_))
        done();
}
