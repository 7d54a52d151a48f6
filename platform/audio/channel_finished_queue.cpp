/*
 * One mutex guards the list, so a push from another thread lands wholly before or after a drain.
 */
#include "platform/audio/channel_finished_queue.h"

namespace zb {

void ChannelFinishedQueue::push(int channel) {
    std::lock_guard lock(mutex_);
    channels_.push_back(channel);
}

void ChannelFinishedQueue::drain(std::vector<int>& out) {
    std::lock_guard lock(mutex_);
    out.insert(out.end(), channels_.begin(), channels_.end());
    channels_.clear();
}

} // namespace zb
