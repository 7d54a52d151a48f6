// The real solo table scene with its controls, headless, played with injected mouse input: after the
// deal the cue is turned by a tap, the power bar is pulled to the bottom and let go, the shot runs and is
// judged, and the next shot's controls come back.
#include "app/art/art_resources.h"
#include "app/physics_pointer_hits.h"
#include "app/scenes/table_controls.h"
#include "app/scenes/table_scene.h"
#include "game/game_manager.h"
#include "match/game_controller.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/input/input_system.h"
#include "platform/physics/physics_world.h"
#include "platform/render/camera.h"
#include "table/aiming/aim_rules.h"
#include "table/power/shot_bar_controller.h"
#include "table/shot_controller.h"
#include "table/solo_cue_controller.h"
#include "table/touch/click_to_point.h"
#include "table/touch/touch_controller.h"

#include <functional>
#include <gtest/gtest.h>

using zb::Vec2;
using zb::Vec3;

namespace {

constexpr float kFrame = 1.0f / 60;

// The scene as the game builds it, plus the controls when the scene does not add them itself yet.
void soloWithControls(zb::Engine& e) {
    buildSoloScene(e);
    if (e.findComponent<TouchController>())
        return;
    TableControlRefs r;
    r.cueBall = e.find("CueBall");
    r.controller = r.cueBall ? r.cueBall->getComponent<ShotController>() : nullptr;
    if (zb::Object* g = e.find("GameController"))
        r.game = g->getComponent<GameController>();
    r.cueStick = e.find("CueStick");
    for (zb::Object* o : e.allObjects())
        if (o->name() == "Ball" && o->isTemplate())
            r.ballTemplate = o;
    r.powerIndicator = r.game ? r.game->PowerIndicator : nullptr;
    addTableControls(e, r);
}

struct SoloTable {
    zb::PhysicsWorld physics;
    std::unique_ptr<zb::Engine> engine = std::make_unique<zb::Engine>();
    zb::InputSystem input;
    zb::app::PhysicsPointerHits hits{physics};

    SoloTable() {
        zb::log::setQuiet(true);
        GameManager::ResetInstance();
        ClickToPoint::touchPointactive = true;
        engine->addSystem(input);
        engine->addSystem(physics);
        input.addHitTester(hits, 0);
        zb::art::registerArt();
        engine->registerScene("3.Solo", soloWithControls);
        engine->loadScene("3.Solo");
        engine->frame(kFrame);
    }
    ~SoloTable() {
        engine.reset();
        GameManager::ResetInstance();
    }

    zb::Camera& camera() const { return *zb::Camera::main(*engine); }
    Vec2 screen(Vec3 w) const { return camera().worldToScreenPoint(w).xy(); }
    ShotController& controller() const { return *engine->find("CueBall")->getComponent<ShotController>(); }
    ShotBarController& bar() const { return *engine->findComponent<ShotBarController>(); }

    // Runs frames until `done` or `seconds` of game time; false on time-out.
    bool runUntil(const std::function<bool()>& done, float seconds) {
        for (float t = 0; t < seconds; t += kFrame) {
            engine->frame(kFrame);
            if (done())
                return true;
        }
        return false;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            engine->frame(kFrame);
    }
};

TEST(SoloScene, MouseAimsPullsAndShootsAndTheShotIsJudged) {
    SoloTable t;
    ShotController& c = t.controller();
    ASSERT_TRUE(t.runUntil([&] { return t.bar().shotBarActive && c.TargetLine->activeInHierarchy(); }, 40))
        << "the controls come up after the deal";
    t.frames(70); // the turn toward the table's middle ends

    // A tap on the rack's apex turns the cue toward it.
    Vec3 apex = TableLayout::kRackApex;
    Vec2 p = t.screen(apex);
    t.input.injectMouseMove(p);
    t.frames(1);
    t.input.injectMouseDown(p);
    t.frames(12);
    t.input.injectMouseUp(p);
    t.frames(75);
    Vec3 ball = t.engine->find("CueBall")->position();
    float toApex = aiming::CueAngleDegrees(ball, apex);
    float cueAngle = c.cue->rotation().eulerAngles().z;
    EXPECT_LT(std::abs(std::fmod(cueAngle - toApex + 540.0f, 360.0f) - 180.0f), 1.0f);
    EXPECT_TRUE(c.ballCollideFirst) << "the aim line ends on the apex ball";

    // Pull the bar from its top to past its bottom and let go.
    Vec3 top = t.bar().cuePowerIndicator->position();
    p = t.screen(top);
    t.input.injectMouseMove(p);
    t.input.injectMouseDown(p);
    t.frames(1);
    ASSERT_TRUE(t.bar().mouseDown);
    for (int i = 1; i <= 20; ++i) {
        t.input.injectMouseMove(t.screen(top + Vec3{0, -5.0f * float(i) / 20, 0}));
        t.frames(1);
    }
    EXPECT_EQ(t.bar().CurrentSteps(), 50);
    t.input.injectMouseUp(t.input.pointerPosition());
    ASSERT_TRUE(t.runUntil([&] { return c.strikes == 1; }, 1)) << "the release strikes";
    EXPECT_EQ(c.shotBarSteps, 50);
    EXPECT_FALSE(t.bar().shotBarActive);

    // The shot rolls, ends and is judged; the next shot's controls come back.
    ASSERT_TRUE(t.runUntil([&] { return c.chkLogicDone && !c.dataXchange; }, 70)) << "judged";
    ASSERT_NE(GameController::Instance, nullptr);
    EXPECT_TRUE(GameController::Instance->BallsStriked);
    EXPECT_TRUE(t.runUntil([&] { return t.bar().shotBarActive; }, 15)) << "ready for the next shot";
}

} // namespace
