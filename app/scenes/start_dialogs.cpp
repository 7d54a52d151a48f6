/*
 * Assembles the start-up screen and its dialogs from the screen kit, then gives them the look of
 * the menus. startScreen makes the base with its waiting indicator and backend components.
 * startDialog builds a window on the pop-up layer, and startBackKey uses it for the exit question,
 * so both need a Screen that is already made.
 */
#include "app/scenes/start_dialogs.h"

#include "app/art/art_paths.h"
#include "app/scenes/menu_kit.h"
#include "app/scenes/screen_kit.h"
#include "app/scenes/waiting_dots.h"
#include "online/fab_manager.h"
#include "online/internet_controller.h"
#include "online/playfab_manager.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/modal_window.h"
#include "platform/ui/popup_manager.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_factory.h"
#include "platform/ui/ui_text.h"

namespace zb::app {
namespace {
void caption(Button* b, const std::string& text) {
    if (!b)
        return;
    // An empty caption means the dialog does without this button, so it is hidden rather than left
    // blank.
    if (text.empty()) {
        b->object().setActive(false);
        return;
    }
    if (auto* label = b->object().getComponentInChildren<UiText>(true))
        label->setText(text);
}
} // namespace

WaitingIndicator waitingIndicator(Screen& screen) {
    WaitingIndicator w;
    UiText& dots = screenLine(screen, "LoadingTriangle", "...", -10, 64);
    dots.setBold(true);
    dots.setColor(ui::theme().accent);
    auto& cycle = dots.object().addComponent<WaitingDots>();
    cycle.dots = &dots;
    w.root = &dots.object();
    w.status = &screenLine(screen, "Status", "", 60, 30);
    return w;
}

StartScreen startScreen(Engine& engine) {
    StartScreen start;
    start.screen = makeScreen(engine, "Startup", "");
    // The look of the menus: their backdrop, and the logo in place of the title band.
    Object& root = *start.screen.root;
    if (Object* band = root.findChild("TitleBand"))
        band->setActive(false);
    if (auto* backdrop =
            root.findChild("Backdrop") ? root.findChild("Backdrop")->getComponent<Image>() : nullptr) {
        backdrop->setPicture(menu_kit::picture(art::menuPicturePath("backdrop")));
        // makeScreen tinted this panel with its own backdrop colour; white lets the picture show
        // its true colours.
        backdrop->setColor(Color(1, 1, 1, 1));
        backdrop->setCornerRadius(0);
        backdrop->setPreserveAspect(false);
    }
    Image& logo = ui::image(root, "Logo", menu_kit::picture(art::menuPicturePath("logo")));
    RectTransform::of(logo.object()).place({0.5f, 1}, {0.5f, 0.5f}, {0, -60}, {320, 100});
    logo.setRaycastTarget(false);
    // The logo went straight to the root and not through screenLine, so the pop-up layer has to be
    // put back on top here.
    start.screen.popups->setSiblingIndex(root.childCount() - 1);
    start.waiting = waitingIndicator(start.screen);
    auto& backend = engine.createObject("Backend");
    backend.addComponent<InternetController>();
    backend.addComponent<FabManager>();
    backend.addComponent<PlayFabManager>();
    return start;
}

ModalWindow& startDialog(Screen& screen, const std::string& id, const std::string& title,
                         const std::string& confirm, const std::string& cancel) {
    ModalWindow& m = ui::modalWindow(*screen.popups, id);
    m.setTitle(title);
    caption(m.confirmButton(), confirm);
    caption(m.cancelButton(), cancel);
    // Runs after the captions are set and finds the window's parts by itself, so callers only add
    // the description and the handlers.
    menu_kit::dressWindow(m);
    return m;
}

void startBackKey(Screen& screen, std::function<bool()> before) {
    ModalWindow& leave = startDialog(screen, "leave", "Leave the game?", "LEAVE", "STAY");
    leave.setDescriptionText("You can sign in next time.");
    // The handler keeps the engine and not the screen, because a Screen is a small value that may
    // be gone by the time of the click.
    Engine& engine = screen.root->engine();
    leave.onConfirm().connectForever([&engine] { engine.quit(); });
    auto& back = screen.popups->addComponent<menu_kit::BackKey>();
    back.before = std::move(before);
    back.onBack = [] {
        // The id must match the one given to startDialog above. The manager is looked up at each
        // press, and without one nothing happens.
        if (auto* popups = PopupManager::Instance)
            popups->show("leave");
    };
}

} // namespace zb::app
