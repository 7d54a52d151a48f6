#pragma once
// Hands the mixer's "channel finished" events from the audio thread to the main loop. The mixer calls
// push() from its own thread (or from inside a halt on the main thread); the main loop drains once a frame.
#include <mutex>
#include <vector>

namespace zb {

class ChannelFinishedQueue {
public:
    void push(int channel);
    // Moves every queued channel to `out`, in the order they finished.
    void drain(std::vector<int>& out);

private:
    std::mutex mutex_;
    std::vector<int> channels_;
};

} // namespace zb
