#pragma once
// Base of everything the interface draws (images, texts): a colour, whether it takes touches, and the
// plumbing that places it in its rectangle with the canvas groups' transparency and the masks' clip.
#include "platform/core/tween.h"
#include "platform/render/renderer.h"

namespace zb {

class RectTransform;

class UiGraphic : public Renderer, public AlphaTarget {
public:
    UiGraphic();
    UiGraphic(const UiGraphic& other);

    Color color() const { return color_; }
    void setColor(Color c);
    // Whether touches stop here (a decoration over a button should not take its clicks).
    bool raycastTarget() const { return raycastTarget_; }
    void setRaycastTarget(bool on) { raycastTarget_ = on; }
    // A tint multiplied into the colour by widget states (highlighted, pressed, disabled).
    Color stateTint() const { return stateTint_; }
    void setStateTint(Color c);

    float alpha() const override { return color_.a; }
    void setAlpha(float a) override;

    RectTransform& rectTransform() const;
    // The colour drawn: colour times state tint (canvas groups are applied as opacity).
    Color drawColor() const;

    void draw(Painter& painter, const RenderView& view) final;

protected:
    void awake() override;
    void start() override;
    // Draws inside `rect`, in the rectangle's own units (already transformed to the screen).
    virtual void drawContent(Painter& painter, Rect rect) = 0;

private:
    Color color_ = Color::white();
    Color stateTint_ = Color::white();
    bool raycastTarget_ = true;
};

} // namespace zb
