/*
 * Builds a scene for looking over the art and trying out the interface widgets, one tabbed page at
 * a time. buildGallery makes sure the art is registered, sets up the camera and the main canvas,
 * fills the pages and then adds the tabs that switch them on and off. The page builders place
 * their items at fixed reference positions through the small helpers at the top. The widgets page
 * also needs the pop-up canvas and its manager, which must therefore exist before it is built.
 */
#include "app/art/gallery.h"

#include "app/art/art_paths.h"
#include "app/art/art_resources.h"
#include "app/art/card_art.h"
#include "app/art/motion_page.h"
#include "app/art/table_art.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/render/camera.h"
#include "platform/render/resources.h"
#include "platform/ui/animator.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/list_view.h"
#include "platform/ui/modal_window.h"
#include "platform/ui/popup_manager.h"
#include "platform/ui/popup_window.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "platform/ui/toggle.h"
#include "platform/ui/ui_canvas.h"
#include "platform/ui/ui_factory.h"
#include "platform/ui/ui_text.h"

#include <cstdio>
#include <memory>
#include <string>

namespace zb::art {

namespace {

// Layout values of the gallery, in reference pixels (1280 x 720).
constexpr float kTabHeight = 56;
// Positions count upwards from the bottom left corner, so content starts at 654, ten pixels under
// the tab bar, and builders subtract from it to move down the page.
constexpr float kPageTop = 720 - kTabHeight - 10;
const Color kBackdrop = Color::rgba8(16, 22, 38);

// The path serves both as the object's name and as the key of the resource to load. The anchor is
// the parent's lower left corner and the pivot the picture's upper left one, which is why topLeft
// can be given directly. Ray casts are off so that a picture does not take pointer input from what
// lies behind it.
Image& picture(Object& parent, const std::string& path, Vec2 topLeft, Vec2 size) {
    Image& img = ui::image(parent, path, Resources::load(path));
    RectTransform::of(img.object()).place({0, 0}, {0, 1}, topLeft, size);
    img.setRaycastTarget(false);
    return img;
}

// Uses the same anchor and pivot as picture, so captions and pictures share one set of
// coordinates.
UiText& caption(Object& parent, const std::string& text, Vec2 topLeft, Vec2 size, float fontSize = 18,
                TextAlign align = TextAlign::UpperLeft) {
    UiText& t = ui::text(parent, "Caption", text, fontSize, align, ui::theme().dimText);
    RectTransform::of(t.object()).place({0, 0}, {0, 1}, topLeft, size);
    return t;
}

// The page stretches over the whole root, so positions inside it are the same as positions on the
// canvas.
Object& page(Object& root, const std::string& name) {
    Object& p = ui::child(root, name);
    RectTransform::of(p).stretch();
    return p;
}

void cardsPage(Object& p) {
    // Thirteen cards of 86 and twelve gaps of 8 take 1214 pixels, so the left margin comes to 33
    // and the rows are centred in 1280.
    const float w = 86, h = w * 1.4f, gap = 8;
    float left = (1280 - 13 * w - 12 * gap) / 2;
    for (int suit = 0; suit < 4; ++suit)
        for (int rank = 1; rank <= 13; ++rank)
            picture(p, cardFacePath(rank, suit),
                    {left + float(rank - 1) * (w + gap), kPageTop - float(suit) * (h + gap)}, {w, h});
    float y = kPageTop - 4 * (h + gap) - 6;
    std::vector<std::string> extras = {kJokerFacePath, cardBackPath(0), cardBackPath(1)};
    float x = left;
    for (const auto& path : extras) {
        picture(p, path, {x, y}, {w, h});
        x += w + gap;
    }
    // x carries on from the three single pictures. The factors 1.08 and 1.07 follow the pack's
    // size against a card's, 216 / 200 and about 300 / 280, so the packs appear at the same scale
    // as the cards.
    for (int n = 0; n < kCardBackCount; ++n) {
        picture(p, middlePackPath(n), {x, y}, {w * 1.08f, h * 1.07f});
        x += w * 1.08f + gap;
    }
    caption(p, "52 faces, the joker, card backs 0 and 1 and their face-down packs", {x + 20, y - 40},
            {560, 60}, 22);
}

void tablesPage(Object& p) {
    // The height comes from the table layout's own proportions, so a change there moves the rows
    // below instead of distorting the pictures. Two tables of 600 with margins of 24 leave 32
    // pixels between them.
    float tw = 600, th = tw * float(tableLayout().height) / float(tableLayout().width);
    picture(p, tablePath(0), {24, kPageTop}, {tw, th});
    picture(p, tablePath(1), {1280 - 24 - tw, kPageTop}, {tw, th});
    float y = kPageTop - th - 16;
    for (int n = 0; n <= 15; ++n)
        picture(p, ballIconPath(n), {24 + float(n) * 77, y}, {70, 70});
    y -= 84;
    // Labels start at 1, hence the n - 1 in the position. The last one ends at x = 856, just short
    // of the wrap-around faces at 880.
    for (int n = 1; n <= 15; ++n)
        picture(p, ballLabelPath(n), {24 + float(n - 1) * 56, y}, {48, 48});
    picture(p, ballMapPath(14), {880, y + 8}, {180, 90});
    picture(p, ballMapPath(15), {1076, y + 8}, {180, 90});
    caption(p, "tables 0 and 1; balls 0 to 15; the number labels; the joker balls' wrap-around faces",
            {24, y - 60}, {1000, 30}, 20);
}

void cuesPage(Object& p) {
    float y = kPageTop;
    for (int i : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 21, 22, 23, 24, 25}) {
        caption(p, (i > 20 ? "Dragon " : "Standard ") + std::to_string(i), {24, y - 2}, {130, 30}, 18);
        // 690 x 27 keeps the cue picture's 1024 x 40 proportions: 690 / 1024 x 40 is about 27.
        picture(p, cuePath(i), {150, y}, {690, 27});
        // The wider step after cue 9 sets the dragon cues apart from the standard ones.
        y -= i == 9 ? 44 : 36;
    }
    for (int a = 0; a <= 20; ++a) {
        // Four avatars to a row: number 20 lands in column 0 of row 5.
        int col = a % 4, row = a / 4;
        picture(p, avatarPath(a), {880 + float(col) * 98, kPageTop - float(row) * 98}, {90, 90});
    }
}

void iconsPage(Object& p) {
    picture(p, kCoinIconPath, {60, kPageTop}, {120, 120});
    picture(p, kCashIconPath, {200, kPageTop}, {120, 120});
    for (int i = 0; i < 4; ++i)
        picture(p, foulPath(i), {380 + float(i) * 170, kPageTop}, {150, 205});
    for (int place = 1; place <= 3; ++place)
        picture(p, badgePath(place), {60 + float(place - 1) * 130, kPageTop - 240}, {120, 120});
    float x = 480;
    for (const char* piece :
         {"panel", "button", "ring", "knob", "check", "slot", "glow", "arrow", "wrongball", "hand"}) {
        Image& img = picture(p, uiPiecePath(piece), {x, kPageTop - 250}, {66, 66});
        // The pieces are tinted with the theme's accent to show how they look in use; the hand
        // keeps its own colours.
        if (std::string(piece) != "hand")
            img.setColor(ui::theme().accent);
        x += 76;
    }
    caption(p,
            "coin and cash; the four foul pictures; first, second and third place; tinted interface pieces",
            {60, kPageTop - 400}, {1100, 40}, 22);
}

// Rows of the list demo: taller when expanded.
class GalleryRows : public ListViewDataSource {
public:
    // Keeps only a pointer to the template, so the template object must outlive this source.
    explicit GalleryRows(Object& cellTemplate) : template_(&cellTemplate) {}
    int GetNumberOfCells(ListView&) override { return 40; }
    float GetCellViewSize(ListView&, int) override { return 56; }
    float GetExpandedCellViewSize(ListView&, int) override { return 120; }
    // Fills a cell for one row. The template must have a text among its children and a Button on
    // itself, as neither lookup is checked for null.
    ListCellView& GetCellView(ListView& list, int dataIndex, int) override {
        ListCellView& cell = list.getCellView(*template_);
        auto* label = cell.object().getComponentInChildren<UiText>();
        label->setText("Row " + std::to_string(dataIndex + 1) +
                       (list.isExpanded(dataIndex) ? "  (expanded)" : ""));
        auto* b = cell.object().getComponent<Button>();
        // A cell that has served another row would still carry that row's handler, and one click
        // would then toggle both rows. Clearing first leaves exactly one handler, bound to this
        // dataIndex.
        b->onClick().disconnectAll();
        b->onClick().connectForever([&list, dataIndex, label] {
            list.toggleExpanded(dataIndex);
            // The text is set again here, after the toggle, so that the "(expanded)" mark follows
            // the new state without relying on the list to ask for the cell again.
            label->setText("Row " + std::to_string(dataIndex + 1) +
                           (list.isExpanded(dataIndex) ? "  (expanded)" : ""));
        });
        return cell;
    }

private:
    Object* template_;
};

// Keeps the data source alive as long as the scene.
class GalleryRowsOwner : public Component {
public:
    GalleryRowsOwner() = default;
    // The unique_ptr cannot be copied, so a copied component starts with no rows of its own.
    GalleryRowsOwner(const GalleryRowsOwner& o) : Component(o) {}
    std::unique_ptr<GalleryRows> rows;
};

// Lays out the left column by lowering y block by block, then the list and the pop-up buttons at
// fixed columns on the right. Many handlers hold references to widgets made here, so those widgets
// must live as long as the signals that call them.
void widgetsPage(Object& p, Object& popups, PopupManager& manager) {
    Engine& engine = p.engine();
    float x0 = 40, y = kPageTop;
    // Buttons.
    Button& enabled = ui::button(p, "Button", "Button");
    RectTransform::of(enabled.object()).place({0, 0}, {0, 1}, {x0, y}, {200, 60});
    Button& disabled = ui::button(p, "Disabled", "Disabled");
    RectTransform::of(disabled.object()).place({0, 0}, {0, 1}, {x0 + 215, y}, {200, 60});
    disabled.setInteractable(false);
    UiText& clicks = caption(p, "clicks: 0", {x0 + 430, y - 16}, {200, 30}, 20);
    // The counter is shared because it must outlive this function and stay a single number even if
    // the handler is copied.
    auto count = std::make_shared<int>(0);
    enabled.onClick().connectForever([count, &clicks] {
        clicks.setText("clicks: " + std::to_string(++*count));
        log::info("Gallery button clicked " + std::to_string(*count) + " times");
    });
    // Toggles in a group.
    y -= 80;
    Object& toggles = ui::child(p, "Toggles");
    RectTransform::of(toggles).stretch();
    // The group ties the three options together; the first one is switched on so that the set
    // starts with a choice.
    auto& group = toggles.addComponent<ToggleGroup>();
    for (int i = 0; i < 3; ++i) {
        Toggle& t =
            ui::toggle(toggles, "Option" + std::to_string(i), "Option " + std::string(1, char('A' + i)));
        RectTransform::of(t.object()).place({0, 0}, {0, 1}, {x0 + float(i) * 200, y}, {190, 48});
        t.setGroup(&group);
        if (i == 0)
            t.setIsOn(true);
    }
    // Slider driving the fills.
    y -= 70;
    Slider& slider = ui::slider(p, "Slider", 0, 1);
    RectTransform::of(slider.object()).place({0, 0}, {0, 1}, {x0, y}, {420, 36});
    UiText& value = caption(p, "0.65", {x0 + 440, y - 4}, {120, 30}, 20);
    // Text inputs.
    y -= 66;
    InputField& name = ui::inputField(p, "Name", "Player name");
    RectTransform::of(name.object()).place({0, 0}, {0, 1}, {x0, y}, {300, 52});
    InputField& pass = ui::inputField(p, "Password", "Password", InputContentType::Password);
    RectTransform::of(pass.object()).place({0, 0}, {0, 1}, {x0 + 320, y}, {300, 52});
    pass.setText("hunter22");
    // Fills: a turn ring, a wipe and a bar.
    y -= 80;
    Image& ring = ui::image(p, "TurnRing", Resources::load(uiPiecePath("ring")));
    RectTransform::of(ring.object()).place({0, 0}, {0, 1}, {x0, y}, {110, 110});
    ring.setType(ImageType::Filled);
    ring.setFillMethod(FillMethod::Radial360);
    ring.setFillOrigin(2);
    ring.setColor(ui::theme().accent);
    Image& avatar = ui::image(p, "Wipe", Resources::load(avatarPath(7)));
    RectTransform::of(avatar.object()).place({0, 0}, {0, 1}, {x0 + 130, y}, {110, 110});
    avatar.setType(ImageType::Filled);
    avatar.setFillMethod(FillMethod::Horizontal);
    Image& bar = ui::panel(p, "Bar", ui::theme().button);
    RectTransform::of(bar.object()).place({0, 0}, {0, 1}, {x0 + 260, y}, {40, 110});
    bar.setType(ImageType::Filled);
    bar.setFillMethod(FillMethod::Vertical);
    // A canvas group faded by the same slider.
    Image& grouped = ui::panel(p, "Group", ui::theme().panel, 14);
    RectTransform::of(grouped.object()).place({0, 0}, {0, 1}, {x0 + 320, y}, {300, 110});
    auto& fade = grouped.object().addComponent<CanvasGroup>();
    UiText& gtext = ui::text(grouped.object(), "Text", "canvas group", 22);
    (void)gtext;
    // One slider value drives all the fills, the group's fading and the number beside the slider.
    // The alpha runs from 0.2 to 1, so the group stays faintly visible at zero; at 0.65 it is
    // 0.72.
    auto apply = [&ring, &avatar, &bar, &fade, &value](float v) {
        ring.setFillAmount(v);
        avatar.setFillAmount(v);
        bar.setFillAmount(v);
        fade.setAlpha(0.2f + 0.8f * v);
        char buf[16];
        std::snprintf(buf, sizeof buf, "%.2f", v);
        value.setText(buf);
    };
    // Connected before the value is set, so that the change to 0.65 passes through apply and the
    // fills start out matching the slider.
    slider.onValueChanged().connectForever(apply);
    slider.setValue(0.65f);
    // Texts in the five scripts of the dragon cues.
    y -= 130;
    // One label each: two right-to-left names side by side in one line would be reordered as one run.
    float sx = x0;
    for (const char* name : {"ドラゴン", "ड्र्यागन", "ڈریگن", "דְרָקוֹן", "Δράκων"}) {
        UiText& t = ui::text(p, name, name, 30, TextAlign::MiddleLeft);
        // Five labels in steps of 132 end at x = 698, clear of the list that begins at 720.
        RectTransform::of(t.object()).place({0, 0}, {0, 1}, {sx, y}, {130, 56});
        sx += 132;
    }

    // Right column: the list view and the pop-up buttons.
    ListView& list = ui::listView(p, "List");
    RectTransform::of(list.object()).place({0, 0}, {0, 1}, {720, kPageTop}, {260, 520});
    // The row template carries what GalleryRows::GetCellView looks up: a label, a Button and the
    // ListCellView itself.
    Object& cell = ui::child(p, "RowTemplate");
    Image& cellBg = ui::panel(cell, "Background", ui::theme().buttonAlt, 10);
    RectTransform::of(cellBg.object()).stretch();
    cellBg.setRaycastTarget(false);
    auto& cellImg = cell.addComponent<Image>();
    // This almost invisible image gives the cell a surface for clicks, since the background
    // ignores them. The button still shows its states on the background, its target graphic.
    cellImg.setColor(Color(1, 1, 1, 0.001f));
    auto& cellButton = cell.addComponent<Button>();
    cellButton.setTargetGraphic(&cellBg);
    UiText& cellLabel = ui::text(cell, "Label", "", 22, TextAlign::UpperLeft);
    RectTransform::of(cellLabel.object()).stretch(14, 8, 8, 14);
    cell.addComponent<ListCellView>();
    cell.setTemplate(true);
    // The list is handed a bare pointer, so the rows are stored in a component on the page, which
    // keeps them after this function returns.
    auto& owner = p.addComponent<GalleryRowsOwner>();
    owner.rows = std::make_unique<GalleryRows>(cell);
    list.setDataSource(owner.rows.get());

    ModalWindow& modal = ui::modalWindow(popups, "gallerymodal");
    modal.setTitle("Modal window");
    modal.setDescriptionText("A modal window with a description text. OK and Cancel close it.");
    PopupWindow& loading = ui::progressPopup(popups, "galleryloading", "Loading...");
    // The buttons below open the windows by name, so the strings passed to show must match the
    // names given when the windows were created.
    manager.registerWindow(*modal.object().getComponent<PopupWindow>());
    manager.registerWindow(loading);

    float bx = 1010, by = kPageTop;
    Button& showModal = ui::button(p, "ShowModal", "Modal");
    RectTransform::of(showModal.object()).place({0, 0}, {0, 1}, {bx, by}, {230, 60});
    showModal.onClick().connectForever([&manager] { manager.show("gallerymodal"); });
    Button& showLoading = ui::button(p, "ShowLoading", "Loading");
    RectTransform::of(showLoading.object()).place({0, 0}, {0, 1}, {bx, by - 76}, {230, 60});
    showLoading.onClick().connectForever([&manager, &loading, &engine] {
        manager.show("galleryloading");
        // Back to empty first, because an earlier run leaves the bar full.
        loading.slider()->setValue(0);
        // The bar fills in a second and a half, then the pop-up closes.
        engine.tweens()
            .value(0, 1, 1.5f, [&loading](float v) { loading.slider()->setValue(v); })
            .setOnComplete([&loading] { loading.close(); });
    });
    // The animator: a foul card that plays its "RedCard" state on demand.
    Image& foul = ui::image(p, "Foul", Resources::load(foulPath(2)));
    // The pivot is the middle here, unlike elsewhere on the page, so the card grows and turns
    // about its centre. The offset of 115 is half a button's width and centres it under the
    // column.
    RectTransform::of(foul.object()).place({0, 0}, {0.5f, 0.5f}, {bx + 115, by - 330}, {150, 205});
    foul.setRaycastTarget(false);
    auto& anim = foul.object().addComponent<Animator>();
    AnimatorState red;
    red.name = "RedCard";
    red.length = 0.9f;
    // The card grows from a fifth of its size to 1.15 at 0.35 seconds, then settles at 1. The last
    // scale and rotation keys sit at 0.9, the state's length, so it ends upright at full size.
    red.scale = {
        {0, {0.2f, 0.2f, 1}}, {0.35f, {1.15f, 1.15f, 1}, Ease::OutBack}, {0.9f, {1, 1, 1}, Ease::InOutSine}};
    red.rotation = {{0, {0, 0, -25}}, {0.45f, {0, 0, 6}, Ease::OutQuad}, {0.9f, {0, 0, 0}}};
    red.alpha = {{0, 0}, {0.2f, 1}};
    anim.addState(red);
    Button& play = ui::button(p, "PlayRedCard", "Animator");
    RectTransform::of(play.object()).place({0, 0}, {0, 1}, {bx, by - 152}, {230, 60});
    play.onClick().connectForever([&anim] { anim.play("RedCard"); });
}

} // namespace

// The order must match the order in which buildGallery fills the pages. A number out of range
// gives an empty string, not null.
const char* galleryPageName(int page) {
    static const char* names[] = {"Cards", "Tables", "Cues", "Icons", "Motion", "Widgets"};
    return page >= 0 && page < kGalleryPages ? names[page] : "";
}

void buildGallery(Engine& engine) {
    // One card stands for the whole set: if the ace of suit 0 is already there, the art is not
    // registered again.
    if (!Resources::exists(cardFacePath(1, 0)))
        registerArt();
    Object& cam = engine.createObject("Main Camera");
    cam.setTag("MainCamera");
    auto& camera = cam.addComponent<Camera>();
    camera.setBackgroundColor(kBackdrop);
    cam.setPosition({0, 0, -10});

    Object& root = ui::canvas(engine, "Gallery");
    Image& backdrop = ui::panel(root, "Backdrop", kBackdrop);
    RectTransform::of(backdrop.object()).stretch();
    backdrop.setRaycastTarget(false);

    std::vector<Object*> pages;
    Object& tabs = ui::child(root, "Tabs");
    // The inset of 664 from below leaves a strip 56 pixels high along the top for the tabs.
    RectTransform::of(tabs).stretch(0, 720 - kTabHeight, 0, 0);
    ui::panel(tabs, "Bar", ui::theme().panel);
    RectTransform::of(*tabs.findChild("Bar")).stretch();
    auto& group = tabs.addComponent<ToggleGroup>();
    // Every page is created before any is filled, so the fixed indexes below need kGalleryPages to
    // be at least 6.
    for (int i = 0; i < kGalleryPages; ++i)
        pages.push_back(&page(root, galleryPageName(i)));
    cardsPage(*pages[0]);
    tablesPage(*pages[1]);
    cuesPage(*pages[2]);
    iconsPage(*pages[3]);
    motionPage(*pages[4]);

    // The pop-ups get a canvas of their own, outside the pages, so changing tabs does not switch
    // them off with a page.
    Object& popups = ui::canvas(engine, "Popups", 10);
    auto& manager = popups.addComponent<PopupManager>();
    widgetsPage(*pages[5], popups, manager);

    for (int i = 0; i < kGalleryPages; ++i) {
        // Tabs: a toggle each, styled as a button that stays lit while its page shows.
        Image& bg = ui::panel(tabs, std::string("Tab ") + galleryPageName(i), Color(1, 1, 1, 0.001f), 12);
        RectTransform::of(bg.object()).place({0, 0.5f}, {0, 0.5f}, {20 + float(i) * 176, 0}, {166, 42});
        Image& lit = ui::panel(bg.object(), "Lit", ui::theme().button, 12);
        RectTransform::of(lit.object()).stretch();
        lit.setRaycastTarget(false);
        UiText& label = ui::text(bg.object(), "Label", galleryPageName(i), 22);
        label.setBold(true);
        auto& t = bg.object().addComponent<Toggle>();
        t.setTargetGraphic(&bg);
        t.setGraphic(&lit);
        t.setGroup(&group);
        // The handler copies this pointer, so each tab keeps its own page after the loop and the
        // vector are gone.
        Object* pageObject = pages[std::size_t(i)];
        t.onValueChanged().connectForever([pageObject](bool on) { pageObject->setActive(on); });
        // Each page is hidden before the first tab is switched on. That switch then shows page 0
        // through the handler just connected; in the reverse order the gallery would open with no
        // page showing.
        pageObject->setActive(false);
        if (i == 0)
            t.setIsOn(true);
    }
}

} // namespace zb::art
