#pragma once
// Plain stand-ins for a menu scene's widgets, for the menu tests: texts, buttons, pop-up windows.
#include "platform/core/engine.h"
#include "platform/ui/button.h"
#include "platform/ui/modal_window.h"
#include "platform/ui/popup_manager.h"
#include "platform/ui/popup_window.h"
#include "platform/ui/ui_text.h"

#include <string>

namespace zb::test {

inline UiText& rigText(Engine& e, const std::string& name, Object* parent = nullptr) {
    return e.createObject(name, parent).addComponent<UiText>();
}

inline Button& rigButton(Engine& e, const std::string& name) {
    return e.createObject(name).addComponent<Button>();
}

// A pop-up manager with message windows of the given ids.
inline PopupManager& rigPopups(Engine& e, std::initializer_list<const char*> ids) {
    Object& layer = e.createObject("Popups");
    for (const char* id : ids) {
        Object& w = e.createObject(id, &layer);
        w.addComponent<PopupWindow>().setId(id);
        auto& modal = w.addComponent<ModalWindow>();
        modal.setDescriptionTextComponent(&rigText(e, "Description", &w));
        w.setActive(false);
    }
    return layer.addComponent<PopupManager>();
}

inline std::string description(const std::string& id) {
    auto* w = PopupManager::Instance ? PopupManager::Instance->find(id) : nullptr;
    auto* m = w ? w->object().getComponent<ModalWindow>() : nullptr;
    return m ? m->descriptionText() : std::string();
}

} // namespace zb::test
