#pragma once
// A notification carrying the new master volume (the volume slider and settings screens listen to it).
#include <functional>
#include <utility>
#include <vector>

class VolumeEvent {
public:
    // Returns an id for removeListener.
    int addListener(std::function<void(float)> listener) {
        listeners_.emplace_back(++lastId_, std::move(listener));
        return lastId_;
    }
    void removeListener(int id) {
        std::erase_if(listeners_, [id](const auto& l) { return l.first == id; });
    }
    bool hasListeners() const { return !listeners_.empty(); }
    // A listener may add or remove listeners; those take effect from the next call.
    void invoke(float volume) const {
        auto copy = listeners_;
        for (auto& [id, listener] : copy)
            if (listener)
                listener(volume);
    }

private:
    std::vector<std::pair<int, std::function<void(float)>>> listeners_;
    int lastId_ = 0;
};
