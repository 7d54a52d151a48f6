#include "table/touch/camera_adjust_size.h"

#include "platform/core/object.h"
#include "platform/render/camera.h"
#include "table/touch/touch_rules.h"

void CameraAdjustSize::awake() {
    camera = object().getComponent<zb::Camera>();
    if (!camera)
        return;
    // The camera works the viewport out from the screen size whenever it changes (a desktop window can be
    // resized), with the same rule as Viewport().
    camera->setLetterbox(targetAspect);
}

zb::Rect CameraAdjustSize::Viewport() const {
    zb::Vec2 screen = camera ? camera->screenSize() : zb::screenSize(engine());
    return touch::LetterboxViewport(targetAspect, screen);
}
