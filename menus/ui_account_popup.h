#pragma once
// The account pop-up: the player's name, account identifier and rank, the name change, logging out and
// leaving the game. Logging out forgets the stored sign-in, so the next start asks again.
#include "platform/core/component.h"

#include <string>

namespace zb {
class InputField;
class Object;
class UiText;
} // namespace zb

class UserProfile;

class UIAccountPopUp : public zb::Component {
public:
    zb::UiText* NicknameLabel = nullptr;
    zb::UiText* PlayfabIDLabel = nullptr;
    zb::UiText* RankLable = nullptr;
    zb::UiText* ErrorText = nullptr;
    zb::Object* UserNamePanel = nullptr;
    zb::Object* EditNamePanel = nullptr;
    zb::InputField* EditInput = nullptr;
    zb::Object* loadingObj = nullptr;

    void DisplayUI();
    void ShowNickname();
    void ShowEditName();
    void UpdateNickname();
    void OnUserNameUpdated(const std::string& result, bool success);
    void OnLogout();
    void LeaveGame();
    void CloseWindow();

    // Forgets the stored user name, device sign-in and protected password.
    static void ForgetStoredSignIn();

protected:
    void onEnable() override;
    void onDisable() override;

private:
    zb::Connection renamed_;
};

// The no-internet pop-up: plays the open-window sound each time it is shown.
class UINoInternetPopUp : public zb::Component {
protected:
    void onEnable() override;
};
