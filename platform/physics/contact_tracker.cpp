/*
 * Matches each substep's samples against a sorted list of live touches kept between calls. Known
 * pairs are refreshed, new ones inserted, and those not refreshed in the current round yield an
 * end event and are erased.
 */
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
        auto it = std::lower_bound(touching_.begin(), touching_.end(), key,
                                   [](const Touch& t, const Key& k) { return t.key < k; });
        if (it != touching_.end() && it->key == key) {
            // With an offset of 0.01, a gap of 0.005 keeps an existing touch alive but could not
            // begin one.
            if (s.distance <= contactOffset) {
                it->last = s;
                it->seen = round_;
            }
            // else: left unseen below, which ends it
        } else if (s.distance <= 0 && (s.trigger || s.closingSpeed > 1e-4f || s.distance < -1e-3f)) {
            touching_.insert(it, Touch{key, s, round_});
            out.push_back({true, substep, s});
        }
    }
    for (const Touch& t : touching_) {
        if (t.seen != round_) {
            TouchSample s = t.last;
            // Time zero sorts this end ahead of begins later in the substep; a begin at exactly
            // zero still precedes it.
            s.touchTime = 0;
            out.push_back({false, substep, s});
        }
    }
    std::erase_if(touching_, [&](const Touch& t) { return t.seen != round_; });
    // Sorts only the events this call appended, leaving those of earlier calls in front.
    std::sort(out.begin() + std::ptrdiff_t(firstNew), out.end(),
              [](const TouchEvent& x, const TouchEvent& y) {
                  return std::tuple(x.sample.touchTime, !x.begin, x.sample.serialA, x.sample.serialB) <
                         std::tuple(y.sample.touchTime, !y.begin, y.sample.serialA, y.sample.serialB);
              });
}

void ContactTracker::forget(std::uint64_t serial) {
    std::erase_if(touching_, [&](const Touch& t) { return t.key.a == serial || t.key.b == serial; });
}

} // namespace zb::physics_detail
