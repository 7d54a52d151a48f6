#pragma once
// A pool table built the way the game's table scene builds it, for the physics tests and benchmarks.
//
// The table is the game's own (TableGeometry): cushion faces, jaws and pocket backs are boxes tagged
// "bumper", the drops are trigger spheres tagged "Pot" in the pocket holes, balls are tagged "CueBall" and
// "Ball1".."Ball15" (cue ball on layer 8, object balls on layer 9, cushions on layer 10). Balls sit at
// depth -0.24, just in front of the cloth.
#include "platform/core/engine.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/collision_handler.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"
#include "platform/physics/table_geometry.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace zb::test {

// The playing field inside the cushion noses, as read from the geometry.
struct TableLayout {
    float left = 0, right = 0, bottom = 0, top = 0;
    float ballZ = -0.24f;
    float centerX() const { return (left + right) / 2; }
    float centerY() const { return (bottom + top) / 2; }
};

inline constexpr int kCueLayer = 8;
inline constexpr int kBallLayer = 9;
inline constexpr int kWallLayer = 10;
inline constexpr int kTravelLayer = 11;

// One event as a ball saw it.
struct SeenEvent {
    std::uint64_t step = 0;
    std::string kind; // "enter", "exit", "trigger"
    std::string self, other;
    zb::Collision collision;
};

// What the game's per-ball component does with the physics: put slow balls to sleep (squared speed below
// 0.05, angular speed below 0.25), record contacts, and take potted balls out of play.
class BallKeeper : public Component, public CollisionHandler {
public:
    explicit BallKeeper(std::vector<SeenEvent>* log) : log_(log) {}
    bool ballActive = true;
    bool sleepsWhenSlow = true;

    void onCollisionEnter(const Collision& c) override;
    void onCollisionExit(const Collision& c) override;
    void onTriggerEnter(Collider& other) override;

protected:
    void awake() override { body_ = object().getComponent<Rigidbody>(); }
    void update() override;

private:
    std::vector<SeenEvent>* log_;
    Rigidbody* body_ = nullptr;
};

class TableFixture {
public:
    explicit TableFixture(const TablePhysics& settings = {}, const TableGeometry& geometry = {});
    ~TableFixture();

    PhysicsWorld& world() { return *world_; }
    Engine& engine() { return *engine_; }
    const TableLayout& layout() const { return layout_; }
    const TableGeometry& geometry() const { return geometry_; }
    float radius() const { return settings_.ballRadius; }

    // A ball at (x, y); number 0 is the cue ball.
    Object& addBall(int number, Vec2 at);
    // The cue ball at `cue` and the fifteen balls racked from `apex` toward +x, slots drawn with `seed`.
    void rack(Vec2 apex, unsigned seed, Vec2 cue);
    Object* ball(int number) const { return balls_[std::size_t(number)]; }
    Rigidbody& body(int number) const { return *balls_[std::size_t(number)]->getComponent<Rigidbody>(); }
    BallKeeper& keeper(int number) const { return *balls_[std::size_t(number)]->getComponent<BallKeeper>(); }

    // An impulse on a ball's centre plus `offset` (the striking point), as the shot controller does it.
    void strike(int number, Vec2 direction, float impulse, Vec3 offset = {});
    // One engine frame of 0.02 s (one physics step).
    void frame();
    // Frames until every ball in play sleeps, or `maxSeconds` pass; returns the seconds it took (or -1).
    float runToRest(float maxSeconds);
    bool allInPlayAsleep() const;
    // Every ball in play at exact rest, as the end-of-shot check sees it.
    bool allInPlayAtRest() const;

    float kineticEnergy() const;
    // True when a ball in play has left the cushion rectangle by more than `tolerance`.
    bool anyBallOffTable(float tolerance = 0.02f) const;
    // Deepest overlap between two balls in play.
    float deepestBallOverlap() const;

    std::vector<SeenEvent> events;
    std::vector<Object*> cushions, pockets;

private:
    void addWall(const TableWall& wall);
    void addPocket(Vec2 center, float radius);

    TablePhysics settings_;
    TableGeometry geometry_;
    TableLayout layout_;
    std::unique_ptr<PhysicsWorld> world_;
    std::unique_ptr<Engine> engine_;
    std::array<Object*, 16> balls_{};
};

} // namespace zb::test
