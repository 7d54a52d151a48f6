/*
 * Builds plain screens from a backdrop, a title band, centred lines and buttons, and a pop-up
 * layer. makeScreen comes first, because the other functions use the pointers in its Screen
 * unchecked. The pop-up layer must remain the last child of the root to be drawn on top, so
 * screenLine and screenButton move it back after each addition; code that adds to the root
 * directly has to do the same.
 */
#include "app/scenes/screen_kit.h"

#include "menus/scene_loader.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/popup_manager.h"
#include "platform/ui/popup_window.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_factory.h"
#include "platform/ui/ui_text.h"

namespace zb::app {
namespace {
// ---- scene values (canvas pixels of the 1280x720 reference) ----
constexpr Color kBackdrop = Color::rgba8(14, 52, 40);
constexpr Color kBand = Color::rgba8(9, 34, 27);
constexpr float kTitleSize = 54;
constexpr Vec2 kButtonSize{320, 72};
} // namespace

Screen makeScreen(Engine& engine, const std::string& name, const std::string& title) {
    Screen s;
    s.root = &ui::canvas(engine, name);
    Image& backdrop = ui::panel(*s.root, "Backdrop", kBackdrop);
    RectTransform::of(backdrop.object()).stretch();
    Image& band = ui::panel(*s.root, "TitleBand", kBand);
    RectTransform::of(band.object()).place({0.5f, 1}, {0.5f, 1}, {0, 0}, {1280, 120});
    s.title = &ui::text(*s.root, "Title", title, kTitleSize, TextAlign::MiddleCenter, ui::theme().accent);
    s.title->setBold(true);
    // The title covers 20 to 100 pixels from the top, which centres it in the band of 120.
    RectTransform::of(s.title->object()).place({0.5f, 1}, {0.5f, 1}, {0, -20}, {1200, 80});
    s.popups = &ui::child(*s.root, "Popups");
    RectTransform::of(*s.popups).stretch();
    s.popups->addComponent<PopupManager>();
    return s;
}

UiText& screenLine(Screen& screen, const std::string& name, const std::string& value, float y, float size) {
    UiText& t = ui::text(*screen.root, name, value, size);
    // The box is 1.6 times the text size: a line of 40 gets 64 pixels, so at a y of 150 it covers
    // 118 to 182.
    RectTransform::of(t.object()).place({0.5f, 0.5f}, {0, y}, {1100, size * 1.6f});
    // Pop-ups stay on top of lines added later.
    screen.popups->setSiblingIndex(screen.root->childCount() - 1);
    return t;
}

Button& screenButton(Screen& screen, const std::string& name, const std::string& label, float y) {
    Button& b = ui::button(*screen.root, name, label);
    RectTransform::of(b.object()).place({0.5f, 0.5f}, {0, y}, kButtonSize);
    // The new button is already counted, so this index is the last place in the list.
    screen.popups->setSiblingIndex(screen.root->childCount() - 1);
    return b;
}

SceneLoader& addSceneLoader(Screen& screen) {
    PopupWindow& loading = ui::progressPopup(*screen.popups, "loading", "Loading...");
    loading.object().setTemplate(true);
    auto& loader = screen.root->engine().createObject("SceneLoader").addComponent<SceneLoader>();
    loader.LoadGroupTemplate = &loading.object();
    return loader;
}

} // namespace zb::app
