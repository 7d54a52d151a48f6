// FabManager's player-data operations.
#include "game/game_manager.h"
#include "online/balance_writes.h"
#include "online/fab_manager.h"
#include "online/profile_keys.h"
#include "online/user_data_text.h"
#include "online/user_data_writes.h"
#include "platform/core/log.h"
#include "platform/net/playfab_client.h"

using zb::online::addClamped;
using zb::online::addFloored;
using zb::online::BackedFields;
using zb::online::cashWrite;
using zb::online::coinsWrite;
using zb::online::PendingWrite;
using zb::online::UserDataWrites;
using zb::playfab::PlayFabError;
using zb::playfab::UserDataPermission;
namespace text = zb::userdata;

namespace {

using Data = std::map<std::string, std::string>;

} // namespace

// The amount is a difference, negative to spend. It is applied inside the change function to the
// record passed in, not to a balance read at the time of the call. With 300 coins, -500 leaves 0,
// because addFloored stops there.
void FabManager::UpdateCoins(std::int32_t amount, gamstate state, std::function<void(bool)> kept) {
    PendingWrite w = coinsWrite([amount](BackedFields& f) { f.MyCoins = addFloored(f.MyCoins, amount); });
    w.onSuccess = [state, kept] {
        zb::log::info("Coins updated successfull ");
        // The caller's own callback runs before the signal, so whatever it settles is in place
        // when the other listeners react. The refusal below keeps the same order.
        if (kept)
            kept(true);
        OnCoinUpdated.invoke(state);
    };
    w.onFailure = [state, kept](const PlayFabError& e) {
        zb::log::error("Coins updated error " + e.ErrorMessage);
        if (kept)
            kept(false);
        OnCoinUpdateFailed.invoke(state, e.ErrorMessage);
    };
    UserDataWrites::shared().submit(std::move(w));
}

// Works as UpdateCoins does, on the cash balance and with the cash signals. The state is passed
// through untouched to the listeners, on success and on refusal.
void FabManager::UpdateCash(std::int32_t amount, gamstate state, std::function<void(bool)> kept) {
    PendingWrite w = cashWrite([amount](BackedFields& f) { f.MyCashs = addFloored(f.MyCashs, amount); });
    w.onSuccess = [state, kept] {
        zb::log::info("Cash updated successfull ");
        if (kept)
            kept(true);
        OnCashUpdated.invoke(state);
    };
    w.onFailure = [state, kept](const PlayFabError& e) {
        zb::log::error("Cash updated error " + e.ErrorMessage);
        if (kept)
            kept(false);
        OnCashUpdateFailed.invoke(state, e.ErrorMessage);
    };
    UserDataWrites::shared().submit(std::move(w));
}

// Names no record field and sets no change, so a refusal has nothing to put back.
void FabManager::UpdateCues(std::int32_t index) {
    // The game record is left as it is; the list sent is the confirmed one with the cue added.
    PendingWrite w;
    w.data = [index](const BackedFields& f) {
        return Data{{ProfileKeys::Cues, text::appendCue(f.MyCues, index)}};
    };
    // Public data can be read by other players in PlayFab.
    w.permission = UserDataPermission::Public;
    w.onSuccess = [] {
        zb::log::info("Cues updated successfull ");
        OnCueUpdated.invoke();
    };
    w.onFailure = [](const PlayFabError& e) {
        zb::log::error("Cues updated error " + e.ErrorMessage);
        OnCueUpdateFailed.invoke(e.ErrorMessage);
    };
    UserDataWrites::shared().submit(std::move(w));
}

// A chain of writes: pay, then add the cue, then refund if the adding is refused. Each step is
// submitted from the answer to the one before, so the cue is not sent until the fee has been kept.
// With 300 coins and a fee of 500 the balance becomes -200, so whether the player can afford the
// cue has to be settled before the call.
void FabManager::SetNewCue(std::int32_t cuefee, std::int32_t cueindex, bool payInCash) {
    // Step 1 pays the fee (no lower bound, no balance test) from the cue's currency; step 2 adds the cue
    // once the fee is kept.
    auto payWrite = [payInCash](std::int32_t delta) {
        if (!payInCash)
            return coinsWrite([delta](BackedFields& f) { f.MyCoins = addClamped(f.MyCoins, delta); });
        return cashWrite([delta](BackedFields& f) { f.MyCashs = addClamped(f.MyCashs, delta); });
    };
    // Points to a string literal, so the copies held by the callbacks stay valid after this
    // function has returned.
    const char* payError = payInCash ? "Cash updated error " : "Coins updated error ";
    // The fee goes in negated here and as it is for the refund. Both use the same payWrite, so the
    // money returns to the currency it came from.
    PendingWrite pay = payWrite(-cuefee);
    pay.onSuccess = [cuefee, cueindex, payWrite, payError] {
        PendingWrite add;
        add.fields = zb::online::CuesField;
        add.change = [cueindex](BackedFields& f) { f.MyCues = text::appendCue(f.MyCues, cueindex); };
        // Sends the list as the change has left it. UpdateCues has no change and appends in its
        // data function; appending here too would add the cue twice.
        add.data = [](const BackedFields& f) { return Data{{ProfileKeys::Cues, f.MyCues}}; };
        add.permission = UserDataPermission::Public;
        add.onSuccess = [] {
            zb::log::info("Bought cue added");
            OnCueUpdated.invoke();
        };
        add.onFailure = [cuefee, payWrite, payError](const PlayFabError& e) {
            zb::log::error("Bought cue error " + e.ErrorMessage);
            // The fee was kept but the cue was not: give the fee back rather than charge for nothing.
            PendingWrite refund = payWrite(cuefee);
            // A refused refund is only logged and not tried again, so the chain ends here.
            refund.onFailure = [payError](const PlayFabError& again) {
                zb::log::error(payError + again.ErrorMessage);
            };
            UserDataWrites::shared().submit(std::move(refund));
            OnCueUpdateFailed.invoke(e.ErrorMessage);
        };
        UserDataWrites::shared().submit(std::move(add));
    };
    // Nothing was paid and the cue was not sent, so there is nothing to give back. Listeners get
    // the same signal as for a refused cue.
    pay.onFailure = [payError](const PlayFabError& e) {
        zb::log::error(payError + e.ErrorMessage);
        OnCueUpdateFailed.invoke(e.ErrorMessage);
    };
    UserDataWrites::shared().submit(std::move(pay));
}

namespace {
// The cue-in-use write; with `setsRecord` it also sets the record, so a refusal puts the confirmed cue back.
PendingWrite usedCueWrite(std::int32_t index, std::int32_t power, std::int32_t aim, std::int32_t time,
                          bool setsRecord) {
    PendingWrite w;
    // Without setsRecord the write names no field and leaves the record alone; only the text for
    // the back-end is sent.
    if (setsRecord) {
        w.fields = zb::online::CueInUseField;
        w.change = [=](BackedFields& f) {
            f.qIndex = index;
            f.qPower = power;
            f.qAim = aim;
            f.qTime = time;
        };
    }
    // The text is built from the arguments and not from the record, so it is the same whether or
    // not the record was set.
    w.data = [=](const BackedFields&) {
        return Data{{ProfileKeys::UsedCue, text::cueInUseRecord(index, power, aim, time)}};
    };
    w.onSuccess = [] {
        zb::log::info("Switch cue good");
        FabManager::OnCueUpdated.invoke();
    };
    w.onFailure = [](const PlayFabError& e) {
        zb::log::error("Switch cue error " + e.ErrorMessage);
        FabManager::OnCueUpdateFailed.invoke(e.ErrorMessage);
    };
    return w;
}
} // namespace

void FabManager::SetUsedCue(std::int32_t index, std::int32_t power, std::int32_t aim, std::int32_t time) {
    UserDataWrites::shared().submit(usedCueWrite(index, power, aim, time, false));
}

void FabManager::SwitchUsedCue(std::int32_t index, std::int32_t power, std::int32_t aim, std::int32_t time) {
    UserDataWrites::shared().submit(usedCueWrite(index, power, aim, time, true));
}

// For a plain key and value. The game record is not touched, so a value that the record also holds
// would not change there; the balances, level and cues have their own operations for that.
void FabManager::SetUserData(const std::string& key, const std::string& userData,
                             std::function<void()> OnSuccess) {
    PendingWrite w;
    w.data = [key, userData](const BackedFields&) { return Data{{key, userData}}; };
    w.onSuccess = [key, OnSuccess] {
        zb::log::info(key + " successfully updated");
        if (OnSuccess)
            OnSuccess();
    };
    w.onFailure = [key, OnSuccess](const PlayFabError& e) {
        zb::log::error(key + " update unsuccessful | " + e.ErrorMessage);
        if (OnSuccess)
            OnSuccess();
    };
    UserDataWrites::shared().submit(std::move(w));
}

// Sets the level and does not add to it, so applying the change to a record that already has the
// new level leaves it as it is.
void FabManager::SaveLevel(float level) {
    PendingWrite w;
    w.fields = zb::online::LevelField;
    w.change = [level](BackedFields& f) { f.MyLevel = level; };
    w.data = [](const BackedFields& f) { return Data{{ProfileKeys::Level, text::floatText(f.MyLevel)}}; };
    w.onSuccess = [] { zb::log::info(std::string(ProfileKeys::Level) + " successfully updated"); };
    w.onFailure = [](const PlayFabError& e) {
        zb::log::error(std::string(ProfileKeys::Level) + " update unsuccessful | " + e.ErrorMessage);
    };
    UserDataWrites::shared().submit(std::move(w));
}

void FabManager::SaveHighscore(std::int32_t score) {
    detached().SetStatistic("Highscore", score);
}

// Coins, cash and level are added to what the record holds, while the cue list is replaced. An
// empty record ends with 1500 coins, 100 cash and level 1; one with 200 coins ends with 1700.
void FabManager::GrantInitAccData(std::function<void()> completeAction,
                                  std::function<void(const std::string&)> failed) {
    PendingWrite w;
    w.fields =
        zb::online::CoinsField | zb::online::CashField | zb::online::LevelField | zb::online::CuesField;
    w.change = [](BackedFields& f) {
        f.MyCues = "'1'";
        f.MyCoins = addClamped(f.MyCoins, 1500);
        f.MyCashs = addClamped(f.MyCashs, 100);
        f.MyLevel += 1;
    };
    w.data = [](const BackedFields& f) {
        // All five keys travel in one write, so a single answer decides whether the starting data
        // was saved.
        return Data{{ProfileKeys::Cues, "'1'"},
                    {ProfileKeys::Coins, text::intText(f.MyCoins)},
                    {ProfileKeys::Cash, text::intText(f.MyCashs)},
                    {ProfileKeys::Level, text::floatText(f.MyLevel)},
                    {ProfileKeys::UsedCue, "'1';'1';'1';'1'"}};
    };
    w.onSuccess = [completeAction] {
        // For a new account this is the completion that CheckDisplayName passed on, and it
        // announces the sign-in.
        if (completeAction)
            completeAction();
        zb::log::info("Initial data added");
    };
    w.onFailure = [failed](const PlayFabError& e) {
        zb::log::error("Initial data add error " + e.ErrorMessage);
        if (failed)
            failed(e.ErrorMessage);
    };
    UserDataWrites::shared().submit(std::move(w));
}

namespace {
// A write made since the read was sent, or still on its way, is newer than what the read saw: the values
// it changes stay as the game record has them (the write carries them to the back-end). Otherwise a read
// answered after a fee or a prize would put the balance from before it back, and the next write would
// send that.
void keepNewerWrites(ProfileData& d, const UserDataWrites::Stamp& sent) {
    const auto& writes = UserDataWrites::shared();
    const GameManager& g = GameManager::Instance();
    // For example, a read is sent at 1000 coins and a fee of 250 is submitted before the answer.
    // The answer may still say 1000, but the record's 750 is kept. Each value is tested by itself,
    // so a newer coin write does not hold back a fresh level.
    if (writes.newerThan(sent, zb::online::CoinsField))
        d.coins = g.MyCoins;
    if (writes.newerThan(sent, zb::online::CashField))
        d.cash = g.MyCashs;
    if (writes.newerThan(sent, zb::online::LevelField))
        d.level = g.MyLevel;
    if (writes.newerThan(sent, zb::online::CuesField))
        d.cues = g.MyCues;
    // An account without its cue in use stays one.
    if (!d.usedcue.empty() && writes.newerThan(sent, zb::online::CueInUseField))
        d.usedcue = text::split(text::cueInUseRecord(g.qIndex, g.qPower, g.qAim, g.qTime), ';');
}
} // namespace

void FabManager::GetUserData() {
    zb::playfab::GetUserDataRequest request;
    request.PlayFabId = playfabID;
    // Taken before the request goes out. A stamp taken in the answer would count writes made
    // during the wait as old, and their values would be overwritten by the read.
    const UserDataWrites::Stamp sent = UserDataWrites::shared().stamp();
    zb::playfab::PlayFabClient::shared().GetUserData(
        request,
        [sent](const zb::playfab::GetUserDataResult& result) {
            zb::log::info("User data retrieved successfully");
            // Built in this order; a value that does not parse stops the reading and nobody is told.
            ProfileData d;
            // Gives null for a key the account does not have, so the profile keeps its default for
            // it. The pointer refers into the result and is good only inside this callback.
            auto value = [&](const std::string& key) -> const std::string* {
                auto it = result.Data.find(key);
                return it == result.Data.end() ? nullptr : &it->second.Value;
            };
            // Used as "return refused(...)", which logs and leaves the callback in one statement,
            // so neither the later keys nor the signal are reached. The profile is a local object,
            // so a half-read one goes nowhere.
            auto refused = [](const std::string& key, const std::string& v) {
                zb::log::error(key + " is not a number: " + v);
            };
            if (const auto* v = value(ProfileKeys::Coins)) {
                auto n = text::parseInt(*v);
                if (!n)
                    return refused(ProfileKeys::Coins, *v);
                d.coins = *n;
            }
            if (const auto* v = value(ProfileKeys::Cash)) {
                auto n = text::parseInt(*v);
                if (!n)
                    return refused(ProfileKeys::Cash, *v);
                d.cash = *n;
            }
            // The parts are separated by semicolons; the starting value saved by GrantInitAccData
            // gives four of them. They stay text here, so a part that is not a number does not
            // stop the reading.
            if (const auto* v = value(ProfileKeys::UsedCue))
                d.usedcue = text::split(*v, ';');
            if (const auto* v = value(ProfileKeys::Cues))
                d.cues = *v;
            if (const auto* v = value(ProfileKeys::Level)) {
                auto n = text::parseFloat(*v);
                if (!n)
                    return refused(ProfileKeys::Level, *v);
                d.level = *n;
            }
            // keepNewerWrites has no case for this value, so what was read stands.
            if (const auto* v = value(ProfileKeys::Xp)) {
                auto n = text::parseInt(*v);
                if (!n)
                    return refused(ProfileKeys::Xp, *v);
                d.xp = *n;
            }
            // Has to come after the last value is read and before the signal, so that listeners do
            // not see a balance from before a newer write.
            keepNewerWrites(d, sent);
            // Listeners get a reference to a local object; one that needs the profile later has to
            // copy it. A failed request raises no signal and is only logged.
            OnUserDataRetrieved.invoke(d);
        },
        [](const PlayFabError& e) { zb::log::error("Could not retrieve user data | " + e.ErrorMessage); });
}
