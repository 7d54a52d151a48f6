/*
 * Takes a window through showing, closing and closed. close() waits for the fade-out if there is a
 * fader and the object is active, then finishClose hides the window, invokes the closed signal,
 * runs the caller's callback and finally tells the manager, which may destroy the window.
 */
#include "platform/ui/popup_window.h"

#include "platform/core/clone_map.h"
#include "platform/core/object.h"
#include "platform/ui/fader.h"
#include "platform/ui/popup_manager.h"
#include "platform/ui/slider.h"

namespace zb {

void PopupWindow::awake() {
    if (!fader_)
        fader_ = object().getComponent<Fader>();
}

void PopupWindow::show(std::function<void()> onClosed) {
    if (showing_ && pendingClosed_) {
        // Shown again while open: the earlier caller still hears about the close.
        auto earlier = std::move(pendingClosed_);
        // Callbacks chain in the order of the show() calls, and all run at the one close.
        pendingClosed_ = [earlier = std::move(earlier), later = std::move(onClosed)] {
            earlier();
            if (later)
                later();
        };
    } else {
        pendingClosed_ = std::move(onClosed);
    }
    showing_ = true;
    closing_ = false;
    // Shown last, so it draws over the windows already open.
    if (object().parent())
        object().setSiblingIndex(object().parent()->childCount() - 1);
    object().setActive(true);
    if (fader_)
        fader_->fadeIn();
    onShown_.invoke();
}

void PopupWindow::close() {
    if (!showing_ || closing_)
        return;
    closing_ = true;
    if (fader_ && object().activeInHierarchy()) {
        fader_->fadeOut([this] { finishClose(); });
        return;
    }
    finishClose();
}

void PopupWindow::finishClose() {
    if (!showing_)
        return;
    // Cleared before setActive(false), whose onDisable would otherwise enter finishClose again.
    showing_ = false;
    closing_ = false;
    object().setActive(false);
    // Moved out before anything is called, so a listener that shows the window again can store a
    // new callback.
    auto closed = std::move(pendingClosed_);
    pendingClosed_ = {};
    onClosedEvent_.invoke();
    if (closed)
        closed();
    if (manager_)
        manager_->windowClosed(*this);
}

void PopupWindow::onDisable() {
    // Switched off by other code while showing (a window's own close button often just hides it).
    if (showing_ && !object().isDestroyed())
        finishClose();
}

PopupWindow::~PopupWindow() {
    if (manager_)
        manager_->unregisterWindow(*this);
}

void PopupWindow::onDestroy() {
    if (manager_)
        manager_->unregisterWindow(*this);
    manager_ = nullptr;
}

void PopupWindow::onCloned(const CloneMap& map) {
    slider_ = map.remap(slider_);
    fader_ = map.remap(fader_);
    // The copied pointer names the template's manager, which has not registered this copy.
    manager_ = nullptr;
    showing_ = closing_ = false;
    pendingClosed_ = {};
}

} // namespace zb
