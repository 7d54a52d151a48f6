/*
 * Gives a ball a separate shadow object and moves it along each frame. start makes the shadow from
 * its template, update places it or hides it once the ball is out of play, and onDestroy removes
 * it. Hiding also clears following_, so ballActive turning true again is not enough to bring the
 * shadow back: ActiveShadow must be called.
 */
#include "table/fake_shadow_controller.h"

#include "platform/core/clone_map.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "table/lock_z_position.h"

void FakeShadowController::onCloned(const zb::CloneMap& map) {
    // The copy of a ball makes its own shadow at start.
    shadow = nullptr;
    script = nullptr;
    table = map.remap(table);
}

void FakeShadowController::start() {
    if (!script)
        script = object().getComponent<LockZPosition>();
    if (!table)
        table = engine().find("Table");
    if (!shadow && shadowTemplate) {
        shadow = &engine().instantiate(*shadowTemplate);
        shadow->setTemplate(false);
        shadow->setName(object().name() + " Shadow");
    }
    // Places the shadow at once, so it is not left at the template's position until the next
    // update.
    update();
}

void FakeShadowController::onDestroy() {
    if (shadow && !shadow->isDestroyed())
        engine().destroy(*shadow);
    shadow = nullptr;
}

void FakeShadowController::ActiveShadow() {
    following_ = true;
    if (shadow)
        shadow->setActive(true);
    update();
}

void FakeShadowController::update() {
    if (!shadow || !following_)
        return;
    if (script && !script->ballActive) {
        shadow->setActive(false);
        following_ = false;
        return;
    }
    zb::Vec3 p = object().position();
    zb::Vec3 centre = table ? table->position() : zb::Vec3{};
    zb::Vec2 away = (p.xy() - centre.xy());
    // A ball 3 by 4 units from the centre has direction (0.6, 0.8), so its shadow shifts by 0.024
    // and 0.032. Near the centre the direction is zero, which avoids dividing by a tiny length.
    zb::Vec2 dir = away.length() < 0.00001f ? zb::Vec2{} : away.normalized();
    shadow->setPosition({p.x + dir.x * 0.04f, p.y + dir.y * 0.04f, p.z + 0.04f});
}
