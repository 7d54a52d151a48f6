#pragma once
// Class-wide `Instance` references for scene components that others reach.
//   class SoundMaster : public zb::Component, public zb::FirstInstanceStays<SoundMaster> { ... };
// Call claimInstance() first thing in awake() and releaseInstance() in onDestroy().
#include "platform/core/engine.h"
#include "platform/core/object.h"

namespace zb {

// The first instance stays; a later one removes its own object.
template <class T> class FirstInstanceStays {
public:
    static inline T* Instance = nullptr;

protected:
    // False when another instance already exists: this object is then destroyed, so stop its awake().
    bool claimInstance() {
        T* self = static_cast<T*>(this);
        if (Instance && Instance != self) {
            self->engine().destroy(self->object());
            return false;
        }
        Instance = self;
        return true;
    }
    void releaseInstance() {
        if (Instance == static_cast<T*>(this))
            Instance = nullptr;
    }
};

// The latest instance replaces the earlier one.
template <class T> class LatestInstanceReplaces {
public:
    static inline T* Instance = nullptr;

protected:
    bool claimInstance() {
        Instance = static_cast<T*>(this);
        return true;
    }
    void releaseInstance() {
        if (Instance == static_cast<T*>(this))
            Instance = nullptr;
    }
};

} // namespace zb
