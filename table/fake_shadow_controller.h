#pragma once
// A ball's drop shadow: follows the ball while it is in play, a little away from the table's centre as if
// lit from above the middle, and hides when the ball leaves play until ActiveShadow shows it again.
#include "platform/core/component.h"

namespace zb {
class Object;
}
class LockZPosition;

class FakeShadowController : public zb::Component {
public:
    zb::Object* shadowTemplate = nullptr; // scene data
    zb::Object* shadow = nullptr;         // its copy for this ball
    zb::Object* table = nullptr;          // the object named "Table"
    LockZPosition* script = nullptr;      // the ball's LockZPosition

    void ActiveShadow();

protected:
    void start() override;
    void update() override;
    void onDestroy() override;
    void onCloned(const zb::CloneMap& map) override;

private:
    bool following_ = true;
};
