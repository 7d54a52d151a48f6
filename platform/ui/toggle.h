#pragma once
// An on/off switch: a click flips it, the graphic (a check mark) shows while it is on, and a group keeps
// at most one of its toggles on (tabs, choices).
#include "platform/core/signal.h"
#include "platform/ui/selectable.h"

#include <vector>

namespace zb {

class ToggleGroup;
class UiGraphic;

class Toggle : public Selectable {
public:
    Toggle() = default;
    Toggle(const Toggle& other);
    ~Toggle() override;

    bool isOn() const { return isOn_; }
    // Sets the state; onValueChanged is raised when it changes and `notify` is set.
    void setIsOn(bool on, bool notify = true);
    Signal<bool>& onValueChanged() { return onValueChanged_; }

    UiGraphic* graphic() const { return graphic_; }
    void setGraphic(UiGraphic* g);
    ToggleGroup* group() const { return group_; }
    void setGroup(ToggleGroup* g);
    void onCloned(const CloneMap& map) override;

protected:
    friend class ToggleGroup;
    void onClicked(const PointerEvent&) override;
    void onDestroy() override;

private:
    void showGraphic();
    bool isOn_ = false;
    UiGraphic* graphic_ = nullptr;
    ToggleGroup* group_ = nullptr;
    ToggleGroup* pendingGroup_ = nullptr;
    Signal<bool> onValueChanged_;
};

class ToggleGroup : public Component {
public:
    ToggleGroup() = default;
    ToggleGroup(const ToggleGroup& other);
    ~ToggleGroup() override;

    // When off, one toggle of the group is always on (clicking it again keeps it on).
    bool allowSwitchOff() const { return allowSwitchOff_; }
    void setAllowSwitchOff(bool on) { allowSwitchOff_ = on; }
    Toggle* activeToggle() const;
    const std::vector<Toggle*>& toggles() const { return toggles_; }

private:
    friend class Toggle;
    void add(Toggle& t);
    void remove(Toggle& t);
    void turnedOn(Toggle& t);
    bool allowSwitchOff_ = false;
    std::vector<Toggle*> toggles_;
};

} // namespace zb
