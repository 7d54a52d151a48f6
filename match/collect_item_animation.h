#pragma once
// One item of a collect effect (a coin): it pops up at its start point, bursts out (upward or in every
// direction), flies to the destination and vanishes. Items under a screen canvas move by their anchored
// position, others by their world position; points are given in that space.
#include "platform/core/component.h"
#include "platform/core/math.h"

#include <functional>

enum class ExpansionMode { UPWARD = 0, EXPLOSION = 1 };

class CollectItemAnimation : public zb::Component {
public:
    float burstSeconds = 0.35f;
    float flySeconds = 0.65f;
    float burstDistance = 1.2f; // how far an item bursts out from its start (units of its space)
    float arrivalScale = 0.6f;

    void Init(zb::Vec3 destination, zb::Vec3 popPosition, zb::Vec3 startOffset, float scale,
              ExpansionMode mode);
    // Starts the flight from Init's values; `arrived` runs once when the item reaches the destination.
    void Play(std::function<void()> arrived = {});
    // The item is on its way (it is free for reuse otherwise).
    bool running() const { return running_; }

protected:
    void update() override;

private:
    void place(zb::Vec3 p);
    zb::Vec3 destination_, start_, burstTo_;
    float scale_ = 1;
    float elapsed_ = 0;
    bool running_ = false;
    std::function<void()> arrived_;
};
