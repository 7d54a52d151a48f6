#pragma once
// A notification with any number of slots: a button's click, a slider's change, a sign-in's result.
//
// connect() gives a Connection that disconnects the slot when it goes, so a listener keeps its
// Connections as members and cannot be called after it is gone, whichever of it and the signal ends
// first. connectForever() is for a slot whose targets live at least as long as the signal (a scene's own
// buttons calling into that scene).
//
// During an emission slots may connect and disconnect any slot, themselves included: a slot disconnected
// before its turn is not called, a slot connected during an emission is called from the next one. A slot
// may even destroy the signal's owner. A copy of a signal starts with no slots: a slot of a template would
// reach the template's objects, not the copy's.
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace zb {

namespace detail {
struct SignalSlots {
    virtual ~SignalSlots() = default;
    virtual void disconnect(std::uint64_t id) = 0;
    virtual bool isConnected(std::uint64_t id) const = 0;
};
} // namespace detail

// Disconnects its slot when destroyed or reassigned; empty when default-made, copied or moved from.
class [[nodiscard]] Connection {
public:
    Connection() = default;
    Connection(std::weak_ptr<detail::SignalSlots> slots, std::uint64_t id)
        : slots_(std::move(slots)), id_(id) {}
    Connection(Connection&& other) noexcept
        : slots_(std::move(other.slots_)), id_(std::exchange(other.id_, 0)) {}
    Connection& operator=(Connection&& other) noexcept {
        if (this != &other) {
            disconnect();
            slots_ = std::move(other.slots_);
            id_ = std::exchange(other.id_, 0);
        }
        return *this;
    }
    // A copy (a component instanced from a template) starts unconnected: the slot belongs to the original.
    Connection(const Connection&) {}
    Connection& operator=(const Connection&) = delete;
    ~Connection() { disconnect(); }

    void disconnect() {
        if (auto slots = slots_.lock())
            slots->disconnect(id_);
        slots_.reset();
        id_ = 0;
    }
    // False once disconnected, or when the signal is gone.
    bool connected() const {
        auto slots = slots_.lock();
        return slots && slots->isConnected(id_);
    }

private:
    std::weak_ptr<detail::SignalSlots> slots_;
    std::uint64_t id_ = 0;
};

template <class... Args> class Signal {
public:
    using Slot = std::function<void(Args...)>;

    Signal() = default;
    Signal(const Signal&) {}
    Signal& operator=(const Signal&) { return *this; }
    Signal(Signal&& other) noexcept : slots_(std::move(other.slots_)) {}
    Signal& operator=(Signal&& other) noexcept {
        if (this != &other) {
            disconnectAll();
            slots_ = std::move(other.slots_);
        }
        return *this;
    }
    // Slots still waiting in an emission this ends are not called.
    ~Signal() { disconnectAll(); }

    [[nodiscard]] Connection connect(Slot slot) {
        Slots& s = slots();
        std::uint64_t id = ++s.lastId;
        s.entries.push_back({id, std::make_shared<Entry>(std::move(slot))});
        return Connection(slots_, id);
    }
    // Connected for the signal's whole life.
    void connectForever(Slot slot) {
        Slots& s = slots();
        s.entries.push_back({0, std::make_shared<Entry>(std::move(slot))});
    }
    void disconnectAll() {
        if (!slots_)
            return;
        for (auto& e : slots_->entries)
            e.entry->connected = false;
        slots_->entries.clear();
    }
    std::size_t slotCount() const { return slots_ ? slots_->entries.size() : 0; }
    bool hasSlots() const { return slotCount() > 0; }

    void invoke(Args... args) const {
        if (!slots_ || slots_->entries.empty())
            return;
        // The slots as they are now; the list and even this signal may change while they run.
        std::vector<std::shared_ptr<Entry>> now;
        now.reserve(slots_->entries.size());
        for (const auto& e : slots_->entries)
            now.push_back(e.entry);
        for (const auto& entry : now)
            if (entry->connected && entry->call)
                entry->call(args...);
    }
    void operator()(Args... args) const { invoke(std::forward<Args>(args)...); }

private:
    struct Entry {
        explicit Entry(Slot s) : call(std::move(s)) {}
        Slot call;
        bool connected = true;
    };
    struct Listed {
        std::uint64_t id; // 0 for slots connected for ever
        std::shared_ptr<Entry> entry;
    };
    struct Slots : detail::SignalSlots {
        std::vector<Listed> entries;
        std::uint64_t lastId = 0;
        void disconnect(std::uint64_t id) override {
            if (id == 0)
                return;
            std::erase_if(entries, [id](const Listed& l) {
                if (l.id != id)
                    return false;
                l.entry->connected = false;
                return true;
            });
        }
        bool isConnected(std::uint64_t id) const override {
            if (id == 0)
                return false;
            for (const auto& l : entries)
                if (l.id == id)
                    return true;
            return false;
        }
    };
    Slots& slots() {
        if (!slots_)
            slots_ = std::make_shared<Slots>();
        return *slots_;
    }

    std::shared_ptr<Slots> slots_;
};

} // namespace zb
