/*
 * Builds a table's pause menu, its confirmation dialogs and the world-space rank labels with their
 * button, and wires them together once. addTableMenus makes one canvas for the menu and a higher
 * one for the dialogs, then lets the solo or the bot builder fill both. The menu buttons call the
 * menu component on the panel's root, and confirming a dialog calls back into that same component,
 * or on a free restart into its sibling GameMenu. Callbacks hold references to these components,
 * so the components must outlive the buttons and dialogs. The returned TableMenus holds plain
 * pointers into the scene, and those of the table kind not built stay null.
 */
#include "app/scenes/table_menus.h"

#include "app/art/art_paths.h"
#include "app/scenes/menu_kit.h"
#include "game/game_manager.h"
#include "match/bot_game_menu.h"
#include "match/game_menu.h"
#include "match/match_popups.h"
#include "match/solo_game_menu.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/physics/box_collider.h"
#include "platform/render/resources.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/text_label.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/modal_window.h"
#include "platform/ui/popup_manager.h"
#include "platform/ui/popup_window.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_factory.h"
#include "platform/ui/ui_text.h"
#include "table/aiming/balls_hash.h"
#include "table/aiming/balls_number_control.h"

using zb::Color;
using zb::Vec2;
using zb::Vec3;
namespace kit = zb::app::menu_kit;

// ---------------------------------------------------------------------------------------------------
// Scene values of the in-match menus (screen pixels of the 1280 x 720 canvas; world units for the
// show-numbers button and the labels).
// ---------------------------------------------------------------------------------------------------
namespace {

// Anchor and pivot are both the corner, so negative values move the button inward: 12 left and 8
// down.
constexpr Vec2 kMenuButtonPos{-12, -8}; // from the top-right corner
constexpr Vec2 kMenuButtonSize{66, 32};
// Offsets run from the panel's centre: buttons at 44, -28 and -100 are 72 apart, which leaves 14
// between them. The lowest ends at -100 - 29 = -129, 36 above the panel's edge at -165. A fourth
// button needs a taller panel.
constexpr Vec2 kPanelSize{380, 330};      // three buttons under the title
// Buttons at 0 and -72: the lower one ends at -101, 34 above the edge at -135.
constexpr Vec2 kShortPanelSize{380, 270}; // two
constexpr Vec2 kPanelButtonSize{280, 58};
// Same x as the net in table_scene.cpp. The ring at the net's mouth reaches 1.9 - 0.12 + 0.35 =
// 2.13 and this button's lower edge is 2.45 - 0.31 = 2.14, so moving or enlarging either makes
// them overlap.
constexpr Vec3 kNumbersButton{7.45f, 2.45f, -1};
constexpr float kNumbersButtonSize = 0.62f;
constexpr int kUiLayer = 5; // "UI"
constexpr Color kLabelBoard = Color::rgba8(20, 26, 38, 225);
constexpr Color kLabelText = Color::rgba8(250, 214, 96);

// ---------------------------------------------------------------------------------------------------

zb::UiText* labelOf(zb::Button& b) {
    // May be null, so code here that dereferences the result tests it first.
    return b.object().getComponentInChildren<zb::UiText>(true);
}

// A pill in the menus' colours.
zb::Button& pill(zb::Button& b, Vec2 size) {
    // Half the height as radius makes the ends full half circles: 29 for a 58-high panel button,
    // 16 for the menu button. A button without an image comes back unchanged.
    if (auto* image = b.object().getComponent<zb::Image>())
        image->setCornerRadius(size.y / 2);
    return b;
}

// `y` is the offset of the button's centre from the panel's centre, positive upward.
zb::Button& panelButton(zb::Object& panel, const std::string& name, const std::string& text, float y,
                        Color colour) {
    auto& b = zb::ui::button(panel, name, text, colour);
    zb::RectTransform::of(b.object()).place({0.5f, 0.5f}, {0, y}, kPanelButtonSize);
    return pill(b, kPanelButtonSize);
}

// The menu's layer: a dimming press-outside area and a centred panel with a title.
struct MenuPanel {
    // Carries the menu component, which the caller adds.
    zb::Object* root = nullptr;
    zb::CanvasGroup* group = nullptr;
    zb::Button* outside = nullptr;
    zb::Object* panel = nullptr;
};

// Returns the panel hidden and without buttons or click handlers; the caller adds those and passes
// `group` to its menu component, which needs it to bring the panel into view.
MenuPanel menuPanel(zb::Object& canvas, Vec2 size) {
    MenuPanel m;
    auto& root = zb::ui::child(canvas, "GameMenu");
    zb::RectTransform::of(root).stretch();
    m.root = &root;
    m.group = &root.addComponent<zb::CanvasGroup>();
    auto& outside = zb::ui::button(root, "clicktohide", "", Color(0, 0, 0, 0.5f));
    zb::RectTransform::of(outside.object()).stretch();
    // The whole-screen button needs no caption, so its label is switched off.
    if (auto* text = labelOf(outside))
        text->object().setActive(false);
    m.outside = &outside;
    // A gold-edged card as the menus draw theirs, so a paused match looks like the menus it was chosen in.
    auto& box = zb::ui::panel(root, "MenuObject", kit::kGold.withAlpha(0.35f), 22);
    zb::RectTransform::of(box.object()).place({0.5f, 0.5f}, {0, 0}, size);
    auto& body = zb::ui::panel(box.object(), "Body", kit::kCard.withAlpha(1), 20);
    // Inset by 2 on each side, so the box behind shows as a thin gold edge; the radii 22 and 20
    // differ by the same 2, which keeps the edge even round the corners.
    zb::RectTransform::of(body.object()).stretch(2, 2, 2, 2);
    body.setRaycastTarget(false);
    auto& title = zb::ui::text(box.object(), "Title", "MENU", 30, zb::TextAlign::MiddleCenter, kit::kGold);
    title.setBold(true);
    zb::RectTransform::of(title.object()).place({0.5f, 1}, {0.5f, 1}, {0, -16}, {320, 44});
    m.panel = &box.object();
    // The root stays active, so transparency alone would leave the full-screen button catching
    // presses meant for the table. Blocking and interaction are therefore switched off as well.
    m.group->setAlpha(0);
    m.group->setBlocksRaycasts(false);
    m.group->setInteractable(false);
    return m;
}

// A question with its answer buttons in the menu's words; an answer that gives something up is red, as the
// menu's own EXIT is.
zb::ModalWindow& dialog(zb::Object& popups, const std::string& id, const std::string& title,
                        const std::string& description, const std::string& confirm, bool givesUp = false) {
    auto& w = zb::ui::modalWindow(popups, id);
    // A window may come without a cancel button; the null entry is skipped.
    for (zb::Button* b : {w.confirmButton(), w.cancelButton()})
        if (auto* image = b ? b->object().getComponent<zb::Image>() : nullptr) {
            image->setColor(b == w.cancelButton() ? kit::kQuiet : givesUp ? kit::kRed : kit::kGreen);
            pill(*b, zb::RectTransform::of(b->object()).sizeDelta());
        }
    w.setTitle(title);
    w.setDescriptionText(description);
    if (auto* text = labelOf(*w.confirmButton()))
        text->setText(confirm);
    if (auto* text = w.cancelButton() ? labelOf(*w.cancelButton()) : nullptr)
        text->setText("CANCEL");
    return w;
}

// Reads the restart flag and the fee at the moment of the call. With entryCoins at 500 and the
// free restart used, it ends "for 500 coins?".
std::string restartDescription() {
    const GameManager& gm = GameManager::Instance();
    if (!GameMenu::FreeRestartUsed())
        return "Start this table again? You have one free restart.";
    return "Start this table again for " + std::to_string(gm.entryCoins) + " coins?";
}

void addSoloMenu(zb::Engine& e, zb::Object& canvas, zb::Object& popups, zb::Button& menuButton,
                 TableMenus& out) {
    MenuPanel m = menuPanel(canvas, kPanelSize);
    auto& menu = m.root->addComponent<SoloGameMenu>();
    // Two components share this root, its canvas group and the restart label: `menu` handles
    // showing, hiding, exit and the paid restart, `free` the free restart.
    auto& free = m.root->addComponent<GameMenu>();
    menu.group = m.group;
    menu.clicktohide = m.outside;
    free.group = m.group;
    free.MenuObject = m.panel;
    auto& restart = panelButton(*m.panel, "RestartButton", GameMenu::RestartCaption(), 44, kit::kGreen);
    menu.RestartText = labelOf(restart);
    free.RestartText = menu.RestartText;
    auto& exit = panelButton(*m.panel, "ExitButton", "EXIT", -28, kit::kRed);
    auto& resume = panelButton(*m.panel, "ResumeButton", "RESUME", -100, kit::kQuiet);
    // `menu` is itself a reference, so the captured reference leads to the component and stays
    // valid after this function returns.
    restart.onClick().connectForever([&menu] { menu.ShowRestartMenu(); });
    exit.onClick().connectForever([&menu] { menu.ShowExitMenu(); });
    resume.onClick().connectForever([&menu] { menu.HideMenu(); });
    m.outside->onClick().connectForever([&menu] { menu.HideMenu(); });
    menuButton.onClick().connectForever([&menu] { menu.ShowMenu(); });

    auto& restartDialog = dialog(popups, SoloRestartPopup::kId, "RESTART", restartDescription(), "RESTART");
    restartDialog.object().addComponent<SoloRestartPopup>();
    auto* window = restartDialog.object().getComponent<zb::PopupWindow>();
    // The dialog is built once but shown many times, so its text is made anew at each showing;
    // otherwise it would go on offering a free restart already spent.
    window->onShown().connectForever(
        [&restartDialog] { restartDialog.setDescriptionText(restartDescription()); });
    // The free restart first; once it is used, a restart costs the entry fee.
    restartDialog.onConfirm().connectForever([&menu, &free] {
        // Decided on confirming, from the same flag that words the question, so the action agrees
        // with the text.
        if (GameMenu::FreeRestartUsed())
            menu.RestartSolo();
        else
            free.Restart();
    });
    auto& exitDialog = dialog(popups, SoloExitPopup::kId, "EXIT",
                              "Leave this table? The entry fee is not returned.", "EXIT", true);
    exitDialog.object().addComponent<SoloExitPopup>();
    exitDialog.onConfirm().connectForever([&menu] { menu.ExitGame(); });
    out.solo = &menu;
    out.game = &free;
    (void)e;
}

void addBotMenu(zb::Object& canvas, zb::Object& popups, zb::Button& menuButton, TableMenus& out) {
    MenuPanel m = menuPanel(canvas, kShortPanelSize);
    auto& menu = m.root->addComponent<BotGameMenu>();
    menu.group = m.group;
    menu.clicktohide = m.outside;
    auto& exit = panelButton(*m.panel, "ExitButton", "EXIT", 0, kit::kRed);
    auto& resume = panelButton(*m.panel, "ResumeButton", "RESUME", -72, kit::kQuiet);
    exit.onClick().connectForever([&menu] { menu.ShowExitMenu(); });
    resume.onClick().connectForever([&menu] { menu.HideMenu(); });
    m.outside->onClick().connectForever([&menu] { menu.HideMenu(); });
    menuButton.onClick().connectForever([&menu] { menu.ShowMenu(); });
    auto& exitDialog =
        dialog(popups, OnlineExitPopup::kId, "LEAVE THE MATCH",
               "Leave this match? It counts as lost and the entry fee is not returned.", "LEAVE", true);
    exitDialog.object().addComponent<OnlineExitPopup>();
    exitDialog.onConfirm().connectForever([&menu] { menu.ExitGame(); });
    out.bot = &menu;
}

// The labels: a small dark board with the rank, made for every ball from the template's component.
void addBallLabels(zb::Engine& e, zb::Object* ballTemplate) {
    // Without a template there are no labels, but the caller still builds the rest.
    if (!ballTemplate)
        return;
    auto& board = e.createObject("BallLabel");
    board.setTemplate(true);
    auto& plate = board.addComponent<zb::SpriteRenderer>();
    plate.setPicture(zb::Resources::load(zb::art::uiPiecePath("panel")));
    plate.setSize({0.46f, 0.3f});
    plate.setColor(kLabelBoard);
    plate.setSortingOrder(58);
    auto& textObject = e.createObject("BallLabelText", &board);
    // The camera looks from negative z, so this puts the text just in front of its plate; the
    // sorting orders 58 and 59 agree.
    textObject.setLocalPosition({0, 0, -0.01f});
    auto& text = textObject.addComponent<zb::TextLabel>();
    text.setFontSize(0.22f);
    text.setBold(true);
    text.setAlignment(zb::TextAlign::MiddleCenter);
    text.setColor(kLabelText);
    text.setSortingOrder(59);
    ballTemplate->addComponent<BallsHash>().labelTemplate = &board;
}

// A world object rather than a canvas button, so it needs a collider to be pressed.
zb::Object& addNumbersButton(zb::Engine& e) {
    auto& button = e.createObject("ShowNumbersButton");
    button.setPosition(kNumbersButton);
    button.setLayer(kUiLayer);
    auto& disc = button.addComponent<zb::SpriteRenderer>();
    disc.setPicture(zb::Resources::load(zb::art::uiPiecePath("knob")));
    disc.setSize({kNumbersButtonSize, kNumbersButtonSize});
    disc.setColor(Color::rgba8(58, 72, 104));
    disc.setSortingOrder(20);
    auto& textObject = e.createObject("ShowNumbersText", &button);
    textObject.setLocalPosition({0, 0, -0.01f});
    auto& text = textObject.addComponent<zb::TextLabel>();
    text.setFontSize(0.2f);
    text.setBold(true);
    text.setAlignment(zb::TextAlign::MiddleCenter);
    text.setText("A-K");
    text.setSortingOrder(21);
    auto& collider = button.addComponent<zb::BoxCollider>();
    // A square round the disc: its corners lie about 0.44 from the centre against the disc's
    // radius of 0.31, so a press just outside the disc can still count.
    collider.setSize({kNumbersButtonSize, kNumbersButtonSize, 0.2f});
    auto& control = button.addComponent<BallsNumberControl>();
    // Must equal the object's own layer set above.
    control.uiLayer = kUiLayer;
    return button;
}

} // namespace

TableMenus addTableMenus(zb::Engine& e, bool solo, zb::Object* ballTemplate) {
    TableMenus out;
    auto& canvas = zb::ui::canvas(e, "MenuCanvas", 50);
    auto& menuButton = zb::ui::button(canvas, "MenuButton", "MENU", kit::kQuiet);
    zb::RectTransform::of(menuButton.object()).place({1, 1}, {1, 1}, kMenuButtonPos, kMenuButtonSize);
    pill(menuButton, kMenuButtonSize);
    if (auto* text = labelOf(menuButton))
        text->setFontSize(16);
    out.menuButton = &menuButton.object();
    // Order 80 against the menu's 50 keeps a dialog above the menu that opened it.
    auto& popupCanvas = zb::ui::canvas(e, "PopupCanvas", 80);
    popupCanvas.addComponent<zb::PopupManager>();
    if (solo)
        addSoloMenu(e, canvas, popupCanvas, menuButton, out);
    else
        addBotMenu(canvas, popupCanvas, menuButton, out);
    // Changes the template itself, so it has to run before balls are made from it; earlier copies
    // would lack the label component.
    addBallLabels(e, ballTemplate);
    out.numbersButton = &addNumbersButton(e);
    return out;
}
