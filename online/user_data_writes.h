#pragma once
// The player's user-data writes, one at a time, in the order they were made.
//
// A change is applied to the game record at once (the player sees it), and its write is sent when every
// earlier write has been answered, carrying the back-end's confirmed values with only this change applied.
// When the back-end refuses a write, the game record is put back to the confirmed values with the
// changes still waiting applied again, so no later write carries a change the back-end did not keep.
#include "platform/net/playfab_client.h"

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>

namespace zb::online {

// The game record fields that writes change.
struct BackedFields {
    std::int32_t MyCoins = 0;
    std::int32_t MyCashs = 0;
    float MyLevel = 0;
    std::string MyCues;
    std::int32_t qIndex = 0;
    std::int32_t qPower = 0;
    std::int32_t qAim = 0;
    std::int32_t qTime = 0;
};

enum BackedField : unsigned {
    CoinsField = 1,
    CashField = 2,
    LevelField = 4,
    CuesField = 8,
    CueInUseField = 16,
};
inline constexpr std::size_t kBackedFieldCount = 5;

struct PendingWrite {
    unsigned fields = 0;                       // what `change` touches
    std::function<void(BackedFields&)> change; // none: the write changes nothing in the record
    // The keys to send, taken from the record's values with this change applied.
    std::function<std::map<std::string, std::string>(const BackedFields&)> data;
    std::optional<playfab::UserDataPermission> permission;
    std::function<void()> onSuccess;
    std::function<void(const playfab::PlayFabError&)> onFailure;
};

class UserDataWrites {
public:
    static UserDataWrites& shared();

    void submit(PendingWrite write);
    std::size_t pending() const { return queue_.size(); }
    // Which writes were made so far, field by field: a read sent at `stamp()` saw older values of a field
    // when `newerThan` it is true (a write of it was made since, or one still waits).
    using Stamp = std::array<std::uint64_t, kBackedFieldCount>;
    Stamp stamp() const { return submitted_; }
    bool newerThan(const Stamp& stamp, BackedField field) const;
    // Forgets every waiting write without answering it, and goes back to the shared client (tests).
    void reset();
    // Where the next writes are sent; the shared client unless a test routes them elsewhere.
    void useClient(std::function<playfab::PlayFabClient&()> client) { client_ = std::move(client); }

private:
    void sendNext();
    void answered(bool ok, const BackedFields& sent, const playfab::PlayFabError* error);
    BackedFields confirmedView() const;

    std::deque<PendingWrite> queue_; // the front one is in flight
    bool inFlight_ = false;
    BackedFields confirmed_; // the back-end's values of the fields in `dirty_`
    unsigned dirty_ = 0;
    Stamp submitted_{};       // writes made of each field
    unsigned generation_ = 0; // answers to writes sent before a reset() are ignored
    std::function<playfab::PlayFabClient&()> client_;
};

} // namespace zb::online
