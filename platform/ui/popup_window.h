#pragma once
// A window the pop-up manager shows by id: shown, it is activated (and faded in when it has a fader);
// closed, it is hidden and its closed notification runs once. A window whose object is switched off by
// other code counts as closed too. It may carry a progress slider (the loading pop-up).
#include "platform/core/component.h"
#include "platform/core/signal.h"

#include <functional>
#include <string>

namespace zb {

class Fader;
class Slider;
class PopupManager;

class PopupWindow : public Component {
public:
    PopupWindow() = default;
    PopupWindow(const PopupWindow&) = default;
    // A window that never woke (its object never active) gets no onDestroy: it leaves its manager here.
    ~PopupWindow() override;
    const std::string& id() const { return id_; }
    void setId(std::string id) { id_ = std::move(id); }
    Slider* slider() const { return slider_; }
    void setSlider(Slider* s) { slider_ = s; }
    Fader* fader() const { return fader_; }
    void setFader(Fader* f) { fader_ = f; }

    // `onClosed` (optional) runs once, when this showing ends.
    void show(std::function<void()> onClosed = {});
    void close();
    bool isShowing() const { return showing_; }

    Signal<>& onShown() { return onShown_; }
    Signal<>& onClosed() { return onClosedEvent_; }
    void onCloned(const CloneMap& map) override;

protected:
    void awake() override;
    void onDisable() override;
    void onDestroy() override;

private:
    friend class PopupManager;
    void finishClose();
    std::string id_;
    Slider* slider_ = nullptr;
    Fader* fader_ = nullptr;
    bool showing_ = false;
    bool closing_ = false;
    std::function<void()> pendingClosed_;
    Signal<> onShown_, onClosedEvent_;
    PopupManager* manager_ = nullptr;
};

} // namespace zb
