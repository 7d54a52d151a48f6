/*
 * Assembles the menu scene around one UILobby component. The component is made first, then each
 * section builder fills in its widget pointers and binds its buttons to its methods. The two
 * stores are empty mounts whose contents come from a builder function registered beforehand
 * through setLobbyStoreBuilder. Matching overlay, waiting screen and pop-up windows follow, and
 * the back key at the end works through whatever is open before it asks about leaving.
 */
#include "app/scenes/lobby_scene.h"

#include "app/art/art_paths.h"
#include "app/scenes/account_popup.h"
#include "app/scenes/leaderboard_popup.h"
#include "app/scenes/matching_overlay.h"
#include "app/scenes/menu_kit.h"
#include "menus/match_making.h"
#include "menus/menu_popups.h"
#include "menus/ui_leaderboard_entry.h"
#include "menus/ui_lobby.h"
#include "online/fab_manager.h"
#include "online/user_profile.h"
#include "platform/core/engine.h"
#include "platform/core/settings.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/modal_window.h"
#include "platform/ui/popup_manager.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_factory.h"
#include "platform/ui/ui_text.h"
#include "ui_anim/main_menu_animate.h"

namespace zb::app {
namespace kit = menu_kit;

namespace {

// Scene values.
constexpr float kLevelCap = 10;     // the level that fills the level bar
constexpr float kProfileRetry = 8;  // seconds before the waiting screen offers a retry
// At the pitch of 48 that rows of height 46 get, eight rows need a list 384 high. A change of row
// height has to be carried into the list height in leaderboard.
constexpr int kLeaderboardRows = 8; // rows visible in the board panel

// The builder is held in a static inside the function, so it exists from the first call on,
// whichever caller comes first, and it stays set when the scene is built again.
LobbyStoreBuilder& storeBuilder() {
    static LobbyStoreBuilder b;
    return b;
}

// Each entry joins the texts and colour of a card with the UILobby method its button calls. The
// amounts here are strings for the card, so changing one does not by itself change what the method
// does.
const kit::TableChoice<UILobby> kTables[] = {
    {{"SoloSuper", "SOLO  GUIDED", "Beat the clock \xC2\xB7 full aiming guide", "solo", "100", kit::kGreen},
     &UILobby::LoadSoloSuper},
    {{"SoloNatural", "SOLO  PRO", "Beat the clock \xC2\xB7 no guide", "solo", "200", kit::kBlue},
     &UILobby::LoadSoloNatural},
    {{"OnlineSuper", "DUEL  GUIDED", "Play a matched opponent \xC2\xB7 win 2000", "duel", "1000",
      kit::kGreen},
     &UILobby::LoadOnlineSuper},
    {{"OnlineNatural", "DUEL  PRO", "Play a matched opponent \xC2\xB7 win 2000", "duel", "1200", kit::kBlue},
     &UILobby::LoadOnlineNatural},
};

void header(Object& c, UILobby& lobby) {
    Object& b = kit::headerBar(c, 92);
    Image& avatar = kit::avatarFrame(b, "Avatar", {0, 0.5f}, {60, 0}, 72);
    lobby.userAvatar = &avatar;
    // The avatar opens the account pop-up.
    auto& open = avatar.object().parent()->parent()->addComponent<Button>();
    open.onClick().connectForever([] { menu_popups::show("account"); });
    lobby.nameText = &kit::label(b, "Name", "", 28, {0, 0.5f}, {262, 14}, {240, 34}, kit::kText, true);
    lobby.nameText->setAlignment(TextAlign::MiddleLeft);
    Image& lvl = ui::panel(b, "Level", kit::kGold, 14);
    RectTransform::of(lvl.object()).place({0, 0.5f}, {0.5f, 0.5f}, {162, -18}, {40, 26});
    lobby.levelText =
        &kit::label(lvl.object(), "Text", "1", 19, {0.5f, 0.5f}, {0, 0}, {40, 26}, kit::kNavy, true);
    Image& track = ui::panel(b, "XpTrack", Color(0, 0, 0, 0.5f), 7);
    RectTransform::of(track.object()).place({0, 0.5f}, {0, 0.5f}, {188, -18}, {190, 12});
    Image& fill = ui::panel(track.object(), "XpFill", kit::kGold, 7);
    RectTransform::of(fill.object()).stretch();
    fill.setType(ImageType::Filled);
    fill.setFillMethod(FillMethod::Horizontal);
    fill.setFillOrigin(0);
    // The bar starts empty and is filled from the left; the lobby receives it as xpFill to set the
    // amount.
    fill.setFillAmount(0);
    lobby.xpFill = &fill;
    lobby.CoinsAmount = &kit::balancePill(b, "Coins", art::kCoinIconPath, {1, 0.5f}, {-482, 0});
    lobby.CashsAmount = &kit::balancePill(b, "Cash", art::kCashIconPath, {1, 0.5f}, {-266, 0});
    kit::button(
        b, "Shop", "SHOP", {1, 0.5f}, {-90, 0}, {130, 52}, kit::kGold, [&lobby] { lobby.DisplayShop(); }, 22);
}

void tableCards(Object& c, UILobby& lobby) {
    kit::label(c, "TablesTitle", "CHOOSE A TABLE", 26, {0, 1}, {410, -126}, {600, 36}, kit::kGold, true);
    for (int i = 0; i < 4; ++i) {
        // Two columns and two rows: i = 3 gives x = 245 + 330 = 575 and y = -280 - 262 = -542.
        // Cards of 310 by 246 leave gaps of 20 and 16. The loop bound of 4 must match the length
        // of kTables.
        Vec2 pos{float(245 + (i % 2) * 330), float(-280 - (i / 2) * 262)};
        // The method pointer is copied, so the press handler holds its own value and does not
        // depend on the loop index.
        auto action = kTables[i].action;
        Button& play = kit::tableCard(c, kTables[i].text, {0, 1}, pos, {310, 246},
                                      [&lobby, action] { (lobby.*action)(); });
        // The buttons are stored in the order of kTables, so an index into tableButtons names the
        // same table.
        lobby.tableButtons.push_back(&play);
    }
}

void leaderboard(Object& c, UILobby& lobby) {
    Image& panel = kit::card(c, "Leaderboard", {1, 1}, {-250, -410}, {440, 520});
    Object& p = panel.object();
    kit::label(p, "Title", "LEADERBOARD", 28, {0.5f, 1}, {0, -36}, {400, 40}, kit::kGold, true);
    kit::label(p, "Caption", "Highscore", 18, {0.5f, 1}, {0, -64}, {400, 24}, kit::kDim);
    Object& list = ui::child(p, "Rows");
    RectTransform::of(list).place({0.5f, 1}, {0.5f, 1}, {0, -86}, {410, kLeaderboardRows * 48.0f});
    lobby.poolUILeaderboardEntry = &leaderboardRows(list, c, {400, 46});
    // The whole board and the player's rank.
    kit::button(
        p, "FullBoard", "FULL BOARD", {0.5f, 0}, {0, 38}, {220, 50}, kit::kQuiet,
        [] { menu_popups::show(kLeaderboardPopup); }, 20);
}

// Makes a hidden store window with a title, two balances, a close button and an empty content
// area. The balance labels are written straight into the caller's pointers, and the window object,
// not the inner card, is returned, since that is what gets shown and hidden.
Object& storeMount(Object& c, const std::string& name, const std::string& title, UiText*& coins,
                   UiText*& cash) {
    Object& box = kit::dialogCard(c, name, {1000, 600}, title);
    Object& o = *box.parent();
    RectTransform::of(box).place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, -10}, {1000, 600});
    // The title on the left, the balances right of the middle, beside the close button.
    if (auto* t = box.findChild("Title")) {
        RectTransform::of(*t).place({0, 1}, {0, 0.5f}, {36, -44}, {320, 44});
        t->getComponent<UiText>()->setAlignment(TextAlign::MiddleLeft);
    }
    coins = &kit::balancePill(box, "Coins", art::kCoinIconPath, {1, 1}, {-500, -44});
    cash = &kit::balancePill(box, "Cash", art::kCashIconPath, {1, 1}, {-285, -44});
    Object& content = ui::child(box, "Content");
    // The larger inset keeps the content clear of the title row, where the balances and the close
    // button sit.
    RectTransform::of(content).stretch(30, 30, 30, 100);
    kit::button(
        box, "Close", "CLOSE", {1, 1}, {-100, -44}, {150, 52}, kit::kQuiet, [&o] { o.setActive(false); }, 22);
    // Closing only deactivates the window, so its contents stay built and can be shown again.
    o.setActive(false);
    return o;
}

} // namespace

// This has to be called before buildLobbyScene, which reads the builder once while it sets up the
// stores. A later call affects only the next build, and a second call replaces the first builder.
void setLobbyStoreBuilder(LobbyStoreBuilder builder) {
    storeBuilder() = std::move(builder);
}

void buildLobbyScene(Engine& e) {
    Object& services = e.createObject("FabManager");
    services.addComponent<FabManager>();
    auto& profile = services.addComponent<UserProfile>();
    profile.levelCap = kLevelCap;

    Object& c = kit::screen(e, "LobbyCanvas");
    auto& lobby = c.addComponent<UILobby>();
    lobby.retryAfterSeconds = kProfileRetry;
    header(c, lobby);
    tableCards(c, lobby);
    leaderboard(c, lobby);

    Object& cueStore =
        storeMount(c, "CueStore", "CUE STORE", lobby.CoinsAmount_CueStore, lobby.CashAmount_CueStore);
    Object& shop = storeMount(c, "Shop", "SHOP", lobby.CoinsAmount_Store, lobby.CashAmount_Store);
    lobby.cuestore = &cueStore;
    lobby.shop = &shop;
    // Without a builder the stores keep their frames with nothing inside. The path depends on the
    // child names used by dialogCard and storeMount; the result is dereferenced unchecked, so a
    // renamed child must be renamed here too.
    if (storeBuilder())
        storeBuilder()(*cueStore.findChild("Window/Content"), *shop.findChild("Window/Content"));

    // Waiting screen with a retry for a profile that does not come.
    Object& waiting = kit::waitingScreen(c, "LoadingCanvas", "Loading your profile...");
    // The retry button is handed over as an object of its own, apart from the waiting screen, so
    // the lobby can switch it separately after the retry delay set above.
    Button& retry = kit::button(waiting, "Retry", "TRY AGAIN", {0.5f, 0.5f}, {0, -140}, {240, 60}, kit::kGold,
                                [&lobby] { lobby.Retry(); });
    lobby.retryButton = &retry.object();
    lobby.loadingcanvas = &waiting;

    lobby.TransWipeInImage = &kit::wipeImage(c);

    MatchingValues matching;
    // The waiting time comes from the settings and is 5 seconds when the key is missing.
    matching.matchingwaittime = Settings::shared().getFloat("matching.wait_seconds", 5);
    // The callback looks the lobby up through Instance instead of capturing it, and does nothing
    // when there is none.
    lobby.menuAnimate = &buildMatchingOverlay(e, matching, [] {
        if (UILobby::Instance)
            UILobby::Instance->EntryCancelled();
    });

    Object& layer = kit::popupLayer(e);
    kit::sceneLoader(layer);
    kit::messageWindow(layer, menu_popups::kNoInternet, "No connection",
                       "Check your internet connection and try again.");
    kit::messageWindow(layer, menu_popups::kNotEnoughCoins, "Not enough coins",
                       "You need more coins for this table. Visit the shop or try a cheaper table.");
    // The text is empty here, unlike in the two messages before it, because this window has no
    // fixed wording.
    kit::messageWindow(layer, menu_popups::kEntryFailed, "Table not opened", "");
    // The id "exit" is the one the back key handler below passes to show, so the two strings must
    // stay the same.
    auto& exit = kit::messageWindow(layer, "exit", "Leave the game?", "Your coins and cues are saved.",
                                    "LEAVE", "STAY");
    exit.onConfirm().connectForever([&e] { e.quit(); });
    buildAccountPopup(layer);
    buildLeaderboardPopup(layer);

    auto& back = layer.addComponent<kit::BackKey>();
    back.before = [] {
        // This runs ahead of onBack, and returning true keeps the key from going further. With no
        // open matching it returns false; with a match found it returns true and changes nothing;
        // during a search it closes the overlay, cancels the entry and returns true.
        auto* mm = MatchMaking::Instance;
        if (!mm || !mm->open() || mm->found())
            return mm && mm->open(); // a found match is under way: the key waits
        mm->Close();
        if (UILobby::Instance)
            UILobby::Instance->EntryCancelled();
        return true;
    };
    back.onBack = [&lobby] {
        // One press closes one store, the cue store first. Only when neither is open does the
        // question about leaving appear.
        for (Object* o : {lobby.cuestore, lobby.shop})
            if (o && o->activeSelf()) {
                o->setActive(false);
                return;
            }
        menu_popups::show("exit");
    };
}

} // namespace zb::app
