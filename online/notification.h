#pragma once
// A notification with listeners, as the back-end components raise them. Listeners add themselves when
// their screen is enabled and remove themselves when it is disabled.
#include <functional>
#include <utility>
#include <vector>

namespace zb {

template <class... Args> class Notification {
public:
    using Listener = std::function<void(Args...)>;

    // Returns an id for removeListener.
    int addListener(Listener listener) {
        listeners_.emplace_back(++lastId_, std::move(listener));
        return lastId_;
    }
    void removeListener(int id) {
        std::erase_if(listeners_, [id](const auto& l) { return l.first == id; });
    }
    void removeAllListeners() { listeners_.clear(); }
    bool hasListeners() const { return !listeners_.empty(); }
    std::size_t listenerCount() const { return listeners_.size(); }

    // Listeners added or removed by a listener take effect from the next raise.
    void invoke(Args... args) const {
        auto copy = listeners_;
        for (auto& [id, listener] : copy)
            if (listener)
                listener(args...);
    }

private:
    std::vector<std::pair<int, Listener>> listeners_;
    int lastId_ = 0;
};

} // namespace zb
