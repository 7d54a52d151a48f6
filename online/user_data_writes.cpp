/*
 * Shows each change in the game record at once and sends the writes to the back-end one after
 * another. submit applies and queues a change, sendNext builds the request from the front write,
 * and answered removes that write, settles the values and sends the next. confirmed_ counts just
 * for the fields in dirty_; for the others the game record itself is the confirmed value.
 */
#include "online/user_data_writes.h"

#include "game/game_manager.h"

namespace zb::online {
namespace {

BackedFields fromRecord() {
    const auto& g = GameManager::Instance();
    // The values are matched by position, so their order must stay that of the members of
    // BackedFields.
    return {g.MyCoins, g.MyCashs, g.MyLevel, g.MyCues, g.qIndex, g.qPower, g.qAim, g.qTime};
}

void copyFields(const BackedFields& from, BackedFields& to, unsigned fields) {
    if (fields & CoinsField)
        to.MyCoins = from.MyCoins;
    if (fields & CashField)
        to.MyCashs = from.MyCashs;
    if (fields & LevelField)
        to.MyLevel = from.MyLevel;
    if (fields & CuesField)
        to.MyCues = from.MyCues;
    if (fields & CueInUseField) {
        to.qIndex = from.qIndex;
        to.qPower = from.qPower;
        to.qAim = from.qAim;
        to.qTime = from.qTime;
    }
}

void toRecord(const BackedFields& values, unsigned fields) {
    auto& g = GameManager::Instance();
    BackedFields record = fromRecord();
    copyFields(values, record, fields);
    g.MyCoins = record.MyCoins;
    g.MyCashs = record.MyCashs;
    g.MyLevel = record.MyLevel;
    g.MyCues = record.MyCues;
    g.qIndex = record.qIndex;
    g.qPower = record.qPower;
    g.qAim = record.qAim;
    g.qTime = record.qTime;
}

} // namespace

UserDataWrites& UserDataWrites::shared() {
    static UserDataWrites writes;
    return writes;
}

void UserDataWrites::reset() {
    queue_.clear();
    inFlight_ = false;
    dirty_ = 0;
    ++generation_;
    client_ = nullptr;
}

BackedFields UserDataWrites::confirmedView() const {
    BackedFields view = fromRecord();
    copyFields(confirmed_, view, dirty_);
    return view;
}

void UserDataWrites::submit(PendingWrite write) {
    for (std::size_t i = 0; i < kBackedFieldCount; ++i)
        if (write.fields & (1u << i))
            ++submitted_[i];
    // A field that no waiting write touches holds the back-end's value; remember it before changing it.
    BackedFields record = fromRecord();
    // With 100 coins confirmed, a first write of -30 stores 100 here and shows 70. A second coin
    // write made before the answer finds the bit set, so the unconfirmed 70 does not replace the
    // 100.
    copyFields(record, confirmed_, write.fields & ~dirty_);
    dirty_ |= write.fields;
    if (write.change) {
        write.change(record);
        toRecord(record, write.fields);
    }
    queue_.push_back(std::move(write));
    if (!inFlight_)
        sendNext();
}

void UserDataWrites::sendNext() {
    if (queue_.empty()) {
        dirty_ = 0;
        return;
    }
    const PendingWrite& write = queue_.front();
    BackedFields sent = confirmedView();
    // The same change runs again here on the confirmed values, and once more in answered after an
    // earlier refusal. It must therefore work from its argument alone and have no other effect.
    if (write.change)
        write.change(sent);
    playfab::UpdateUserDataRequest request;
    for (auto& [key, value] : write.data(sent))
        request.Data[key] = value;
    request.Permission = write.permission;
    inFlight_ = true;
    unsigned generation = generation_;
    auto& client = client_ ? client_() : playfab::PlayFabClient::shared();
    client.UpdateUserData(
        request,
        [this, generation, sent](const playfab::UpdateUserDataResult&) {
            if (generation == generation_)
                answered(true, sent, nullptr);
        },
        [this, generation, sent](const playfab::PlayFabError& error) {
            if (generation == generation_)
                answered(false, sent, &error);
        });
}

void UserDataWrites::answered(bool ok, const BackedFields& sent, const playfab::PlayFabError* error) {
    // Taken out of the queue first, because the callbacks below may call submit and alter the
    // queue.
    PendingWrite write = std::move(queue_.front());
    queue_.pop_front();
    inFlight_ = false;
    unsigned stillDirty = 0;
    for (const auto& w : queue_)
        stillDirty |= w.fields;
    if (ok) {
        copyFields(sent, confirmed_, write.fields);
    } else {
        // Back to what the back-end holds, with the waiting changes applied on top of it again.
        BackedFields replay = confirmedView();
        for (const auto& w : queue_)
            if (w.change)
                w.change(replay);
        // dirty_ still includes the refused write's fields here, so they are put back too; it may
        // shrink only afterwards. With 100 confirmed, -30 refused and -20 waiting, the record goes
        // from 50 to 80.
        toRecord(replay, dirty_);
    }
    dirty_ = stillDirty;
    if (ok && write.onSuccess)
        write.onSuccess();
    if (!ok && write.onFailure)
        write.onFailure(*error);
    // A callback that called submit has already started the next write; without this test it would
    // be sent twice.
    if (!inFlight_)
        sendNext();
}

bool UserDataWrites::newerThan(const Stamp& stamp, BackedField field) const {
    for (std::size_t i = 0; i < kBackedFieldCount; ++i)
        if (unsigned(field) == (1u << i))
            return (dirty_ & field) != 0 || submitted_[i] != stamp[i];
    return false;
}

} // namespace zb::online
