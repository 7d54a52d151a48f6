#pragma once
// The look shared by the menu and sign-in scenes: the backdrop, framed cards, gold and blue buttons, the
// balance pills, the waiting screen, the message windows and the back key.
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/render/picture.h"

#include <functional>
#include <string>

namespace zb {
class Button;
class Engine;
class Image;
class InputField;
class Object;
class UiText;
class ModalWindow;
} // namespace zb

class SceneLoader;

namespace zb::app::menu_kit {

// Palette of the menus.
inline const Color kGold = Color::rgba8(242, 184, 36);
inline const Color kGoldDark = Color::rgba8(176, 119, 16);
inline const Color kNavy = Color::rgba8(14, 24, 44, 235);
inline const Color kCard = Color::rgba8(20, 34, 60, 236);
inline const Color kGreen = Color::rgba8(46, 174, 91);
inline const Color kBlue = Color::rgba8(40, 110, 200);
inline const Color kRed = Color::rgba8(200, 52, 52);
inline const Color kText = Color::rgba8(244, 246, 250);
inline const Color kDim = Color::rgba8(170, 184, 206);
inline const Color kQuiet = Color::rgba8(58, 72, 104); // the buttons that step back

// Drawing order of a menu scene's canvases, bottom to top. The matching screen covers the menu; the
// store's windows and the pop-ups stay above it.
inline constexpr int kMenuOrder = 0;
inline constexpr int kMatchingOrder = 30;
inline constexpr int kStoreOverlayOrder = 40;
inline constexpr int kPopupOrder = 50;

PictureHandle picture(const std::string& path);

// A screen canvas with the menu backdrop filling it.
Object& screen(Engine& engine, const std::string& name, int sortingOrder = kMenuOrder, bool backdrop = true);
// A rounded card with a faint gold edge.
Image& card(Object& parent, const std::string& name, Vec2 anchor, Vec2 position, Vec2 size,
            Color color = kCard);
// A pressable pill with a label; `onClick` runs on a click.
Button& button(Object& parent, const std::string& name, const std::string& label, Vec2 anchor, Vec2 position,
               Vec2 size, Color color, std::function<void()> onClick, float textSize = 26);
// Gives a button of `size` the kit's glossy pill (with pressed and disabled looks) and shadowed label.
void pillLook(Button& button, Vec2 size, float textSize);
// Dresses a pop-up manager's message window as the menus' dialogs: the gold-edged card, pill buttons.
void dressWindow(ModalWindow& window);
UiText& label(Object& parent, const std::string& name, const std::string& value, float size, Vec2 anchor,
              Vec2 position, Vec2 boxSize, Color color = kText, bool bold = false);
// A table's card: its emblem, title and detail, and the play button with the fee (returned).
struct TableCardText {
    const char* name; // the card's object name; the button is name + "Play"
    const char* title;
    const char* detail;
    const char* emblem; // "solo" or "duel"
    const char* fee;
    Color accent;
};
Button& tableCard(Object& parent, const TableCardText& t, Vec2 anchor, Vec2 position, Vec2 size,
                  std::function<void()> onPlay);
// A table's card and the menu action its play button runs.
template <class Menu> struct TableChoice {
    TableCardText text;
    void (Menu::*action)();
};
// The menu header: a navy bar across the top, `height` pixels tall, with a gold line under it.
Object& headerBar(Object& parent, float height);
// The full-screen wipe image ("TransWipeInImage"), filled from the top; it lets touches through.
Image& wipeImage(Object& parent);
// A dialog over the whole screen: `name` holds a veil that takes the touches behind it and an opaque card
// ("Window") of `size` with its title at the top. Returns the card; the dialog's object is its parent.
Object& dialogCard(Object& parent, const std::string& name, Vec2 size, const std::string& title);
// An input with a caption above it.
InputField& field(Object& parent, const std::string& name, const std::string& caption,
                  const std::string& placeholder, Vec2 position, int contentType = 0);
// A currency pill: the icon and the amount text (returned).
UiText& balancePill(Object& parent, const std::string& name, const std::string& iconPath, Vec2 anchor,
                    Vec2 position);
// A circle-framed avatar picture (the image is returned).
Image& avatarFrame(Object& parent, const std::string& name, Vec2 anchor, Vec2 position, float size);

// A full-screen waiting screen: a dim veil, a turning ring and a caption. Starts hidden.
Object& waitingScreen(Object& parent, const std::string& name, const std::string& caption);
// Message windows of the pop-up manager (one OK button unless `cancel` is given).
ModalWindow& messageWindow(Object& parent, const std::string& id, const std::string& title,
                           const std::string& description, const std::string& ok = "OK",
                           const std::string& cancel = "");
// The pop-up manager of a scene, on its own top canvas; returns the canvas to put windows on.
Object& popupLayer(Engine& engine);

// The scene's loader with its loading pop-up on the pop-up layer.
SceneLoader& sceneLoader(Object& popupLayer);

// Turns its object steadily (the waiting ring).
class Spinner : public Component {
public:
    float degreesPerSecond = -240;

protected:
    void update() override;
};

// The back key (Escape): closes the pop-up shown last, else runs `onBack` (the scene's exit dialog).
class BackKey : public Component {
public:
    std::function<void()> onBack;
    // A screen to close first (returns true when it handled the key).
    std::function<bool()> before;

protected:
    void update() override;
};

} // namespace zb::app::menu_kit
