/*
 * Builds the store screen and runs its sign-in. buildStoreScene() lays out the header, shop,
 * reward column, purchase overlay, pop-ups and a full-screen cover in that order, since later
 * parts use or lie over earlier ones. Afterwards two components do the running work. StoreSignIn
 * signs the device in, adds the UserProfile to the back-end object, and hides the cover and starts
 * the chest when profile data arrives. StoreHeader reads names, balances and the picture from
 * GameManager, the record that both components share.
 */
#include "app/scenes/store_scene.h"

#include "app/art/art_paths.h"
#include "app/scenes/screen_kit.h"
#include "app/scenes/store_cells.h"
#include "app/scenes/store_content.h"
#include "economy/avatar_controller.h"
#include "economy/chest_time.h"
#include "economy/free_coins_time.h"
#include "economy/ui_avatar_store_popup.h"
#include "economy/ui_cuestore.h"
#include "economy/zembro_shop.h"
#include "game/game_manager.h"
#include "match/collecting_effect_controller.h"
#include "menus/scene_loader.h"
#include "online/fab_manager.h"
#include "online/internet_controller.h"
#include "online/user_profile.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/settings.h"
#include "platform/net/playfab_client.h"
#include "platform/render/resources.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/modal_window.h"
#include "platform/ui/popup_manager.h"
#include "platform/ui/popup_window.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_factory.h"
#include "platform/ui/ui_text.h"

#include <string>

namespace {
using zb::Color;
using zb::RectTransform;
using zb::Vec2;
namespace ui = zb::ui;

// ---- scene values (canvas pixels of the 1280x720 reference) ----
constexpr Color kBackdrop = Color::rgba8(14, 22, 40);
constexpr Color kHeader = Color::rgba8(9, 14, 28);
constexpr Color kSide = Color::rgba8(22, 32, 56);
constexpr Color kTabOff = Color::rgba8(58, 72, 104);
constexpr Color kDim = Color::rgba8(170, 180, 200);
constexpr float kHeaderHeight = 90;
// With the 1280x720 reference the shop's top edge is at 24 + 590 = 614, 16 below the header's
// lower edge at 720 - 90 = 630. Its right edge is at 30 + 900 = 930, 16 short of the side column,
// which begins at 1280 - 24 - 310 = 946. Change these together with the side panel's placement.
constexpr Vec2 kShopOrigin{30, 24}; // lower-left corner of the shop, under the header
constexpr Vec2 kShopSize{900, 590};

// Keeps the header's balances and picture in step with the game record.
class StoreHeader : public zb::Component {
public:
    zb::UiText* name = nullptr;
    zb::UiText* coins = nullptr;
    zb::UiText* cash = nullptr;
    zb::Image* avatar = nullptr;

protected:
    // Polls the game record instead of listening for events, so code that changes a balance or the
    // picture has nothing to notify. The comparisons here and in set() keep an unchanged value
    // from being written again.
    void update() override {
        auto& g = GameManager::Instance();
        set(name, g.MyUserName);
        set(coins, std::to_string(g.MyCoins));
        set(cash, std::to_string(g.MyCashs));
        if (avatar && avatar->picture() != g.Myavatar)
            avatar->setPicture(g.Myavatar);
    }

private:
    static void set(zb::UiText* t, const std::string& value) {
        // A label that was never assigned is skipped, so the header also works with some of its
        // fields left null.
        if (t && t->text() != value)
            t->setText(value);
    }
};

// Signs the player in with this device (unless already signed in), then starts the profile, and hides
// the "Signing in" cover once the player's data has arrived.
class StoreSignIn : public zb::Component {
public:
    zb::Object* cover = nullptr;
    zb::UiText* coverText = nullptr;
    // Must be set before sign-in can finish: startProfile() uses it without a null test, unlike
    // cover, coverText and chest.
    zb::Object* backend = nullptr;
    FreeCoinsTime* gift = nullptr;
    ChestTime* chest = nullptr;

protected:
    void start() override {
        // Both handlers are connected before the sign-in is requested below, so an answer that
        // comes at once still finds them.
        keepConnected(FabManager::OnSignInSuccess.connect([this] { startProfile(); }));
        // A failure only replaces the message. The cover stays active, so the shop remains hidden
        // behind the reason.
        keepConnected(FabManager::OnSignInFailed.connect([this](const std::string& m) {
            if (coverText)
                coverText->setText("Could not sign in: " + m);
        }));
        // A player who is already logged in causes no new request here, and so no success event to
        // wait for; the profile is started directly.
        if (zb::playfab::PlayFabClient::shared().IsClientLoggedIn())
            startProfile();
        else if (FabManager::Instance)
            FabManager::Instance->SignInWithDevice();
    }

private:
    void startProfile() {
        // While a profile instance exists this does nothing, which keeps a repeated success event
        // from adding another one.
        if (UserProfile::Instance)
            return;
        auto& profile = backend->addComponent<UserProfile>();
        profile.freebonus = gift;
        keepConnected(profile.OnProfileDataUpdated.connect([this](const ProfileData&) {
            if (cover)
                cover->setActive(false);
            if (chest) {
                chest->ChestTimeStart(); // once, with the player's balance known
            }

            zb::log::info("Store ready: coins " + std::to_string(GameManager::Instance().MyCoins) +
                          ", cash " + std::to_string(GameManager::Instance().MyCashs));
        }));
    }
};

// The anchor is passed to place() twice, as the point on the parent and as the matching point of
// the label's own box. So pos is the distance between like edges: {1, 0.5} with x -290 and width
// 120 puts the label's right edge 290 in from the parent's right edge and its left edge at 410.
zb::UiText& text(zb::Object& parent, const std::string& name, const std::string& value, float size,
                 Vec2 anchor, Vec2 pos, Vec2 box, zb::TextAlign align = zb::TextAlign::MiddleLeft,
                 Color color = ui::theme().text) {
    zb::UiText& t = ui::text(parent, name, value, size, align, color);
    // Labels let presses through, so text lying on something pressable does not take the tap.
    t.setRaycastTarget(false);
    RectTransform::of(t.object()).place(anchor, anchor, pos, box);
    return t;
}

// Places by the same rule as text(): anchor and pivot are one point, so pos is measured from the
// parent's edge to the same edge of the button.
zb::Button& button(zb::Object& parent, const std::string& name, const std::string& label, Vec2 anchor,
                   Vec2 pos, Vec2 size, Color color = ui::theme().button, float fontSize = 26) {
    zb::Button& b = ui::button(parent, name, label, color);
    RectTransform::of(b.object()).place(anchor, anchor, pos, size);
    // ui::button() takes no font size, so the label is looked up among its children and resized
    // afterwards.
    if (auto* t = b.object().getComponentInChildren<zb::UiText>(true))
        t->setFontSize(fontSize);
    return b;
}

} // namespace

void buildStoreScene(zb::Engine& engine) {
    auto& settings = zb::Settings::shared();
    auto screen = zb::app::makeScreen(engine, "StoreCanvas", "");
    zb::Object& root = *screen.root;
    if (auto* backdrop = root.findChild("Backdrop"))
        if (auto* img = backdrop->getComponent<zb::Image>())
            img->setColor(kBackdrop);
    // The kit's own title band is switched off because the header built below takes its place.
    if (auto* band = root.findChild("TitleBand"))
        band->setActive(false);

    // The back-end component; the purchase plumbing comes with the shop below.
    zb::Object& backend = engine.createObject("Backend");
    // StoreSignIn later adds the UserProfile to this same object, once the player is signed in.
    backend.addComponent<FabManager>();

    // Header: avatar, name, balances, the way to the table.
    zb::Image& header = ui::panel(root, "Header", kHeader);
    RectTransform::of(header.object()).place({0.5f, 1}, {0.5f, 1}, {0, 0}, {1280, kHeaderHeight});
    zb::Image& avatarFrame = ui::panel(header.object(), "AvatarButton", Color::rgba8(255, 255, 255, 30), 16);
    RectTransform::of(avatarFrame.object()).place({0, 0.5f}, {0, 0.5f}, {18, 0}, {72, 72});
    auto& avatarButton = avatarFrame.object().addComponent<zb::Button>();
    avatarButton.setTargetGraphic(&avatarFrame);
    zb::Image& avatar = ui::image(avatarFrame.object(), "Avatar", {});
    // The picture covers nearly the whole frame (72 - 2 * 4 = 64 of 72), and the button sits on
    // the frame, so the picture must not catch the taps.
    avatar.setRaycastTarget(false);
    RectTransform::of(avatar.object()).stretch(4, 4, 4, 4);
    auto& head = header.object().addComponent<StoreHeader>();
    head.avatar = &avatar;
    head.name = &text(header.object(), "PlayerName", "", 28, {0, 0.5f}, {104, 12}, {300, 40});
    head.name->setBold(true);
    text(header.object(), "Hint", "Tap your picture to change it", 16, {0, 0.5f}, {104, -20}, {300, 26},
         zb::TextAlign::MiddleLeft, kDim);
    text(header.object(), "StoreTitle", "STORE", 44, {0.5f, 0.5f}, {-100, 0}, {300, 60},
         zb::TextAlign::MiddleCenter, ui::theme().accent)
        .setBold(true);
    zb::Image& coinIcon = ui::image(header.object(), "CoinIcon", zb::Resources::load(zb::art::kCoinIconPath));
    RectTransform::of(coinIcon.object()).place({1, 0.5f}, {1, 0.5f}, {-420, 0}, {44, 44});
    head.coins = &text(header.object(), "CoinsAmount", "", 30, {1, 0.5f}, {-290, 0}, {120, 44},
                       zb::TextAlign::MiddleLeft, ui::theme().accent);
    zb::Image& cashIcon = ui::image(header.object(), "CashIcon", zb::Resources::load(zb::art::kCashIconPath));
    RectTransform::of(cashIcon.object()).place({1, 0.5f}, {1, 0.5f}, {-236, 0}, {44, 44});
    head.cash = &text(header.object(), "CashsAmount", "", 30, {1, 0.5f}, {-120, 0}, {100, 44},
                      zb::TextAlign::MiddleLeft, Color::rgba8(111, 227, 154));
    // The PLAY handler keeps a reference to this loader, so the loader has to live as long as the
    // button. The table's scene name is copied when the screen is built; a later change of the
    // setting does not reach this button.
    SceneLoader& loader = zb::app::addSceneLoader(screen);
    zb::Button& play =
        button(header.object(), "PlayButton", "PLAY", {1, 0.5f}, {-18, 0}, {96, 56}, ui::theme().button, 24);
    // The two-player table, where the cue in use sets the force and the aim lines.
    play.onClick().connectForever(
        [&loader, table = settings.get("store.play_scene", "4.Online")] { loader.LoadScene(table); });

    // The shop: three tabs over the cue store and the pack lists.
    zb::Object& shopArea = ui::child(root, "ShopArea");
    RectTransform::of(shopArea).place({0, 0}, {0, 0}, kShopOrigin, kShopSize);
    // Built before the pop-ups because its cueStore is handed to buildStorePopups() below.
    ZembroShop& shop = zb::app::buildShop(shopArea, kShopSize);

    // The side column: the reward chest and the free gift.
    zb::Image& side = ui::panel(root, "Side", kSide, 18);
    // The top edge is at 720 - 106 = 614, level with the shop's.
    RectTransform::of(side.object()).place({1, 1}, {1, 1}, {-24, -106}, {310, 580});
    text(side.object(), "RewardsTitle", "REWARDS", 28, {0.5f, 1}, {0, -30}, {280, 40},
         zb::TextAlign::MiddleCenter, ui::theme().accent)
        .setBold(true);
    ChestTime& chest = zb::app::buildChest(side.object(), *screen.popups);
    chest.setUpOnStart = false; // set up once the player's data has arrived

    text(side.object(), "GiftTitle", "Free coins", 24, {0.5f, 1}, {0, -318}, {280, 36},
         zb::TextAlign::MiddleCenter)
        .setBold(true);
    zb::app::GiftLayout giftLayout;
    // The gift is a child of root, not of the side panel, so its offsets count from the screen's
    // corner. The column's centre is 24 + 310 / 2 = 179 in from the right, hence -179. Moving the
    // side panel does not move the gift.
    giftLayout.button = {{1, 1}, {-179, -492}, {270, 80}};
    giftLayout.timer = {{1, 1}, {-179, -560}, {280, 30}};
    // These flight points are in canvas pixels from the lower left and do not follow the layout.
    // The button's centre is x 1280 - 179 = 1101 and y 720 - 492 - 40 = 188.
    giftLayout.flightFrom = {1101, 188}; // the free button
    // This is the centre of the coin icon: x 1280 - 420 - 22 = 838, y 720 - 90 / 2 = 675. Update
    // it if the icon or the header moves.
    giftLayout.flightTo = {838, 675};    // the coin balance
    FreeCoinsTime& gift = zb::app::buildFreeGift(root, *screen.popups, giftLayout);

    // The carrier purchase's panel, over the shop.
    zb::Object& overlay = ui::child(root, "PurchaseOverlay");
    RectTransform::of(overlay).stretch();
    zb::app::buildPurchasePlumbing(engine, overlay);

    // Pop-ups.
    zb::Object& popups = *screen.popups;
    // Moves the pop-up layer behind everything added to root so far in sibling order, so that it
    // draws over the shop and the purchase overlay.
    popups.setSiblingIndex(root.childCount() - 1);
    zb::app::buildStorePopups(popups, shop.cueStore);

    // The avatar pop-up.
    zb::Object& avatarPopup = ui::child(popups, "avatarstore");
    RectTransform::of(avatarPopup).stretch();
    avatarPopup.addComponent<zb::Image>().setColor(ui::theme().backdrop);
    zb::Image& avatarBox = ui::panel(avatarPopup, "Window", ui::theme().panel.withAlpha(1), 22);
    RectTransform::of(avatarBox.object()).place({0.5f, 0.5f}, {0, 0}, {1100, 640});
    text(avatarBox.object(), "Title", "Choose your picture", 32, {0.5f, 1}, {0, -34}, {800, 48},
         zb::TextAlign::MiddleCenter, ui::theme().accent)
        .setBold(true);
    zb::ListView& grid = ui::listView(avatarBox.object(), "AvatarGrid");
    // The grid fills the gap between button and title: it spans 96 to 536 from the window's
    // bottom, the Done button ends at 22 + 60 = 82, and the title begins at 640 - 34 - 48 = 558.
    RectTransform::of(grid.object()).place({0.5f, 0}, {0.5f, 0}, {0, 96}, {1060, 440});
    grid.setSpacing(0);
    grid.setPadding(0);
    auto& avatars = avatarBox.object().addComponent<AvatarController>();
    avatars.listView = &grid;
    // The row width equals the grid's 1060, which fits only while the grid's padding is 0.
    avatars.rowTemplate = &zb::app::makeAvatarRowTemplate(avatarBox.object(), 1060);
    auto& popupWindow = avatarPopup.addComponent<zb::PopupWindow>();
    // The picture button opens the window by this id, so the string must match the one passed to
    // show() below.
    popupWindow.setId("avatarstore");
    avatarPopup.addComponent<UIAvatarStorePopup>().AvatarsStoreObject = &avatarBox.object();
    zb::Button& closeAvatars = button(avatarBox.object(), "Close", "Done", {0.5f, 0}, {0, 22}, {220, 60});
    closeAvatars.onClick().connectForever([&popupWindow] { popupWindow.close(); });
    // Hidden only after it is fully wired; the picture button brings it up through the
    // PopupManager.
    avatarPopup.setActive(false);
    avatarButton.onClick().connectForever([] {
        if (zb::PopupManager::Instance)
            zb::PopupManager::Instance->show("avatarstore");
    });

    // Until the player's data is in.
    zb::Image& cover = ui::panel(root, "SigningIn", Color(0.03f, 0.05f, 0.1f, 0.94f));
    // The cover is added after the pop-up layer was moved to the end, so it lies over the pop-ups
    // as well as the shop.
    RectTransform::of(cover.object()).stretch();
    zb::UiText& coverText = text(cover.object(), "Text", "Signing in...", 32, {0.5f, 0.5f}, {0, 0}, {900, 60},
                                 zb::TextAlign::MiddleCenter);
    // Added last because it needs the cover, back-end, gift and chest to exist. Its fields must
    // all be filled before start() runs, since an already logged-in player makes start() use them
    // at once.
    auto& flow = root.addComponent<StoreSignIn>();
    flow.cover = &cover.object();
    flow.coverText = &coverText;
    flow.backend = &backend;
    flow.gift = &gift;
    flow.chest = &chest;
}
