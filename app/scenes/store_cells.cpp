/*
 * Builds the templates for the store's lists: a cue cell, a coin or cash pack cell and a row of
 * five avatars. Each maker lays out the pieces, leaves the pictures and texts that depend on the
 * item empty, and stores pointers to them in the view component on the template's root. It ends by
 * marking the object as a template and switching it off, so the template itself does not show in
 * the list.
 */
#include "app/scenes/store_cells.h"

#include "app/art/art_paths.h"
#include "economy/avatar_cell_view.h"
#include "economy/cue_cell_view.h"
#include "economy/pack_cell_view.h"
#include "economy/row_cell_view.h"
#include "economy/store_code.h"
#include "economy/store_pack_data.h"
#include "platform/core/object.h"
#include "platform/render/resources.h"
#include "platform/store/purchase_button.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_factory.h"
#include "platform/ui/ui_text.h"

#include <array>

namespace zb::app {
namespace {

// ---- scene values ----
constexpr Color kCellColor = Color::rgba8(30, 44, 72);
constexpr Color kLabel = Color::rgba8(170, 180, 200);
constexpr Color kOutlet = Color::rgba8(40, 58, 92);
constexpr Color kPlatformOutlet = Color::rgba8(46, 110, 174);
constexpr float kLampSize = 16;
constexpr float kLampGap = 6;

struct OutletSpec {
    const char* code;
    const char* name;
    const char* currency;
};
// The carrier channels and the platform store, as the pack cells offer them.
constexpr std::array<OutletSpec, 4> kOutlets = {{
    {"35", "Carrier 35", "MMK"},
    {"28", "Carrier 28", "MMK"},
    {"26", "Carrier 26", "MMK"},
    {"0013", "Card", "USD"},
}};

UiText& label(Object& parent, const std::string& name, const std::string& text, float size, TextAlign align,
              Color color = ui::theme().text) {
    UiText& t = ui::text(parent, name, text, size, align, color);
    // Labels let touches through, so one lying on a button does not block it.
    t.setRaycastTarget(false);
    return t;
}

} // namespace

Object& makeCueCellTemplate(Object& parent, float width, float height) {
    Image& bg = ui::panel(parent, "CueCell", kCellColor, 14);
    Object& o = bg.object();
    RectTransform::of(o).setSize({width, height});
    auto& cell = o.addComponent<CueCellView>();

    cell.cueImage = &ui::image(o, "CuePicture", {});
    cell.cueImage->setPreserveAspect(true);
    cell.cueImage->setRaycastTarget(false);
    // Anchor and pivot share the top left corner here, so offsets run right and, being negative,
    // down from that corner.
    RectTransform::of(cell.cueImage->object()).place({0, 1}, {0, 1}, {18, -14}, {560, 34});
    cell.cueName = &label(o, "CueName", "", 28, TextAlign::MiddleLeft);
    cell.cueName->setBold(true);
    RectTransform::of(cell.cueName->object()).place({0, 1}, {0, 1}, {20, -54}, {320, 40});

    const char* statNames[] = {"Force", "Aim", "Time"};
    // The two arrays run in parallel: a row's name and its lamp list share an index, so they must
    // be reordered together.
    std::vector<Image*>* lamps[] = {&cell.ForceIndicators, &cell.AimIndicators, &cell.TimeIndicators};
    for (int row = 0; row < 3; ++row) {
        // The rows start at -56, -82 and -108, leaving 2 pixels between labels 24 high.
        float y = -56 - float(row) * 26;
        UiText& name = label(o, std::string(statNames[row]) + "Label", statNames[row], 18,
                             TextAlign::MiddleRight, kLabel);
        RectTransform::of(name.object()).place({0, 1}, {0, 1}, {340, y}, {70, 24});
        for (int i = 0; i < 4; ++i) {
            Image& lamp = ui::panel(o, std::string(statNames[row]) + std::to_string(i), CueCellView::kLampOff,
                                    kLampSize / 2);
            lamp.setRaycastTarget(false);
            // The lamps begin at 420, 442, 464 and 486, and the first stands 10 pixels after the
            // label's end. The extra 4 down centres a lamp of 16 in a row of 24.
            RectTransform::of(lamp.object())
                .place({0, 1}, {0, 1}, {420 + float(i) * (kLampSize + kLampGap), y - 4},
                       {kLampSize, kLampSize});
            // Lamps are added from left to right, so an index in the list is also the place on the
            // screen.
            lamps[row]->push_back(&lamp);
        }
    }

    cell.priceImage = &ui::image(o, "PriceIcon", {});
    cell.priceImage->setRaycastTarget(false);
    RectTransform::of(cell.priceImage->object()).place({0, 0}, {0, 0}, {20, 14}, {34, 34});
    cell.priceText = &label(o, "Price", "", 26, TextAlign::MiddleLeft, ui::theme().accent);
    cell.priceText->setBold(true);
    RectTransform::of(cell.priceText->object()).place({0, 0}, {0, 0}, {62, 12}, {200, 38});
    // Both currency icons are handed over, because the template is built before any item says
    // which one its price needs.
    cell.coinSprite = Resources::load(art::kCoinIconPath);
    cell.cashSprite = Resources::load(art::kCashIconPath);

    Button& buy = ui::button(o, "CueBuyButton", "BUY", CueCellView::kBuyButton);
    RectTransform::of(buy.object()).place({1, 0.5f}, {1, 0.5f}, {-22, 0}, {170, 62});
    cell.CueBuyButton = &buy;
    cell.cueBuyText = buy.object().getComponentInChildren<UiText>(true);
    o.setTemplate(true);
    o.setActive(false);
    return o;
}

Object& makePackCellTemplate(Object& parent, bool cash, float width) {
    // Made only to read the default sizes, so the template's layout uses the same collapsed and
    // expanded heights as the pack data.
    StorePackData sizes;
    Image& bg = ui::panel(parent, cash ? "CashCell" : "CoinCell", kCellColor, 14);
    Object& o = bg.object();
    RectTransform::of(o).setSize({width, sizes.collapsedSize});
    auto& cell = o.addComponent<PackCellView>();

    // The header: tapping it toggles the cell.
    Image& header = ui::panel(o, "Header", Color(1, 1, 1, 0.001f));
    RectTransform::of(header.object()).place({0, 1}, {0, 1}, {0, 0}, {width, sizes.collapsedSize});
    auto& toggle = header.object().addComponent<Button>();
    // The header's fill has an alpha of 0.001: invisible to the eye, yet still a graphic that
    // gives the button an area to be tapped.
    toggle.setTargetGraphic(&header);
    cell.expandButton = &toggle;
    Image& icon =
        ui::image(header.object(), "Icon", Resources::load(cash ? art::kCashIconPath : art::kCoinIconPath));
    icon.setRaycastTarget(false);
    RectTransform::of(icon.object()).place({0, 0.5f}, {0, 0.5f}, {24, 0}, {72, 72});
    cell.itemPriceText = &label(header.object(), "Amount", "", 40, TextAlign::MiddleLeft, ui::theme().accent);
    cell.itemPriceText->setBold(true);
    RectTransform::of(cell.itemPriceText->object()).place({0, 0.5f}, {0, 0.5f}, {112, 4}, {220, 56});
    UiText& unit = label(header.object(), "Unit", cash ? "Cash" : "Coins", 24, TextAlign::MiddleLeft, kLabel);
    RectTransform::of(unit.object()).place({0, 0.5f}, {0, 0.5f}, {300, 0}, {140, 40});
    UiText& hint =
        label(header.object(), "Hint", "Tap to see how to pay", 20, TextAlign::MiddleRight, kLabel);
    RectTransform::of(hint.object()).place({1, 0.5f}, {1, 0.5f}, {-24, 0}, {320, 40});

    // The outlets, shown while the cell is expanded.
    Object& outlets = ui::child(o, "Outlets");
    // The panel starts right under the header and is as high as the cell grows, the expanded size
    // less the collapsed one.
    RectTransform::of(outlets).place({0, 1}, {0, 1}, {0, -sizes.collapsedSize},
                                     {width, sizes.expandedSize - sizes.collapsedSize});
    // Four tiles need five gaps of 18. A width of 890 leaves 800, so each tile is 200 wide and
    // they start at 18, 236, 454 and 672, with 18 left at the right. The 4 and the 5 follow the
    // length of kOutlets and must change with it.
    float w = (width - 5 * 18) / 4;
    for (std::size_t i = 0; i < kOutlets.size(); ++i) {
        const auto& outlet = kOutlets[i];
        // Building a string makes this a comparison of the text; two plain character pointers
        // would be compared by address.
        bool platform = std::string(outlet.code) == packs::kPlatformStoreOutlet;
        Image& panel =
            ui::panel(outlets, std::string("Outlet") + outlet.code, platform ? kPlatformOutlet : kOutlet, 14);
        RectTransform::of(panel.object())
            .place({0, 0.5f}, {0, 0.5f}, {18 + float(i) * (w + 18), 0}, {w, 130});
        auto& button = panel.object().addComponent<Button>();
        button.setTargetGraphic(&panel);
        UiText& name = label(panel.object(), "Name", outlet.name, 22, TextAlign::MiddleCenter, kLabel);
        RectTransform::of(name.object()).place({0.5f, 1}, {0.5f, 1}, {0, -14}, {w - 16, 34});
        UiText& price = label(panel.object(), "Price", "", 30, TextAlign::MiddleCenter);
        price.setBold(true);
        RectTransform::of(price.object()).place({0.5f, 0}, {0.5f, 0}, {0, 22}, {w - 16, 48});
        // The tile carries its outlet's fixed values from the table. The price label is created
        // empty and handed over here, so this component can reach it.
        auto& code = panel.object().addComponent<StoreCode>();
        code.OutletName = outlet.name;
        code.OutletCode = outlet.code;
        code.OutletCurrency = outlet.currency;
        code.itemFromPack = true;
        code.label = &price;
        // Only the platform store's tile gets a PurchaseButton, next to the StoreCode that all
        // tiles have.
        if (platform)
            panel.object().addComponent<store::PurchaseButton>();
        // The list keeps the order of kOutlets, which is also the order of the tiles from left to
        // right.
        cell.Purchaser_Outlets.push_back(&code);
    }
    cell.outletsPanel = &outlets;
    o.setTemplate(true);
    o.setActive(false);
    return o;
}

Object& makeAvatarRowTemplate(Object& parent, float width) {
    Object& o = ui::child(parent, "AvatarRow");
    RectTransform::of(o).setSize({width, 200});
    auto& row = o.addComponent<AvatarCellView>();
    // The row is split evenly. A width of 1000 gives cells of 200, with touch areas of 188 that
    // start 6 in, so neighbours stand 12 pixels apart.
    float cellWidth = width / 5;
    for (int k = 0; k < 5; ++k) {
        Image& area = ui::panel(o, "Avatar" + std::to_string(k), Color(1, 1, 1, 0.001f));
        RectTransform::of(area.object())
            .place({0, 0.5f}, {0, 0.5f}, {float(k) * cellWidth + 6, 0}, {cellWidth - 12, 190});
        auto& button = area.object().addComponent<Button>();
        button.setTargetGraphic(&area);
        // The view sits on the touch area while everything visible hangs under Container, so the
        // contents can be switched off without switching off the view itself.
        auto& cell = area.object().addComponent<RowCellView>();
        Object& container = ui::child(area.object(), "Container");
        RectTransform::of(container).stretch();
        cell.container = &container;
        // Created before the picture and the number so that it lies behind them, and in the
        // unselected colour to begin with.
        cell.selectionPanel = &ui::panel(container, "Selection", cell.unSelectedColor, 20);
        cell.selectionPanel->setRaycastTarget(false);
        RectTransform::of(cell.selectionPanel->object()).stretch(4, 4, 4, 4);
        cell.avatar = &ui::image(container, "Picture", {});
        cell.avatar->setRaycastTarget(false);
        RectTransform::of(cell.avatar->object()).place({0.5f, 1}, {0.5f, 1}, {0, -14}, {136, 136});
        cell.text = &label(container, "Number", "", 22, TextAlign::MiddleCenter);
        cell.text->setBold(true);
        RectTransform::of(cell.text->object()).place({0.5f, 0}, {0.5f, 0}, {0, 8}, {120, 30});
        // Cells are added from left to right, so the index in the list matches the number in the
        // object's name.
        row.rowCellViews.push_back(&cell);
    }
    o.setTemplate(true);
    o.setActive(false);
    return o;
}

} // namespace zb::app
