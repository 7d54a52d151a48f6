// Pop-ups by id with closed notifications, the modal window and the loading pop-up.
#include "platform/core/object.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/fader.h"
#include "platform/ui/image.h"
#include "platform/ui/modal_window.h"
#include "platform/ui/popup_manager.h"
#include "platform/ui/popup_window.h"
#include "platform/ui/slider.h"
#include "platform/ui/ui_text.h"
#include "ui_harness.h"

#include <gtest/gtest.h>

namespace zb::test {
namespace {

// Checks how a PopupManager shows windows by id, reports their closing, and gives up windows that
// are taken over or destroyed. Windows built here start hidden under the manager's object and are
// found by id with no explicit registration; showing one activates it, and closing it by any route
// runs the callback passed to show. The later tests add a modal window that must keep clicks from
// the screen behind it, and a loading window copied from a template that vanishes after closing.
// Fades need frames, so those tests step the harness before judging the result.
PopupWindow& plainWindow(Object& parent, const std::string& id) {
    Image& bg = ui::panel(parent, id, Color(0, 0, 0, 0.8f));
    RectTransform::of(bg.object()).stretch();
    auto& w = bg.object().addComponent<PopupWindow>();
    w.setId(id);
    bg.object().setActive(false);
    return w;
}

TEST(PopupManager, ShowsByIdAndNotifiesOnceOnClose) {
    UiHarness h;
    Object& root = ui::child(*h.canvas, "Popups");
    RectTransform::of(root).stretch();
    PopupWindow& noInternet = plainWindow(root, "nointernet");
    PopupWindow& coins = plainWindow(root, "notenoughcoins");
    auto& manager = root.addComponent<PopupManager>();
    h.step();
    EXPECT_EQ(PopupManager::Instance, &manager);

    int closed = 0;
    EXPECT_TRUE(manager.show("nointernet", [&] { ++closed; }));
    EXPECT_TRUE(noInternet.object().activeInHierarchy());
    EXPECT_TRUE(manager.isShowing("nointernet"));
    EXPECT_FALSE(manager.isShowing("notenoughcoins"));
    manager.show("notenoughcoins");
    EXPECT_EQ(manager.top(), &coins);
    // The window shown last is drawn last (on top).
    EXPECT_EQ(coins.object().siblingIndex(), root.childCount() - 1);

    // This window is not the top one: closing goes by id, not by order.
    manager.close("nointernet");
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(noInternet.object().activeSelf());
    manager.close("nointernet");
    EXPECT_EQ(closed, 1) << "the notification runs once";

    // A window hidden by its own code counts as closed.
    int closedByHide = 0;
    // Showing again takes a fresh callback, counted apart from the one already spent.
    manager.show("nointernet", [&] { ++closedByHide; });
    noInternet.object().setActive(false);
    EXPECT_EQ(closedByHide, 1);
    EXPECT_FALSE(manager.isShowing("nointernet"));

    EXPECT_FALSE(manager.show("renameerror"));
    // The harness collects error lines from the log, so this also proves that nothing earlier in
    // the test logged an error. Asserting the size guards the index below.
    ASSERT_EQ(h.errors.size(), 1u);
    EXPECT_NE(h.errors[0].find("renameerror"), std::string::npos);
    manager.closeAll();
    EXPECT_EQ(manager.top(), nullptr);
}

TEST(PopupManager, AWindowTakenOverByASecondManagerLeavesTheFirst) {
    UiHarness h;
    Object& first = ui::child(*h.canvas, "First");
    PopupWindow& window = plainWindow(first, "store");
    auto& a = first.addComponent<PopupManager>();
    Object& second = ui::child(*h.canvas, "Second");
    auto& b = second.addComponent<PopupManager>();
    h.step();
    // The window is still a child of the first manager's object; only its registration moves.
    b.registerWindow(window);
    EXPECT_EQ(a.find("store"), nullptr);
    EXPECT_EQ(b.find("store"), &window);
    // The window goes before either manager (it never woke: its object stayed inactive), and neither keeps
    // it (the first used to, and touched it when it went).
    h.engine.destroy(window.object());
    h.step();
    EXPECT_EQ(b.find("store"), nullptr);
    // Nothing is expected after this point: the test passes if both managers can go without
    // touching the destroyed window.
    h.engine.destroy(first);
    h.engine.destroy(second);
    h.step();
}

TEST(PopupManager, ShownWindowTakesTouchesOverTheScreenBehind) {
    UiHarness h;
    Button& behind = ui::button(*h.canvas, "Behind", "");
    // Filling the screen makes this button the target of any click the pop-up lets through.
    RectTransform::of(behind.object()).stretch();
    int clicks = 0;
    behind.onClick().connectForever([&] { ++clicks; });
    Object& root = ui::child(*h.canvas, "Popups");
    RectTransform::of(root).stretch();
    ModalWindow& modal = ui::modalWindow(root, "servererror");
    auto& manager = root.addComponent<PopupManager>();
    h.step();
    modal.setDescriptionText("The service is down for maintenance.");
    modal.setTitle("Sorry");
    ASSERT_TRUE(manager.show("servererror"));
    h.step(30); // the fade-in
    EXPECT_TRUE(modal.isOpen());
    EXPECT_EQ(modal.descriptionTextComponent()->text(), "The service is down for maintenance.");
    h.click({100, 100}); // on the backdrop
    EXPECT_EQ(clicks, 0);
    int confirmed = 0;
    modal.onConfirm().connectForever([&] { ++confirmed; });
    Rect ok = RectTransform::of(modal.confirmButton()->object()).screenRect();
    h.click(ok.center());
    EXPECT_EQ(confirmed, 1);
    // No one calls close here: pressing confirm has to close the window by itself.
    h.step(30); // the fade-out
    EXPECT_FALSE(modal.isOpen());
    h.click({100, 100});
    EXPECT_EQ(clicks, 1) << "once closed, touches reach the screen again";
}

TEST(PopupManager, LoadingPopupFromATemplateFadesInCarriesASliderAndGoesAwayWhenClosed) {
    UiHarness h;
    Object& root = ui::child(*h.canvas, "Popups");
    RectTransform::of(root).stretch();
    auto& manager = root.addComponent<PopupManager>();
    PopupWindow& tmpl = ui::progressPopup(root, "loading", "Loading");
    tmpl.object().setTemplate(true);
    h.step();
    bool faded = false;
    PopupWindow* w = manager.showTemplate(tmpl.object());
    // The pointer is used right below, so a failed copy must end the test here.
    ASSERT_TRUE(w);
    ASSERT_TRUE(w->slider());
    ASSERT_TRUE(w->fader());
    EXPECT_NE(w->slider(), tmpl.slider()) << "the copy has its own slider";
    w->fader()->fadeIn([&] { faded = true; });
    // No frame has run yet: fadeIn has to drop the alpha to 0 at once, or the window would flash
    // fully visible.
    EXPECT_FLOAT_EQ(w->fader()->group().alpha(), 0);
    h.step(30);
    EXPECT_TRUE(faded);
    EXPECT_FLOAT_EQ(w->fader()->group().alpha(), 1);
    w->slider()->setValue(0.4f);
    EXPECT_FLOAT_EQ(w->slider()->value(), 0.4f);
    // The name is copied now because the window is gone after closing. It must differ from the
    // template's name, or the search below could find the template instead.
    std::string madeName = w->object().name();
    EXPECT_NE(madeName, tmpl.object().name());
    w->close();
    h.step(30);
    EXPECT_EQ(h.engine.find(madeName), nullptr) << "a window made from a template goes once closed";
    EXPECT_EQ(manager.top(), nullptr);
    EXPECT_FALSE(manager.isShowing("loading"));
}

} // namespace
} // namespace zb::test
