/*
 * Runs the lobby: it mirrors profile data into labels and takes the player to a table. Entering
 * has two halves joined by entering_: enterTable writes the table, locks the buttons and, for
 * solo, asks for the fee; later CoinsUpdated or CashUpdated sees the start state and calls
 * StartScene. EntryRefused and EntryCancelled undo the first half. The profile's signals drive
 * most updates, so addHandlers must run before their answers are expected, and removeHandlers must
 * run before the lobby goes, since the slots capture this.
 */
#include "menus/ui_lobby.h"

#include "game/game_manager.h"
#include "menus/match_making.h"
#include "menus/menu_popups.h"
#include "menus/scene_loader.h"
#include "menus/screen_wipe.h"
#include "menus/ui_leaderboard_entry.h"
#include "online/fab_manager.h"
#include "online/reachability.h"
#include "online/user_data_text.h"
#include "online/user_profile.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/ui_text.h"
#include "ui_anim/main_menu_animate.h"

#include <cmath>

namespace text = zb::userdata;

namespace {
// Connects a slot and keeps the connection; the profile may go first when the scene ends.
template <class S, class L> void listen(std::vector<zb::Connection>& kept, S& signal, L slot) {
    kept.push_back(signal.connect(std::move(slot)));
}

void setText(zb::UiText* t, const std::string& s) {
    if (t)
        t->setText(s);
}

// A fee is passed as a negative amount. Without a FabManager instance the update goes to the
// static coin processor, so the charge is still made.
void charge(std::int32_t amount, gamstate state) {
    if (FabManager::Instance)
        FabManager::Instance->UpdateCoins(amount, state);
    else
        FabManager::processCoinUpdates().UpdateCoins(amount, state);
}
} // namespace

void UILobby::awake() {
    claimInstance();
}

void UILobby::onDestroy() {
    // The slots go first, so that no signal can reach the lobby while it is being destroyed.
    removeHandlers();
    releaseInstance();
}

void UILobby::start() {
    if (!engine().activeSceneName().empty())
        GameManager::Instance().menuScene = engine().activeSceneName(); // the tables come back here
    // The loading screen goes up before the handlers are connected, because ProfileDataUpdated is
    // what takes it down.
    showLoading(true);
    addHandlers();
    // The profile may have set the picture before the lobby listened.
    if (const auto& picture = GameManager::Instance().Myavatar)
        ProfilePictureUpdated(picture);
    startRoutine(WipeOut(5), "WipeOut");
    startRoutine(offerRetry(), "OfferRetry");
}

void UILobby::onDisable() {
    removeHandlers();
}

void UILobby::addHandlers() {
    auto* profile = UserProfile::Instance;
    // A non-empty list means the handlers are already in place; connecting again would run each
    // one twice per signal.
    if (!profile || !connections_.empty())
        return;
    listen(connections_, profile->OnProfileDataUpdated,
           [this](const ProfileData& d) { ProfileDataUpdated(d); });
    listen(connections_, profile->OnLeaderboardHighscoreUpdated,
           [this](const std::vector<zb::playfab::PlayerLeaderboardEntry>& b) {
               LeaderboardHighscoreUpdated(b);
           });
    listen(connections_, profile->OnProfilePictureUpdated,
           [this](const zb::PictureHandle& p) { ProfilePictureUpdated(p); });
    listen(connections_, profile->OnCoinsUpdated, [this](gamstate s) { CoinsUpdated(s); });
    listen(connections_, profile->OnCashUpdated, [this](gamstate s) { CashUpdated(s); });
    listen(connections_, profile->OnCuesUpdated, [this] { CueUpdated(); });
    listen(connections_, profile->OnDisplayNameUpdated,
           [this](const std::string& name, bool ok) { DisplayNameUpdated(name, ok); });
    listen(connections_, profile->OnCoinsUpdateFailed,
           [this](gamstate s, const std::string& m) { EntryRefused(s, m); });
    // A failed cash update only repaints coins and cash from the game record; it does not undo a
    // table entry as a failed coin update can.
    listen(connections_, profile->OnCashUpdateFailed, [this](gamstate, const std::string&) { CueUpdated(); });
}

void UILobby::removeHandlers() {
    connections_.clear();
}

void UILobby::showLoading(bool on) {
    if (loadingcanvas)
        loadingcanvas->setActive(on);
    // Hiding the loading screen takes the retry button with it. Showing the screen does not bring
    // the button back; offerRetry does that after its wait.
    if (!on && retryButton)
        retryButton->setActive(false);
}

zb::Routine UILobby::offerRetry() {
    if (!retryButton)
        co_return;
    // Hidden first, because Retry starts this routine again while the button may be showing.
    retryButton->setActive(false);
    co_await zb::seconds(retryAfterSeconds);
    // Still waiting for the profile (and not for a table): give the player a way on.
    if (loadingcanvas && loadingcanvas->activeSelf() && !entering_ && !loadingScene_)
        retryButton->setActive(true);
}

void UILobby::Retry() {
    if (auto* profile = UserProfile::Instance) {
        profile->GetUserData();
        profile->GetHighscoreStatistic();
        profile->GetLeaderboardHighscore();
        profile->GetMyRank();
    }
    // Stopping the old routine before starting a new one gives the fresh requests a full wait; a
    // leftover timer could show the button too early.
    stopRoutine("OfferRetry");
    startRoutine(offerRetry(), "OfferRetry");
}

// ---- Tables

void UILobby::LoadSoloSuper() {
    chooseTable(tables::kLobbySoloSuper);
}
void UILobby::LoadSoloNatural() {
    chooseTable(tables::kLobbySoloNatural);
}
void UILobby::LoadOnlineSuper() {
    chooseTable(tables::kLobbyOnlineSuper);
}
void UILobby::LoadOnlineNatural() {
    chooseTable(tables::kLobbyOnlineNatural);
}

void UILobby::chooseTable(const TableValues& table) {
    if (entering_ || loadingScene_)
        return; // one entry at a time
    // Checked before enterTable, so that without a connection neither the game record nor the
    // buttons are touched.
    if (!reachability::deviceReachable()) {
        menu_popups::show(menu_popups::kNoInternet);
        return;
    }
    enterTable(table, [this] { LoadGame(); });
}

// This and the three methods below go straight to enterTable, without the checks in chooseTable.
// The given function runs only for a solo table, after the buttons are locked and before the fee
// is charged.
void UILobby::SetSoloData(std::function<void()> loadgame) {
    enterTable(tables::kLobbySoloSuper, std::move(loadgame));
}
void UILobby::SetNaturalData(std::function<void()> loadgame) {
    enterTable(tables::kLobbySoloNatural, std::move(loadgame));
}
void UILobby::SetSuperData_online(std::function<void()> loadgame) {
    enterTable(tables::kLobbyOnlineSuper, std::move(loadgame));
}
void UILobby::SetNaturalData_online(std::function<void()> loadgame) {
    enterTable(tables::kLobbyOnlineNatural, std::move(loadgame));
}

void UILobby::enterTable(const TableValues& table, std::function<void()> loadgame) {
    // The record is written before the balance is checked, so a refused table leaves its values
    // there: with 150 coins and a fee of 200, entryCoins is 200 although nothing was entered.
    tables::write(table);
    if (!tables::affordable(table)) {
        menu_popups::show(menu_popups::kNotEnoughCoins);
        return;
    }
    // Must be set before the charge, since CoinsUpdated starts the scene only while it is true and
    // the answer might come at once.
    entering_ = true;
    lockTables(true);
    if (table.solo) {
        // The caller's step, such as LoadGame showing the loading screen, comes before the charge
        // so that it cannot cover up what an immediate refusal shows.
        if (loadgame)
            loadgame();
        charge(-table.entryCoins, gamstate::start_solo);
        return;
    }
    // An online table charges nothing here; the lobby stays in the entering state until a
    // start_online update, a refusal or a cancel arrives.
    if (menuAnimate)
        menuAnimate->StartMatchMaking();
    if (auto* mm = MatchMaking::Instance) {
        setText(mm->MyCoinsText, text::intText(table.entryCoins));
        setText(mm->OppCoinsText, text::intText(table.entryCoins));
    }
}

void UILobby::EntryCancelled() {
    // With the flag down, a later coin or cash update repaints the labels but no longer starts a
    // scene.
    entering_ = false;
    lockTables(false);
}

void UILobby::lockTables(bool locked) {
    for (auto* b : tableButtons)
        if (b)
            b->setInteractable(!locked);
}

void UILobby::LoadGame() {
    showLoading(true);
}

void UILobby::StartScene(const std::string& scenename) {
    // From here on chooseTable refuses further tables and offerRetry leaves its button hidden.
    loadingScene_ = true;
    showLoading(true);
    // Without a SceneLoader the engine loads the scene directly, and the lobby's own loading
    // screen is the only sign of progress.
    if (SceneLoader::Instance)
        SceneLoader::Instance->LoadScene(scenename);
    else
        engine().loadSceneAsync(scenename);
}

void UILobby::EntryRefused(gamstate state, const std::string& message) {
    auto& g = GameManager::Instance();
    // The labels are reset from the record for any refused coin update; the states other than the
    // two start states stop after that, as no table entry needs undoing.
    setText(CoinsAmount, text::intText(g.MyCoins));
    setText(CoinsAmount_CueStore, text::intText(g.MyCoins));
    setText(CoinsAmount_Store, text::intText(g.MyCoins));
    if (state != gamstate::start_solo && state != gamstate::start_online)
        return;
    entering_ = false;
    lockTables(false);
    showLoading(false);
    // Only an online entry has the matchmaking window open, so a solo refusal leaves it alone.
    if (state == gamstate::start_online && MatchMaking::Instance)
        MatchMaking::Instance->Close();
    zb::log::error("Entry fee refused: " + message);
    menu_popups::showMessage(menu_popups::kEntryFailed,
                             "The entry fee could not be paid, so the table was not opened. Your coins are "
                             "unchanged.\n(" +
                                 message + ")");
}

// ---- Profile notifications

float UILobby::levelFill(float level, float levelCap) {
    // Written as a negated test so that NaN is caught as well as zero and negatives, and the
    // division below cannot go wrong.
    if (!(levelCap > 0))
        return 0;
    // Whole levels only: level 7.6 with a cap of 20 gives 7 / 20 = 0.35.
    return std::floor(level) / levelCap;
}

void UILobby::ProfileDataUpdated(const ProfileData& d) {
    showLoading(false);
    setText(nameText, d.playerName);
    setText(levelText, text::intText(std::int32_t(std::floor(d.level))));
    float cap = UserProfile::Instance ? UserProfile::Instance->levelCap : 0;
    if (!(cap > 0))
        zb::log::error("The level cap is not positive; the level bar stays empty");
    if (xpFill)
        xpFill->setFillAmount(levelFill(d.level, cap));
    setText(CoinsAmount, text::intText(d.coins));
    setText(CashsAmount, text::intText(d.cash));
    zb::log::info("Lobby shows coins " + text::intText(d.coins) + " cash " + text::intText(d.cash));
    // A solo prize still owed is paid once the profile has been read: a read answered after the payment
    // would put the balance from before it back into the game record, and the next fee would be charged
    // from there, losing the prize.
    if (!deptsSettled_) {
        // Set before the call, so that a profile update raised during the settling cannot settle a
        // second time.
        deptsSettled_ = true;
        GameManager::Instance().SettleCoinDepts();
    }
}

void UILobby::ProfilePictureUpdated(const zb::PictureHandle& picture) {
    if (userAvatar)
        userAvatar->setPicture(picture);
}

void UILobby::DisplayNameUpdated(const std::string& name, bool success) {
    // On failure the string is an error message, which must not end up as the player's name.
    if (!success)
        return;
    setText(nameText, name);
    GameManager::Instance().MyUserName = name;
}

void UILobby::LeaderboardHighscoreUpdated(const std::vector<zb::playfab::PlayerLeaderboardEntry>& board) {
    if (!poolUILeaderboardEntry) {
        // Without a pool no rows can be shown, and the list is emptied so that it matches.
        entries.clear();
        return;
    }
    fillLeaderboardRows(*poolUILeaderboardEntry, entries, board);
    bool reread = false;
    // Bounded by entries and not by board, because the pool may have run out; board[i] is then
    // still the entry shown in row i.
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (board[i].PlayFabId == FabManager::playfabID && UserProfile::Instance &&
            board[i].StatValue != UserProfile::Instance->highscore)
            reread = true;
    // The player's own score differs from the profile's, say 40 on the board against 45, so the
    // board is behind or ahead and is asked for again after a delay.
    if (reread && FabManager::Instance)
        FabManager::Instance->GetLeaderboardDelayed("Highscore");
}

void UILobby::CoinsUpdated(gamstate state) {
    auto coins = text::intText(GameManager::Instance().MyCoins);
    setText(CoinsAmount, coins);
    setText(CoinsAmount_CueStore, coins);
    setText(CoinsAmount_Store, coins);
    // The state tells a paid entry fee from other coin changes such as a prize, and entering_
    // drops a fee answer that comes after a cancel.
    if (state == gamstate::start_solo && entering_)
        StartScene("3.Solo");
    else if (state == gamstate::start_online && entering_)
        StartScene("4.Online");
}

void UILobby::CashUpdated(gamstate state) {
    auto cash = text::intText(GameManager::Instance().MyCashs);
    setText(CashsAmount, cash);
    setText(CashAmount_CueStore, cash);
    setText(CashAmount_Store, cash);
    // Cash updates can open the solo table only; the online one waits for CoinsUpdated.
    if (state == gamstate::start_solo && entering_)
        StartScene("3.Solo");
}

// Also serves as the slot for a failed cash update, so it reads both balances from the record and
// relies on no argument.
void UILobby::CueUpdated() {
    auto& g = GameManager::Instance();
    setText(CoinsAmount, text::intText(g.MyCoins));
    setText(CashsAmount, text::intText(g.MyCashs));
}

// The store's labels are brought up to date before it is shown, since CueUpdated refreshes only
// the main ones. DisplayShop follows the same order.
void UILobby::DisplayCueStore() {
    auto& g = GameManager::Instance();
    setText(CoinsAmount_CueStore, text::intText(g.MyCoins));
    setText(CashAmount_CueStore, text::intText(g.MyCashs));
    if (cuestore)
        cuestore->setActive(true);
}

void UILobby::DisplayShop() {
    auto& g = GameManager::Instance();
    setText(CoinsAmount_Store, text::intText(g.MyCoins));
    setText(CashAmount_Store, text::intText(g.MyCashs));
    if (shop)
        shop->setActive(true);
}

// ---- Wipes

zb::Routine UILobby::WipeOut(float w) {
    // The routine counts in the member wipe_time through its address, so the lobby must outlive
    // it.
    return screen_wipe::wipeOut(TransWipeInImage, w, &wipe_time);
}

zb::Routine UILobby::ImageFillIn(float w) {
    return screen_wipe::fillIn(TransWipeInImage, w);
}
