/*
 * Two glibc heap controls: a cap on arenas, and a timed check that trims free memory from the
 * component's update.
 */
#include "app/heap_trimmer.h"

#include "platform/core/engine.h"

#include <malloc.h>

namespace zb::app {

void limitAllocatorPools() {
#ifdef M_ARENA_MAX
    mallopt(M_ARENA_MAX, 2);
#endif
}

void HeapTrimmer::update() {
    double now = engine().time().realTime;
    if (now < nextCheck_)
        return;
    nextCheck_ = now + kCheckSeconds;
#if defined(__GLIBC__) && (__GLIBC__ > 2 || __GLIBC_MINOR__ >= 33)
    struct mallinfo2 info = mallinfo2();
    // Exactly 1 MiB free still trims; less returns early.
    if (info.fordblks < kTrimAboveBytes)
        return;
    malloc_trim(0);
    ++trims_;
#endif
}

} // namespace zb::app
