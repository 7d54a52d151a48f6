#include "app/scenes/store_scene.h"

#include "app/art/art_paths.h"
#include "app/scenes/screen_kit.h"
#include "app/scenes/store_cells.h"
#include "economy/avatar_controller.h"
#include "economy/chest_time.h"
#include "economy/cue_cell_controls.h"
#include "economy/free_coins_time.h"
#include "economy/iap_manager.h"
#include "economy/pack_cell_controller.h"
#include "economy/purchase_web_view.h"
#include "economy/telcom_controller.h"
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
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/list_view.h"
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
constexpr Color kTabOn = Color::rgba8(242, 184, 36);
constexpr Color kTabOff = Color::rgba8(58, 72, 104);
constexpr Color kDim = Color::rgba8(170, 180, 200);
constexpr float kHeaderHeight = 90;
constexpr Vec2 kListOrigin{30, 24}; // lower-left corner of the lists
constexpr Vec2 kListSize{900, 512};
constexpr float kCueListHeight = 460; // below the cue sub-tab bar
constexpr float kCueCellHeight = 150;
constexpr float kChestWaitMs = 60 * 60 * 1000; // the chest's wait (setting rewards.chest_wait_ms)
constexpr float kGiftWaitMs = 30 * 60 * 1000;  // the free gift's wait (setting rewards.gift_wait_ms)

// Keeps the header's balances and picture in step with the game record.
class StoreHeader : public zb::Component {
public:
    zb::UiText* name = nullptr;
    zb::UiText* coins = nullptr;
    zb::UiText* cash = nullptr;
    zb::Image* avatar = nullptr;

protected:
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
    zb::Object* backend = nullptr;
    FreeCoinsTime* gift = nullptr;
    ChestTime* chest = nullptr;

protected:
    void start() override {
        signedIn_ = FabManager::OnSignInSuccess.addListener([this] { startProfile(); });
        failed_ = FabManager::OnSignInFailed.addListener([this](const std::string& m) {
            if (coverText)
                coverText->setText("Could not sign in: " + m);
        });
        if (zb::playfab::PlayFabClient::shared().IsClientLoggedIn())
            startProfile();
        else if (FabManager::Instance)
            FabManager::Instance->SignInWithDevice();
    }
    void onDestroy() override {
        FabManager::OnSignInSuccess.removeListener(signedIn_);
        FabManager::OnSignInFailed.removeListener(failed_);
        if (UserProfile::Instance)
            UserProfile::Instance->OnProfileDataUpdated.removeListener(read_);
    }

private:
    void startProfile() {
        if (UserProfile::Instance)
            return;
        auto& profile = backend->addComponent<UserProfile>();
        profile.freebonus = gift;
        read_ = profile.OnProfileDataUpdated.addListener([this](const ProfileData&) {
            if (cover)
                cover->setActive(false);
            if (chest) {
                chest->ChestTimeStart(); // once, with the player's balance known
                if (!chest->offered() && chest->timertext)
                    chest->timertext->setText("For players under 1000 coins");
            }
            if (gift && GameManager::Instance().MyCoins >= 1000 && gift->timertext)
                gift->timertext->setText("For players under 1000 coins");
            zb::log::info("Store ready: coins " + std::to_string(GameManager::Instance().MyCoins) +
                          ", cash " + std::to_string(GameManager::Instance().MyCashs));
        });
    }
    int signedIn_ = -1, failed_ = -1, read_ = -1;
};

zb::UiText& text(zb::Object& parent, const std::string& name, const std::string& value, float size,
                 Vec2 anchor, Vec2 pos, Vec2 box, zb::TextAlign align = zb::TextAlign::MiddleLeft,
                 Color color = ui::theme().text) {
    zb::UiText& t = ui::text(parent, name, value, size, align, color);
    t.setRaycastTarget(false);
    RectTransform::of(t.object()).place(anchor, anchor, pos, box);
    return t;
}

zb::Button& button(zb::Object& parent, const std::string& name, const std::string& label, Vec2 anchor,
                   Vec2 pos, Vec2 size, Color color = ui::theme().button, float fontSize = 26) {
    zb::Button& b = ui::button(parent, name, label, color);
    RectTransform::of(b.object()).place(anchor, anchor, pos, size);
    if (auto* t = b.object().getComponentInChildren<zb::UiText>())
        t->setFontSize(fontSize);
    return b;
}

zb::ListView& list(zb::Object& parent, const std::string& name, float height = kListSize.y) {
    zb::ListView& l = ui::listView(parent, name);
    RectTransform::of(l.object()).place({0, 0}, {0, 0}, kListOrigin, {kListSize.x, height});
    l.setSpacing(12);
    return l;
}

zb::ModalWindow& message(zb::Object& popups, const std::string& id, const std::string& title,
                         const std::string& description, const std::string& ok, bool withCancel) {
    zb::ModalWindow& m = ui::modalWindow(popups, id);
    m.confirmButton()->object().setName(id + "OK"); // each dialog's button has a name of its own
    m.setTitle(title);
    m.setDescriptionText(description);
    if (auto* t = m.confirmButton()->object().getComponentInChildren<zb::UiText>(true))
        t->setText(ok);
    if (!withCancel) {
        m.cancelButton()->object().setActive(false);
        RectTransform::of(m.confirmButton()->object()).place({0.5f, 0}, {0.5f, 0}, {0, 22}, {240, 60});
    }
    return m;
}

void setTab(zb::Button* b, bool on) {
    if (b && b->targetGraphic())
        b->targetGraphic()->setColor(on ? kTabOn : kTabOff);
}

} // namespace

void buildStoreScene(zb::Engine& engine) {
    auto& settings = zb::Settings::shared();
    auto screen = zb::app::makeScreen(engine, "StoreCanvas", "");
    zb::Object& root = *screen.root;
    if (auto* backdrop = root.findChild("Backdrop"))
        if (auto* img = backdrop->getComponent<zb::Image>())
            img->setColor(kBackdrop);
    if (auto* band = root.findChild("TitleBand"))
        band->setActive(false);

    // The back-end components and the purchase plumbing.
    zb::Object& backend = engine.createObject("Backend");
    backend.addComponent<FabManager>();
    engine.createObject("Store").addComponent<iapManager>();
    zb::Object& camera =
        engine.find("Main Camera") ? *engine.find("Main Camera") : engine.createObject("Main Camera");
    auto& telcom = camera.addComponent<TelComController>();
    std::string gateway = settings.get("store.gateway_url", "embedded");
    telcom.tovi_firstcall_url =
        gateway == "embedded" ? settings.get("store.embedded_gateway_url", "") : gateway;
    auto& web = camera.addComponent<PurchaseWebView>();
    web.Telcom = &camera;
    web.telcomcontroller = &telcom;

    // Header: avatar, name, balances, the way to the table.
    zb::Image& header = ui::panel(root, "Header", kHeader);
    RectTransform::of(header.object()).place({0.5f, 1}, {0.5f, 1}, {0, 0}, {1280, kHeaderHeight});
    zb::Image& avatarFrame = ui::panel(header.object(), "AvatarButton", Color::rgba8(255, 255, 255, 30), 16);
    RectTransform::of(avatarFrame.object()).place({0, 0.5f}, {0, 0.5f}, {18, 0}, {72, 72});
    auto& avatarButton = avatarFrame.object().addComponent<zb::Button>();
    avatarButton.setTargetGraphic(&avatarFrame);
    zb::Image& avatar = ui::image(avatarFrame.object(), "Avatar", {});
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
    SceneLoader& loader = zb::app::addSceneLoader(screen);
    zb::Button& play =
        button(header.object(), "PlayButton", "PLAY", {1, 0.5f}, {-18, 0}, {96, 56}, ui::theme().button, 24);
    // The two-player table, where the cue in use sets the force and the aim lines.
    play.onClick().addListener(
        [&loader, table = settings.get("store.play_scene", "4.Online")] { loader.LoadScene(table); });

    // The shop: three tabs, the cue sub-tab bar and the lists.
    zb::Object& shopObject = ui::child(root, "ZembroShop");
    RectTransform::of(shopObject).stretch();
    auto& shop = shopObject.addComponent<ZembroShop>();
    zb::Button& cueTab = button(shopObject, "CueTab", "CUES", {0, 1}, {30, -106}, {200, 54}, kTabOff);
    zb::Button& coinTab = button(shopObject, "CoinTab", "COINS", {0, 1}, {244, -106}, {200, 54}, kTabOff);
    zb::Button& cashTab = button(shopObject, "CashTab", "CASH", {0, 1}, {458, -106}, {200, 54}, kTabOff);

    zb::Object& tabBar = ui::child(shopObject, "CueSubTabs");
    RectTransform::of(tabBar).stretch();
    shop.tab = &tabBar.addComponent<zb::CanvasGroup>();
    zb::Button& own = button(tabBar, "TitleButtonOwn", "Own", {0, 1}, {38, -178}, {160, 40}, kTabOff, 22);
    zb::Button& standard =
        button(tabBar, "TitleButtonStandard", "Standard", {0, 1}, {208, -178}, {160, 40}, kTabOff, 22);
    zb::Button& dragon =
        button(tabBar, "TitleButtonDragon", "Dragon", {0, 1}, {378, -178}, {160, 40}, kTabOff, 22);

    zb::Object& cueStoreObject = ui::child(shopObject, "CueStore");
    RectTransform::of(cueStoreObject).stretch();
    shop.cuestore = &cueStoreObject;
    auto& cueStore = cueStoreObject.addComponent<UICuestore>();
    cueStore.TitleButtonOwn = &own;
    cueStore.TitleButtonStandard = &standard;
    cueStore.TitleButtonDragon = &dragon;
    cueStore.EnableColor = kTabOn;
    cueStore.DisableColor = kTabOff;
    cueStore.StandardLimit_index = 10;
    cueStore.DragonLimit_index = 26;
    zb::Object& cueTemplate = zb::app::makeCueCellTemplate(cueStoreObject, kListSize.x - 16, kCueCellHeight);
    auto cueList = [&](const std::string& name, CueCellControls*& controls) -> zb::Object& {
        zb::Object& panel = ui::child(cueStoreObject, name);
        RectTransform::of(panel).stretch();
        zb::ListView& l = list(panel, name + "List", kCueListHeight);
        controls = &panel.addComponent<CueCellControls>();
        controls->listView = &l;
        controls->cellTemplate = &cueTemplate;
        controls->cellSize = kCueCellHeight;
        return panel;
    };
    cueStore.OwnPanel = &cueList("OwnPanel", cueStore.OwnList);
    cueStore.StandardPanel = &cueList("StandardPanel", cueStore.StandardList);
    cueStore.DragonPanel = &cueList("DragonPanel", cueStore.DragonList);
    shop.cueStore = &cueStore;

    auto packStore = [&](const std::string& name, bool cash) -> PackCellController& {
        zb::Object& panel = ui::child(shopObject, name);
        RectTransform::of(panel).stretch();
        zb::ListView& l = list(panel, name + "List");
        PackCellController& c =
            cash ? static_cast<PackCellController&>(panel.addComponent<CashCellController>())
                 : panel.addComponent<CoinCellController>();
        c.listView = &l;
        c.cellTemplate = &zb::app::makePackCellTemplate(panel, cash, kListSize.x - 16);
        return c;
    };
    shop.coinList = &packStore("CoinStore", false);
    shop.coinstore = &shop.coinList->object();
    shop.cashList = &packStore("CashStore", true);
    shop.cashstore = &shop.cashList->object();

    auto tabs = [&](zb::Button* chosen) {
        setTab(&cueTab, chosen == &cueTab);
        setTab(&coinTab, chosen == &coinTab);
        setTab(&cashTab, chosen == &cashTab);
    };
    cueTab.onClick().addListener([&shop, tabs, &cueTab] {
        tabs(&cueTab);
        shop.ShowCueStore();
    });
    coinTab.onClick().addListener([&shop, tabs, &coinTab] {
        tabs(&coinTab);
        shop.ShowCoinStore();
    });
    cashTab.onClick().addListener([&shop, tabs, &cashTab] {
        tabs(&cashTab);
        shop.ShowCashStore();
    });

    // The side column: the reward chest and the free gift.
    zb::Image& side = ui::panel(root, "Side", kSide, 18);
    RectTransform::of(side.object()).place({1, 1}, {1, 1}, {-24, -106}, {310, 580});
    text(side.object(), "RewardsTitle", "REWARDS", 28, {0.5f, 1}, {0, -30}, {280, 40},
         zb::TextAlign::MiddleCenter, ui::theme().accent)
        .setBold(true);
    zb::Button& chestButton =
        button(side.object(), "Rewards", "", {0.5f, 1}, {0, -72}, {270, 100}, Color::rgba8(150, 92, 36));
    auto& chest = chestButton.object().addComponent<ChestTime>();
    chest.setUpOnStart = false; // set up once the player's data has arrived
    chest.internetReachable = [] { return InternetController::quickTest(); };
    chest.msToWait = settings.getFloat("rewards.chest_wait_ms", kChestWaitMs);
    chest.chestButton = &chestButton;
    chest.rewaredamounttext = chestButton.object().getComponentInChildren<zb::UiText>();
    chest.rewaredamounttext->setFontSize(24);
    chest.rewaredamounttext->setText("Rewards");
    chestButton.setInteractable(false);
    chest.timertext = &text(side.object(), "ChestTimer", "Waiting for the time server", 20, {0.5f, 1},
                            {0, -180}, {280, 30}, zb::TextAlign::MiddleCenter, kDim);
    zb::Button& skip = button(side.object(), "BuyCashTime", "Open now: 10 cash", {0.5f, 1}, {0, -220},
                              {270, 48}, kTabOff, 20);

    text(side.object(), "GiftTitle", "Free coins", 24, {0.5f, 1}, {0, -318}, {280, 36},
         zb::TextAlign::MiddleCenter)
        .setBold(true);
    zb::Button& freeButton =
        button(side.object(), "FreeButton", "1000 FREE", {0.5f, 1}, {0, -386}, {270, 80});
    freeButton.setInteractable(false);
    zb::Image& badge = ui::panel(freeButton.object(), "Badge", Color::rgba8(230, 60, 60), 14);
    RectTransform::of(badge.object()).place({1, 1}, {0.5f, 0.5f}, {-6, -6}, {28, 28});
    ui::text(badge.object(), "Mark", "!", 20).setBold(true);
    badge.object().setActive(false);
    auto& gift = side.object().addComponent<FreeCoinsTime>();
    gift.msToWait = settings.getFloat("rewards.gift_wait_ms", kGiftWaitMs);
    gift.freeButton = &freeButton;
    gift.internetReachable = [] { return InternetController::quickTest(); };
    gift.notiobj = &badge.object();
    gift.timertext = &text(side.object(), "GiftTimer", "Waiting for the time server", 20, {0.5f, 1},
                           {0, -460}, {280, 30}, zb::TextAlign::MiddleCenter, kDim);
    freeButton.onClick().addListener([&gift] { gift.OpenFreeCoinGiftBox(); });

    // The coin flight of the gift: from the free button to the coin balance.
    zb::Object& flight = ui::child(root, "CoinsGivingAnimie");
    RectTransform::of(flight).stretch();
    zb::Image& coin = ui::image(flight, "CoinItem", zb::Resources::load(zb::art::kCoinIconPath));
    RectTransform::of(coin.object()).place({0, 0}, {0.5f, 0.5f}, {0, 0}, {40, 40});
    coin.setRaycastTarget(false);
    coin.object().setTemplate(true);
    coin.object().setActive(false);
    zb::Object& from = ui::child(flight, "CoinPop");
    RectTransform::of(from).place({0, 0}, {0.5f, 0.5f}, {1101, 188}, {10, 10}); // the free button
    zb::Object& to = ui::child(flight, "CoinDestination");
    RectTransform::of(to).place({0, 0}, {0.5f, 0.5f}, {838, 675}, {10, 10}); // the coin balance
    auto& fx = flight.addComponent<CollectingEffectController>();
    fx.itemTemplate = &coin.object();
    fx._popPosition = &from;
    fx._itemDistination = &to;
    fx.burstDistance = 60;
    gift.CoinsGivingAnimie = &flight;
    gift.CoinFlowEffect = [&fx](int items) { fx.CollectItem(items); };
    flight.setActive(false);

    // The purchase panel shown while a carrier purchase is open.
    zb::Image& webPanel = ui::panel(root, "WebPanel", Color(0, 0, 0, 0.6f));
    RectTransform::of(webPanel.object()).stretch();
    zb::Image& webBox = ui::panel(webPanel.object(), "Box", ui::theme().panel.withAlpha(1), 22);
    RectTransform::of(webBox.object()).place({0.5f, 1}, {0.5f, 1}, {0, -110}, {620, 220});
    text(webBox.object(), "Title", "Carrier billing", 30, {0.5f, 1}, {0, -36}, {560, 44},
         zb::TextAlign::MiddleCenter, ui::theme().accent)
        .setBold(true);
    web.statusText = &text(webBox.object(), "Status", "", 22, {0.5f, 0.5f}, {0, 6}, {580, 40},
                           zb::TextAlign::MiddleCenter);
    zb::Button& done = button(webBox.object(), "Done", "Done", {0.5f, 0}, {-110, 22}, {190, 56});
    zb::Button& close =
        button(webBox.object(), "WebClose", "Close", {0.5f, 0}, {0, 22}, {190, 56}, ui::theme().buttonAlt);
    // Close sits in the middle, or beside Done when the page is in the desktop browser.
    struct CloseBesideDone : zb::Component {
        zb::Object* done = nullptr;
        zb::Object* close = nullptr;
        void update() override {
            float x = done->activeSelf() ? 110.0f : 0.0f;
            auto& rect = RectTransform::of(*close);
            if (rect.anchoredPosition().x != x)
                rect.setAnchoredPosition({x, rect.anchoredPosition().y});
        }
    };
    auto& besideDone = webBox.object().addComponent<CloseBesideDone>();
    besideDone.done = &done.object();
    besideDone.close = &close.object();
    close.onClick().addListener([&web] { web.HideTelcomPurchaseWeb(); });
    web.doneButton = &done;
    web.webPanel = &webPanel.object();
    webPanel.object().setActive(false);
    // The page window sits over the game's window, below its header.
    web.pageWindow.title = "Zembro - carrier billing";
    web.pageWindow.width = settings.getInt("webview.width", 640);
    web.pageWindow.height = settings.getInt("webview.height", 520);
    web.pageWindow.x = settings.getInt("webview.x", -1);
    web.pageWindow.y = settings.getInt("webview.y", -1);

    // Pop-ups.
    zb::Object& popups = *screen.popups;
    popups.setSiblingIndex(root.childCount() - 1);
    message(popups, "notenoughcoins", "Not Enough Coins", "Buy a coin pack to get this cue.", "OK", false);
    message(popups, "notenoughcash", "Not Enough Cash", "Buy a cash pack to get this cue.", "OK", false);
    message(popups, "nointernet", "No internet", "Connect to the internet and try again.", "OK", false);
    zb::ModalWindow& refused = message(popups, "purchasefailed", "Store",
                                       "The purchase did not go through. Nothing was charged.", "OK", false);
    cueStore.onRefused = [&refused](const std::string&) { refused.open(); };
    zb::ModalWindow& info = message(popups, "storemessage", "Rewards", "", "OK", false);
    zb::ModalWindow& lootBox = message(popups, "lootbox", "Your chest is ready!",
                                       "Open it to collect 1000 coins.", "Collect", false);
    chest.ShowLootBox = [&lootBox] { lootBox.open(); };
    auto claimed = [&info](ChestTime::ClaimResult r) {
        if (r == ChestTime::ClaimResult::Claimed)
            return;
        info.setDescriptionText(r == ChestTime::ClaimResult::NoInternet ? "No internet connection."
                                : r == ChestTime::ClaimResult::NotEnoughCash
                                    ? "Not Enough Cash"
                                    : "The coins could not be added. Try again.");
        info.open();
    };
    lootBox.onConfirm().addListener([&chest, claimed] {
        chest.ClaimLootBox(claimed);
        if (chest.timertext)
            chest.timertext->setText("Collected");
    });
    zb::ModalWindow& exchange = message(popups, "cashtime", "Open the chest now?",
                                        "Skip the wait for 10 cash and collect 1000 coins.", "Pay 10", true);
    exchange.onConfirm().addListener([&chest, claimed] { chest.BuyTimeWithCash(claimed); });
    skip.onClick().addListener([&exchange] { exchange.open(); });
    // While the chest waits, its button offers to skip the wait; once ready its loot box opens by itself.
    chestButton.onClick().addListener([&chest, &lootBox, &exchange] {
        if (chest.claimable())
            lootBox.open();
        else
            exchange.open();
    });
    zb::ModalWindow& giftBox = message(popups, "freecoinsreward", "Free coins!",
                                       "Here are 1000 coins to keep you playing.", "Collect", false);
    giftBox.onConfirm().addListener([&gift] {
        gift.ReceiveGiftCoins();
        if (gift.timertext)
            gift.timertext->setText("Collected");
    });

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
    RectTransform::of(grid.object()).place({0.5f, 0}, {0.5f, 0}, {0, 96}, {1060, 440});
    grid.setSpacing(0);
    grid.setPadding(0);
    auto& avatars = avatarBox.object().addComponent<AvatarController>();
    avatars.listView = &grid;
    avatars.rowTemplate = &zb::app::makeAvatarRowTemplate(avatarBox.object(), 1060);
    auto& popupWindow = avatarPopup.addComponent<zb::PopupWindow>();
    popupWindow.setId("avatarstore");
    avatarPopup.addComponent<UIAvatarStorePopup>().AvatarsStoreObject = &avatarBox.object();
    zb::Button& closeAvatars = button(avatarBox.object(), "Close", "Done", {0.5f, 0}, {0, 22}, {220, 60});
    closeAvatars.onClick().addListener([&popupWindow] { popupWindow.close(); });
    avatarPopup.setActive(false);
    avatarButton.onClick().addListener([] {
        if (zb::PopupManager::Instance)
            zb::PopupManager::Instance->show("avatarstore");
    });

    // Until the player's data is in.
    zb::Image& cover = ui::panel(root, "SigningIn", Color(0.03f, 0.05f, 0.1f, 0.94f));
    RectTransform::of(cover.object()).stretch();
    zb::UiText& coverText = text(cover.object(), "Text", "Signing in...", 32, {0.5f, 0.5f}, {0, 0}, {900, 60},
                                 zb::TextAlign::MiddleCenter);
    auto& flow = root.addComponent<StoreSignIn>();
    flow.cover = &cover.object();
    flow.coverText = &coverText;
    flow.backend = &backend;
    flow.gift = &gift;
    flow.chest = &chest;

    // The shop opens on the coin tab.
    tabs(&coinTab);
    struct OpenOnCoins : zb::Component {
        ZembroShop* shop = nullptr;
        void start() override { shop->ShowCoinStore(); }
    };
    root.addComponent<OpenOnCoins>().shop = &shop;
}
