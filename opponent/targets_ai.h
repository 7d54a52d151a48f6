#pragma once
// The opponent's pocket aim points (scene data): one `Targets` object per pocket, placed where the planner
// sends an object ball, listed in `TargetsAI::targets` in the order the pockets are tried. When created,
// TargetsAI removes its own object unless the opponent is the computer; otherwise it hands itself to the
// planner.
#include "platform/core/component.h"

#include <vector>

namespace zb {
class Object;
}

class Targets : public zb::Component {
public:
    zb::Object* targetCollider =
        nullptr; // the pocket's collider (scene data; the planner reads the position)
};

class TargetsAI : public zb::Component {
public:
    std::vector<Targets*> targets;

protected:
    void start() override;
};
