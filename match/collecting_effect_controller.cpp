/*
 * Launches a stream of pooled items from a source to a destination and counts departures and
 * landings. CollectItem starts a routine that takes an item from the pool, aims it, plays it and
 * then waits for the emission interval. CollectItemAtPosition only sets the source before taking
 * the same path.
 */
#include "match/collecting_effect_controller.h"

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/ui/rect_transform.h"

void CollectingEffectController::awake() {
    claimInstance();
}

void CollectingEffectController::onDestroy() {
    releaseInstance();
}

zb::Vec3 CollectingEffectController::pointOf(const zb::Object* o) const {
    // Without an object the emitter's own position stands in, for the source as well as the
    // destination.
    if (!o)
        return object().position();
    if (auto* rect = const_cast<zb::Object*>(o)->getComponent<zb::RectTransform>()) {
        zb::Vec2 p = rect->anchoredPosition();
        return {p.x, p.y, 0};
    }
    return o->position();
}

void CollectingEffectController::CollectItem(int quantity) {
    if (quantity <= 0)
        return;
    if (!itemTemplate) {
        zb::log::error("CollectingEffectController: no item template");
        return;
    }
    startRoutine(pop(quantity));
}

void CollectingEffectController::CollectItemAtPosition(int quantity, zb::Vec3 point) {
    // Stays set afterwards, so a later plain CollectItem without a _popPosition starts from the
    // last given point.
    popAtPoint_ = true;
    popPoint_ = point;
    if (_popPosition) {
        if (auto* rect = _popPosition->getComponent<zb::RectTransform>())
            rect->setAnchoredPosition({point.x, point.y});
        else
            _popPosition->setPosition(point);
    }
    CollectItem(quantity);
}

// Slot i is reused when its item has landed; a busy slot makes the pool grow until maxItems.
// Beyond that the index wraps: with 40 items, i = 43 restarts slot 3.
CollectItemAnimation* CollectingEffectController::itemFor(std::size_t i) {
    if (i < _itemList.size() && !_itemList[i]->running())
        return _itemList[i];
    if (_itemList.size() < maxItems) {
        zb::Object& copy = engine().instantiate(*itemTemplate, &object());
        copy.setActive(false);
        auto* item = copy.getComponent<CollectItemAnimation>();
        if (!item)
            item = &copy.addComponent<CollectItemAnimation>();
        _itemList.push_back(item);
        return item;
    }
    // Every item is on its way: the pool stays bounded and the oldest one starts again.
    return _itemList[i % _itemList.size()];
}

zb::Routine CollectingEffectController::pop(int quantity) {
    for (int i = 0; i < quantity; ++i) {
        CollectItemAnimation* item = itemFor(std::size_t(i));
        // Source and destination are read anew for each launch, so later items follow objects that
        // have moved, while an item in flight keeps the points it was given.
        zb::Vec3 from = popAtPoint_ && !_popPosition ? popPoint_ : pointOf(_popPosition);
        item->burstDistance = burstDistance;
        item->Init(pointOf(_itemDistination), from, {}, 1.0f, _expansionMode);
        ++itemsLaunched;
        // Restarting a flying item replaces its callback, so itemsArrived can end below
        // itemsLaunched.
        item->Play([this] {
            ++itemsArrived;
            if (onItemArrived)
                onItemArrived();
        });
        co_await zb::seconds(_emissionRate);
    }
}

int CollectingEffectController::itemsFlying() const {
    int n = 0;
    for (auto* item : _itemList)
        n += item->running() ? 1 : 0;
    return n;
}
