/*
 * Forwards pop-up requests by id to the scene's PopupManager and copes with a scene that has none.
 */
#include "menus/menu_popups.h"

#include "platform/core/log.h"
#include "platform/ui/modal_window.h"
#include "platform/ui/popup_manager.h"
#include "platform/ui/popup_window.h"

namespace menu_popups {

bool show(const std::string& id, std::function<void()> onClosed) {
    auto* manager = zb::PopupManager::Instance;
    if (!manager) {
        zb::log::error("No pop-up manager for '" + id + "'");
        return false;
    }
    return manager->show(id, std::move(onClosed));
}

bool showMessage(const std::string& id, const std::string& message, std::function<void()> onClosed) {
    // The text is set before the window is shown. A missing manager or window, or one without a
    // ModalWindow, skips this step, and show below still runs and gives the result.
    if (auto* manager = zb::PopupManager::Instance)
        if (auto* window = manager->find(id))
            if (auto* modal = window->object().getComponent<zb::ModalWindow>())
                modal->setDescriptionText(message);
    return show(id, std::move(onClosed));
}

bool isShowing(const std::string& id) {
    return zb::PopupManager::Instance && zb::PopupManager::Instance->isShowing(id);
}

} // namespace menu_popups
