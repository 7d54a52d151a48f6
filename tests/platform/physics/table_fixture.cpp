/*
 * Builds a pool table in a physics world, then drives it and measures it for the tests. The
 * constructor joins world and engine and lays out walls and pocket triggers; tests then add balls,
 * strike them and advance by frames. Each ball carries a BallKeeper that appends to the fixture's
 * shared event log and clears `ballActive` when the ball enters a trigger. The rest, energy,
 * bounds and overlap checks skip balls so cleared, as well as numbers that were not added.
 */
#include "table_fixture.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace zb::test {

void BallKeeper::onCollisionEnter(const Collision& c) {
    log_->push_back(
        {object().engine().time().physicsStepCount, "enter", object().tag(), c.object().tag(), c});
}

void BallKeeper::onCollisionExit(const Collision& c) {
    log_->push_back({object().engine().time().physicsStepCount, "exit", object().tag(), c.object().tag(), c});
}

// Logs before the guard, so a ball that is already potted still records later triggers. The other
// object's tag is not checked: entering any trigger pots the ball.
void BallKeeper::onTriggerEnter(Collider& other) {
    log_->push_back(
        {object().engine().time().physicsStepCount, "trigger", object().tag(), other.object().tag(), {}});
    if (!ballActive || !body_)
        return;
    // Pot: out of play, free of the table's plane, dropping away from it.
    ballActive = false;
    body_->setVelocity({});
    // The depth freeze set in addBall must go before the push along +z, or the ball would be held
    // in the table's plane.
    body_->setConstraints(RigidbodyConstraints::None);
    body_->setVelocity({0, 0, 5});
}

void BallKeeper::update() {
    if (!ballActive || !sleepsWhenSlow || !body_)
        return;
    // The first limit is on squared speed, about 0.22 units per second, the second on plain
    // angular speed. Both must hold, so a ball spinning on the spot stays awake.
    if (body_->velocity().sqrLength() < 0.05f && body_->angularVelocity().length() < 0.25f)
        body_->sleep();
}

TableFixture::TableFixture(const TablePhysics& settings, const TableGeometry& geometry)
    : settings_(settings), geometry_(geometry) {
    layout_.left = geometry.min().x;
    layout_.right = geometry.max().x;
    layout_.bottom = geometry.min().y;
    layout_.top = geometry.max().y;
    layout_.ballZ = geometry.ballZ;
    world_ = std::make_unique<PhysicsWorld>(settings);
    engine_ = std::make_unique<Engine>();
    engine_->addSystem(*world_);
    Engine::setLayerName(kCueLayer, "CueBall");
    Engine::setLayerName(kBallLayer, "Ball");
    Engine::setLayerName(kWallLayer, "Wall");
    Engine::setLayerName(kTravelLayer, "CueTravel");
    // On its travel layer the cue ball passes object balls (the shot controller moves it to the contact).
    world_->ignoreLayerCollision(kTravelLayer, kBallLayer);
    for (const TableWall& w : geometry.walls())
        addWall(w);
    // Keeps the geometry's order, so `pockets[i]` matches `geometry.pocket(i)`; the shot tests
    // index by it.
    for (int i = 0; i < 6; ++i)
        addPocket(geometry.pocket(i).holeCentre, geometry.fallTriggerRadius(i));
}

TableFixture::~TableFixture() {
    engine_.reset(); // the components leave the world first
    world_.reset();
}

void TableFixture::addWall(const TableWall& w) {
    const float kDepth = geometry_.cushionDepth;
    Vec2 along = w.b - w.a;
    float length = along.length();
    Vec2 u = along / length;
    // The line from a to b is the playing face, so the box is shifted half its depth to the right
    // of that direction. For a (0, 0), b (2, 0) and depth 1 the centre is (1, -0.5). A wall listed
    // the other way round would stick out into the field.
    Vec2 mid = (w.a + w.b) * 0.5f + Vec2{u.y, -u.x} * (kDepth / 2);
    Object& o = engine_->createObject(w.pocketBack ? "PocketBack" : "Cushion");
    o.setTag(w.pocketBack ? "Pot" : "bumper"); // the back of a pocket belongs to the pocket
    o.setLayer(kWallLayer);
    o.setPosition({mid.x, mid.y, layout_.ballZ});
    o.setRotation(Quat::euler(0, 0, std::atan2(u.y, u.x) * kRadToDeg));
    auto& box = o.addComponent<BoxCollider>();
    box.setSize({length, kDepth, geometry_.cushionHeight});
    box.setMaterial(settings_.cushionMaterial());
    // Holds the pocket backs too, not just the cushions.
    cushions.push_back(&o);
}

void TableFixture::addPocket(Vec2 center, float radius) {
    Object& o = engine_->createObject("Pocket");
    o.setTag("Pot");
    // Centred at ball depth, so the plane of the ball centres cuts the trigger at its full radius.
    o.setPosition({center.x, center.y, layout_.ballZ});
    auto& s = o.addComponent<SphereCollider>();
    s.setRadius(radius);
    s.setIsTrigger(true);
    pockets.push_back(&o);
}

// Numbers run from 0 to 15. Adding one twice replaces the tracked pointer but leaves the first
// object in the world.
Object& TableFixture::addBall(int number, Vec2 at) {
    Object& o = engine_->createObject(number == 0 ? "CueBall" : "Ball(Clone)");
    o.setTag(number == 0 ? "CueBall" : "Ball" + std::to_string(number));
    o.setLayer(number == 0 ? kCueLayer : kBallLayer);
    o.setPosition({at.x, at.y, layout_.ballZ});
    auto& sphere = o.addComponent<SphereCollider>();
    sphere.setRadius(settings_.ballRadius);
    sphere.setMaterial(settings_.ballMaterial());
    auto& rb = o.addComponent<Rigidbody>();
    rb.setMass(settings_.ballMass);
    rb.setDrag(0);
    rb.setAngularDrag(0);
    rb.setConstraints(RigidbodyConstraints::FreezePositionZ);
    rb.setMaxAngularVelocity(settings_.ballMaxAngularVelocity);
    // Added after the Rigidbody, which the keeper looks up in awake().
    o.addComponent<BallKeeper>(&events);
    balls_[std::size_t(number)] = &o;
    return o;
}

void TableFixture::rack(Vec2 apex, unsigned seed, Vec2 cue) {
    addBall(0, cue);
    // The rack owner's slot table: (row, place in row), consumed while racking.
    std::vector<int> rows{0, 1, 1, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 4, 2};
    std::vector<int> places{0, 0, 1, 0, 2, 0, 1, 2, 3, 1, 2, 3, 0, 4, 1};
    std::mt19937 random(seed);
    float r = settings_.ballRadius, space = 1.03f;
    for (int n = 15; n >= 1; --n) {
        // Balls 15 to 10 cannot draw the last four slots left, and balls 9 to 2 cannot draw the
        // last one. So ball 1 always gets the final entry, row 2 place 1, in the middle of the
        // rack.
        int k = n >= 10 ? 4 : 1;
        int last = int(rows.size()) - k - 1;
        int i = last > 0 ? std::uniform_int_distribution<int>(0, last)(random) : 0;
        // Overrides the draw but does not skip it: the generator has already advanced, and leaving
        // the draw out would change the rack of every seed.
        if (n == 14 || n == 15)
            i = 6;
        int X = rows[std::size_t(i)], Y = places[std::size_t(i)];
        rows.erase(rows.begin() + i);
        places.erase(places.begin() + i);
        // Rows are 1.854 r apart and neighbours in a row 2.06 r, so no two balls touch at the
        // start.
        addBall(n,
                {apex.x + 2 * 0.9f * r * space * float(X), apex.y + r * float(X) - 2 * r * space * float(Y)});
    }
}

void TableFixture::strike(int number, Vec2 direction, float impulse, Vec3 offset) {
    Rigidbody& rb = body(number);
    Vec2 d = direction.normalized();
    Vec3 j{d.x * impulse, d.y * impulse, 0};
    // Clears linear motion only, so any spin the ball already has is kept.
    rb.setVelocity({});
    rb.addForceAtPosition(j, ball(number)->position() + offset, ForceMode::Impulse);
}

void TableFixture::frame() {
    engine_->frame(engine_->time().fixedDeltaTime);
}

bool TableFixture::allInPlayAsleep() const {
    for (auto* b : balls_)
        if (b && b->getComponent<BallKeeper>()->ballActive && !b->getComponent<Rigidbody>()->isSleeping())
            return false;
    return true;
}

bool TableFixture::allInPlayAtRest() const {
    for (auto* b : balls_)
        if (b && b->getComponent<BallKeeper>()->ballActive) {
            auto* rb = b->getComponent<Rigidbody>();
            if (!approxEqual(rb->velocity(), {}) || !approxEqual(rb->angularVelocity(), {}))
                return false;
        }
    return true;
}

float TableFixture::runToRest(float maxSeconds) {
    // Rounds up to whole steps: 5 s at 0.02 s is 250 frames. The check follows each frame, so
    // success returns at least one step.
    int frames = int(std::ceil(maxSeconds / engine_->time().fixedDeltaTime));
    for (int i = 1; i <= frames; ++i) {
        frame();
        if (allInPlayAsleep() && allInPlayAtRest())
            return float(i) * engine_->time().fixedDeltaTime;
    }
    return -1;
}

// Leaving potted balls out matters to the energy tests: the push they get on dropping would look
// like a gain.
float TableFixture::kineticEnergy() const {
    float e = 0;
    for (auto* b : balls_)
        if (b && b->getComponent<BallKeeper>()->ballActive)
            e += b->getComponent<Rigidbody>()->kineticEnergy();
    return e;
}

bool TableFixture::anyBallOffTable(float tolerance) const {
    const auto& L = layout_;
    float r = settings_.ballRadius;
    for (auto* b : balls_) {
        if (!b || !b->getComponent<BallKeeper>()->ballActive)
            continue;
        Vec3 p = b->position();
        bool inMouth = false; // pocket throats reach beyond the cushion line
        for (const TablePocket& pocket : geometry_.pockets())
            if (distance(p.xy(), pocket.holeCentre) < pocket.holeRadius + 2 * r)
                inMouth = true;
        if (inMouth)
            continue;
        // Compares centres, so the limits are the cushion lines moved in by one radius, then
        // relaxed by the tolerance.
        if (p.x < L.left + r - tolerance || p.x > L.right - r + tolerance || p.y < L.bottom + r - tolerance ||
            p.y > L.top - r + tolerance)
            return true;
    }
    return false;
}

float TableFixture::deepestBallOverlap() const {
    // Starting at 0 means separated pairs, which give negative values, never show. With r 0.24,
    // centres 0.47 apart give 0.01.
    float deepest = 0;
    float r = settings_.ballRadius;
    for (std::size_t i = 0; i < balls_.size(); ++i)
        for (std::size_t j = i + 1; j < balls_.size(); ++j) {
            Object* a = balls_[i];
            Object* b = balls_[j];
            if (!a || !b || !a->getComponent<BallKeeper>()->ballActive ||
                !b->getComponent<BallKeeper>()->ballActive)
                continue;
            deepest = std::max(deepest, 2 * r - distance(a->position(), b->position()));
        }
    return deepest;
}

} // namespace zb::test
