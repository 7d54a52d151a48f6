/*
 * Builds the widgets the menu scenes are put together from: every builder creates its objects
 * under a given parent or engine and hands back the piece the caller goes on to use. card, button
 * and label are the base pieces, and tableCard, dialogCard and waitingScreen combine them. Pills
 * get their look in pillLook, which button calls for new buttons and dressWindow for those of a
 * ready-made modal window. sceneLoader expects the layer that popupLayer returns. Once a scene is
 * built, per-frame work is left to three small components: ButtonLook, Spinner and BackKey.
 */
#include "app/scenes/menu_kit.h"

#include "app/art/art_paths.h"
#include "app/art/ui_kit_art.h"
#include "menus/scene_loader.h"
#include "platform/core/engine.h"
#include "platform/input/input_system.h"
#include "platform/render/resources.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/modal_window.h"
#include "platform/ui/popup_manager.h"
#include "platform/ui/popup_window.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_canvas.h"
#include "platform/ui/ui_factory.h"
#include "platform/ui/ui_text.h"

#include <algorithm>
#include <cmath>

namespace zb::app::menu_kit {

namespace {
constexpr Vec2 kCentre{0.5f, 0.5f};

// Keeps a button's light and label as faint as its body while the button cannot be pressed.
class ButtonLook : public Component {
public:
    // pillLook fills these in right after adding the component. button and gloss are used
    // unchecked in update, so both must be set before the first frame; label may stay null for a
    // button without text.
    Button* button = nullptr;
    Image* gloss = nullptr;
    UiText* label = nullptr;

protected:
    void update() override {
        bool on = button->isInteractable();
        // Alpha is written only when the state flips, so the images are not touched on every
        // frame.
        if (on == shown_)
            return;
        shown_ = on;
        gloss->setAlpha(on ? 1.0f : 0.35f);
        if (label)
            label->setAlpha(on ? 1.0f : 0.55f);
    }

private:
    // Starts as the pressable look, so a button that is already disabled at the first update
    // counts as a change and fades then.
    bool shown_ = true;
};
} // namespace

PictureHandle picture(const std::string& path) {
    return Resources::load(path);
}

Object& screen(Engine& engine, const std::string& name, int sortingOrder, bool backdrop) {
    Object& c = ui::canvas(engine, name, sortingOrder);
    if (backdrop) {
        Image& bg = ui::image(c, "Backdrop", picture(art::menuPicturePath("backdrop")));
        // The picture gives up its own proportions so that it covers a canvas of any shape without
        // bars at the sides.
        bg.setPreserveAspect(false);
        bg.setRaycastTarget(false);
        RectTransform::of(bg.object()).stretch();
    }
    return c;
}

Image& card(Object& parent, const std::string& name, Vec2 anchor, Vec2 position, Vec2 size, Color color) {
    Image& edge = ui::panel(parent, name, kGold.withAlpha(0.35f), 22);
    RectTransform::of(edge.object()).place(anchor, kCentre, position, size);
    // The edge is the larger panel and the body lies 2 pixels inside it on each side. The body's
    // corner radius is smaller by the same 2 (22 against 20), which keeps the visible rim equally
    // wide round the corners. Callers get the edge back, so what they add to it comes after Body
    // and draws over it.
    Image& body = ui::panel(edge.object(), "Body", color, 20);
    RectTransform::of(body.object()).stretch(2, 2, 2, 2);
    body.setRaycastTarget(false);
    return edge;
}

void pillLook(Button& b, Vec2 size, float textSize) {
    // A button whose target graphic is not an Image keeps its body as it is and gets only the text
    // styling at the end.
    if (auto* body = dynamic_cast<Image*>(b.targetGraphic())) {
        // One pill from the art set with its light and shade over it, nine-sliced at the button's
        // height so its ends stay round; whole-pixel borders, so the nine cells meet without a seam.
        const float scale = std::round(size.y / 2 - 1) / art::kUiButtonBorder;
        // The scale turns the art's border into half the button's height less one pixel. A button
        // 54 high gives round(27 - 1) = 26, so the top and bottom borders take 52 pixels and 2 are
        // left for the middle cells.
        const SliceBorders borders{art::kUiButtonBorder, art::kUiButtonBorder, art::kUiButtonBorder,
                                   art::kUiButtonBorder};
        body->setPicture(picture(art::uiPiecePath("button")));
        body->setType(ImageType::Sliced);
        body->setBorders(borders, scale);
        body->setCornerRadius(0);
        // A Gloss child marks a button that was dressed before. A repeated call then only refits
        // the borders to the new size, and adds no second gloss or ButtonLook.
        if (Object* dressed = b.object().findChild("Gloss")) {
            if (auto* gloss = dressed->getComponent<Image>())
                gloss->setBorders(borders, scale);
        } else {
            Image& gloss = ui::image(b.object(), "Gloss", picture(art::uiPiecePath("buttongloss")));
            gloss.setType(ImageType::Sliced);
            gloss.setBorders(borders, scale);
            gloss.setRaycastTarget(false);
            RectTransform::of(gloss.object()).stretch();
            // The label already exists at this point, so the gloss is moved to the front of the
            // child list to be drawn beneath it.
            gloss.object().setSiblingIndex(0);
            ColorBlock colors;
            colors.highlighted = Color(0.93f, 0.93f, 0.93f);
            colors.pressed = Color(0.74f, 0.74f, 0.74f);
            // This tint makes the body fainter through its alpha of 0.6; ButtonLook brings the
            // gloss and the label down with it.
            colors.disabled = Color(0.62f, 0.62f, 0.62f, 0.6f);
            b.setColors(colors);
            auto& look = b.object().addComponent<ButtonLook>();
            look.button = &b;
            look.gloss = &gloss;
            look.label = b.object().getComponentInChildren<UiText>(true);
        }
    }
    if (auto* t = b.object().getComponentInChildren<UiText>()) {
        t->setFontSize(textSize);
        // The style is read, changed in two fields and written back, so its other settings
        // survive. The minimum size is half the nominal one: a label of 26 gets 13.
        TextStyle s = t->style();
        s.shadow = true;
        s.minSize = textSize * 0.5f;
        t->setStyle(s);
    }
}

Button& button(Object& parent, const std::string& name, const std::string& label, Vec2 anchor, Vec2 position,
               Vec2 size, Color color, std::function<void()> onClick, float textSize) {
    Button& b = ui::button(parent, name, label, color);
    RectTransform::of(b.object()).place(anchor, kCentre, position, size);
    pillLook(b, size, textSize);
    // An empty function is not connected, so a caller can pass none and attach its own handler to
    // the returned button.
    if (onClick)
        b.onClick().connectForever(std::move(onClick));
    return b;
}

void dressWindow(ModalWindow& m) {
    // Without a child named Window that has an Image, the card part is skipped and only the
    // buttons are dressed. Call this once per window, because each call that finds the card adds
    // another Body panel.
    Object* window = m.object().findChild("Window");
    if (auto* edge = window ? window->getComponent<Image>() : nullptr) {
        edge->setColor(kGold.withAlpha(0.35f));
        edge->setCornerRadius(22);
        Image& body = ui::panel(*window, "Body", kCard.withAlpha(1), 20);
        RectTransform::of(body.object()).stretch(2, 2, 2, 2);
        body.setRaycastTarget(false);
        // The window arrives with its contents in place, so the new body has to go beneath them or
        // it would cover the title and the text.
        body.object().setSiblingIndex(0);
    }
    // The pill is fitted to the size the button has now, so any resizing must come before this
    // call. Either button may be missing.
    for (Button* b : {m.confirmButton(), m.cancelButton()})
        if (b)
            pillLook(*b, RectTransform::of(b->object()).sizeDelta(), 24);
}

UiText& label(Object& parent, const std::string& name, const std::string& value, float size, Vec2 anchor,
              Vec2 position, Vec2 boxSize, Color color, bool bold) {
    UiText& t = ui::text(parent, name, value, size, TextAlign::MiddleCenter, color);
    RectTransform::of(t.object()).place(anchor, kCentre, position, boxSize);
    t.setBold(bold);
    t.setRaycastTarget(false);
    return t;
}

Button& tableCard(Object& parent, const TableCardText& t, Vec2 anchor, Vec2 position, Vec2 size,
                  std::function<void()> onPlay) {
    Object& f = card(parent, t.name, anchor, position, size).object();
    // Vertical places are shares of the card's height, measured down from its top edge. With a
    // height of 300 the emblem is 126 square and centred 81 down, the title is centred at 168 and
    // the detail at 201. The texts stay 10 pixels clear of each side.
    const float h = size.y, w = size.x - 20;
    Image& emblem = ui::image(f, "Emblem", picture(art::menuPicturePath(t.emblem)));
    RectTransform::of(emblem.object()).place({0.5f, 1}, kCentre, {0, -0.27f * h}, {0.42f * h, 0.42f * h});
    emblem.setRaycastTarget(false);
    label(f, "Title", t.title, h > 260 ? 28 : 26, {0.5f, 1}, {0, -0.56f * h}, {w, 34}, kText, true);
    label(f, "Detail", t.detail, 17, {0.5f, 1}, {0, -0.67f * h}, {w, 24}, kDim);
    // The button is placed by its centre, 44 above the card's bottom edge; being 54 high, it
    // covers 17 to 71. Its object name comes from the card's name, so cards need different names
    // if their buttons are to be told apart.
    Button& play = button(f, std::string(t.name) + "Play", std::string("PLAY  ") + t.fee, {0.5f, 0}, {0, 44},
                          {0.7f * size.x, 54}, t.accent, std::move(onPlay), 24);
    // The coin covers 8 to 48 pixels from the button's left end, and the text's left inset of 48
    // below matches that. Move or resize one and the other must follow.
    Image& coin = ui::image(play.object(), "Coin", picture(art::kCoinIconPath));
    RectTransform::of(coin.object()).place({0, 0.5f}, {0, 0.5f}, {8, 0}, {40, 40});
    coin.setRaycastTarget(false);
    // The price is centred in what the coin leaves free, so long fees never run under it.
    if (auto* text = play.object().findChild("Text"))
        RectTransform::of(*text).stretch(48, 0, 14, 0);
    return play;
}

Object& dialogCard(Object& parent, const std::string& name, Vec2 size, const std::string& title) {
    Object& o = ui::child(parent, name);
    RectTransform::of(o).stretch();
    // The veil is a component of the dialog's own object, so switching that object off hides the
    // veil and the card together.
    auto& veil = o.addComponent<Image>();
    veil.setColor(ui::theme().backdrop);
    // Opaque: what lies under a dialog must not show through its text.
    Image& box = card(o, "Window", {0.5f, 0.5f}, {0, 0}, size, kCard.withAlpha(1));
    label(box.object(), "Title", title, 32, {0.5f, 1}, {0, -42}, {size.x - 80, 44}, kGold, true);
    return box.object();
}

Object& headerBar(Object& parent, float height) {
    Image& bar = ui::panel(parent, "Header", kNavy);
    // Anchor and pivot are both the top centre, so an offset of zero hangs the bar flush from the
    // screen's top edge whatever its height.
    RectTransform::of(bar.object()).place({0.5f, 1}, {0.5f, 1}, {0, 0}, {1280, height});
    Image& line = ui::panel(bar.object(), "Line", kGold.withAlpha(0.7f));
    RectTransform::of(line.object()).place({0.5f, 0}, {0.5f, 0}, {0, 0}, {1280, 2});
    return bar.object();
}

Image& wipeImage(Object& parent) {
    Image& wipe = ui::panel(parent, "TransWipeInImage", Color::rgba8(8, 14, 26));
    RectTransform::of(wipe.object()).stretch();
    wipe.setType(ImageType::Filled);
    wipe.setFillMethod(FillMethod::Vertical);
    wipe.setFillOrigin(1);
    // The wipe starts full, so it covers the screen until something lowers the fill amount.
    wipe.setFillAmount(1);
    wipe.setRaycastTarget(false);
    return wipe;
}

InputField& field(Object& parent, const std::string& name, const std::string& caption,
                  const std::string& placeholder, Vec2 position, int contentType) {
    UiText& cap = ui::text(parent, name + "Caption", caption, 20, TextAlign::MiddleLeft, kDim);
    // The input is 52 high, so it reaches 26 above its centre. The caption, 26 high and centred 40
    // up, begins at 27 and leaves a gap of one pixel.
    RectTransform::of(cap.object()).place({0.5f, 0.5f}, position + Vec2{0, 40}, {400, 26});
    // The number is cast without a range check, so callers must pass a value that InputContentType
    // has.
    InputField& f = ui::inputField(parent, name, placeholder, InputContentType(contentType));
    RectTransform::of(f.object()).place({0.5f, 0.5f}, position, {400, 52});
    return f;
}

UiText& balancePill(Object& parent, const std::string& name, const std::string& iconPath, Vec2 anchor,
                    Vec2 position) {
    Image& pill = ui::panel(parent, name, Color(0, 0, 0, 0.45f), 24);
    RectTransform::of(pill.object()).place(anchor, kCentre, position, {200, 48});
    pill.setRaycastTarget(false);
    Image& icon = ui::image(pill.object(), "Icon", picture(iconPath));
    // The icon is larger than the pill on purpose of the layout: 56 against 48 lets it stand out 4
    // pixels above and below, and it begins 6 left of the pill. It ends at 50, short of the text,
    // which starts at 56.
    RectTransform::of(icon.object()).place({0, 0.5f}, {0, 0.5f}, {-6, 0}, {56, 56});
    icon.setRaycastTarget(false);
    UiText& amount = ui::text(pill.object(), "Amount", "0", 26, TextAlign::MiddleRight, kText);
    amount.setBold(true);
    RectTransform::of(amount.object()).stretch(56, 0, 18, 0);
    amount.setRaycastTarget(false);
    return amount;
}

Image& avatarFrame(Object& parent, const std::string& name, Vec2 anchor, Vec2 position, float size) {
    // A gold ring round a dark mat; the square picture sits far enough inside the mat's rounded
    // corners that its own corners never cross them.
    const float radius = size * 0.16f, ring = 3, matRadius = radius - ring;
    // A square corner stays inside a rounded one when it is inset by about 0.293 of the radius,
    // which the factor 0.3 covers. For a size of 100 the ring's radius is 16 and the mat's 13, so
    // 3.9 rounds up to an inset of 4 and the picture is 86 wide. The inset never drops below 3.
    const float inset = std::max(3.0f, std::ceil(matRadius * 0.3f));
    Image& frame = ui::panel(parent, name, kGold, radius);
    RectTransform::of(frame.object()).place(anchor, kCentre, position, {size, size});
    Image& mat = ui::panel(frame.object(), "Inner", Color::rgba8(10, 16, 30), matRadius);
    RectTransform::of(mat.object()).stretch(ring, ring, ring, ring);
    mat.setRaycastTarget(false);
    Image& pic = ui::image(mat.object(), "Picture", {});
    RectTransform::of(pic.object()).stretch(inset, inset, inset, inset);
    pic.setRaycastTarget(false);
    return pic;
}

Object& waitingScreen(Object& parent, const std::string& name, const std::string& caption) {
    Image& veil = ui::panel(parent, name, Color::rgba8(6, 10, 20, 215));
    RectTransform::of(veil.object()).stretch();
    Image& ring = ui::image(veil.object(), "Ring", picture(art::uiPiecePath("ring")));
    RectTransform::of(ring.object()).place({0.5f, 0.5f}, {0, 30}, {110, 110});
    ring.setType(ImageType::Filled);
    // Part of the ring is left open so that its turning can be seen.
    ring.setFillAmount(0.7f);
    ring.setColor(kGold);
    ring.setRaycastTarget(false);
    ring.object().addComponent<Spinner>();
    UiText& t = label(veil.object(), "Caption", caption, 28, {0.5f, 0.5f}, {0, -60}, {700, 40}, kText, true);
    (void)t;
    veil.object().setActive(false);
    return veil.object();
}

ModalWindow& messageWindow(Object& parent, const std::string& id, const std::string& title,
                           const std::string& description, const std::string& ok, const std::string& cancel) {
    ModalWindow& m = ui::modalWindow(parent, id);
    m.setTitle(title);
    m.setDescriptionText(description);
    if (auto* okButton = m.confirmButton()) {
        if (auto* t = okButton->object().getComponentInChildren<UiText>(true))
            t->setText(ok);
        // With no cancel caption the OK button moves to the bottom centre, since the cancel button
        // beside it is switched off below.
        if (cancel.empty())
            RectTransform::of(okButton->object()).place({0.5f, 0}, {0.5f, 0}, {0, 22}, {220, 60});
    }
    if (auto* cancelButton = m.cancelButton()) {
        if (cancel.empty())
            cancelButton->object().setActive(false);
        else if (auto* t = cancelButton->object().getComponentInChildren<UiText>(true))
            t->setText(cancel);
    }
    // Comes last because the pills are fitted to the buttons' final sizes: a lone OK of 220 by 60
    // gets borders of 29 pixels.
    dressWindow(m);
    return m;
}

Object& popupLayer(Engine& engine) {
    Object& layer = ui::canvas(engine, "PopupCanvas", kPopupOrder);
    layer.addComponent<PopupManager>();
    return layer;
}

SceneLoader& sceneLoader(Object& layer) {
    PopupWindow& loading = ui::progressPopup(layer, "loading", "Loading...");
    loading.object().setTemplate(true);
    auto& loader = layer.engine().createObject("SceneLoader").addComponent<SceneLoader>();
    // The loader is given the address of a pop-up that belongs to the layer, so the layer has to
    // stay alive for as long as the loader may be asked to load.
    loader.LoadGroupTemplate = &loading.object();
    return loader;
}

void Spinner::update() {
    Vec3 e = object().localEulerAngles();
    // The step is scaled by the frame time, so the speed does not depend on the frame rate. At
    // -240 degrees a second a turn takes 1.5 seconds, or 4 degrees a frame at 60 frames. The other
    // two angles are kept.
    object().setLocalEulerAngles({e.x, e.y, e.z + degreesPerSecond * engine().time().deltaTime});
}

void BackKey::update() {
    auto* input = engine().system<InputSystem>();
    if (!input || !input->backPressed())
        return;
    // Each press is used up by the first taker, in the order before, top pop-up, onBack. Without
    // these returns one press could close a screen and open the exit dialog as well.
    if (before && before())
        return;
    // With no manager, or with no pop-up open, the press falls through to onBack.
    if (auto* popups = PopupManager::Instance)
        if (auto* top = popups->top()) {
            top->close();
            return;
        }
    if (onBack)
        onBack();
}

} // namespace zb::app::menu_kit
