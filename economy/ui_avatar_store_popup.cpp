/*
 * Connects the window's shown signal to the avatar grid's SetValues(), so each showing fills the
 * grid anew; without a window or a grid it does nothing.
 */
#include "economy/ui_avatar_store_popup.h"

#include "economy/avatar_controller.h"
#include "platform/core/clone_map.h"
#include "platform/core/object.h"
#include "platform/ui/popup_window.h"

void UIAvatarStorePopup::onCloned(const zb::CloneMap& map) {
    AvatarsStoreObject = map.remap(AvatarsStoreObject);
    // Lets the clone's awake() connect to its own window.
    hooked_ = false;
}

void UIAvatarStorePopup::awake() {
    if (hooked_)
        return;
    hooked_ = true;
    if (auto* w = object().getComponent<zb::PopupWindow>())
        keepConnected(w->onShown().connect([this] { Shown(); }));
}

void UIAvatarStorePopup::Shown() {
    if (!AvatarsStoreObject)
        return;
    if (auto* c = AvatarsStoreObject->getComponent<AvatarController>())
        c->SetValues();
}
