#pragma once
// The table's touch dispatcher: every frame it casts a ray from the main camera through each touch and
// sends the named touch messages ("OnTouchDown", "OnTouchMoved", "OnTouchStay", "OnTouchUp",
// "OnTouchExit") to the objects hit, each with the touch's world hit point. The power bar and the cue
// stick's touch target listen to them; an object without a handler ignores them.
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/input/touch.h"
#include "platform/physics/physics_types.h"

#include <map>
#include <string_view>

namespace zb {
class Object;
class Camera;
} // namespace zb

class TouchController : public zb::Component {
public:
    // The object each finger touched when its touch began.
    std::map<int, zb::Object*> activeTouches;
    // Layers the dispatcher's ray sees: those that ray casts see by default (the power bar and the cue
    // stick's touch target lie on them).
    int touchInputMask = zb::kDefaultRaycastLayers;
    // The power bar: it receives the release of a touch that ends over nothing, so a finger slid off the
    // bar still fires (or cancels) the pull.
    zb::Object* shotBar = nullptr;
    // The camera whose rays are cast; the main camera when unset.
    zb::Camera* touchCamera = nullptr;

protected:
    void update() override;
    // One touch phase seen for a finger (TouchManager's read-out).
    virtual void noteTouch(zb::TouchPhase /*phase*/, int /*fingerId*/) {}

private:
    void dispatch(const zb::Touch& touch, zb::Camera& camera);
};
