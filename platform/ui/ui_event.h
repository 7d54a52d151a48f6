#pragma once
// A notification with any number of listeners (a button's click, a slider's value change).
// Listeners may add or remove listeners while it is being raised; those changes apply from the next call.
// A copy (a widget instanced from a template) starts with no listeners: a listener of the template would
// reach the template's objects, not the copy's.
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace zb {

template <class... Args> class UiEvent {
public:
    using Listener = std::function<void(Args...)>;
    using ListenerId = std::uint64_t;

    UiEvent() = default;
    UiEvent(const UiEvent&) {}
    UiEvent& operator=(const UiEvent&) { return *this; }

    ListenerId addListener(Listener listener) {
        listeners_.push_back({++nextId_, std::move(listener)});
        return nextId_;
    }
    void removeListener(ListenerId id) {
        std::erase_if(listeners_, [&](const Entry& e) { return e.id == id; });
    }
    void removeAllListeners() { listeners_.clear(); }
    std::size_t listenerCount() const { return listeners_.size(); }

    void invoke(Args... args) const {
        auto copy = listeners_;
        for (const Entry& e : copy)
            if (e.call)
                e.call(args...);
    }

private:
    struct Entry {
        ListenerId id;
        Listener call;
    };
    std::vector<Entry> listeners_;
    ListenerId nextId_ = 0;
};

} // namespace zb
