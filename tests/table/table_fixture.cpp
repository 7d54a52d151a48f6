/*
 * Builds a solo or two-player table on the headless engine and drives it frame by frame. The
 * constructor resets the shared game state, seeds the random numbers, creates the physics world
 * and then loads the scene. Time passes only when frames are run, so a shot is a wait for the
 * controls, a strike and a wait for the judgement. The accessors go through the game's singletons
 * at each call, so fixtures alive at the same time would share that state.
 */
#include "tests/table/table_fixture.h"

#include "app/scenes/table_scene.h"
#include "audio/table_sounds.h"
#include "game/balls_manager.h"
#include "game/cards_manager.h"
#include "game/game_manager.h"
#include "match/game_controller.h"
#include "match/red_cards.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/prefs.h"
#include "platform/core/random.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/resources.h"
#include "table/aiming/aim_rules.h"
#include "table/cue_controller.h"
#include "table/lock_z_position.h"
#include "table/shot_controller.h"

TableFixture::TableFixture(bool solo, std::uint64_t seed, std::function<void(zb::TablePhysics&)> physics) {
    zb::log::setQuiet(true);
    zb::Prefs::useFile("");
    GameManager::ResetInstance();
    // Both flags follow the reset, so they land on the instance the scene will use.
    GameManager::Instance().Solo = solo;
    GameManager::Instance().OppBot = !solo;
    TableSounds::ResetCounts();
    // Seeded before the scene loads, because the racks and the deal draw from it.
    zb::random::seed(seed);
    zb::TablePhysics settings;
    if (physics)
        physics(settings);
    world = std::make_unique<zb::PhysicsWorld>(settings);
    engine.addSystem(*world);
    engine.registerScene("3.Solo", buildSoloScene);
    engine.registerScene("4.Online", buildOnlineScene);
    engine.loadScene(solo ? "3.Solo" : "4.Online");
    engine.frame(0); // builds the scene at the frame's end
    engine.frame(0); // starts its components (the racks, the deal)
}

void TableFixture::run(float seconds) {
    // Whole frames only, so the time is rounded up: run(1) at 0.16 runs 7 frames, or 1.12 seconds.
    for (float t = 0; t < seconds; t += frameStep)
        engine.frame(frameStep);
}

bool TableFixture::runUntil(const std::function<bool()>& done, float maxSeconds) {
    for (float t = 0; t < maxSeconds; t += frameStep) {
        if (done())
            return true;
        engine.frame(frameStep);
    }
    // One more check, since the last frame run may have met the condition.
    return done();
}

bool TableFixture::waitReady(float maxSeconds) {
    return runUntil([this] { return controller().controlsShown; }, maxSeconds);
}

bool TableFixture::waitJudged(float maxSeconds) {
    // strike leaves startShoot set, so a wait begun right after it cannot end before the request
    // is taken up.
    return runUntil([this] { return !controller().dataXchange && !controller().startShoot; }, maxSeconds);
}

GameController& TableFixture::game() const {
    return *GameController::Instance;
}
ShotController& TableFixture::controller() const {
    return dynamic_cast<ShotController&>(*GameController::Instance->ActiveCueController());
}
CueController& TableFixture::twoPlayerController() const {
    return dynamic_cast<CueController&>(*GameController::Instance->onlineCuecontrol);
}
BallsManager& TableFixture::registry() const {
    return *BallsManager::Instance;
}
CardsManager& TableFixture::cards() const {
    return *CardsManager::Instance;
}
RedCards& TableFixture::redCards() const {
    return *GameController::Instance->redcards;
}
zb::Object& TableFixture::ball(int number) const {
    return *registry().BALLS.at(std::size_t(number));
}

void TableFixture::aimAt(zb::Vec3 target) {
    ShotController& c = controller();
    zb::Vec3 b = c.object().position();
    // Only x and y move to the ball; the cue keeps its own depth.
    c.cue->setPosition({b.x, b.y, c.cue->position().z});
    c.cue->setRotation(aiming::CueRotationToward(b, target));
}

void TableFixture::strike(zb::Vec3 target, int steps, zb::Vec3 spin) {
    aimAt(target);
    // One frame for the aim guides to follow the cue (the ghost circle and the first ball in line are what
    // the strike and its first-contact correction use), as a player's release comes after seeing them.
    engine.frame(0);
    ShotController& c = controller();
    c.TrickShotPoint = spin;
    c.shotBarSteps = steps;
    // No frame runs between these three writes, so the next one sees the whole request. The caller
    // must run frames for the shot to happen.
    c.startShoot = true;
}

void TableFixture::place(int number, zb::Vec3 position) {
    zb::Object& b = ball(number);
    b.setPosition(position);
    // Without this the ball would carry its old speed and spin away from the new place.
    if (auto* body = b.getComponent<zb::Rigidbody>()) {
        body->setVelocity({});
        body->setAngularVelocity({});
    }
}

void TableFixture::clearTableExcept(std::initializer_list<int> keep) {
    for (int n = 1; n <= 15; ++n) {
        if (std::find(keep.begin(), keep.end(), n) != keep.end())
            continue;
        zb::Object& b = ball(n);
        // Each number gets its own spot, from x 61 for ball 1 to 75 for ball 15, so parked balls
        // don't touch.
        b.setPosition({60.0f + float(n), 40, 0});
        if (auto* body = b.getComponent<zb::Rigidbody>())
            body->setConstraints(zb::RigidbodyConstraints::FreezeAll);
        if (auto* lock = b.getComponent<LockZPosition>()) {
            // This is the flag inPlay reads, so a parked ball counts as out of play.
            lock->ballActive = false;
            lock->setMeshVisible(false);
        }
    }
}

bool TableFixture::inPlay(int number) const {
    auto* lock = ball(number).getComponent<LockZPosition>();
    return lock && lock->ballActive;
}
