#pragma once
// Gives the memory the game freed back to the system. Building a scene, decoding its pictures and making
// the sounds leave megabytes free inside the allocator that it keeps for later; a few seconds after the
// work is done (and then every few seconds when enough lies free) the free pages are returned, so the
// resident size is what the game holds, not what it once needed. Kept across scenes.
#include "platform/core/component.h"

#include <cstddef>

namespace zb::app {

// Caps the allocator's per-thread pools: the game's few helper threads allocate little, and every pool
// keeps its own free memory.
void limitAllocatorPools();

class HeapTrimmer : public Component {
public:
    static constexpr double kCheckSeconds = 2.0;
    static constexpr std::size_t kTrimAboveBytes = std::size_t(1) << 20;

    void update() override;

    int trims() const { return trims_; }

private:
    double nextCheck_ = kCheckSeconds;
    int trims_ = 0;
};

} // namespace zb::app
