#pragma once
// Letterboxes the table camera to a fixed aspect (16:9): a wider screen gets bars at the sides, a taller one
// above and below. The camera keeps the aspect when the window is resized later.
#include "platform/core/component.h"
#include "platform/core/math.h"

namespace zb {
class Camera;
}

class CameraAdjustSize : public zb::Component {
public:
    zb::Vec2 targetAspect{16, 9};
    zb::Camera* camera = nullptr; // the camera it sits on

    // The viewport for the present screen (what the camera shows).
    zb::Rect Viewport() const;

protected:
    void awake() override;
};
