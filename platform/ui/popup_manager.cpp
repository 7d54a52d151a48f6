/*
 * Tracks pop-up windows in three lists: those it knows, those open in the order shown, and those
 * it made from templates. Showing a window puts it at the end of open_, and the window reports
 * back through windowClosed once its closing has finished. The manager and its windows point at
 * each other, so whichever goes first must clear the link.
 */
#include "platform/ui/popup_manager.h"

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/ui/popup_window.h"

#include <algorithm>

namespace zb {

void PopupManager::awake() {
    claimInstance();
    for (PopupWindow* w : object().getComponentsInChildren<PopupWindow>(true))
        if (!w->object().isTemplate()) // a template is only ever shown through showTemplate
            registerWindow(*w);
}

void PopupManager::onDestroy() {
    // Windows that outlive the manager must not call back into it when they close or are
    // destroyed.
    for (PopupWindow* w : windows_)
        w->manager_ = nullptr;
    windows_.clear();
    open_.clear();
    releaseInstance();
}

void PopupManager::registerWindow(PopupWindow& window) {
    // A window belongs to one manager: another that knew it would keep a pointer it never hears is gone.
    if (window.manager_ && window.manager_ != this)
        window.manager_->unregisterWindow(window);
    // Registering the same window twice has no further effect.
    if (std::find(windows_.begin(), windows_.end(), &window) == windows_.end())
        windows_.push_back(&window);
    window.manager_ = this;
}

void PopupManager::unregisterWindow(PopupWindow& window) {
    std::erase(windows_, &window);
    std::erase(open_, &window);
    std::erase(fromTemplates_, &window);
    if (window.manager_ == this)
        window.manager_ = nullptr;
}

PopupWindow* PopupManager::find(std::string_view id) const {
    // With duplicate ids, the window registered first is the one found.
    for (PopupWindow* w : windows_)
        if (w->id() == id && !w->isDestroyed())
            return w;
    return nullptr;
}

bool PopupManager::show(std::string_view id, std::function<void()> onClosed) {
    PopupWindow* w = find(id);
    if (!w) {
        log::error("PopupManager: no pop-up with id \"" + std::string(id) + "\"");
        return false;
    }
    // A window shown again moves to the top instead of being listed twice.
    std::erase(open_, w);
    // Listed before show(), whose listeners may close the window at once; windowClosed then finds
    // it to remove.
    open_.push_back(w);
    w->show(std::move(onClosed));
    return true;
}

PopupWindow* PopupManager::showTemplate(const Object& windowTemplate, std::function<void()> onClosed) {
    Object& made = engine().instantiate(windowTemplate, &object());
    PopupWindow* w = made.getComponent<PopupWindow>();
    if (!w) {
        log::error("PopupManager: the template \"" + windowTemplate.name() + "\" has no PopupWindow");
        engine().destroy(made);
        return nullptr;
    }
    // Registration sets manager_, without which the window would not report its close and the copy
    // would not be removed.
    registerWindow(*w);
    fromTemplates_.push_back(w);
    open_.push_back(w);
    w->show(std::move(onClosed));
    return w;
}

void PopupManager::close(std::string_view id) {
    if (PopupWindow* w = find(id))
        w->close();
}

void PopupManager::closeAll() {
    // Closing a window without a fade erases it from open_ immediately, so the loop needs a copy.
    for (PopupWindow* w : std::vector<PopupWindow*>(open_))
        w->close();
}

bool PopupManager::isShowing(std::string_view id) const {
    PopupWindow* w = find(id);
    return w && w->isShowing();
}

PopupWindow* PopupManager::top() const {
    return open_.empty() ? nullptr : open_.back();
}

void PopupManager::windowClosed(PopupWindow& window) {
    std::erase(open_, &window);
    if (std::find(fromTemplates_.begin(), fromTemplates_.end(), &window) != fromTemplates_.end()) {
        std::erase(fromTemplates_, &window);
        std::erase(windows_, &window);
        // Unlinked first, so the window's own teardown does not unregister it again.
        window.manager_ = nullptr;
        engine().destroy(window.object());
    }
}

} // namespace zb
