/*
 * Holds the moves, labels and wipe that both menu controllers call, keeping no state of its own.
 * Null scene objects are skipped, so callers can pass references that were left unset. ClearOut is
 * the exception: it needs its owner, image and clock to stay alive until it ends.
 */
#include "ui_anim/menu_moves.h"

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/ui/image.h"
#include "platform/ui/ui_text.h"

namespace menu_moves {

namespace {
// The fill falls by this much a second above and below 0.3.
constexpr float kFastWipe = 5.0f / 5;
// A full image takes 0.7 seconds to fall from 1 to 0.3 and about 1.5 more to empty, well inside a
// limit of 5.
constexpr float kSlowWipe = 1.0f / 5;
} // namespace

void SetShown(zb::Object* object, bool shown) {
    if (object)
        object->setActive(shown);
}

void MoveIn(float seconds, float farX, zb::Object* object) {
    if (!object)
        return;
    zb::Vec3 p = object->localPosition();
    object->engine().tweens().moveLocal(*object, {farX, p.y, p.z}, seconds);
}

void ShowVersus(const VersusDisplay& v) {
    SetShown(v.VSObj, true);
    SetShown(v.MyNameFrame, true);
    SetShown(v.OppoNameFrame, true);
    SetShown(v.MatchStatus, true);
    if (v.OppoNameText)
        v.OppoNameText->setText("who?..");
    if (v.MatchStatus)
        if (auto* status = v.MatchStatus->getComponentInChildren<zb::UiText>(true))
            status->setText("linking...");
}

void HideVersus(const VersusDisplay& v) {
    SetShown(v.VSObj, false);
    SetShown(v.CoinsCenter, true);
}

void MatchPlayer(zb::Object* myCoinBox, zb::Object* mySide, zb::Object* oppCoinBox, zb::Object* oppSide,
                 const VersusDisplay* display) {
    // The targets are local positions, so a stake box and its side each end at x = -150 within
    // their own parent.
    MoveIn(1, -150, myCoinBox);
    MoveIn(1, -150, mySide);
    MoveIn(1, 150, oppCoinBox);
    MoveIn(1, 150, oppSide);
    if (display)
        HideVersus(*display);
}

zb::Routine ClearOut(const zb::Component& owner, zb::Image* image, float waittime, float* clock) {
    image->object().setActive(true);
    *clock = 0;
    co_await zb::seconds(1);
    while (*clock < waittime) {
        float dt = owner.engine().time().deltaTime;
        // The fill is tested before this frame's step, so an emptied image is noticed on the next
        // pass. The clock then reads waittime + 1, which ends the loop and is no longer the
        // seconds wiped.
        if (image->fillAmount() != 0)
            *clock += dt;
        else
            *clock = waittime + 1; // cleared: done
        float speed = image->fillAmount() >= 0.3f ? kFastWipe : kSlowWipe;
        image->setFillAmount(image->fillAmount() - speed * dt);
        co_await zb::nextFrame();
    }
    image->object().setActive(false);
}

} // namespace menu_moves
