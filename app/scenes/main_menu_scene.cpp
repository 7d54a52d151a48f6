/*
 * Builds the main menu in one pass: it creates the objects and controls and hands pointers to them
 * to MainMenu and MainMenuInfo. The table, store and dialog buttons call those two components
 * through small lambdas, and the reward chest is tied to them by hooks that share one result
 * handler. The order of building matters, since later steps read fields that earlier ones filled,
 * such as the balance labels and the store panels. The store's content comes from a builder
 * registered beforehand, and the matching overlay is made last and linked to the menu. A separate
 * path lists the pictures and loads them ahead of the build.
 */
#include "app/scenes/main_menu_scene.h"

#include "app/art/art_paths.h"
#include "app/art/art_resources.h"
#include "app/scenes/leaderboard_popup.h"
#include "app/scenes/matching_overlay.h"
#include "app/scenes/menu_kit.h"
#include "app/scenes/store_content.h"
#include "audio/audio_on_off.h"
#include "economy/chest_time.h"
#include "menus/main_menu.h"
#include "menus/main_menu_info.h"
#include "menus/match_making.h"
#include "menus/menu_popups.h"
#include "online/fab_manager.h"
#include "online/playfab_manager.h"
#include "platform/core/engine.h"
#include "platform/core/settings.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/toggle.h"
#include "platform/ui/ui_factory.h"
#include "platform/ui/ui_text.h"
#include "ui_anim/main_menu_animate.h"

namespace zb::app {
namespace kit = menu_kit;

namespace {

// The single slot for the store's builder. As a function-local static it is constructed on first
// use, so a registration made during static initialisation also finds it ready.
StoreCanvasBuilder& storeBuilder() {
    static StoreCanvasBuilder b;
    return b;
}

// Each row pairs a card's texts with the MainMenu method its button calls. The loop that places
// the cards has a fixed bound of 3 and its own spacing, so a fourth row needs both changed.
const kit::TableChoice<MainMenu> kTiles[] = {
    {{"SoloSuper", "SOLO CLASSIC", "Full aiming guide \xC2\xB7 beat the clock", "solo", "1000", kit::kGreen},
     &MainMenu::LoadSoloSuper},
    {{"SoloNatural", "SOLO PRO", "No guide \xC2\xB7 bigger prizes", "solo", "3000", kit::kBlue},
     &MainMenu::LoadSoloNatural},
    {{"OnlineSuper", "VS PLAYER", "Matched opponent \xC2\xB7 win 2000", "duel", "1000", kit::kGold},
     &MainMenu::LoadOnlineSuper},
};

// `name` becomes the button object's name, which findChild can look up, while `label` is the text
// on it; the two may differ, as in "Pay" and "PAY 10".
struct DialogButton {
    const char* name;
    const char* label;
    Color color;
    std::function<void()> onClick;
};

// A dialog of MainMenuInfo: a veil, a card with a title, a text and its buttons side by side along the
// bottom; starts hidden. Returns the card (the dialog's object is its parent).
Object& dialog(Object& parent, const std::string& name, const std::string& title, const std::string& text,
               std::initializer_list<DialogButton> buttons, UiText** textLabel = nullptr) {
    Object& box = kit::dialogCard(parent, name, {580, 320}, title);
    UiText& t = kit::label(box, "Text", text, 24, {0.5f, 0.5f}, {0, 10}, {500, 120}, kit::kText);
    // The style is read, changed and written back whole, so that switching on wrapping keeps the
    // size and colour given to label().
    TextStyle s = t.style();
    s.wrap = true;
    t.setStyle(s);
    if (textLabel)
        *textLabel = &t;
    // Centres the row for any number of buttons at a step of 240: one button sits at x = 0, two at
    // -120 and 120. With a width of 210 that leaves a gap of 30.
    float x = -120.0f * float(buttons.size() - 1);
    for (const DialogButton& b : buttons) {
        kit::button(box, b.name, b.label, {0.5f, 0}, {x, 44}, {210, 56}, b.color, b.onClick);
        x += 240;
    }
    // Hides the parent, not the card, so veil and card go together. The card itself stays active,
    // so a dialog is shown by activating the parent, and that is why callers store parent().
    box.parent()->setActive(false);
    return box;
}

// Fills PlayerAvatar, PlayerName, CoinsAmount and CashsAmount of the menu. It has to run before
// the dialogs' part, which copies the two balance labels to MainMenuInfo.
void header(Object& c, MainMenu& menu) {
    Object& bar = kit::headerBar(c, 84);
    Image& avatar = kit::avatarFrame(bar, "Avatar", {0, 0.5f}, {56, 0}, 64);
    menu.PlayerAvatar = &avatar;
    menu.PlayerName =
        &kit::label(bar, "PlayerName", "", 28, {0, 0.5f}, {240, 0}, {260, 40}, kit::kText, true);
    menu.PlayerName->setAlignment(TextAlign::MiddleLeft);
    menu.CoinsAmount = &kit::balancePill(bar, "Coins", art::kCoinIconPath, {1, 0.5f}, {-520, 0});
    menu.CashsAmount = &kit::balancePill(bar, "Cash", art::kCashIconPath, {1, 0.5f}, {-300, 0});
}

} // namespace

// Must be called before buildMainMenuScene to affect that build, as the slot is read only there. A
// later call replaces the earlier builder, and an empty one leaves the panels without content.
void setStoreCanvasBuilder(StoreCanvasBuilder builder) {
    storeBuilder() = std::move(builder);
}

// Gives 31 paths: 8 fixed ones, badges 1 to 3 and avatars 0 to 19. A picture added to the menu's
// build belongs here too, or it is not among those prepared in advance.
std::vector<std::string> mainMenuPictures() {
    std::vector<std::string> paths = {art::kCoinIconPath,
                                      art::kCashIconPath,
                                      art::menuPicturePath("backdrop"),
                                      art::menuPicturePath("logo"),
                                      art::menuPicturePath("solo"),
                                      art::menuPicturePath("duel"),
                                      art::uiPiecePath("button"),
                                      art::uiPiecePath("buttongloss")};
    for (int place = 1; place <= 3; ++place)
        paths.push_back(art::badgePath(place)); // the leaderboard's first three
    for (int i = 0; i < kMatchingAvatars; ++i)
        paths.push_back(art::avatarPath(i)); // the matching reel
    return paths;
}

// The result is an owning handle with its type erased: the caller can hold or release it but
// cannot read the pictures through it.
std::shared_ptr<const void> prepareMainMenuScene() {
    return art::loadKeptPictures(mainMenuPictures());
}

void buildMainMenuScene(Engine& e) {
    Object& services = e.createObject("PlayFabManager");
    services.addComponent<PlayFabManager>();
    services.addComponent<FabManager>(); // the fee and the table start go through its coin update

    Object& master = kit::screen(e, "MenuMaster");
    // The callbacks below capture these two components by reference, so both must stay on the
    // master object for as long as its controls can be pressed.
    auto& menu = master.addComponent<MainMenu>();
    auto& info = master.addComponent<MainMenuInfo>();

    Object& main = ui::child(master, "MainMenuCanvas");
    RectTransform::of(main).stretch();
    menu.MainMenuCanvas = &main;
    header(main, menu);
    Image& logo = ui::image(main, "Logo", kit::picture(art::menuPicturePath("logo")));
    RectTransform::of(logo.object()).place({0.5f, 1}, {0.5f, 0.5f}, {0, -168}, {390, 122});
    logo.setRaycastTarget(false);

    for (int i = 0; i < 3; ++i) {
        // Copies the member pointer so that the lambda holds the method itself and not the loop
        // index, which is gone by the time of a press. The cards land at x = -360, 0 and 360.
        auto action = kTiles[i].action;
        Button& play = kit::tableCard(main, kTiles[i].text, {0.5f, 0.5f}, {float(-360 + i * 360), -52},
                                      {330, 270}, [&menu, action] { (menu.*action)(); });
        info.StopInteractableButtons.push_back(&play);
    }

    // The bottom row: the store and the further games (not part of this build: shown as unavailable).
    struct Small {
        // One row per button, from left to right. The array is local, so what a callback needs
        // from it has to be copied out before the function returns.
        const char* name;
        const char* label;
        void (MainMenu::*action)();
        bool available;
    } smalls[] = {
        {"CoinsStore", "COINS", &MainMenu::ShowCoinsStore, true},
        {"CuesStore", "CUES", &MainMenu::ShowCuesStore, true},
        {"CashStore", "CASH", &MainMenu::ShowCashStore, true},
        {"Slot3X3", "SLOTS \xC2\xB7 SOON", &MainMenu::Load3X3Slot, MainMenu::kSlotGamesAvailable},
        {"JackPot3X5", "JACKPOT \xC2\xB7 SOON", &MainMenu::Load3X5JackPot, MainMenu::kSlotGamesAvailable},
        {"Hold3X5", "HOLD \xC2\xB7 SOON", &MainMenu::Load3X5Hold, MainMenu::kSlotGamesAvailable}};
    // Six buttons at a step of 200 run from x = -500 to 500; at 184 wide they stand 16 apart.
    for (int i = 0; i < 6; ++i) {
        auto action = smalls[i].action;
        Button& b = kit::button(
            main, smalls[i].name, smalls[i].label, {0.5f, 0}, {float(-500 + i * 200), 60}, {184, 54},
            smalls[i].available ? kit::kQuiet : Color::rgba8(40, 46, 60),
            [&menu, action] { (menu.*action)(); }, 20);
        // An unavailable game's button is disabled and also kept out of StopInteractableButtons,
        // so code that walks that list cannot switch it back on.
        if (!smalls[i].available)
            b.setInteractable(false);
        else
            info.StopInteractableButtons.push_back(&b);
    }
    Button& settings = kit::button(
        main, "Settings", "SOUND", {1, 1}, {-90, -42}, {140, 50}, kit::kQuiet,
        [&info] { info.ShowAudioSetting(); }, 20);
    info.StopInteractableButtons.push_back(&settings);

    // The store canvas: title buttons and three panels; the store fills them.
    Object& store = ui::child(master, "StoreCanvas");
    RectTransform::of(store).stretch();
    menu.StoreCanvas = &store;
    Image& storeBox = kit::card(store, "Window", {0.5f, 0.5f}, {0, -20}, {1180, 640});
    Object& sb = storeBox.object();
    // `target` and `panel` are the addresses of the menu's own fields. The loop writes through
    // them, so each title button's Image and each panel end up in MainMenu without a branch per
    // store.
    struct Title {
        const char* name;
        const char* label;
        void (MainMenu::*action)();
        Image** target;
        Object** panel;
    } titles[] = {
        {"TitleButtonCoin", "COINS", &MainMenu::ShowCoinsStore, &menu.TitleButtonCoin, &menu.CoinPanel},
        {"TitleButtonCues", "CUES", &MainMenu::ShowCuesStore, &menu.TitleButtonCues, &menu.CuePanel},
        {"TitleButtonCash", "CASH", &MainMenu::ShowCashStore, &menu.TitleButtonCash, &menu.CashPanel}};
    for (int i = 0; i < 3; ++i) {
        auto action = titles[i].action;
        Button& b = kit::button(
            sb, titles[i].name, titles[i].label, {0.5f, 1}, {float(-230 + i * 180), -50}, {170, 54},
            kit::kGold, [&menu, action] { (menu.*action)(); }, 22);
        *titles[i].target = b.object().getComponent<Image>();
        // The panel's name comes from the label, giving "COINSPanel", "CUESPanel" and "CASHPanel";
        // changing a label therefore renames its panel.
        Object& panel = ui::child(sb, std::string(titles[i].label) + "Panel");
        RectTransform::of(panel).stretch(30, 30, 30, 110);
        *titles[i].panel = &panel;
    }
    // Second names for the same three panels. This has to follow the loop, because before it the
    // panel fields are not yet set.
    menu.CoinStoreObject = menu.CoinPanel;
    menu.CueStoreObject = menu.CuePanel;
    menu.CashStoreObject = menu.CashPanel;
    menu.CoinsAmountStoreDisplay = &kit::balancePill(sb, "Coins", art::kCoinIconPath, {0, 1}, {130, -50});
    menu.CashAmountStoreDisplay = &kit::balancePill(sb, "Cash", art::kCashIconPath, {1, 1}, {-260, -50});
    kit::button(
        sb, "Back", "BACK", {1, 1}, {-80, -50}, {120, 50}, kit::kQuiet, [&menu] { menu.ShowMainMenu(); }, 20);
    // The canvas is switched off before the builder runs, so the store's content is created under
    // an inactive parent. The emptiness test matters because calling an empty std::function
    // throws.
    store.setActive(false);
    if (storeBuilder())
        storeBuilder()(menu, *menu.CoinPanel, *menu.CuePanel, *menu.CashPanel);

    // Dialogs.
    Object& dialogs = ui::child(master, "Dialogs");
    RectTransform::of(dialogs).stretch();
    Object& message =
        dialog(dialogs, "MessageDialogBox", "ZEMBRO", "",
               {{"OK", "OK", kit::kGreen, [&info] { info.HideMessageBox(); }}}, &info.MessagesText);
    // Finds the button by the object name "OK" given just above; the result is used without a
    // test, so the two names must stay the same.
    info.MessagesButtonText = message.findChild("OK")->getComponentInChildren<UiText>();
    info.MessageDialogBox = message.parent();
    info.Internet_Dialog =
        dialog(dialogs, "Internet_Dialog", "No connection", "Check your internet connection and try again.",
               {{"OK", "OK", kit::kGreen, [&info] { info.HideNoInternet(); }}})
            .parent();
    info.Exit_Dialog = dialog(dialogs, "Exit_Dialog", "Leave the game?", "Your coins and cues are saved.",
                              {{"Stay", "STAY", kit::kQuiet, [&info] { info.HideExitMessage(); }},
                               {"Leave", "LEAVE", kit::kRed, [&menu] { menu.LeaveGame(); }}})
                           .parent();

    Object& audio = dialog(dialogs, "AudioSet_Dialog", "Sound", "",
                           {{"Close", "CLOSE", kit::kGreen, [&info] { info.HideAudioSetting(); }}});
    // The dialog is already hidden at this point, so both toggles are assigned before it is first
    // shown. They take the place of the dialog's text, which is empty.
    auto& audioSwitches = audio.addComponent<AudioOnOff>();
    Toggle& music = ui::toggle(audio, "Music", "Music");
    RectTransform::of(music.object()).place({0.5f, 0.5f}, {0, 30}, {260, 48});
    Toggle& effects = ui::toggle(audio, "Sound", "Sound effects");
    RectTransform::of(effects.object()).place({0.5f, 0.5f}, {0, -26}, {260, 48});
    audioSwitches.musicToggle = &music;
    audioSwitches.soundToggle = &effects;
    info.AudioSet_Dialog = audio.parent();

    // The reward chest's loot box and its cash-time exchange.
    info.LootBox_Dialog =
        dialog(dialogs, "LootBox_Dialog", "Your chest is ready!", "Open it to collect 1000 coins.",
               {{"Collect", "COLLECT", kit::kGreen, [&info] { info.CloseLootBox(); }}})
            .parent();
    // The 10 cash and 1000 coins are plain words in this text, not values read from ChestTime, so
    // a change of the amounts there has to be repeated here.
    info.CashTimeX_Dialog =
        dialog(dialogs, "CashTimeX_Dialog", "Open the chest now?",
               "Skip the wait for 10 cash and collect 1000 coins.",
               {{"NotNow", "NOT NOW", kit::kQuiet, [&info] { info.HideCashTimeExchange(); }},
                {"Pay", "PAY 10", kit::kGreen, [&menu] { menu.BuyCashTime(); }}})
            .parent();
    // Both components share the header's labels, so a balance written through either one shows in
    // the same place.
    info.CoinsAmounttext = menu.CoinsAmount;
    info.CashAmounttext = menu.CashsAmount;

    // The reward chest, left of the logo under the header; its dialogs are the menu's.
    Image& rewards = ui::panel(main, "RewardsCard", Color::rgba8(22, 32, 56, 235), 18);
    // Anchor and pivot are the same corner, so the offset is measured to the card's own top left
    // corner: 24 in and 100 down. The leaderboard card mirrors this on the right.
    RectTransform::of(rewards.object()).place({0, 1}, {0, 1}, {24, -100}, {410, 144});
    ChestDialogs chestDialogs{[&info] { info.ShowLootBox(); }, [&info] { info.ShowCashTimeExchange(); }};
    ChestTime& chest = buildChest(rewards.object(), dialogs, true, &chestDialogs);
    // One result handler for both ways of getting the reward. A claim only changes the chest's
    // timer text, if there is one; a lost connection opens its own dialog, and any other result is
    // shown as a message.
    auto told = [&info, &chest](ChestTime::ClaimResult r) {
        if (r == ChestTime::ClaimResult::Claimed) {
            if (chest.timertext)
                chest.timertext->setText("Collected");
            return;
        }
        if (r == ChestTime::ClaimResult::NoInternet)
            info.ShowNoInternet();
        else
            info.ShowMessage(chestClaimMessage(r));
    };
    // Each hook keeps its own copy of the handler, but the copies still refer to this chest and
    // this MainMenuInfo.
    info.claimLootBox = [&chest, told] { chest.ClaimLootBox(told); };
    menu.buyChestTime = [&chest, told] { chest.BuyTimeWithCash(told); };

    // The leaderboard card, right of the logo: it opens the board's pop-up.
    Image& board = ui::panel(main, "LeaderboardCard", Color::rgba8(22, 32, 56, 235), 18);
    RectTransform::of(board.object()).place({1, 1}, {1, 1}, {-24, -100}, {410, 144});
    kit::label(board.object(), "Title", "LEADERBOARD", 26, {0.5f, 1}, {0, -28}, {380, 34}, kit::kGold, true);
    kit::label(board.object(), "Caption", "The best players and your rank", 18, {0.5f, 1}, {0, -58},
               {380, 26}, kit::kDim);
    // The pop-up is built further down; that is early enough, since this lambda runs only on a
    // press.
    Button& view = kit::button(
        board.object(), "ViewLeaderboard", "VIEW BOARD", {0.5f, 0}, {0, 36}, {220, 50}, kit::kBlue,
        [] { menu_popups::show(kLeaderboardPopup); }, 20);
    info.StopInteractableButtons.push_back(&view);

    Image& wipe = kit::wipeImage(master);

    Object& layer = kit::popupLayer(e);
    kit::sceneLoader(layer);
    buildLeaderboardPopup(layer);

    // Only the waiting time can be set from the settings, with 5 seconds as the fallback; the reel
    // speed and the draw time keep the struct's defaults.
    MatchingValues matching;
    matching.matchingwaittime = Settings::shared().getFloat("matching.wait_seconds", 5);
    // The overlay is a screen of its own and not a child of the master object, so the callback
    // goes through MainMenu::Instance and does nothing when that is null, instead of holding a
    // reference to this menu.
    menu.menuAnimate = &buildMatchingOverlay(e, matching, [] {
        if (MainMenu::Instance)
            MainMenu::Instance->EntryCancelled();
    });
    menu.menuAnimate->ScreenWipeInImage = &wipe;
}

} // namespace zb::app
