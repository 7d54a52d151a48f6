/*
 * Builds the store's object trees in code and wires their controllers together. buildShop nests
 * buildCueStore and two buildPackList panels in one content area under three tabs; the main menu
 * mounts the same pieces in panels of its own. buildChest and buildFreeGift make reward buttons
 * whose claims go through ChestTime and FreeCoinsTime, which report back by callback to a label or
 * a pop-up. Pop-up windows are gathered in a JoinPopupManager on their layer, so buildStorePopups
 * has to run before buildFreeGift on a shared layer. installStoreContent only registers two
 * builders; the trees are made when those run.
 */
#include "app/scenes/store_content.h"

#include "app/art/art_paths.h"
#include "app/scenes/lobby_scene.h"
#include "app/scenes/main_menu_scene.h"
#include "app/scenes/menu_kit.h"
#include "app/scenes/store_cells.h"
#include "economy/chest_time.h"
#include "economy/cue_cell_controls.h"
#include "economy/free_coins_time.h"
#include "economy/iap_manager.h"
#include "economy/pack_cell_controller.h"
#include "economy/purchase_web_view.h"
#include "economy/telcom_controller.h"
#include "economy/ui_cuestore.h"
#include "economy/zembro_shop.h"
#include "match/collecting_effect_controller.h"
#include "menus/main_menu.h"
#include "online/internet_controller.h"
#include "online/user_profile.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/settings.h"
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

#include <vector>

namespace zb::app {
namespace {

// ---- scene values ----
constexpr Color kTabOn = Color::rgba8(242, 184, 36);
// Besides unselected tabs, this also colours the chest's skip button.
constexpr Color kTabOff = Color::rgba8(58, 72, 104);
constexpr float kSubTabHeight = 40;
constexpr float kTabHeight = 54;
constexpr float kCueCellHeight = 150;
constexpr Color kChest = Color::rgba8(150, 92, 36);
constexpr Color kDim = Color::rgba8(170, 180, 200);
constexpr float kChestWaitMs = 60 * 60 * 1000; // the chest's wait (setting rewards.chest_wait_ms)
// The product is 1,800,000, which a float holds exactly, as it does the chest's 3,600,000.
constexpr float kGiftWaitMs = 30 * 60 * 1000;  // the free gift's wait (setting rewards.gift_wait_ms)

// `anchor` serves as both anchor and pivot, so `pos` is the offset between matching points of the
// parent and the button. With {0, 1} the button's top-left corner hangs from the parent's top-left
// corner, and a negative y moves it down.
Button& button(Object& parent, const std::string& name, const std::string& label, Vec2 anchor, Vec2 pos,
               Vec2 size, Color color, float fontSize) {
    Button& b = ui::button(parent, name, label, color);
    RectTransform::of(b.object()).place(anchor, anchor, pos, size);
    if (auto* t = b.object().getComponentInChildren<UiText>(true))
        t->setFontSize(fontSize);
    return b;
}

// Pinned to the parent's lower-left corner, so a list shorter than its panel leaves the free strip
// at the top, where buildCueStore has its sub-tabs.
ListView& list(Object& parent, const std::string& name, Vec2 size) {
    ListView& l = ui::listView(parent, name);
    RectTransform::of(l.object()).place({0, 0}, {0, 0}, {0, 0}, size);
    l.setSpacing(12);
    return l;
}

Object& fill(Object& parent, const std::string& name) {
    Object& o = ui::child(parent, name);
    RectTransform::of(o).stretch();
    return o;
}

// Makes a dialog under `popups` with one centred button, or with confirm and cancel when
// `withCancel` is set. The window is not registered with a pop-up manager here; callers that need
// that push it to JoinPopupManager.
ModalWindow& message(Object& popups, const std::string& id, const std::string& title, const std::string& text,
                     const std::string& ok = "OK", bool withCancel = false) {
    ModalWindow& m = ui::modalWindow(popups, id);
    // The confirm button is named after the window, for example "lootboxOK", so the dialogs'
    // buttons can be told apart by name.
    m.confirmButton()->object().setName(id + "OK");
    m.setTitle(title);
    m.setDescriptionText(text);
    if (auto* t = m.confirmButton()->object().getComponentInChildren<UiText>(true))
        t->setText(ok);
    if (!withCancel) {
        // Cancel is hidden rather than removed, and the confirm button is then widened and centred
        // at the bottom so that no gap is left beside it.
        m.cancelButton()->object().setActive(false);
        RectTransform::of(m.confirmButton()->object()).place({0.5f, 0}, {0.5f, 0}, {0, 22}, {240, 60});
    }
    menu_kit::dressWindow(m);
    return m;
}

// A line of text hung from the top centre of the parent, `y` being negative to go down. The box is
// 280 wide and one and a half times the font size high: size 20 gives 30 pixels.
UiText& caption(Object& parent, const std::string& name, const std::string& value, float size, float y,
                Color color) {
    UiText& t = ui::text(parent, name, value, size, TextAlign::MiddleCenter, color);
    // The text takes no pointer hits, so it cannot block a control it overlaps.
    t.setRaycastTarget(false);
    RectTransform::of(t.object()).place({0.5f, 1}, {0.5f, 1}, {0, y}, {280, size * 1.5f});
    return t;
}

// Only recolours the tab; showing the matching panel is up to the caller. A button without a
// target graphic is left as it is.
void setTab(Button& b, bool on) {
    if (b.targetGraphic())
        b.targetGraphic()->setColor(on ? kTabOn : kTabOff);
}

} // namespace

// Three panels, each with its own list, share the area below a row of sub-tabs. The sub-tab
// buttons are only made and handed to UICuestore here; no click is connected in this function.
UICuestore& buildCueStore(Object& parent, Vec2 size) {
    Object& root = fill(parent, "CueStore");
    auto& store = root.addComponent<UICuestore>();
    Object& bar = fill(root, "CueSubTabs");
    // buildShop looks this bar up by the name "CueSubTabs" and passes its CanvasGroup to the shop,
    // so the name and the component have to stay in step with that lookup.
    bar.addComponent<CanvasGroup>();
    const char* names[] = {"TitleButtonOwn", "TitleButtonStandard", "TitleButtonDragon"};
    const char* labels[] = {"Own", "Standard", "Dragon"};
    Button* tabs[3];
    // The step of 170 is the 160 width plus a gap of 10, which puts the tabs at x = 8, 178 and
    // 348.
    for (int i = 0; i < 3; ++i)
        tabs[i] = &button(bar, names[i], labels[i], {0, 1}, {8 + float(i) * 170, 0}, {160, kSubTabHeight},
                          kTabOff, 22);
    store.TitleButtonOwn = tabs[0];
    store.TitleButtonStandard = tabs[1];
    store.TitleButtonDragon = tabs[2];
    store.EnableColor = kTabOn;
    store.DisableColor = kTabOff;
    store.StandardLimit_index = 10; // the whole catalogue
    store.DragonLimit_index = 26;
    // The bar's 40 pixels and a gap of 12 come off the height: a store 470 high gets lists 418
    // high, and one 500 high gets 448.
    Vec2 listSize{size.x, size.y - kSubTabHeight - 12};
    // One template serves the three lists, so a change to it shows in all of them. It is 16
    // narrower than the list.
    Object& cell = makeCueCellTemplate(root, size.x - 16, kCueCellHeight);
    // `controls` is a reference to the store's own pointer, so the call fills OwnList,
    // StandardList or DragonList while its return value gives the matching panel.
    auto cueList = [&](const std::string& name, CueCellControls*& controls) -> Object& {
        Object& panel = fill(root, name);
        controls = &panel.addComponent<CueCellControls>();
        controls->listView = &list(panel, name + "List", listSize);
        controls->cellTemplate = &cell;
        controls->cellSize = kCueCellHeight;
        return panel;
    };
    store.OwnPanel = &cueList("OwnPanel", store.OwnList);
    store.StandardPanel = &cueList("StandardPanel", store.StandardList);
    store.DragonPanel = &cueList("DragonPanel", store.DragonList);
    return store;
}

// Builds one pack list filling `parent`. The caller gets the base controller, so it can refresh
// coin and cash lists alike through SetValues.
PackCellController& buildPackList(Object& parent, bool cash, Vec2 size) {
    Object& panel = fill(parent, cash ? "CashStore" : "CoinStore");
    // The cast gives both branches a common type: the two controllers are sibling classes, and the
    // conditional operator could not join them without it. Only the chosen branch runs, so the
    // panel gets a single controller.
    PackCellController& c = cash ? static_cast<PackCellController&>(panel.addComponent<CashCellController>())
                                 : panel.addComponent<CoinCellController>();
    c.listView = &list(panel, std::string(cash ? "Cash" : "Coin") + "List", size);
    c.cellTemplate = &makePackCellTemplate(panel, cash, size.x - 16);
    return c;
}

// The tabs are 200 wide and 214 apart, leaving gaps of 14. Both the cue store and the pack lists
// are built at the size that remains under the tab row, and the shop receives each as a controller
// and as an object.
ZembroShop& buildShop(Object& parent, Vec2 size) {
    Object& root = fill(parent, "ZembroShop");
    auto& shop = root.addComponent<ZembroShop>();
    Button& cueTab = button(root, "CueTab", "CUES", {0, 1}, {0, 0}, {200, kTabHeight}, kTabOff, 26);
    Button& coinTab = button(root, "CoinTab", "COINS", {0, 1}, {214, 0}, {200, kTabHeight}, kTabOff, 26);
    Button& cashTab = button(root, "CashTab", "CASH", {0, 1}, {428, 0}, {200, kTabHeight}, kTabOff, 26);
    // The tab row and a gap of 14 come off the height: a 940 x 470 shop leaves 940 x 402, and the
    // cue lists inside it end up 350 high.
    Vec2 content{size.x, size.y - kTabHeight - 14};
    Object& area = ui::child(root, "Content");
    RectTransform::of(area).place({0, 0}, {0, 0}, {0, 0}, content);
    shop.cueStore = &buildCueStore(area, content);
    // The two fields differ only in case: `cueStore` is the controller, `cuestore` the object that
    // carries it.
    shop.cuestore = &shop.cueStore->object();
    if (Object* bar = shop.cuestore->findChild("CueSubTabs"))
        shop.tab = bar->getComponent<CanvasGroup>();
    shop.coinList = &buildPackList(area, false, content);
    shop.coinstore = &shop.coinList->object();
    shop.cashList = &buildPackList(area, true, content);
    shop.cashstore = &shop.cashList->object();
    // Repaints the three tabs on every choice, so exactly the chosen one is lit whichever was lit
    // before.
    auto tabs = [&cueTab, &coinTab, &cashTab](Button* chosen) {
        setTab(cueTab, chosen == &cueTab);
        setTab(coinTab, chosen == &coinTab);
        setTab(cashTab, chosen == &cashTab);
    };
    // The handlers outlive this function, so `tabs`, a local, is captured by copy. The shop and
    // the buttons are captured by reference because those names refer to components in the tree,
    // not to locals.
    cueTab.onClick().connectForever([&shop, tabs, &cueTab] {
        tabs(&cueTab);
        shop.ShowCueStore();
    });
    coinTab.onClick().connectForever([&shop, tabs, &coinTab] {
        tabs(&coinTab);
        shop.ShowCoinStore();
    });
    cashTab.onClick().connectForever([&shop, tabs, &cashTab] {
        tabs(&cashTab);
        shop.ShowCashStore();
    });
    // The shop opens on the coin tab.
    tabs(&coinTab);
    struct OpenOnCoins : Component {
        ZembroShop* shop = nullptr;
        void onEnable() override { shop->ShowCoinStore(); }
    };
    root.addComponent<OpenOnCoins>().shop = &shop;
    return shop;
}

// Sets up the purchase components and the hidden billing panel. An existing iapManager or "Main
// Camera" is reused, but the two carrier components are added to the camera on every call, so call
// this once per scene.
PurchaseWebView& buildPurchasePlumbing(Engine& engine, Object& overlay) {
    auto& settings = Settings::shared();
    if (!engine.findComponent<iapManager>())
        engine.createObject("Store").addComponent<iapManager>();
    Object& camera =
        engine.find("Main Camera") ? *engine.find("Main Camera") : engine.createObject("Main Camera");
    auto& telcom = camera.addComponent<TelComController>();
    // The setting holds either the word "embedded" or an address. The word redirects to the second
    // setting, store.embedded_gateway_url; another value is used as the address itself.
    std::string gateway = settings.get("store.gateway_url", "embedded");
    telcom.tovi_firstcall_url =
        gateway == "embedded" ? settings.get("store.embedded_gateway_url", "") : gateway;
    auto& web = camera.addComponent<PurchaseWebView>();
    web.Telcom = &camera;
    web.telcomcontroller = &telcom;

    // A full-size layer, black at 60 percent, that dims what lies behind the box. It is the parent
    // of the box, so switching it hides the whole dialog.
    Image& panel = ui::panel(overlay, "WebPanel", Color(0, 0, 0, 0.6f));
    RectTransform::of(panel.object()).stretch();
    Image& box = ui::panel(panel.object(), "Box", ui::theme().panel.withAlpha(1), 22);
    RectTransform::of(box.object()).place({0.5f, 1}, {0.5f, 1}, {0, -110}, {620, 220});
    UiText& title =
        ui::text(box.object(), "Title", "Carrier billing", 30, TextAlign::MiddleCenter, ui::theme().accent);
    title.setBold(true);
    RectTransform::of(title.object()).place({0.5f, 1}, {0.5f, 1}, {0, -36}, {560, 44});
    web.statusText = &ui::text(box.object(), "Status", "", 22);
    RectTransform::of(web.statusText->object()).place({0.5f, 0.5f}, {0, 6}, {580, 40});
    Button& done =
        button(box.object(), "Done", "Done", {0.5f, 0}, {-110, 22}, {190, 56}, ui::theme().button, 26);
    Button& close =
        button(box.object(), "WebClose", "Close", {0.5f, 0}, {0, 22}, {190, 56}, ui::theme().buttonAlt, 26);
    close.onClick().connectForever([&web] { web.HideTelcomPurchaseWeb(); });
    // Close sits in the middle, or beside Done when the page is in the desktop browser.
    struct CloseBesideDone : Component {
        Object* done = nullptr;
        Object* close = nullptr;
        void update() override {
            // Both buttons are 190 wide. With Done at -110 covering -205 to -15, Close at 110
            // covers 15 to 205, so the pair is centred with a gap of 30. Changing a width or
            // Done's offset means changing this 110 too.
            float x = done->activeSelf() ? 110.0f : 0.0f;
            auto& rect = RectTransform::of(*close);
            // The position is written only when it differs, so an unchanged layout is not touched
            // on every update.
            if (rect.anchoredPosition().x != x)
                rect.setAnchoredPosition({x, rect.anchoredPosition().y});
        }
    };
    auto& beside = box.object().addComponent<CloseBesideDone>();
    beside.done = &done.object();
    beside.close = &close.object();
    // Done gets no click handler here; PurchaseWebView receives the button and the panel as
    // pointers.
    web.doneButton = &done;
    web.webPanel = &panel.object();
    panel.object().setActive(false);
    // The page window over the game's window (screen pixels; -1 lets the desktop place it).
    web.pageWindow.title = "Zembro - carrier billing";
    web.pageWindow.width = settings.getInt("webview.width", 640);
    web.pageWindow.height = settings.getInt("webview.height", 520);
    web.pageWindow.x = settings.getInt("webview.x", -1);
    web.pageWindow.y = settings.getInt("webview.y", -1);
    return web;
}

namespace {
// The scene's pop-up manager may be made after the store: the store's windows join it when the scene
// starts, unless it has windows of those ids already.
struct JoinPopupManager : Component {
    // Filled while the store is being built and read once in start(), so a window pushed after
    // that is not registered from here. The pointers are not owned and have to stay valid until
    // then.
    std::vector<PopupWindow*> windows;
    void start() override {
        // Without a manager nothing is registered and the windows simply stay in the tree.
        PopupManager* manager = PopupManager::Instance;
        if (!manager)
            return;
        for (PopupWindow* w : windows)
            if (!manager->find(w->id()))
                manager->registerWindow(*w);
    }
};
} // namespace

// Makes the store's three one-button dialogs and queues them for registration. `cueStore` may be
// null; the dialogs are still made, but no refusal handler is attached.
void buildStorePopups(Object& popupLayer, UICuestore* cueStore) {
    auto& join = popupLayer.addComponent<JoinPopupManager>();
    // The manager works with PopupWindow, so that component is fetched from the modal's object and
    // queued.
    auto add = [&](const std::string& id, const std::string& title, const std::string& text) -> ModalWindow& {
        ModalWindow& m = message(popupLayer, id, title, text);
        join.windows.push_back(m.object().getComponent<PopupWindow>());
        return m;
    };
    add("notenoughcoins", "Not Enough Coins", "Buy a coin pack to get this cue.");
    add("notenoughcash", "Not Enough Cash", "Buy a cash pack to get this cue.");
    ModalWindow& refused =
        add("purchasefailed", "Store", "The purchase did not go through. Nothing was charged.");
    // The handler drops the string it is given: every refusal reported this way opens the same
    // dialog.
    if (cueStore)
        cueStore->onRefused = [&refused](const std::string&) { refused.open(); };
}

// Refused leaves the switch and shares the closing text with values outside the listed ones.
// buildChest's own handler returns before calling this for Claimed, so that text is for callers
// with dialogs of their own.
std::string chestClaimMessage(ChestTime::ClaimResult r) {
    switch (r) {
    case ChestTime::ClaimResult::Claimed:
        return "1000 coins collected!";
    case ChestTime::ClaimResult::NoInternet:
        return "No internet connection.";
    case ChestTime::ClaimResult::NotEnoughCash:
        return "Not Enough Cash";
    case ChestTime::ClaimResult::NotReady:
        return "The chest is not ready yet.";
    case ChestTime::ClaimResult::Refused:
        break;
    }
    return "The coins could not be added. Try again.";
}

// Builds the chest button, timer and skip offer, then picks who opens the dialogs. With `dialogs`
// null the windows are made here and their confirm buttons claim through the chest; otherwise only
// the opening functions are taken, and the scene's own buttons have to make the claim.
ChestTime& buildChest(Object& parent, Object& popups, bool compact, const ChestDialogs* dialogs) {
    Button& chestButton =
        compact ? button(parent, "Rewards", "Rewards", {0, 0.5f}, {14, 0}, {170, 116}, kChest, 22)
                : button(parent, "Rewards", "Rewards", {0.5f, 1}, {0, -72}, {270, 100}, kChest, 24);
    auto& chest = chestButton.object().addComponent<ChestTime>();
    chest.internetReachable = [] { return InternetController::quickTest(); };
    chest.msToWait = Settings::shared().getFloat("rewards.chest_wait_ms", kChestWaitMs);
    chest.chestButton = &chestButton;
    // The reward text is the button's own label, not a separate object.
    chest.rewaredamounttext = chestButton.object().getComponentInChildren<UiText>(true);
    chestButton.setInteractable(false);
    chest.timertext =
        &caption(parent, "ChestTimer", "Waiting for the time server", compact ? 18 : 20, -180, kDim);
    Button& skip =
        button(parent, "BuyCashTime", "Open now: 10 cash", {0.5f, 1}, {0, -220}, {270, 48}, kTabOff, 20);
    // The compact card moves the timer and the skip offer to the right of the chest. On a width of
    // 410 the button covers x 14 to 184, the timer 200 to 400 and the skip button 202 to 398. On a
    // height of 144 the timer ends 78 from the top and the skip button starts at 82.
    if (compact) {
        RectTransform::of(chest.timertext->object()).place({1, 1}, {1, 1}, {-10, -22}, {200, 56});
        // The style is changed on a local copy and set back; the timer has to wrap because its box
        // is only 200 wide here.
        TextStyle style = chest.timertext->style();
        style.wrap = true;
        chest.timertext->setStyle(style);
        RectTransform::of(skip.object()).place({1, 0}, {1, 0}, {-12, 16}, {196, 46});
    }

    std::function<void()> showLootBox, showExchange;
    if (dialogs) {
        // The functions are copied, so `dialogs` need not outlive this call. Both have to hold a
        // target, since calling an empty std::function throws.
        showLootBox = dialogs->showLootBox;
        showExchange = dialogs->showExchange;
        chest.ShowLootBox = showLootBox;
    } else {
        // The text is left blank because it is set from the claim's result just before the window
        // opens.
        ModalWindow& info = message(popups, "rewardmessage", "Rewards", "");
        ModalWindow& lootBox =
            message(popups, "lootbox", "Your chest is ready!", "Open it to collect 1000 coins.", "Collect");
        ModalWindow& exchange = message(popups, "cashtime", "Open the chest now?",
                                        "Skip the wait for 10 cash and collect 1000 coins.", "Pay 10", true);
        showLootBox = [&lootBox] { lootBox.open(); };
        showExchange = [&exchange] { exchange.open(); };
        chest.ShowLootBox = showLootBox;
        // Shared by the free claim and the paid one. Success only changes the timer text, without
        // a pop-up; another result is explained in the info window, for example NotReady as "The
        // chest is not ready yet."
        auto claimed = [&info, &chest](ChestTime::ClaimResult r) {
            if (r == ChestTime::ClaimResult::Claimed) {
                if (chest.timertext)
                    chest.timertext->setText("Collected");
                return;
            }
            info.setDescriptionText(chestClaimMessage(r));
            info.open();
        };
        lootBox.onConfirm().connectForever([&chest, claimed] { chest.ClaimLootBox(claimed); });
        exchange.onConfirm().connectForever([&chest, claimed] { chest.BuyTimeWithCash(claimed); });
    }
    // Captured by value, since the local function object is gone by the time of a click.
    skip.onClick().connectForever([showExchange] { showExchange(); });
    // While the chest waits its button offers to skip the wait; once ready its loot box opens by itself.
    chestButton.onClick().connectForever([&chest, showLootBox, showExchange] {
        // The state is read at the click, so the same button changes its role without being
        // connected again.
        if (chest.claimable())
            showLootBox();
        else
            showExchange();
    });
    // Without a chest on offer there is nothing to skip, and the timer says who the chest is for.
    struct SkipOnOffer : Component {
        ChestTime* chest = nullptr;
        Button* skip = nullptr;
        // Latches once the chest is set up, so the text below is written at most once and does not
        // overwrite later timer texts.
        bool told = false;
        void update() override {
            // Follows the chest on every update, so the skip offer can be pressed only while there
            // is a wait to skip.
            skip->setInteractable(chest->waiting());
            if (!told && chest->isSetUp()) {
                told = true;
                if (!chest->offered() && chest->timertext)
                    chest->timertext->setText("For players under 1000 coins");
            }
        }
    };
    auto& offer = skip.object().addComponent<SkipOnOffer>();
    offer.chest = &chest;
    offer.skip = &skip;
    return chest;
}

// Builds the gift button, its badge and timer, the coin flight and two dialogs. A press goes to
// OpenFreeCoinGiftBox, the dialog's confirm to ReceiveGiftCoins, and the outcome returns through
// onClaimed. The controller sits on `screen`, not on the button.
FreeCoinsTime& buildFreeGift(Object& screen, Object& popups, const GiftLayout& layout) {
    Button& freeButton = button(screen, "FreeButton", "1000 FREE", layout.button.anchor,
                                layout.button.position, layout.button.size, ui::theme().button, 26);
    freeButton.setInteractable(false);
    Image& badge = ui::panel(freeButton.object(), "Badge", Color::rgba8(230, 60, 60), 14);
    RectTransform::of(badge.object()).place({1, 1}, {0.5f, 0.5f}, {-6, -6}, {28, 28});
    ui::text(badge.object(), "Mark", "!", 20).setBold(true);
    // The badge starts hidden and is handed to the gift as `notiobj`.
    badge.object().setActive(false);
    auto& gift = screen.addComponent<FreeCoinsTime>();
    gift.msToWait = Settings::shared().getFloat("rewards.gift_wait_ms", kGiftWaitMs);
    gift.freeButton = &freeButton;
    gift.internetReachable = [] { return InternetController::quickTest(); };
    gift.notiobj = &badge.object();
    gift.notOfferedText = "For players under 1000 coins";
    gift.timertext =
        &ui::text(screen, "GiftTimer", "Waiting for the time server", 20, TextAlign::MiddleCenter, kDim);
    gift.timertext->setRaycastTarget(false);
    RectTransform::of(gift.timertext->object())
        .place(layout.timer.anchor, layout.timer.anchor, layout.timer.position, layout.timer.size);
    freeButton.onClick().connectForever([&gift] { gift.OpenFreeCoinGiftBox(); });

    // The coin flight: from the free button to the coin balance.
    Object& flight = ui::child(screen, "CoinsGivingAnimie");
    RectTransform::of(flight).stretch();
    // This coin is the pattern the effect is given, not a visible part of the screen, so it is
    // marked as a template and kept inactive.
    Image& coin = ui::image(flight, "CoinItem", Resources::load(art::kCoinIconPath));
    RectTransform::of(coin.object()).place({0, 0}, {0.5f, 0.5f}, {0, 0}, {40, 40});
    coin.setRaycastTarget(false);
    coin.object().setTemplate(true);
    coin.object().setActive(false);
    // The two ends of the flight are bare 10 x 10 markers. They are centred on their points,
    // measured from the lower-left corner, and do not follow the button or the balance if those
    // move.
    Object& from = ui::child(flight, "CoinPop");
    RectTransform::of(from).place({0, 0}, {0.5f, 0.5f}, layout.flightFrom, {10, 10});
    Object& to = ui::child(flight, "CoinDestination");
    RectTransform::of(to).place({0, 0}, {0.5f, 0.5f}, layout.flightTo, {10, 10});
    auto& fx = flight.addComponent<CollectingEffectController>();
    fx.itemTemplate = &coin.object();
    fx._popPosition = &from;
    fx._itemDistination = &to;
    fx.burstDistance = 60;
    gift.CoinsGivingAnimie = &flight;
    // The gift knows the effect only through this function, which passes on the number of coins to
    // fly.
    gift.CoinFlowEffect = [&fx](int items) { fx.CollectItem(items); };
    flight.setActive(false);

    // Reuses the component buildStorePopups left on this layer. In the opposite order the layer
    // would get two, because buildStorePopups adds its own without looking.
    auto& join = popups.getComponent<JoinPopupManager>() ? *popups.getComponent<JoinPopupManager>()
                                                         : popups.addComponent<JoinPopupManager>();
    ModalWindow& noInternet =
        message(popups, "nointernet", "No internet", "Connect to the internet and try again.");
    ModalWindow& giftBox = message(popups, "freecoinsreward", "Free coins!",
                                   "Here are 1000 coins to keep you playing.", "Collect");
    join.windows.push_back(noInternet.object().getComponent<PopupWindow>());
    join.windows.push_back(giftBox.object().getComponent<PopupWindow>());
    giftBox.onConfirm().connectForever([&gift] { gift.ReceiveGiftCoins(); });
    // `kept` tells whether the coins were added; the timer label carries the answer, so no further
    // pop-up is opened.
    gift.onClaimed = [&gift](bool kept) {
        if (gift.timertext)
            gift.timertext->setText(kept ? "Collected" : "Not added: try again");
    };
    return gift;
}

void installStoreContent() {
    // The main menu's store canvas: its coin, cue and cash panels (the cue store fills its own lists).
    setStoreCanvasBuilder([](MainMenu& menu, Object& coinPanel, Object& cuePanel, Object& cashPanel) {
        Engine& engine = coinPanel.engine();
        Vec2 size{1120, 500};
        PackCellController& coins = buildPackList(coinPanel, false, size);
        UICuestore& cues = buildCueStore(cuePanel, size);
        PackCellController& cash = buildPackList(cashPanel, true, size);
        // iapManager's way back to the menu.
        menu.handleMessage("ShowMainMenu", [&menu] { menu.ShowMainMenu(); });
        // Compares object identity to refresh just the panel that came into view; another object
        // is ignored. The cue store goes to its owned cues each time it is shown.
        menu.onStorePanelShown = [&coins, &cash, &cues, &coinPanel, &cashPanel, &cuePanel](Object& panel) {
            if (&panel == &coinPanel)
                coins.SetValues();
            else if (&panel == &cashPanel)
                cash.SetValues();
            else if (&panel == &cuePanel)
                cues.ShowOwnedCuesStore();
        };
        Object& overlay = ui::canvas(engine, "StoreOverlay", menu_kit::kStoreOverlayOrder);
        buildPurchasePlumbing(engine, overlay);
        Object& popups = ui::child(overlay, "StorePopups");
        RectTransform::of(popups).stretch();
        buildStorePopups(popups, &cues);
    });
    // The lobby's cue store and shop windows.
    setLobbyStoreBuilder([](Object& cueStoreContent, Object& shopContent) {
        Engine& engine = cueStoreContent.engine();
        // The cue window has a store of its own, separate from the one inside the shop, with
        // taller lists: 418 against 350.
        UICuestore& cues = buildCueStore(cueStoreContent, {940, 470});
        buildShop(shopContent, {940, 470});
        Object& overlay = ui::canvas(engine, "StoreOverlay", menu_kit::kStoreOverlayOrder);
        buildPurchasePlumbing(engine, overlay);
        Object& popups = ui::child(overlay, "StorePopups");
        RectTransform::of(popups).stretch();
        buildStorePopups(popups, &cues);
        // The free gift of the lobby's player profile, in the header between the level and the balances.
        GiftLayout layout;
        // Offsets run from the top centre. The button spans 8 to 58 pixels down and the timer 60
        // to 84, both centred 90 left of the middle.
        layout.button = {{0.5f, 1}, {-90, -8}, {230, 50}};
        layout.timer = {{0.5f, 1}, {-90, -60}, {260, 24}};
        // This is the button's centre on a 1280 x 720 canvas: x = 640 - 90 = 550, y = 720 - 8 - 25
        // = 687. It is not computed from the layout, so moving the button means changing it by
        // hand.
        layout.flightFrom = {550, 687};
        layout.flightTo = {732, 674};
        // Part of the lobby's header: on the lobby's canvas just above the header bar, so the lobby's
        // windows and the matching screen cover it (the pop-ups stay on top).
        Object* lobbyCanvas = &cueStoreContent;
        // Climbs to the topmost ancestor; content without a parent would itself be taken.
        while (lobbyCanvas->parent())
            lobbyCanvas = lobbyCanvas->parent();
        Object& header = ui::child(*lobbyCanvas, "GiftHeader");
        RectTransform::of(header).stretch();
        // Without a "Header" child the new object keeps the place it was created in.
        if (Object* bar = lobbyCanvas->findChild("Header"))
            header.setSiblingIndex(bar->siblingIndex() + 1);
        FreeCoinsTime& gift = buildFreeGift(header, popups, layout);
        // Reduced from the 20 set by buildFreeGift, to suit the 24-pixel-high box used here.
        gift.timertext->setFontSize(16);
        // The profile is optional; without one the gift still works through its own button.
        if (auto* profile = engine.findComponent<UserProfile>())
            profile->freebonus = &gift;
    });
}

} // namespace zb::app
