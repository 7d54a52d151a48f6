#pragma once
// The root of an interface: a screen-covering rectangle in reference pixels, scaled to the window
// (with a 1280x720 reference, a 1920x1080 window draws everything 1.5 times larger), and the hit tester
// that finds the widget under the pointer before the world's colliders are asked.
#include "platform/core/component.h"
#include "platform/input/pointer.h"

#include <optional>

namespace zb {

class InputSystem;
class UiGraphic;

enum class CanvasScaleMode { ConstantPixelSize, ScaleWithScreenSize };

class UiCanvas : public Component, public PointerHitTester {
public:
    UiCanvas() = default;
    UiCanvas(const UiCanvas& other);
    ~UiCanvas() override;

    CanvasScaleMode scaleMode() const { return scaleMode_; }
    void setScaleMode(CanvasScaleMode m);
    Vec2 referenceResolution() const { return reference_; }
    void setReferenceResolution(Vec2 r);
    // 0 follows the width, 1 the height, in between a blend (logarithmic, as usual for this kind of scaler).
    float matchWidthOrHeight() const { return match_; }
    void setMatchWidthOrHeight(float m);
    // Canvases with a higher order draw over and are hit before the others; it is every graphic's
    // sorting order under this canvas.
    int sortingOrder() const { return sortingOrder_; }
    void setSortingOrder(int order);

    float scaleFactor() const;
    // The canvas's size in reference pixels.
    Vec2 size() const;
    // Screen size for layout (the render system's, or a fixed one for tests).
    Vec2 screenSize() const;
    void overrideScreenSize(std::optional<Vec2> size);

    // The nearest canvas at or above `object`.
    static UiCanvas* of(const Object& object);

    // PointerHitTester: the topmost graphic under the point that takes touches, reported as the
    // nearest object above it that handles pointer events (a button's label gives the button).
    std::optional<PointerHit> hit(const PointerQuery& query) override;
    // The graphic that would take a touch at the point, before the handler search (tests, diagnostics).
    UiGraphic* graphicAt(Vec2 screen);

protected:
    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;
    void lateUpdate() override;

private:
    void updateRoot();
    void registerWithInput();
    void unregisterFromInput();

    CanvasScaleMode scaleMode_ = CanvasScaleMode::ScaleWithScreenSize;
    Vec2 reference_{1280, 720};
    float match_ = 0.5f;
    int sortingOrder_ = 0;
    std::optional<Vec2> screenOverride_;
    InputSystem* input_ = nullptr;
};

} // namespace zb
