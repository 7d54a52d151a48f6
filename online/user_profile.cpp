/*
 * Links the lobby to FabManager and the game record. Once started, it connects slots to
 * FabManager's signals and then sends its requests; the answers come back through those slots and
 * are passed on as this class's own signals. Retrieved profile data is checked, copied into
 * GameManager, kept in profileData and only then announced. The avatar is the exception: it comes
 * from the local preferences.
 */
#include "online/user_profile.h"

#include "audio/sound_master.h"
#include "game/game_manager.h"
#include "online/fab_manager.h"
#include "online/user_data_text.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/prefs.h"
#include "platform/core/wiring.h"
#include "platform/render/resources.h"

namespace text = zb::userdata;

namespace {
const std::string kHighscore = "Highscore";

FabManager* fab() {
    // The result can be null, so each caller tests it and sends nothing without a manager.
    ZB_WIRED(FabManager::Instance, "the FabManager beside the UserProfile");
    return FabManager::Instance;
}

// Connects a slot and keeps the connection.
template <class S, class L> void listen(std::vector<zb::Connection>& kept, S& signal, L slot) {
    kept.push_back(signal.connect(std::move(slot)));
}
} // namespace

void UserProfile::awake() {
    claimInstance();
}

void UserProfile::onDestroy() {
    removeListeners();
    releaseInstance();
}

void UserProfile::addListeners() {
    // Both start and onEnable come here. Connecting a second time would run every slot twice for
    // one signal.
    if (!connections_.empty())
        return;
    listen(connections_, FabManager::OnUserDataRetrieved,
           [this](const ProfileData& d) { ProfileDataRetrieved(d); });
    listen(connections_, FabManager::OnLeaderboardRetrieved,
           [this](const std::string& name, const std::vector<zb::playfab::PlayerLeaderboardEntry>& entries) {
               // Leaderboards of other statistics arrive through the same signal and are ignored.
               if (name != kHighscore)
                   return;
               leaderboardHighscore = entries;
               OnLeaderboardHighscoreUpdated.invoke(entries);
           });
    listen(connections_, FabManager::OnStatisticRetrieved,
           [this](const std::string& name, std::int32_t value) {
               if (name == kHighscore)
                   highscore = value;
           });
    listen(connections_, FabManager::OnCoinUpdated, [this](gamstate s) { OnCoinsUpdated.invoke(s); });
    listen(connections_, FabManager::OnCueUpdated, [this] { OnCuesUpdated.invoke(); });
    listen(connections_, FabManager::OnCashUpdated, [this](gamstate s) { OnCashUpdated.invoke(s); });
    // On success the text passed on is the name that SetPlayerName stored before the request; on
    // failure it is the error message. The flag tells listeners which one they got.
    listen(connections_, FabManager::OnUserRenameSuccess,
           [this] { OnDisplayNameUpdated.invoke(profileData.playerName, true); });
    listen(connections_, FabManager::OnUserRenameFailed,
           [this](const std::string& message) { OnDisplayNameUpdated.invoke(message, false); });
    listen(connections_, FabManager::OnCoinUpdateFailed,
           [this](gamstate s, const std::string& m) { OnCoinsUpdateFailed.invoke(s, m); });
    listen(connections_, FabManager::OnCashUpdateFailed,
           [this](gamstate s, const std::string& m) { OnCashUpdateFailed.invoke(s, m); });
    listen(connections_, FabManager::OnCueUpdateFailed,
           [this](const std::string& m) { OnCuesUpdateFailed.invoke(m); });
}

void UserProfile::removeListeners() {
    // Emptying the list is also what lets addListeners connect again later.
    connections_.clear();
}

void UserProfile::start() {
    started_ = true;
    // The slots are connected before the requests go out, so that no answer can be missed.
    addListeners();
    if (SoundMaster::Instance)
        SoundMaster::Instance->PlayCurrentMusic();
    GetUserData();
    GetHighscoreStatistic();
    GetLeaderboardHighscore();
    GetMyRank();
    GetAvatar();
}

void UserProfile::onEnable() {
    // Before start has run this does nothing, and the first connection is left to start.
    if (started_)
        addListeners(); // enabled again after start: listen again
}

void UserProfile::onDisable() {
    removeListeners();
}

void UserProfile::ProfileDataRetrieved(const ProfileData& incoming) {
    // A profile without a cue-in-use record is treated as a deleted account: the scene changes,
    // and the game record and profileData stay as they were.
    if (incoming.usedcue.empty()) {
        engine().loadSceneAsync("AccountDeleted");
        return;
    }
    ProfileData d = incoming;
    d.playerName = FabManager::userAccountInfo ? FabManager::userAccountInfo->TitleInfo.DisplayName : "";
    // Copied in this order; a cue-in-use piece that is not a number stops the copying there.
    auto& g = GameManager::Instance();
    g.MyCoins = d.coins;
    g.MyCashs = d.cash;
    g.MyUserName = d.playerName;
    auto cue = text::readCueInUse(d.usedcue);
    // The pointers follow the order of the numbers in the record: index, power, aim, time.
    std::int32_t* fields[] = {&g.qIndex, &g.qPower, &g.qAim, &g.qTime};
    for (int i = 0; i < cue.parsed; ++i)
        *fields[i] = cue.values[std::size_t(i)];
    // With only two readable pieces, qIndex and qPower are already new here, as are coins, cash
    // and name. The cue list, level, profileData and the update signal are held back.
    if (!cue.complete()) {
        zb::log::error("UsedCue is not four numbers");
        return;
    }
    g.MyCues = d.cues;
    g.MyLevel = d.level;
    // Stored before the bonus timer starts and the signal goes out, so code that reads profileData
    // from there on gets the new values.
    profileData = d;
    if (freebonus)
        freebonus->StartFreeBonus();
    zb::log::info("Using cue: " + text::intText(g.qIndex));
    OnProfileDataUpdated.invoke(d);
}

void UserProfile::GetUserData() {
    if (auto* f = fab())
        f->GetUserData();
}

void UserProfile::GetHighscoreStatistic() {
    if (auto* f = fab())
        f->GetStatistic(kHighscore);
}

void UserProfile::GetLeaderboardHighscore() {
    if (auto* f = fab())
        f->GetLeaderboard(kHighscore);
}

void UserProfile::GetMyRank() {
    if (auto* f = fab())
        f->GetLeaderBoardRank(kHighscore);
}

void UserProfile::GetAvatar() {
    // Avatar 1 is also the default when nothing is stored. SetAvatar writes the number back, so a
    // stored 25 becomes 1 in the preferences as well.
    std::int32_t stored = zb::Prefs::shared().getInt("Avatar", 1);
    // Only avatars 1 to 20 exist; an edited preference shows avatar 1.
    SetAvatar(stored >= 1 && stored <= 20 ? stored : 1);
}

void UserProfile::SetAvatar(std::int32_t picId) {
    avatar_sourceid = picId;
    zb::Prefs::shared().setInt("Avatar", picId);
    zb::PictureHandle picture = zb::Resources::load("Avatars/avatar" + text::intText(picId));
    // The game record gets the picture before the signal, so a listener may read it from either.
    GameManager::Instance().Myavatar = picture;
    OnProfilePictureUpdated.invoke(picture);
}

void UserProfile::SetUserData(const std::string& key, const std::string& value,
                              std::function<void()> OnSuccess) {
    if (auto* f = fab())
        f->SetUserData(key, value, std::move(OnSuccess));
}

void UserProfile::UpdateDisplayName() {
    if (auto* f = fab())
        f->SetDisplayName(profileData.playerName);
}

void UserProfile::SetPlayerName(const std::string& playerName) {
    // The name must be stored first, because UpdateDisplayName takes it from profileData.
    profileData.playerName = playerName;
    UpdateDisplayName();
}

void UserProfile::BuyNewCue(std::int32_t fee, std::int32_t index, bool payInCash) {
    if (auto* f = fab())
        f->SetNewCue(fee, index, payInCash);
}

void UserProfile::SwitchCue(std::int32_t index, std::int32_t power, std::int32_t aim, std::int32_t time) {
    // The switch's write sets the game record, so that a refused switch can put the confirmed cue back.
    if (auto* f = fab()) {
        f->SwitchUsedCue(index, power, aim, time);
        return;
    }
    // Without a manager there is no write that could set the record, so it is set directly.
    auto& g = GameManager::Instance();
    g.qIndex = index;
    g.qPower = power;
    g.qAim = aim;
    g.qTime = time;
}

void UserProfile::IncreaseHighscore() {
    // Raised locally without waiting for an answer: starting at 5, two quick calls send 6 and then
    // 7, not 6 twice.
    highscore += 1;
    if (auto* f = fab())
        f->SetStatistic(kHighscore, highscore);
}

void UserProfile::AddXP(bool win) {
    // From level 1, a win gives 1.84 and a loss after it 2.19. The new level is kept locally
    // before the write is sent.
    profileData.level += win ? 0.84f : 0.35f;
    // Read the profile again once the write has been answered, kept or not.
    SetUserData("Level", text::floatText(profileData.level), [] {
        // The answer may come after this object is gone, so the callback looks up the current
        // instance instead of capturing this.
        if (UserProfile::Instance)
            UserProfile::Instance->GetUserData();
    });
}
