#pragma once
// Releases potted balls one by one into the visible net, in the order they were potted. The first
// controller of a scene stays in charge.
#include "platform/core/component.h"
#include "platform/core/instance.h"
#include "platform/core/routine.h"

#include <vector>

namespace zb {
class Object;
}

class FunnleController : public zb::Component, public zb::FirstInstanceStays<FunnleController> {
public:
    zb::Object* funnel = nullptr; // its forward direction pushes released balls
    float arrayinterval = 1.0f;   // wait before the first release
    float loopDuration = 2.0f;    // seconds between two releases
    std::vector<zb::Object*> DROPLIST;

    void PutA_ball(zb::Object* ball);
    // Starts the release of the waiting balls (nothing when none waits or a release is running).
    void Drop_balls();
    void ResetDroplist() { DROPLIST.clear(); }
    // Balls released into the net so far (tests).
    int released = 0;

protected:
    void awake() override;
    void onDestroy() override;

private:
    zb::Routine release();
    bool releasing_ = false;
};
