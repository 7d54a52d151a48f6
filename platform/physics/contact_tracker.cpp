#include "platform/physics/contact_tracker.h"

#include <algorithm>
#include <tuple>

namespace zb::physics_detail {

void ContactTracker::update(int substep, std::vector<TouchSample>& samples, float contactOffset,
                            std::vector<TouchEvent>& out) {
    ++round_;
    std::size_t firstNew = out.size();
    for (auto& s : samples) {
        Key key{s.serialA, s.serialB};
        auto it = touching_.find(key);
        if (it != touching_.end()) {
            if (s.distance <= contactOffset) {
                it->second.last = s;
                it->second.seen = round_;
            }
            // else: left unseen below, which ends it
        } else if (s.distance <= 0 && (s.trigger || s.closingSpeed > 1e-4f || s.distance < -1e-3f)) {
            touching_.emplace(key, Touch{s, round_});
            out.push_back({true, substep, s});
        }
    }
    for (auto it = touching_.begin(); it != touching_.end();) {
        if (it->second.seen != round_) {
            TouchSample s = it->second.last;
            s.touchTime = 0;
            out.push_back({false, substep, s});
            it = touching_.erase(it);
        } else {
            ++it;
        }
    }
    std::sort(out.begin() + std::ptrdiff_t(firstNew), out.end(),
              [](const TouchEvent& x, const TouchEvent& y) {
                  return std::tuple(x.sample.touchTime, !x.begin, x.sample.serialA, x.sample.serialB) <
                         std::tuple(y.sample.touchTime, !y.begin, y.sample.serialA, y.sample.serialB);
              });
}

void ContactTracker::forget(std::uint64_t serial) {
    for (auto it = touching_.begin(); it != touching_.end();) {
        if (it->first.a == serial || it->first.b == serial)
            it = touching_.erase(it);
        else
            ++it;
    }
}

} // namespace zb::physics_detail
