#pragma once
// Turns the touches seen after each substep into begin and end events. A touch begins when two surfaces
// meet (distance <= 0) while closing in, or overlap clearly (an object put there); balls that merely rest
// against each other, or a ball struck away from one it rests against, never touch. A touch lasts while
// the surfaces stay within `contactOffset`, so resting and rolling contacts do not flicker. Trigger
// entries need only the overlap. Events come out sorted by substep, moment of touch and serial numbers.
#include "platform/core/math.h"

#include <cstdint>
#include <vector>

namespace zb::physics_detail {

struct ColliderRecord;

struct TouchSample {
    ColliderRecord* a = nullptr; // the older collider (smaller serial)
    ColliderRecord* b = nullptr;
    std::uint64_t serialA = 0, serialB = 0;
    bool trigger = false;
    float distance = 0;     // deepest point: negative when overlapping
    float touchTime = 0;    // estimated moment of first touch within the substep (seconds from its start)
    float closingSpeed = 0; // how fast the surfaces approached before the substep (negative: parting)
    Vec3 point;
    Vec3 normal; // from b toward a
    float impulse = 0;
    Vec3 velocityA, velocityB;             // after the substep
    Vec3 velocityBeforeA, velocityBeforeB; // before the substep
};

struct TouchEvent {
    bool begin = true;
    int substep = 0;
    TouchSample sample;
};

class ContactTracker {
public:
    // Feeds the touches of one substep; appends the events it caused to `out`.
    void update(int substep, std::vector<TouchSample>& samples, float contactOffset,
                std::vector<TouchEvent>& out);
    // A collider left the world: its touches end without events.
    void forget(std::uint64_t serial);
    void clear() { touching_.clear(); }
    std::size_t touchingCount() const { return touching_.size(); }

private:
    struct Key {
        std::uint64_t a, b;
        auto operator<=>(const Key&) const = default;
    };
    struct Touch {
        Key key;
        TouchSample last;
        std::uint64_t seen = 0;
    };
    // Sorted by key. A plain array: touches begin and end every few steps, and a node per touch would
    // cost an allocation each time.
    std::vector<Touch> touching_;
    std::uint64_t round_ = 0;
};

} // namespace zb::physics_detail
