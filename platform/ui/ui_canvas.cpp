/*
 * Sizes the root rectangle from the screen and answers pointer queries for the graphics below it.
 * lateUpdate() recomputes the size each frame, so a resized window needs no event, and
 * setRootSize() ignores an unchanged size. hit() asks graphicAt() for the topmost graphic, then
 * climbs to an object that handles pointers. input_ doubles as the registered flag, which lets
 * onDisable(), onDestroy() and the destructor all unregister without doing it twice.
 */
#include "platform/ui/ui_canvas.h"

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/input/input_system.h"
#include "platform/render/camera.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/rect_mask.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_graphic.h"

#include <algorithm>
#include <cmath>

namespace zb {

namespace {
constexpr int kInterfacePriority = 100; // the input system asks the interface before the world
}

// input_ is not copied, so the copy does not count as registered and adds itself in onEnable().
UiCanvas::UiCanvas(const UiCanvas& other)
    : Component(other), PointerHitTester(other), scaleMode_(other.scaleMode_), reference_(other.reference_),
      match_(other.match_), sortingOrder_(other.sortingOrder_), screenOverride_(other.screenOverride_) {}

UiCanvas::~UiCanvas() {
    unregisterFromInput();
}

void UiCanvas::awake() {
    RectTransform& rt = RectTransform::of(object());
    // Anchors and pivot at 0 make rect() start at (0, 0), which suits localToScreen(), as it only
    // scales at the canvas.
    rt.place({0, 0}, {0, 0}, {0, 0}, size());
}

void UiCanvas::onEnable() {
    updateRoot();
    registerWithInput();
}

void UiCanvas::onDisable() {
    unregisterFromInput();
}
void UiCanvas::onDestroy() {
    unregisterFromInput();
}
void UiCanvas::lateUpdate() {
    updateRoot();
}

void UiCanvas::registerWithInput() {
    if (input_)
        return;
    input_ = engine().system<InputSystem>();
    if (input_)
        input_->addHitTester(*this, kInterfacePriority + sortingOrder_);
}

void UiCanvas::unregisterFromInput() {
    if (input_) {
        input_->removeHitTester(*this);
        input_ = nullptr;
    }
}

void UiCanvas::updateRoot() {
    if (auto* rt = object().getComponent<RectTransform>())
        rt->setRootSize(size());
}

void UiCanvas::setScaleMode(CanvasScaleMode m) {
    scaleMode_ = m;
    updateRoot();
}

void UiCanvas::setReferenceResolution(Vec2 r) {
    reference_ = r;
    updateRoot();
}

void UiCanvas::setMatchWidthOrHeight(float m) {
    match_ = std::clamp(m, 0.0f, 1.0f);
    updateRoot();
}

void UiCanvas::setSortingOrder(int order) {
    sortingOrder_ = order;
    for (UiGraphic* g : object().getComponentsInChildren<UiGraphic>(true))
        g->setSortingOrder(order);
    // The priority is handed over at registration, so a new order needs a fresh one.
    if (input_) {
        unregisterFromInput();
        registerWithInput();
    }
}

Vec2 UiCanvas::screenSize() const {
    if (screenOverride_)
        return *screenOverride_;
    return zb::screenSize(engine());
}

void UiCanvas::overrideScreenSize(std::optional<Vec2> size) {
    screenOverride_ = size;
    updateRoot();
}

float UiCanvas::scaleFactor() const {
    // Falling back to 1 for non-positive sizes keeps log2 finite and spares size() a division by
    // zero.
    if (scaleMode_ == CanvasScaleMode::ConstantPixelSize || reference_.x <= 0 || reference_.y <= 0)
        return 1;
    Vec2 s = screenSize();
    if (s.x <= 0 || s.y <= 0)
        return 1;
    // Blending logarithms makes doubling and halving cancel out: a 2560x360 window against
    // 1280x720 gives 1 and -1, so match 0.5 yields 2^0 = 1, where averaging 2 and 0.5 would yield
    // 1.25.
    float lw = std::log2(s.x / reference_.x), lh = std::log2(s.y / reference_.y);
    return std::exp2(lerp(lw, lh, match_));
}

Vec2 UiCanvas::size() const {
    return screenSize() / scaleFactor();
}

UiCanvas* UiCanvas::of(const Object& object) {
    return object.getComponentInParent<UiCanvas>();
}

UiGraphic* UiCanvas::graphicAt(Vec2 screen) {
    if (!object().activeInHierarchy())
        return nullptr;
    // Drawing order is hierarchy order within a sorting order; the last drawn is on top.
    std::vector<UiGraphic*> graphics = object().getComponentsInChildren<UiGraphic>(false);
    // The sort is stable, so graphics equal in layer and order keep hierarchy order, and the
    // backward walk meets the last drawn first.
    std::stable_sort(graphics.begin(), graphics.end(), [](UiGraphic* a, UiGraphic* b) {
        if (a->sortingLayer() != b->sortingLayer())
            return a->sortingLayer() < b->sortingLayer();
        return a->sortingOrder() < b->sortingOrder();
    });
    for (auto it = graphics.rbegin(); it != graphics.rend(); ++it) {
        UiGraphic* g = *it;
        // A graphic that fails this or a later test is passed over, and the one beneath gets its
        // turn.
        if (!g->isActiveAndEnabled() || !g->raycastTarget())
            continue;
        if (!g->rectTransform().containsScreenPoint(screen))
            continue;
        if (auto clip = RectMask::clipFor(g->object()); clip && !clip->contains(screen))
            continue;
        if (!CanvasGroup::blocksRaycastsFor(g->object()))
            continue;
        return g;
    }
    return nullptr;
}

std::optional<PointerHit> UiCanvas::hit(const PointerQuery& query) {
    UiGraphic* g = graphicAt(query.screenPoint);
    if (!g)
        return std::nullopt;
    // Stays the graphic's own object when no enabled handler is found, so the hit is still
    // reported.
    Object* target = &g->object();
    for (Object* o = &g->object(); o; o = o->parent()) {
        bool handles = false;
        for (const auto& c : o->components())
            if (!c->isDestroyed() && c->enabled() && dynamic_cast<PointerHandler*>(c.get()))
                handles = true;
        if (handles) {
            target = o;
            break;
        }
        // Comes after the component check, so handlers on the canvas's own object count but those
        // above it do not.
        if (o == &object())
            break;
    }
    PointerHit hit;
    hit.object = target;
    hit.point = {query.screenPoint.x, query.screenPoint.y, 0};
    hit.screenSpace = true;
    return hit;
}

} // namespace zb
