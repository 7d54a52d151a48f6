/*
 * Shows the account data held by the game record and FabManager, and switches between a name panel
 * and an edit panel. A rename goes out through UserProfile and its answer returns by signal to
 * OnUserNameUpdated, which is connected only while the pop-up is enabled. Logging out first erases
 * the stored sign-in, then signs out, and quits the game from the sign-out callback.
 */
#include "menus/ui_account_popup.h"

#include "audio/sound_controller.h"
#include "game/game_manager.h"
#include "menus/menu_popups.h"
#include "online/fab_manager.h"
#include "online/user_data_text.h"
#include "online/user_profile.h"
#include "platform/core/credentials.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/prefs.h"
#include "platform/net/playfab_client.h"
#include "platform/ui/input_field.h"
#include "platform/ui/ui_text.h"

namespace {
void show(zb::Object* o, bool on) {
    if (o)
        o->setActive(on);
}
} // namespace

void UIAccountPopUp::onEnable() {
    DisplayUI();
    // The connected() test keeps a second enable from adding a second slot, which would handle
    // each answer twice.
    if (UserProfile::Instance && !renamed_.connected())
        renamed_ = UserProfile::Instance->OnDisplayNameUpdated.connect(
            [this](const std::string& result, bool ok) { OnUserNameUpdated(result, ok); });
}

void UIAccountPopUp::onDisable() {
    renamed_.disconnect(); // the profile may have gone first at the end of the scene: that is safe
}

void UIAccountPopUp::DisplayUI() {
    ShowNickname();
    auto& g = GameManager::Instance();
    if (NicknameLabel)
        NicknameLabel->setText(g.MyUserName);
    // The account information may still be null here; the label is then emptied rather than left
    // with an old identifier.
    if (PlayfabIDLabel)
        PlayfabIDLabel->setText(FabManager::userAccountInfo ? FabManager::userAccountInfo->PlayFabId : "");
    if (RankLable)
        RankLable->setText("#" + zb::userdata::intText(g.MyRank));
    if (EditInput)
        EditInput->setText("", false);
}

void UIAccountPopUp::ShowNickname() {
    show(UserNamePanel, true);
    show(EditNamePanel, false);
}

void UIAccountPopUp::ShowEditName() {
    // Editing starts from the current name, so the player changes it instead of typing it again.
    if (EditInput)
        EditInput->setText(GameManager::Instance().MyUserName, false);
    show(UserNamePanel, false);
    show(EditNamePanel, true);
}

void UIAccountPopUp::UpdateNickname() {
    show(loadingObj, true);
    // Without a profile no signal would ever answer, so the failure is reported through the same
    // handler, which also hides the loading object shown above.
    if (UserProfile::Instance)
        UserProfile::Instance->SetPlayerName(EditInput ? EditInput->text() : "");
    else
        OnUserNameUpdated("The profile is not available", false);
}

void UIAccountPopUp::OnUserNameUpdated(const std::string& result, bool success) {
    show(loadingObj, false);
    if (success) {
        if (NicknameLabel)
            NicknameLabel->setText(result);
        ShowNickname();
        return;
    }
    // On failure result holds the error message, not a name, and the edit panel stays open for
    // another try.
    if (ErrorText)
        ErrorText->setText(result);
    menu_popups::show(menu_popups::kRenameError);
}

void UIAccountPopUp::ForgetStoredSignIn() {
    auto& prefs = zb::Prefs::shared();
    prefs.deleteKey("username");
    prefs.deleteKey("deviceId");
    // The user name and device key live in the preferences, which are saved at once because the
    // game is about to quit; the password is kept in the separate credential store.
    prefs.save();
    zb::CredentialStore::shared().erase("password");
    zb::log::info("Signed out: the stored sign-in is forgotten");
}

void UIAccountPopUp::OnLogout() {
    ForgetStoredSignIn();
    // The session ends at the back-end too (the local server revokes the ticket); then the game ends.
    auto& game = engine();
    // The callback captures the engine and not this, so it does not depend on the pop-up still
    // existing when the answer comes.
    zb::playfab::PlayFabClient::shared().SignOut([&game] { game.quit(); });
}

void UIAccountPopUp::LeaveGame() {
    engine().quit();
}

void UIAccountPopUp::CloseWindow() {
    object().setActive(false);
}

void UINoInternetPopUp::onEnable() {
    if (SoundController::Instance)
        SoundController::Instance->SoundPlayOpenWindow(0);
}
