/*
 * Links toggles and their group by raw pointers on both sides: setGroup() joins and leaves, and
 * each destructor clears the other side's pointer. Turning a toggle on calls turnedOn(), which
 * turns the others off; setIsOn(false) does not call the group back, so the chain ends there.
 */
#include "platform/ui/toggle.h"

#include "platform/core/clone_map.h"
#include "platform/ui/ui_graphic.h"

#include <algorithm>

namespace zb {

Toggle::Toggle(const Toggle& other)
    : Selectable(other), isOn_(other.isOn_), graphic_(other.graphic_), group_(nullptr),
      onValueChanged_(other.onValueChanged_) {
    // The copy joins the group in onCloned (the group may be copied too).
    pendingGroup_ = other.group_;
}

Toggle::~Toggle() {
    if (group_)
        group_->remove(*this);
}

void Toggle::onDestroy() {
    setGroup(nullptr);
}

void Toggle::onCloned(const CloneMap& map) {
    Selectable::onCloned(map);
    graphic_ = map.remap(graphic_);
    setGroup(map.remap(pendingGroup_));
    pendingGroup_ = nullptr;
}

void Toggle::setGraphic(UiGraphic* g) {
    graphic_ = g;
    showGraphic();
}

void Toggle::showGraphic() {
    if (graphic_)
        graphic_->setEnabled(isOn_);
}

void Toggle::setGroup(ToggleGroup* g) {
    if (group_ == g)
        return;
    if (group_)
        group_->remove(*this);
    group_ = g;
    if (group_) {
        group_->add(*this);
        // A toggle that joins while on wins over one that is already on.
        if (isOn_)
            group_->turnedOn(*this);
    }
}

void Toggle::setIsOn(bool on, bool notify) {
    if (on == isOn_)
        return;
    // The state is set and the others are switched off before this toggle's own listeners run.
    isOn_ = on;
    showGraphic();
    if (on && group_)
        group_->turnedOn(*this);
    if (notify)
        onValueChanged_.invoke(on);
}

void Toggle::onClicked(const PointerEvent&) {
    if (isOn_ && group_ && !group_->allowSwitchOff())
        return; // the group needs one toggle on
    setIsOn(!isOn_);
}

// toggles_ starts empty, as copied toggles add themselves through onCloned().
ToggleGroup::ToggleGroup(const ToggleGroup& other)
    : Component(other), allowSwitchOff_(other.allowSwitchOff_) {}

ToggleGroup::~ToggleGroup() {
    // Cleared directly, because setGroup() would call remove() and change toggles_ during the
    // loop.
    for (Toggle* t : toggles_)
        t->group_ = nullptr;
}

Toggle* ToggleGroup::activeToggle() const {
    for (Toggle* t : toggles_)
        if (t->isOn())
            return t;
    return nullptr;
}

void ToggleGroup::add(Toggle& t) {
    if (std::find(toggles_.begin(), toggles_.end(), &t) == toggles_.end())
        toggles_.push_back(&t);
}

void ToggleGroup::remove(Toggle& t) {
    std::erase(toggles_, &t);
}

void ToggleGroup::turnedOn(Toggle& on) {
    // Walks a copy, since listeners raised by setIsOn() may add or remove toggles and so
    // invalidate iterators into toggles_.
    for (Toggle* t : std::vector<Toggle*>(toggles_))
        if (t != &on)
            t->setIsOn(false);
}

} // namespace zb
