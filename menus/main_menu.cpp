/*
 * Drives the main menu: it shows the balances, switches between menu and store, and takes the
 * player into a table. An entry starts in chooseTable(), which checks connection and coins and
 * sets entering_; a solo table is then charged here, while an online one starts the match-making
 * animation. The back-end's answer arrives in feeKept() or feeRefused(), which load the scene or
 * unlock the menu. Outside an entry, those two only refresh the coin label.
 */
#include "menus/main_menu.h"

#include "audio/sound_master.h"
#include "game/game_manager.h"
#include "menus/main_menu_info.h"
#include "menus/match_making.h"
#include "menus/scene_loader.h"
#include "online/fab_manager.h"
#include "online/reachability.h"
#include "online/user_data_text.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/prefs.h"
#include "platform/input/input_system.h"
#include "platform/render/resources.h"
#include "platform/ui/image.h"
#include "platform/ui/popup_manager.h"
#include "platform/ui/popup_window.h"
#include "platform/ui/ui_text.h"
#include "ui_anim/main_menu_animate.h"

namespace text = zb::userdata;

namespace {
// Scene references may be unset, so the helpers here skip null and spare their callers the test.
void setText(zb::UiText* t, const std::string& s) {
    if (t)
        t->setText(s);
}
void show(zb::Object* o, bool on) {
    if (o)
        o->setActive(on);
}
MainMenuInfo* info() {
    return MainMenuInfo::Instance;
}
} // namespace

void MainMenu::awake() {
    claimInstance();
    // These signals can also report coin updates that are no table entry; the handlers tell them
    // apart by entering_ and the state.
    keepConnected(FabManager::OnCoinUpdated.connect([this](gamstate s) { feeKept(s); }));
    keepConnected(FabManager::OnCoinUpdateFailed.connect(
        [this](gamstate s, const std::string& m) { feeRefused(s, m); }));
}

void MainMenu::onDestroy() {
    releaseInstance();
}

void MainMenu::start() {
    // An empty name would leave the tables without a scene to come back to, so the earlier value
    // is kept then.
    if (!engine().activeSceneName().empty())
        GameManager::Instance().menuScene = engine().activeSceneName(); // the tables come back here
    SetUsers_Info();
    CheckGameCache();
    if (menuAnimate)
        menuAnimate->ScreenWipeIn();
    SetBgAudioStart();
    if (info())
        info()->EnableOthersButtons();
}

void MainMenu::update() {
    // The order of the tests decides who gets the key: an open search, then the top pop-up, then
    // the exit dialog. One press acts on just one of them.
    auto* input = engine().system<zb::InputSystem>();
    if (!input || !input->backPressed() || !info())
        return;
    // During a search the back key cancels it (once the match is found the start is under way).
    if (auto* mm = MatchMaking::Instance; mm && mm->open()) {
        if (!mm->found()) {
            mm->Close();
            // Closing the search alone is not enough here: entering_ has to be cleared as well, or
            // chooseTable() would turn away later clicks.
            EntryCancelled();
        }
        // Also reached when the match is already found: the key is then swallowed, so no exit
        // dialog opens over the start.
        return;
    }
    // A window of the pop-up layer (the leaderboard) draws over the dialogs: the key closes it first.
    if (auto* popups = zb::PopupManager::Instance)
        if (auto* top = popups->top()) {
            top->close();
            return;
        }
    // The back key opens the exit dialog over anything; pressed again, it closes it.
    if (info()->Exit_Dialog && info()->Exit_Dialog->activeSelf())
        info()->HideExitMessage();
    else
        info()->ShowExitMessage();
}

void MainMenu::SetUsers_Info() {
    auto& g = GameManager::Instance();
    setText(PlayerName, g.MyUserName);
    setText(CoinsAmount, text::intText(g.MyCoins));
    setText(CashsAmount, text::intText(g.MyCashs));
    zb::log::info("Menu shows coins " + text::intText(g.MyCoins) + " cash " + text::intText(g.MyCashs));
    // The menu has no profile: the stored avatar choice is the player's picture.
    if (!g.Myavatar)
        g.Myavatar =
            zb::Resources::load("Avatars/avatar" + text::intText(zb::Prefs::shared().getInt("Avatar", 1)));
    if (PlayerAvatar)
        PlayerAvatar->setPicture(g.Myavatar);
}

void MainMenu::CheckGameCache() {
    auto& prefs = zb::Prefs::shared();
    GameManager::Instance().SettleCoinDepts(); // "WinDepts": a solo prize still owed
    if (prefs.hasKey("RESTARTED"))
        prefs.deleteKey("RESTARTED");
    // A cached balance is never applied: only the back-end's balance counts.
    if (prefs.hasKey("my_coin_cache")) {
        zb::log::info("Ignoring a locally cached coin balance");
        prefs.deleteKey("my_coin_cache");
    }
    // One save after the deletions covers both keys.
    prefs.save();
}

void MainMenu::SetBgAudioStart() {
    if (auto* sound = SoundMaster::Instance) {
        sound->PlayCurrentTune();
        sound->PlayCurrentMusic();
    }
}

// ---- Store canvas

void MainMenu::showStorePanel(zb::Object* panel, zb::Image* title, zb::Object* list) {
    // All three stores come through here and differ only in the arguments: the chosen title turns
    // white with a dark caption, the other two black with a white one, and the panels follow the
    // same choice.
    show(MainMenuCanvas, false);
    for (zb::Image* t : {TitleButtonCoin, TitleButtonCues, TitleButtonCash}) {
        if (!t)
            continue;
        bool chosen = t == title;
        t->setColor(chosen ? zb::Color(1, 1, 1, 1) : zb::Color(0, 0, 0, 1));
        // The caption stays readable on either colour.
        if (auto* caption = t->object().getComponentInChildren<zb::UiText>(true))
            caption->setColor(chosen ? zb::Color::rgba8(20, 28, 44) : zb::Color(1, 1, 1, 1));
    }
    show(StoreCanvas, true);
    // The store copies the text of the menu's labels, not GameManager's numbers, so those labels
    // must be up to date before a store opens.
    setText(CoinsAmountStoreDisplay, CoinsAmount ? CoinsAmount->text() : "");
    setText(CashAmountStoreDisplay, CashsAmount ? CashsAmount->text() : "");
    for (zb::Object* p : {CoinPanel, CuePanel, CashPanel})
        show(p, p == panel);
    // Called last, so the listener finds the store canvas and the panel already switched on.
    if (list && onStorePanelShown)
        onStorePanelShown(*list);
}

void MainMenu::ShowCoinsStore() {
    showStorePanel(CoinPanel, TitleButtonCoin, CoinStoreObject);
}
void MainMenu::ShowCuesStore() {
    showStorePanel(CuePanel, TitleButtonCues, CueStoreObject);
}
void MainMenu::ShowCashStore() {
    showStorePanel(CashPanel, TitleButtonCash, CashStoreObject);
}

void MainMenu::ShowMainMenu() {
    show(StoreCanvas, false);
    show(MainMenuCanvas, true);
    // The balances are read again on the way back, so a change made while the store was open shows
    // in the menu.
    SetUsers_Info();
}

// ---- Tables

void MainMenu::LoadSoloSuper() {
    chooseTable(tables::kMenuSoloSuper);
}
void MainMenu::LoadSoloNatural() {
    chooseTable(tables::kMenuSoloNatural);
}
void MainMenu::LoadOnlineSuper() {
    chooseTable(tables::kMenuOnlineSuper);
}

void MainMenu::setEntering(bool on) {
    // Set even when there is no info object, because chooseTable() and the fee handlers rely on
    // this flag alone.
    entering_ = on;
    if (!info())
        return;
    info()->keepLocked = on;
    // Unlocking leaves the buttons disabled while a dialog is open, so they cannot be pressed
    // behind it.
    if (on)
        info()->DisableOthersButtons();
    else if (!info()->anyDialogOpen())
        info()->EnableOthersButtons();
}

void MainMenu::chooseTable(const TableValues& table) {
    if (entering_)
        return; // one entry at a time: a second click cannot charge again
    if (!reachability::deviceReachable()) {
        if (info())
            info()->ShowNoInternet();
        return;
    }
    // Written even if the player then turns out to have too few coins, so these values do not mean
    // that an entry is under way; entering_ does.
    tables::write(table);
    if (!tables::affordable(table)) {
        if (info())
            info()->ShowMessage(NOTENOUGHCOINS);
        return;
    }
    // Locked before the charge is sent, because the handlers ignore an entry's answer while
    // entering_ is false. If the answer came during the call and the lock only after it, the menu
    // would stay locked with no table opening.
    setEntering(true);
    auto& g = GameManager::Instance();
    if (table.solo) {
        // The table opens when the back-end has kept the fee (feeKept), never before.
        if (FabManager::Instance)
            FabManager::Instance->UpdateCoins(-g.commonCoins, gamstate::start_solo);
        else
            FabManager::processCoinUpdates().UpdateCoins(-g.commonCoins, gamstate::start_solo);
        // Shows the balance as it stands right after the call; feeKept() or feeRefused() refreshes
        // it when the answer arrives.
        setText(CoinsAmount, text::intText(g.MyCoins));
        return;
    }
    // No fee is charged in this method for an online table; its scene loads when feeKept()
    // receives start_online.
    if (menuAnimate)
        menuAnimate->StartMatchMaking();
    if (auto* mm = MatchMaking::Instance) {
        setText(mm->MyCoinsText, text::intText(g.entryCoins));
        setText(mm->OppCoinsText, text::intText(g.entryCoins));
    }
}

void MainMenu::feeKept(gamstate state) {
    // Comes before the entry test so that a kept update from another source also shows in the
    // menu.
    setText(CoinsAmount, text::intText(GameManager::Instance().MyCoins));
    if (!entering_)
        return;
    // entering_ stays true while the scene loads, so no second table can be chosen in the
    // meantime. Other states load nothing, even during an entry.
    if (state == gamstate::start_solo)
        StartSoloGame();
    else if (state == gamstate::start_online)
        loadScene("4.Online");
}

void MainMenu::feeRefused(gamstate state, const std::string& message) {
    setText(CoinsAmount, text::intText(GameManager::Instance().MyCoins));
    // The refusal of some other coin update must not end an entry that is still waiting for its
    // own answer.
    if (!entering_ || (state != gamstate::start_solo && state != gamstate::start_online))
        return;
    zb::log::error("Entry fee refused: " + message);
    // An online entry has the match-making screen open, which must go before the player is back in
    // the menu; a solo entry never opened it.
    if (state == gamstate::start_online && MatchMaking::Instance)
        MatchMaking::Instance->Close();
    // Lifted with or without an info object, so that a table can be chosen again after the
    // refusal.
    setEntering(false);
    if (info())
        info()->ShowMessage("The entry fee could not be paid, so the table was not opened. Your coins are "
                            "unchanged.");
}

void MainMenu::EntryCancelled() {
    setEntering(false);
}

void MainMenu::StartSoloGame() {
    loadScene("3.Solo");
}

void MainMenu::loadScene(const std::string& name) {
    // With no SceneLoader present the engine loads the scene directly, so entering a table does
    // not depend on one.
    if (SceneLoader::Instance)
        SceneLoader::Instance->LoadScene(name);
    else
        engine().loadSceneAsync(name);
}

void MainMenu::unavailableGame() {
    if (info())
        info()->ShowMessage("This game is not available yet");
}

void MainMenu::Load3X3Slot() {
    unavailableGame();
}
void MainMenu::Load3X5JackPot() {
    unavailableGame();
}
void MainMenu::Load3X5Hold() {
    unavailableGame();
}

void MainMenu::BuyCashTime() {
    if (!info())
        return;
    // The exchange dialog closes whatever the outcome; a failed check below then shows its own
    // message.
    info()->HideCashTimeExchange();
    if (!reachability::deviceReachable()) {
        info()->ShowNoInternet();
        return;
    }
    // The exchange needs at least 10 cash: 9 is refused and 10 goes through. Nothing is deducted
    // here, where buyChestTime is only called if it has been set.
    if (GameManager::Instance().MyCashs <= 9) {
        info()->ShowMessage(NOTENOUGHCASH);
        return;
    }
    if (buyChestTime)
        buyChestTime();
}

void MainMenu::LeaveGame() {
    engine().quit();
}
