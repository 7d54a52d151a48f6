#pragma once
// The player-data operations on the game record used by the start-up device sign-in, the e-mail account
// screens and the main menu. One process-wide instance: the first registers itself, a later one removes
// its own object at once.
//
// Every write changes the game record first and is then sent whole (see UserDataWrites); when the
// back-end refuses it, the record is put back and OnDataWriteFailed tells whoever shows the balance.
#include "platform/core/component.h"
#include "platform/core/instance.h"
#include "platform/core/signal.h"

#include <cstdint>
#include <functional>
#include <string>

namespace zb {
class UiText;
}

class PlayFabManager : public zb::Component, public zb::FirstInstanceStays<PlayFabManager> {
public:
    PlayFabManager() = default;
    PlayFabManager(const PlayFabManager&) = delete;

    // Raised with the key and the back-end's message when a write is refused and the record put back.
    static inline zb::Signal<const std::string&, const std::string&> OnDataWriteFailed;

    void SetInitNewAccountData();
    void AddCoinsRequest(std::int32_t count, zb::UiText* updatetext = nullptr);
    void AddCashRequest(std::int32_t count, zb::UiText* updatetext = nullptr);
    void DeductCoinsRequest(std::int32_t count, zb::UiText* updateText = nullptr);
    void DeductCashRequest(std::int32_t count, zb::UiText* updateText = nullptr);
    void SetUsedCue(std::int32_t index, std::int32_t power, std::int32_t aim, std::int32_t time);
    void UpdateBoughtCues(std::int32_t index);

    void GetCoinsAndCash(zb::UiText* txtCash, zb::UiText* txtCoin);
    // Fills the game record and loads "2.Menu" a second later. `onFailed` (optional) hears why when the
    // read is refused or a value does not parse, and the menu is not loaded.
    void GetPlayerDataRequest(std::function<void(const std::string&)> onFailed = {});
    // Waits one second, then loads "2.Menu".
    [[nodiscard]] zb::Routine loadSceneMenu();

protected:
    void awake() override;
    void onDestroy() override;
};
