// The facility as game code uses it: bodies, constraints, layers, triggers, sleeping, events and queries.
#include "platform/core/log.h"
#include "table_fixture.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <stdexcept>

using namespace zb;
using namespace zb::test;

namespace {

// An open space: no table, no cloth pressure problems, only what each test adds.
struct Space {
    // Members are destroyed in reverse order, so declaring the world ahead of the engine keeps it
    // alive until the engine that was given it as a system is gone.
    PhysicsWorld world;
    Engine engine;
    // Keepers made by ball() get the address of this vector, so a Space must stay where it was
    // built once it holds balls.
    std::vector<SeenEvent> log;
    explicit Space(const TablePhysics& s = {}) : world(s) { engine.addSystem(world); }

    // Mass, radius and material come from the world's own settings, so a test that needs expected
    // values can read the same settings. The tag doubles as the object's name. With keeper false
    // the ball gets no BallKeeper, and nothing that happens to it is written to the log from its
    // side.
    Object& ball(const std::string& tag, Vec3 at, int layer = 0, bool keeper = true) {
        TablePhysics s = world.settings();
        Object& o = engine.createObject(tag);
        o.setTag(tag);
        o.setLayer(layer);
        o.setPosition(at);
        auto& c = o.addComponent<SphereCollider>();
        c.setRadius(s.ballRadius);
        c.setMaterial(s.ballMaterial());
        auto& rb = o.addComponent<Rigidbody>();
        rb.setMass(s.ballMass);
        // No drag, so a spin read back after a frame can be compared directly with J and I.
        rb.setAngularDrag(0);
        // Locking z holds the ball at its starting depth whatever gravity does. A test that wants
        // a ball to fall has to lift this, as the chute test does.
        rb.setConstraints(RigidbodyConstraints::FreezePositionZ);
        // StrikeAtPoint repeats this 150 in its expected values; change both together.
        rb.setMaxAngularVelocity(150);
        if (keeper)
            o.addComponent<BallKeeper>(&log).sleepsWhenSlow = false;
        return o;
    }
    // A box gets no Rigidbody, which makes it a static collider, and no keeper. Its side of a
    // contact is therefore not logged unless the test adds a keeper itself, as the pocket test
    // does.
    Object& box(const std::string& tag, Vec3 at, Vec3 size, int layer = 0, bool trigger = false) {
        Object& o = engine.createObject(tag);
        o.setTag(tag);
        o.setLayer(layer);
        o.setPosition(at);
        auto& b = o.addComponent<BoxCollider>();
        b.setSize(size);
        b.setIsTrigger(trigger);
        b.setMaterial(world.settings().cushionMaterial());
        return o;
    }
    // One frame is 0.02 s, so distances in the tests follow from n: 5 frames at 1 unit/s move a
    // free ball 0.1 units.
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            engine.frame(0.02f);
    }
    // Events are directed: a contact between two balls with keepers appears once as A against B
    // and once as B against A, and this counts just the direction asked for.
    int count(const std::string& kind, const std::string& self, const std::string& other) const {
        int n = 0;
        for (auto& e : log)
            n += e.kind == kind && e.self == self && e.other == other;
        return n;
    }
};

// The component is dereferenced unchecked, so the object must own a Rigidbody; the results of
// box() do not.
Rigidbody& rb(Object& o) {
    return *o.getComponent<Rigidbody>();
}

// The offset is measured from the ball's centre in world axes. Depth grows toward the cloth, so a
// positive z offset strikes below centre.
struct StrikeCase {
    const char* name;
    Vec3 impulse, offset;
};

class StrikeAtPoint : public ::testing::TestWithParam<StrikeCase> {};

// The strike: v = J / m and w = (r x J) / I, depth locked, spin capped at the maximum angular velocity.
TEST_P(StrikeAtPoint, GivesTheTextbookVelocities) {
    const auto& c = GetParam();
    Space s;
    Object& cue = s.ball("CueBall", {0, 0, -0.24f});
    // Cloth friction would change both speeds during the frame after the strike, and the
    // comparison with the plain impulse formulas would fail.
    rb(cue).setRollsOnCloth(false);
    s.frames(1);
    rb(cue).addForceAtPosition(c.impulse, cue.position() + c.offset, ForceMode::Impulse);
    s.frames(1);
    // Inertia of a solid sphere, 0.4 m r^2, which is 0.02304 m for r = 0.24.
    float m = s.world.settings().ballMass, inertia = 0.4f * m * 0.24f * 0.24f;
    Vec3 v = c.impulse / m;
    v.z = 0;
    // For "below centre", (0, 0, 0.08) x (2.75, 0, 0) = (0, 0.22, 0): a positive y spin, which is
    // back spin for a ball moving along +x.
    Vec3 w = cross(c.offset, c.impulse) / inertia;
    // The cap shortens the spin vector but keeps its axis. In the far offset case the cross
    // product is 2.75 about z, so the uncapped spin is about 119 / m, above 150 for a ball mass
    // under roughly 0.8.
    if (w.length() > 150)
        w = w * (150 / w.length());
    EXPECT_NEAR(rb(cue).velocity().x, v.x, 1e-3f) << c.name;
    EXPECT_NEAR(rb(cue).velocity().y, v.y, 1e-3f) << c.name;
    EXPECT_EQ(rb(cue).velocity().z, 0.0f) << c.name;
    EXPECT_NEAR(rb(cue).angularVelocity().x, w.x, 1e-2f) << c.name;
    EXPECT_NEAR(rb(cue).angularVelocity().y, w.y, 1e-2f) << c.name;
    EXPECT_NEAR(rb(cue).angularVelocity().z, w.z, 1e-2f) << c.name;
    EXPECT_EQ(cue.position().z, -0.24f) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Offsets, StrikeAtPoint,
    ::testing::Values(StrikeCase{"centre", {2.75f, 0, 0}, {}},
                      StrikeCase{"below centre", {2.75f, 0, 0}, {0, 0, 0.08f}},
                      StrikeCase{"side and top", {1.5f, -1.5f, 0}, {0.05f, 0.05f, -0.05f}},
                      StrikeCase{"far offset hits the spin cap", {2.75f, 0, 0}, {0, -1, 0}}));

TEST(PhysicsWorld, GameCodeMovesBodiesByTheirObjects) {
    Space s;
    s.world.setGravity({});
    Object& a = s.ball("Ball1", {0, 0, -0.24f});
    rb(a).setRollsOnCloth(false);
    rb(a).setVelocity({1, 0, 0});
    s.frames(5);
    EXPECT_NEAR(a.position().x, 0.1f, 1e-4f);
    // A teleport keeps the velocity and the body continues from the new place.
    a.setPosition({5, 2, -0.24f});
    s.frames(5);
    EXPECT_NEAR(a.position().x, 5.1f, 1e-4f);
    EXPECT_NEAR(a.position().y, 2.0f, 1e-6f);
    EXPECT_NEAR(rb(a).velocity().x, 1.0f, 1e-5f);
    // Queries see the object where it is now, before any step.
    a.setPosition({-3, 0, -0.24f});
    // No frame runs between the teleport and this ray, so the query itself has to pick up the new
    // position. The near side of the ball is at x = -3.24, 2.76 from the origin of the ray.
    auto hit = s.world.raycast({-6, 0, -0.24f}, {1, 0, 0});
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 3 - 0.24f, 1e-4f);
}

TEST(PhysicsWorld, LayerMatrixDecidesWhoCollides) {
    Space s;
    s.world.ignoreLayerCollision(11, 9);
    // Asked with the layers swapped, which checks that the setting is symmetric.
    EXPECT_TRUE(s.world.getIgnoreLayerCollision(9, 11));
    Object& cue = s.ball("CueBall", {-2, 0, -0.24f}, 11);
    Object& target = s.ball("Ball3", {0, 0, -0.24f}, 9);
    rb(cue).setRollsOnCloth(false);
    rb(cue).setVelocity({5, 0, 0});
    // 25 frames at 5 units/s carry the cue ball 2.5 units, from -2 to about 0.5, past the target's
    // centre at 0.
    s.frames(25); // the cue ball passes right through
    EXPECT_GT(cue.position().x, 0.4f);
    EXPECT_EQ(s.count("enter", "CueBall", "Ball3"), 0);
    EXPECT_TRUE(approxEqual(rb(target).velocity(), {}));
    // Back on a colliding layer while overlapping: the contact begins at once.
    cue.setPosition({-0.47f, 0, -0.24f});
    // The ignored pair is 11 and 9, so layer 8 collides with the target. The centres are 0.47
    // apart, just under two radii of 0.24, and the cue ball still has its 5 units/s, which is what
    // drives the target off at more than 4.
    cue.setLayer(8);
    s.frames(1);
    EXPECT_EQ(s.count("enter", "CueBall", "Ball3"), 1);
    EXPECT_EQ(s.count("enter", "Ball3", "CueBall"), 1);
    EXPECT_GT(rb(target).velocity().x, 4.0f);
}

TEST(PhysicsWorld, TriggersReportEntryToBothSidesAndNeverPush) {
    Space s;
    Object& pocket = s.box("Pot", {1, 0, -0.24f}, {0.6f, 0.6f, 1}, 0, true);
    // The pocket writes to a log of its own, so the two sides of the trigger can be checked
    // separately.
    std::vector<SeenEvent> pocketLog;
    pocket.addComponent<BallKeeper>(&pocketLog);
    Object& ball = s.ball("Ball5", {-1, 0, -0.24f});
    ball.getComponent<BallKeeper>()->ballActive = false; // keep it rolling through
    rb(ball).setRollsOnCloth(false);
    rb(ball).setVelocity({4, 0, 0});
    // 50 frames at 4 units/s take the ball from -1 to about 3, right through the pocket between
    // 0.7 and 1.3.
    s.frames(50);
    EXPECT_EQ(s.count("trigger", "Ball5", "Pot"), 1);
    ASSERT_EQ(pocketLog.size(), 1u);
    EXPECT_EQ(pocketLog[0].other, "Ball5");
    EXPECT_NEAR(rb(ball).velocity().x, 4.0f, 1e-4f); // a trigger does not slow the ball
    // A static collider does not report a trigger it stands in.
    s.box("bumper", {1, 0, -0.24f}, {0.2f, 0.2f, 0.2f});
    // The new box stands inside the pocket. The pocket's log staying at one entry shows that
    // neither this box nor the ball's departure added anything.
    s.frames(2);
    EXPECT_EQ(pocketLog.size(), 1u);
}

TEST(PhysicsWorld, QueriesFilterByLayerMaskAndTriggerChoice) {
    Space s;
    s.box("Pot", {2, 0, 0}, {0.5f, 0.5f, 0.5f}, 0, true);
    s.box("bumper", {4, 0, 0}, {0.5f, 2, 1}, 10);
    s.ball("Ball2", {6, 0, 0}, 9);
    s.frames(1);
    // Turns a miss into "none", so hits and misses can be compared by the same string check.
    auto tagOf = [](const std::optional<RaycastHit>& h) {
        return h ? h->object().tag() : std::string("none");
    };
    Vec3 o{-1, 0, 0}, d{1, 0, 0};
    EXPECT_EQ(tagOf(s.world.raycast(o, d)), "Pot"); // triggers are hit by default
    EXPECT_EQ(tagOf(s.world.raycast(o, d, kInfinity, kDefaultRaycastLayers, QueryTriggerInteraction::Ignore)),
              "bumper");
    // The mask removes the pocket and the bumper from the search, so the ray reaches the ball
    // behind them.
    EXPECT_EQ(tagOf(s.world.raycast(o, d, kInfinity, layerBit(9))), "Ball2");
    EXPECT_EQ(tagOf(s.world.raycast(o, d, 2.0f)), "none"); // the pocket's face is 2.75 away
    // This changes what a query does when it makes no choice of its own. An explicit Collide still
    // finds triggers, as the second sphere cast shows, and raycastAll below has to pass it for the
    // same reason.
    s.world.setQueriesHitTriggers(false);
    EXPECT_EQ(tagOf(s.world.sphereCast(o, 0.24f, d)), "bumper");
    EXPECT_EQ(tagOf(s.world.sphereCast(o, 0.24f, d, kInfinity, kAllLayers, QueryTriggerInteraction::Collide)),
              "Pot");
    auto all = s.world.raycastAll(o, d, kInfinity, kAllLayers, QueryTriggerInteraction::Collide);
    ASSERT_EQ(all.size(), 3u);
    // The hits are expected in order of distance, nearest first.
    EXPECT_EQ(all[0].object().tag(), "Pot");
    EXPECT_EQ(all[2].object().tag(), "Ball2");
    // The sphere reaches from 3.2 to 3.8 along x: it overlaps the bumper, whose face is at 3.75,
    // and stays clear of the pocket, which ends at 2.25.
    EXPECT_EQ(s.world.overlapSphere({3.5f, 0, 0}, 0.3f).size(), 1u);
    EXPECT_TRUE(s.world.overlapSphere({3.5f, 0, 0}, 0.3f, layerBit(9)).empty());
    EXPECT_FALSE(s.world.checkSphere({0, 3, 0}, 0.3f));
    Engine::setLayerName(9, "Ball");
    Engine::setLayerName(10, "Wall");
    EXPECT_EQ(layerMask({"Wall", "Ball"}), layerBit(9) | layerBit(10));
    // An unknown layer name contributes no bit and does not spoil the rest of the mask.
    EXPECT_EQ(layerMask({"Wall", "NoSuchLayer"}), layerBit(10));
    EXPECT_EQ(tagOf(s.world.raycast(o, d, kInfinity, layerMask({"Ball"}))), "Ball2");
    // The "Ignore Raycast" layer is out of the default mask.
    s.box("hidden", {0.5f, 0, 0}, {0.2f, 0.2f, 0.2f}, kIgnoreRaycastLayer);
    // The hidden box is solid and stands nearest to the origin, so Ignore does not exclude it; the
    // mask alone lets the ray go on to the bumper.
    EXPECT_EQ(tagOf(s.world.raycast(o, d, kInfinity, kDefaultRaycastLayers, QueryTriggerInteraction::Ignore)),
              "bumper");
}

TEST(PhysicsWorld, SleepingBodiesRestUntilTouched) {
    Space s;
    Object& a = s.ball("Ball1", {0, 0, -0.24f});
    Object& b = s.ball("Ball2", {2, 0, -0.24f});
    rb(a).setVelocity({3, 0, 0});
    rb(a).sleep();
    EXPECT_TRUE(rb(a).isSleeping());
    // Sleeping discards the velocity set just before, so the ball does not resume it on waking.
    EXPECT_EQ(rb(a).velocity(), Vec3{});
    s.frames(10);
    EXPECT_EQ(a.position().x, 0.0f);
    rb(b).sleep();
    s.frames(1);
    // An impulse of 5 times the mass gives 5 units/s whatever the mass is.
    rb(a).addForce({5 * rb(a).mass(), 0, 0}, ForceMode::Impulse); // a push wakes it
    EXPECT_FALSE(rb(a).isSleeping());
    s.frames(40);
    EXPECT_FALSE(rb(b).isSleeping()); // woken by the hit
    EXPECT_GT(rb(b).velocity().x, 0.5f);
    // Falling asleep by itself below the threshold, after the delay.
    rb(b).setSleepThreshold(10);
    // The cast rounds the delay down to whole frames; the two extra frames make up for that and
    // leave some margin.
    s.frames(int(s.world.settings().sleepDelay / 0.02f) + 2);
    EXPECT_TRUE(rb(b).isSleeping());
    EXPECT_EQ(rb(b).velocity(), Vec3{});
}

// Balls off the cloth dropped into a sloped chute (as the net holds potted balls): the stack settles and
// sleeps as a whole, stays asleep while a ball rolls elsewhere and while another ball comes to rest
// against it, and game code still wakes any of them.
TEST(PhysicsWorld, BallsStackedInAChuteFallAsleepTogetherAndStayAsleep) {
    Space s;
    const float r = s.world.settings().ballRadius;
    const float floorTop = 0.5f;
    // Depth grows downward, so a box 0.2 thick centred 0.1 beyond floorTop has its upper face at
    // floorTop, measured at the middle of the chute.
    Object& floor = s.box("floor", {0, 0, floorTop + 0.1f}, {0.7f, 8, 0.2f});
    floor.setRotation(Quat::euler(-3, 0, 0)); // sloping down toward -y
    s.box("end", {0, -4.1f, floorTop - 0.3f}, {0.7f, 0.2f, 1});
    // The side walls leave a channel from -0.29 to 0.29. At 0.58 wide it is too narrow for two
    // balls of diameter 0.48 side by side, so they queue up with a little sideways play.
    s.box("left", {-0.39f, 0, floorTop - 0.3f}, {0.2f, 8, 1});
    s.box("right", {0.39f, 0, floorTop - 0.3f}, {0.2f, 8, 1});
    std::vector<Object*> stack;
    // Odd balls start 0.05 to the side, so the row is not perfectly straight. New balls go to the
    // end of the stack vector, which allAsleep reads by reference, so a later drop is waited for
    // as well.
    auto drop = [&](int n, float y) {
        Object& b =
            s.ball("Net" + std::to_string(n), {0.05f * float(n % 2), y, floorTop - r - 0.3f}, 0, false);
        // Lifts the depth lock set by ball(); without this the ball could not fall onto the floor.
        rb(b).setConstraints(RigidbodyConstraints::None);
        rb(b).setVelocity({0, -2, 1});
        stack.push_back(&b);
    };
    // Starting points run from y = 3 down to 0, 0.6 apart, so balls 0.48 across do not overlap at
    // the start.
    for (int n = 0; n < 6; ++n)
        drop(n, 3.0f - 0.6f * float(n));
    Object& rolling = s.ball("Rolling", {0, 20, -0.24f}, 0, false);
    auto allAsleep = [&] {
        return std::all_of(stack.begin(), stack.end(), [](Object* b) { return rb(*b).isSleeping(); });
    };
    // Waits at most 750 frames, 15 s of simulated time, and stops as soon as the whole stack
    // sleeps.
    for (int i = 0; i < 50 * 15 && !allAsleep(); ++i)
        s.frames(1);
    ASSERT_TRUE(allAsleep()) << "the stack never came to rest";
    std::vector<Vec3> rested;
    for (Object* b : stack) {
        rested.push_back(b->position());
        // The floor is deeper at its low end, about 0.70 at y = -3.76 where the first ball meets
        // the end wall. A ball resting there has its centre near 0.46, still above the 0.5 limit.
        EXPECT_LT(b->position().z, floorTop) << b->name() << " fell through the floor";
        EXPECT_GT(b->position().y, -4.0f) << b->name() << " went through the end";
    }
    // Elsewhere a ball rolls: the world steps, the stack stays asleep where it lies.
    rb(rolling).setVelocity({0, 1, 0});
    s.frames(100);
    EXPECT_TRUE(allAsleep());
    // Compared exactly, not within a tolerance: a sleeping ball must not drift at all.
    for (std::size_t i = 0; i < stack.size(); ++i)
        EXPECT_EQ(stack[i]->position(), rested[i]) << stack[i]->name();
    // One more ball comes down the chute and stops against the stack; then all of them sleep.
    drop(6, 3.5f);
    for (int i = 0; i < 50 * 15 && !allAsleep(); ++i)
        s.frames(1);
    EXPECT_TRUE(allAsleep()) << "the stack did not settle again";
    // The stack now ends with ball 6, while rested still ends with ball 5, the one dropped
    // furthest down the chute.
    EXPECT_GT(stack.back()->position().y, rested.back().y) << "the last ball passed through the stack";
    // Game code still moves a ball of the stack: the top one, back up the chute.
    Object& first = *stack.back();
    rb(first).setVelocity({0, 3, 0});
    EXPECT_FALSE(rb(first).isSleeping());
    Vec3 before = first.position();
    s.frames(5);
    // Unhindered, 5 frames at 3 units/s would cover 0.3 units; asking for 0.1 leaves room for the
    // slope and friction.
    EXPECT_GT(first.position().y, before.y + 0.1f);
}

TEST(PhysicsWorld, EventsOfOneStepComeInTheOrderTheyHappened) {
    Space s;
    s.world.setGravity({});
    // Made first, touched last: creation order must not decide.
    Object& late = s.ball("Late", {0, 3, -0.24f});
    s.ball("LateTarget", {1.0f, 3, -0.24f});
    Object& early = s.ball("Early", {0, 0, -0.24f});
    s.ball("EarlyTarget", {0.6f, 0, -0.24f});
    for (Object* o : {&late, &early}) {
        rb(*o).setRollsOnCloth(false);
        rb(*o).setVelocity({30, 0, 0});
    }
    // Early has a gap of 0.6 - 0.48 = 0.12 to close at 30 units/s and hits after 4 ms. Late has
    // 0.52 and hits after about 17 ms, still inside the 20 ms frame.
    s.frames(1); // both contacts fall into this one step
    std::vector<std::string> order;
    for (auto& e : s.log)
        if (e.kind == "enter")
            order.push_back(e.self + ">" + e.other);
    ASSERT_EQ(order.size(), 4u);
    EXPECT_EQ(order[0], "Early>EarlyTarget");
    EXPECT_EQ(order[1], "EarlyTarget>Early");
    EXPECT_EQ(order[2], "Late>LateTarget");
    EXPECT_EQ(order[3], "LateTarget>Late");
}

TEST(PhysicsWorld, CollisionCarriesTheContact) {
    Space s;
    s.box("bumper", {1, 0, -0.24f}, {0.5f, 4, 1});
    Object& a = s.ball("Ball7", {0, 0, -0.24f});
    rb(a).setRollsOnCloth(false);
    rb(a).setVelocity({6, 0, 0});
    s.frames(10);
    // Points into the log, so no frame may run while it is in use: a new event could reallocate
    // the vector.
    const Collision* hit = nullptr;
    for (auto& e : s.log)
        if (e.kind == "enter" && e.self == "Ball7")
            hit = &e.collision;
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object().tag(), "bumper");
    // The bumper has no Rigidbody, so the contact carries a null one.
    EXPECT_EQ(hit->rigidbody, nullptr);
    EXPECT_NEAR(hit->normal.x, -1.0f, 1e-4f); // from the cushion toward the ball
    EXPECT_NEAR(hit->point.x, 0.75f, 0.05f);
    // Negative while the ball moves at +6: the velocity is that of the other side relative to this
    // ball.
    EXPECT_NEAR(hit->relativeVelocity.x, -6.0f, 1e-3f);
    EXPECT_NEAR(hit->velocityBefore.x, 6.0f, 1e-3f);
    EXPECT_NEAR(hit->velocity.x, -6.0f * 0.8f, 1e-2f); // ball on cushion: the smaller bounciness
    EXPECT_GT(hit->impulse, 0.0f);
}

TEST(PhysicsWorld, KinematicBodiesPushAndAreNotPushed) {
    Space s;
    Object& pusher = s.ball("Pusher", {-1, 0, -0.24f}, 0, false);
    rb(pusher).setIsKinematic(true);
    Object& ball = s.ball("Ball4", {0, 0, -0.24f});
    rb(ball).setRollsOnCloth(false);
    s.frames(1);
    for (int i = 1; i <= 20; ++i) {
        // Each frame gets a target 0.05 further on, which amounts to 2.5 units/s, and the last one
        // is exactly x = 0. The pusher must arrive there despite meeting the ball on the way.
        rb(pusher).movePosition({-1 + 0.05f * float(i), 0, -0.24f});
        s.frames(1);
    }
    EXPECT_NEAR(pusher.position().x, 0.0f, 1e-5f);
    EXPECT_GT(rb(ball).velocity().x, 1.0f);
}

TEST(PhysicsWorld, TemplatesStayOutAndTheirCopiesJoin) {
    Space s;
    Object& tmpl = s.ball("Ball", {0, 0, -0.24f}, 9, false);
    tmpl.setTemplate(true);
    // Set on the template after it was built, so finding 0.3 on the copy shows that the current
    // value is copied and not a default.
    rb(tmpl).setMass(0.3f);
    s.frames(1);
    // The ray runs straight through the template's position and must find nothing.
    EXPECT_FALSE(s.world.raycast({-2, 0, -0.24f}, {1, 0, 0}));
    Object& copy = s.engine.instantiate(tmpl, {3, 0, -0.24f}, Quat::identity());
    s.frames(1);
    auto hit = s.world.raycast({-2, 0, -0.24f}, {1, 0, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(&hit->object(), &copy);
    EXPECT_FLOAT_EQ(rb(copy).mass(), 0.3f);
    EXPECT_EQ(copy.getComponent<SphereCollider>()->material(), s.world.settings().ballMaterial());
}

TEST(PhysicsWorld, DisabledCollidersLeaveTheWorld) {
    Space s;
    Object& wall = s.box("bumper", {1, 0, -0.24f}, {0.5f, 4, 1});
    Object& a = s.ball("Ball8", {0, 0, -0.24f});
    rb(a).setRollsOnCloth(false);
    // At y = 1 the ray passes clear of the ball at y = 0 and can meet just the wall, which spans y
    // from -2 to 2.
    EXPECT_TRUE(s.world.raycast({-2, 1, -0.24f}, {1, 0, 0}));
    wall.getComponent<BoxCollider>()->setEnabled(false);
    EXPECT_FALSE(s.world.raycast({-2, 1, -0.24f}, {1, 0, 0}));
    rb(a).setVelocity({6, 0, 0});
    s.frames(10);
    // The wall's face is at 0.75, so a ball beyond 1 has gone through where it stood; 10 frames at
    // 6 units/s allow 1.2.
    EXPECT_GT(a.position().x, 1.0f);
    EXPECT_EQ(s.count("enter", "Ball8", "bumper"), 0);
    s.engine.destroy(wall);
    s.frames(2); // destroyed objects leave quietly
}

TEST(PhysicsWorld, ComponentsMadeBeforeTheWorldJoinAtItsFirstStep) {
    Engine engine;
    Object& o = engine.createObject("Ball1");
    o.setPosition({0, 0, -0.24f});
    o.addComponent<SphereCollider>().setRadius(0.24f);
    auto& body = o.addComponent<Rigidbody>();
    body.setRollsOnCloth(false);
    body.setVelocity({1, 0, 0});
    PhysicsWorld world;
    engine.addSystem(world);
    EXPECT_FALSE(world.raycast({-2, 0, -0.24f}, {1, 0, 0})); // not known yet
    engine.frame(0.02f);
    EXPECT_TRUE(world.raycast({-2, 0, -0.24f}, {1, 0, 0}));
    // The velocity was set before there was a world and still counts: one frame at 1 unit/s.
    EXPECT_NEAR(o.position().x, 0.02f, 1e-5f);
}

TEST(PhysicsWorld, OffsetAndScaledShapesAreWhereTheQueriesSayTheyAre) {
    Space s;
    // A rail whose box sits 1 unit to the side of its object, on an object scaled by 2.
    Object& rail = s.box("bumper", {0, 0, -0.24f}, {0.25f, 2, 0.5f});
    rail.setLocalScale({2, 2, 2});
    // The centre offset is scaled with the object: 1 becomes 2, and the half width of 0.125
    // becomes 0.25.
    rail.getComponent<BoxCollider>()->setCenter({1, 0, 0});
    auto hit = s.world.raycast({-3, 0.3f, -0.24f}, {1, 0, 0});
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 3 + 2 - 0.25f, 1e-4f); // face at x = 2 * (1 - 0.125)
    // A body made of two spheres: the contact names the sphere that touched.
    Object& pair = s.engine.createObject("Dumbbell");
    pair.setPosition({-2, 0, -0.24f});
    auto& front = pair.addComponent<SphereCollider>();
    front.setRadius(0.2f);
    front.setCenter({0.5f, 0, 0});
    auto& back = pair.addComponent<SphereCollider>();
    back.setRadius(0.2f);
    back.setCenter({-0.5f, 0, 0});
    front.setMaterial(s.world.settings().ballMaterial());
    back.setMaterial(s.world.settings().ballMaterial());
    auto& body = pair.addComponent<Rigidbody>();
    // With rotation frozen the front sphere stays ahead, so it is the one that must be named in
    // the contact.
    body.setConstraints(RigidbodyConstraints::FreezePositionZ | RigidbodyConstraints::FreezeRotation);
    body.setVelocity({4, 0, 0});
    std::vector<SeenEvent> log;
    pair.addComponent<BallKeeper>(&log).sleepsWhenSlow = false;
    // The front sphere's leading edge starts at -1.3 and the rail's face is at 1.75. Those 3.05
    // units take about 0.76 s at 4 units/s, some 39 frames, so 60 is enough.
    for (int i = 0; i < 60 && log.empty(); ++i)
        s.frames(1);
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log[0].collision.thisCollider, &front);
    EXPECT_EQ(log[0].other, "bumper");
    EXPECT_NEAR(log[0].collision.point.x, 1.75f, 0.03f);
    EXPECT_LT(body.velocity().x, 0.0f); // bounced off the offset rail
}

// Sits on the same ball as its keeper, so one contact goes to a handler that throws and to one
// that records.
class Throwing : public Component, public CollisionHandler {
public:
    void onCollisionEnter(const Collision&) override { throw std::runtime_error("boom"); }
};

TEST(PhysicsWorld, AFailingHandlerIsLoggedAndOthersStillHearOfTheContact) {
    Space s;
    std::vector<std::string> errors;
    int sink = log::addSink([&](log::Level level, std::string_view line) {
        if (level == log::Level::Error)
            errors.emplace_back(line);
    });
    // Quiet mode does not stop the sink from receiving the error, which the checks below depend
    // on.
    log::setQuiet(true);
    s.box("bumper", {1, 0, -0.24f}, {0.5f, 4, 1});
    Object& a = s.ball("Ball9", {0, 0, -0.24f});
    a.addComponent<Throwing>();
    rb(a).setVelocity({6, 0, 0});
    s.frames(10);
    // The sink writes to a local vector, so it has to go before the test returns. It is removed
    // ahead of the ASSERT below, which could leave the function early.
    log::removeSink(sink);
    log::setQuiet(false);
    EXPECT_EQ(s.count("enter", "Ball9", "bumper"), 1);
    ASSERT_FALSE(errors.empty());
    // The text of the exception has to reach the log line, not just the fact that a handler
    // failed.
    EXPECT_NE(errors[0].find("boom"), std::string::npos);
}

} // namespace
