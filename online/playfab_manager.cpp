/*
 * Turns player-data operations into queued writes and direct reads against the back-end, with the
 * GameManager record as the shared state. A write is a PendingWrite that names the fields it
 * touches, a `change` for them and, for the cue writes, a `data` function yielding the keys to
 * send; UserDataWrites takes it from there. Reads go the other way: the answer is parsed in a
 * callback and copied into the record key by key. Callbacks hold their own copies or LabelRefs,
 * because they may run after the calling function has returned.
 */
#include "online/playfab_manager.h"

#include "game/game_manager.h"
#include "online/balance_writes.h"
#include "online/label_ref.h"
#include "online/user_data_text.h"
#include "online/user_data_writes.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/net/playfab_client.h"
#include "platform/ui/ui_text.h"

using zb::online::addClamped;
using zb::online::addFloored;
using zb::online::BackedFields;
using zb::online::PendingWrite;
using zb::online::UserDataWrites;
using zb::playfab::PlayFabError;
using zb::playfab::UserDataPermission;
namespace text = zb::userdata;

namespace {

// The strings are captured by value, since the handler outlives the temporaries that callers pass
// in. The log gets the prefix and the back-end's message, while listeners get the key and the bare
// message.
std::function<void(const PlayFabError&)> failure(const std::string& key, const std::string& logText) {
    return [key, logText](const PlayFabError& e) {
        zb::log::error(logText + e.ErrorMessage);
        PlayFabManager::OnDataWriteFailed.invoke(key, e.ErrorMessage);
    };
}

// Common path of adding and deducting coins: the caller supplies only the arithmetic, the
// permission and an optional label.
void submitCoins(std::function<void(BackedFields&)> change, std::optional<UserDataPermission> permission,
                 zb::UiText* label) {
    PendingWrite w = zb::online::coinsWrite(std::move(change));
    w.permission = permission;
    w.onSuccess = [ref = zb::online::LabelRef(label)] {
        zb::log::info("Coins updated successfull ");
        // Read from the record when the write succeeds, not captured at submission, so the label
        // shows the balance as it stands then, with later changes included.
        ref.show(text::intText(GameManager::Instance().MyCoins));
    };
    w.onFailure = failure("Coins", "Coins updated error ");
    UserDataWrites::shared().submit(std::move(w));
}

// Cash twin of submitCoins; it differs in the write builder, the record field shown and the key
// reported on failure.
void submitCash(std::function<void(BackedFields&)> change, std::optional<UserDataPermission> permission,
                zb::UiText* label) {
    PendingWrite w = zb::online::cashWrite(std::move(change));
    w.permission = permission;
    w.onSuccess = [ref = zb::online::LabelRef(label)] {
        zb::log::info("Cash updated successfull ");
        ref.show(text::intText(GameManager::Instance().MyCashs));
    };
    w.onFailure = failure("Cash", "Cash updated error ");
    UserDataWrites::shared().submit(std::move(w));
}

} // namespace

void PlayFabManager::awake() {
    claimInstance();
}

void PlayFabManager::onDestroy() {
    releaseInstance();
}

void PlayFabManager::SetInitNewAccountData() {
    PendingWrite w;
    // Only the owned cues are declared as a record field here; the other three keys are sent as
    // fixed text without a matching change to the record.
    w.fields = zb::online::CuesField;
    w.change = [](BackedFields& f) { f.MyCues = "'1'"; };
    w.data = [](const BackedFields&) {
        return std::map<std::string, std::string>{
            {"Cues", "'1'"}, {"Offline", "'0'"}, {"UsedCue", "'1';'1';'1';'1'"}, {"Tutor", "0"}};
    };
    w.onSuccess = [] { zb::log::info("Initial data added"); };
    w.onFailure = failure("Cues", "Initial data add error ");
    UserDataWrites::shared().submit(std::move(w));
}

void PlayFabManager::AddCoinsRequest(std::int32_t count, zb::UiText* updatetext) {
    // The lambda works on the balance it is handed when it runs, not on one read at the time of
    // the call, so successive requests add up.
    submitCoins([count](BackedFields& f) { f.MyCoins = addClamped(f.MyCoins, count); }, std::nullopt,
                updatetext);
}

void PlayFabManager::AddCashRequest(std::int32_t count, zb::UiText* updatetext) {
    submitCash([count](BackedFields& f) { f.MyCashs = addClamped(f.MyCashs, count); }, std::nullopt,
               updatetext);
}

void PlayFabManager::DeductCoinsRequest(std::int32_t count, zb::UiText* updateText) {
    // The count is widened before its sign is flipped: negating -2147483648 in 32 bits would
    // overflow, while 64 bits hold the result, 2147483648.
    submitCoins([count](BackedFields& f) { f.MyCoins = addFloored(f.MyCoins, -std::int64_t(count)); },
                UserDataPermission::Public, updateText);
}

void PlayFabManager::DeductCashRequest(std::int32_t count, zb::UiText* updateText) {
    submitCash([count](BackedFields& f) { f.MyCashs = addFloored(f.MyCashs, -std::int64_t(count)); },
               std::nullopt, updateText);
}

void PlayFabManager::SetUsedCue(std::int32_t index, std::int32_t power, std::int32_t aim, std::int32_t time) {
    PendingWrite w;
    w.fields = zb::online::CueInUseField;
    w.change = [=](BackedFields& f) {
        f.qIndex = index;
        f.qPower = power;
        f.qAim = aim;
        f.qTime = time;
    };
    // Built from the fields passed in rather than from the captured arguments, so the text sent
    // follows the state that `change` produced.
    w.data = [](const BackedFields& f) {
        return std::map<std::string, std::string>{
            {"UsedCue", text::cueInUseRecord(f.qIndex, f.qPower, f.qAim, f.qTime)}};
    };
    w.permission = UserDataPermission::Public;
    w.onSuccess = [] { zb::log::info("Cue changed playfab"); };
    w.onFailure = failure("UsedCue", "Cue changed playfab error ");
    UserDataWrites::shared().submit(std::move(w));
}

void PlayFabManager::UpdateBoughtCues(std::int32_t index) {
    PendingWrite w;
    w.fields = zb::online::CuesField;
    // "Cues" holds the whole list under one key, so the new index is appended to the existing text
    // and the full list is sent; sending the index alone would replace the cues already owned.
    w.change = [index](BackedFields& f) { f.MyCues = text::appendCue(f.MyCues, index); };
    w.data = [](const BackedFields& f) { return std::map<std::string, std::string>{{"Cues", f.MyCues}}; };
    w.permission = UserDataPermission::Public;
    w.onSuccess = [] { zb::log::info("Bought cue added"); };
    w.onFailure = failure("Cues", "Bought cue error ");
    UserDataWrites::shared().submit(std::move(w));
}

void PlayFabManager::GetCoinsAndCash(zb::UiText* txtCash, zb::UiText* txtCoin) {
    zb::playfab::GetUserDataRequest request;
    request.PlayFabId = GameManager::Instance().PlayFabId;
    zb::playfab::PlayFabClient::shared().GetUserData(
        request,
        [cashRef = zb::online::LabelRef(txtCash),
         coinRef = zb::online::LabelRef(txtCoin)](const zb::playfab::GetUserDataResult& result) {
            auto& g = GameManager::Instance();
            // An absent key leaves both the record and its label as they were, unlike
            // GetPlayerDataRequest, which sets a missing balance to 0.
            if (auto it = result.Data.find("Coins"); it != result.Data.end()) {
                zb::log::info("Got coins from playfab");
                auto coins = text::parseInt(it->second.Value);
                // Returning here also skips the cash below, so coin text that does not parse
                // leaves the cash balance and its label unchanged.
                if (!coins) {
                    zb::log::error("Coins is not a number: " + it->second.Value);
                    return;
                }
                g.MyCoins = *coins;
                coinRef.show(text::intText(g.MyCoins));
            }
            if (auto it = result.Data.find("Cash"); it != result.Data.end()) {
                zb::log::info("Got Cashs from playfab");
                auto cash = text::parseInt(it->second.Value);
                if (!cash) {
                    zb::log::error("Cash is not a number: " + it->second.Value);
                    return;
                }
                g.MyCashs = *cash;
                cashRef.show(text::intText(g.MyCashs));
            }
        },
        [](const PlayFabError& e) { zb::log::error("Data updated error " + e.ErrorMessage); });
}

void PlayFabManager::GetPlayerDataRequest(std::function<void(const std::string&)> onFailed) {
    zb::playfab::GetUserDataRequest request;
    request.PlayFabId = GameManager::Instance().PlayFabId;
    zb::playfab::PlayFabClient::shared().GetUserData(
        request,
        [onFailed](const zb::playfab::GetUserDataResult& result) {
            // Filled in this order; a value that does not parse stops the filling there, and the menu is
            // then not loaded.
            auto& g = GameManager::Instance();
            // Gives a pointer into `result`, to be used only while this callback runs. Null means
            // the key is absent, which is distinct from a present but empty value.
            auto value = [&](const char* key) -> const std::string* {
                auto it = result.Data.find(key);
                return it == result.Data.end() ? nullptr : &it->second.Value;
            };
            // Returns nothing, so a caller can report and leave in one `return` statement. Fields
            // filled before that point keep their new values.
            auto refused = [&onFailed](const char* key, const std::string& v) {
                zb::log::error(std::string(key) + " is not a number: " + v);
                if (onFailed)
                    onFailed(std::string(key) + " is not a number");
            };
            if (const auto* coins = value("Coins")) {
                zb::log::info("Got coins from playfab");
                auto n = text::parseInt(*coins);
                if (!n)
                    return refused("Coins", *coins);
                g.MyCoins = *n;
            } else {
                g.MyCoins = 0;
            }
            if (const auto* cash = value("Cash")) {
                zb::log::info("Got Cashs from playfab");
                auto n = text::parseInt(*cash);
                if (!n)
                    return refused("Cash", *cash);
                g.MyCashs = *n;
            } else {
                g.MyCashs = 0;
            }
            if (const auto* used = value("UsedCue")) {
                auto cue = text::readCueInUse(*used);
                std::int32_t* fields[] = {&g.qIndex, &g.qPower, &g.qAim, &g.qTime};
                // The first `parsed` values are stored even if the text is then refused: with two
                // parsed, qIndex and qPower change while qAim and qTime stay. The array order must
                // match the order of the values in the "UsedCue" text.
                for (int i = 0; i < cue.parsed; ++i)
                    *fields[i] = cue.values[std::size_t(i)];
                if (!cue.complete())
                    return refused("UsedCue", *used);
                zb::log::info("Using cue: " + text::intText(g.qIndex));
            }
            // The flag is only raised here, never cleared: any other text, such as the quoted '0'
            // written for a new account, leaves it unchanged.
            if (const auto* offline = value("Offline"); offline && *offline == "1")
                g.Offline = true;
            if (const auto* cues = value("Cues")) {
                g.MyCues = *cues;
                zb::log::info("Owned Cues: " + g.MyCues);
            }
            // The manager may be gone when the answer arrives, so the instance is checked first.
            // Without one the record stays filled, but no scene is loaded and `onFailed` is not
            // called.
            if (PlayFabManager::Instance)
                PlayFabManager::Instance->startRoutine(PlayFabManager::Instance->loadSceneMenu(),
                                                       "loadSceneMenu");
        },
        [onFailed](const PlayFabError& e) {
            zb::log::error("Data updated error " + e.ErrorMessage);
            if (onFailed)
                onFailed(e.ErrorMessage);
        });
}

// A coroutine that has to be handed to startRoutine. Both engine calls must name the same scene,
// or the preparation is spent on a scene that is not loaded.
zb::Routine PlayFabManager::loadSceneMenu() {
    engine().prepareScene("2.Menu"); // its pictures are decoded during the wait
    co_await zb::seconds(1);
    engine().loadScene("2.Menu");
}
