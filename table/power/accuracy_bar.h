#pragma once
// The solo table's accuracy bar beside the power bar. It is only a picture that scrolls with a drag; while
// it is dragged the match controller's isMircoScroll is set.
#include "platform/core/component.h"
#include "platform/input/pointer.h"

#include <vector>

namespace zb {
class Object;
class Renderer;
} // namespace zb

class AccuracyBar : public zb::Component, public zb::PointerHandler {
public:
    zb::Renderer* render = nullptr;
    float newYPos = 0;                  // the picture's vertical scroll
    float oldYPos = 0;                  // the pointer's world y at the press
    zb::Object* AnimationObj = nullptr; // plays "AccuracyShow" / "AccuracyHide"
    // The picture's pattern as objects (scene data): the stripes scroll by newYPos times the bar's height
    // and wrap around inside it, as a repeating texture would.
    std::vector<zb::Object*> scrollStripes;
    float scrollTop = 0;    // world y of the bar's top
    float scrollHeight = 0; // the bar's height (one repeat of the pattern)

    void ShowAccuBar();
    void HideAccuBar();

    void onPointerDown(const zb::PointerEvent&) override;
    void onPointerDrag(const zb::PointerEvent&) override;
    void onPointerUp(const zb::PointerEvent&) override;

protected:
    void start() override;

private:
    [[nodiscard]] float pointerWorldY(const zb::PointerEvent& e) const;
    void applyScroll();
};
