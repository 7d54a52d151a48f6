#pragma once
// A coin-flight emitter: items pop out at a point, burst, fly to a destination (the balance display) and
// vanish, one every `_emissionRate` seconds. The solo prize transfer and the free-coin gift use it:
//
//   auto& fx = object.addComponent<CollectingEffectController>();
//   fx.itemTemplate = &coinTemplate;          // an object with a picture (world or screen canvas)
//   fx._popPosition = &from; fx._itemDistination = &to;
//   fx.CollectItem(20);                       // or CollectItemAtPosition(20, point)
//
// Items are made from the template under the emitter as needed and reused once landed; at most
// `maxItems` exist (a request beyond that restarts the oldest ones). The last emitter made is the
// class-wide Instance.
#include "match/collect_item_animation.h"
#include "platform/core/component.h"
#include "platform/core/instance.h"
#include "platform/core/math.h"

#include <functional>
#include <vector>

namespace zb {
class Object;
}

class CollectingEffectController : public zb::Component,
                                   public zb::LatestInstanceReplaces<CollectingEffectController> {
public:
    ExpansionMode _expansionMode = ExpansionMode::UPWARD;
    float _emissionRate = 0.2f;             // seconds between two items
    zb::Object* _itemDistination = nullptr; // where the items fly to
    zb::Object* _popPosition = nullptr;     // where they appear
    zb::Object* itemTemplate = nullptr;     // one item (a CollectItemAnimation is added when it has none)
    std::size_t maxItems = 40;
    float burstDistance = 1.2f; // passed to every item (units of the items' space)
    std::vector<CollectItemAnimation*> _itemList;

    void CollectItem(int quantity);
    void CollectItemAtPosition(int quantity, zb::Vec3 point);
    // Runs each time an item reaches the destination (a sound, a counter).
    std::function<void()> onItemArrived;

    int itemsFlying() const;
    int itemsLaunched = 0, itemsArrived = 0;

protected:
    void awake() override;
    void onDestroy() override;

private:
    zb::Routine pop(int quantity);
    zb::Vec3 pointOf(const zb::Object* o) const;
    CollectItemAnimation* itemFor(std::size_t i);
    bool popAtPoint_ = false;
    zb::Vec3 popPoint_;
};
