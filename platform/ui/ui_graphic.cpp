/*
 * Holds the colour, touch flag and drawing frame that interface graphics share. The colour setters
 * mark the graphic changed only when the value differs, and draw() wraps the subclass's
 * drawContent() in clip, opacity and transform, so a subclass paints in its own units with
 * drawColor().
 */
#include "platform/ui/ui_graphic.h"

#include "platform/core/object.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/rect_mask.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_canvas.h"

namespace zb {

UiGraphic::UiGraphic() {
    setSpace(RenderSpace::Screen);
}

UiGraphic::UiGraphic(const UiGraphic& other)
    : Renderer(other), AlphaTarget(other), color_(other.color_), stateTint_(other.stateTint_),
      raycastTarget_(other.raycastTarget_) {}

void UiGraphic::awake() {
    RectTransform::of(object());
}

// Only an order of 0 counts as unset; a graphic given another order beforehand keeps it.
void UiGraphic::start() {
    // Graphics take their canvas's order, so one canvas can sit over another as a whole.
    if (UiCanvas* canvas = UiCanvas::of(object()))
        if (sortingOrder() == 0)
            setSortingOrder(canvas->sortingOrder());
}

void UiGraphic::setColor(Color c) {
    if (!(c == color_)) {
        color_ = c;
        markChanged();
    }
}

void UiGraphic::setStateTint(Color c) {
    if (!(c == stateTint_)) {
        stateTint_ = c;
        markChanged();
    }
}

void UiGraphic::setAlpha(float a) {
    setColor(color_.withAlpha(a));
}

RectTransform& UiGraphic::rectTransform() const {
    return RectTransform::of(object());
}

Color UiGraphic::drawColor() const {
    return {color_.r * stateTint_.r, color_.g * stateTint_.g, color_.b * stateTint_.b,
            color_.a * stateTint_.a};
}

void UiGraphic::draw(Painter& painter, const RenderView&) {
    float groupAlpha = CanvasGroup::alphaFor(object());
    if (groupAlpha <= 0 || drawColor().a <= 0)
        return;
    // Both early returns come before the first push, so pushes and pops stay paired. The clip is
    // in screen pixels and therefore goes on before the transform; the pops run in reverse.
    RectTransform& rt = rectTransform();
    auto clip = RectMask::clipFor(object());
    if (clip) {
        if (clip->width <= 0 || clip->height <= 0)
            return;
        painter.pushClipPixels(*clip);
    }
    painter.pushOpacity(groupAlpha);
    painter.pushTransform(rt.localToScreen());
    drawContent(painter, rt.rect());
    painter.popTransform();
    painter.popOpacity();
    if (clip)
        painter.popClip();
}

} // namespace zb
