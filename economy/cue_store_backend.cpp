/*
 * Passes a purchase or a cue switch to exactly one receiver, the player profile if there is one
 * and otherwise the account component, so a request is not sent twice. With neither present it
 * logs an error and the caller is not told.
 */
#include "economy/cue_store_backend.h"

#include "game/game_manager.h"
#include "online/fab_manager.h"
#include "online/user_profile.h"
#include "platform/core/log.h"
#include "platform/ui/popup_manager.h"

namespace cue_store_backend {

void buy(const CueData& cue) {
    // Only pay kind 1 counts as cash; another value is charged as coins.
    bool cash = cue.Pay == std::int32_t(CuePay::Cash);
    if (UserProfile::Instance)
        UserProfile::Instance->BuyNewCue(cue.Price, cue.Index, cash);
    else if (FabManager::Instance)
        FabManager::Instance->SetNewCue(cue.Price, cue.Index, cash);
    else
        zb::log::error("Cue store: no back-end component in the scene");
}

void use(const CueData& cue) {
    if (UserProfile::Instance) {
        UserProfile::Instance->SwitchCue(cue.Index, cue.Force, cue.Aim, cue.Time);
    } else if (FabManager::Instance) {
        FabManager::Instance->SwitchUsedCue(cue.Index, cue.Force, cue.Aim, cue.Time);
    } else {
        zb::log::error("Cue store: no back-end component in the scene");
    }
}

void showPopup(const char* id) {
    if (zb::PopupManager::Instance)
        zb::PopupManager::Instance->show(id);
    else
        zb::log::error(std::string("Cue store: no pop-up manager for \"") + id + "\"");
}

} // namespace cue_store_backend
