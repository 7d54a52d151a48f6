#pragma once
// A table scene ("3.Solo" or "4.Online") on the headless engine with real physics, and the moves a test
// or a scripted player makes on it: waiting for the shot to be ready, aiming the cue, and striking through
// the same shot request the power bar sets.
#include "platform/core/engine.h"
#include "platform/physics/physics_world.h"

#include <cstdint>
#include <functional>
#include <memory>

class BallsManager;
class CardsManager;
class GameController;
class ShotController;
class Solo_CueController;
class CueController;
class RedCards;
namespace zb {
class Object;
}

class TableFixture {
public:
    // Builds the scene with the racks and the deal of this seed. `physics` may tune the world first.
    explicit TableFixture(bool solo, std::uint64_t seed = 1,
                          std::function<void(zb::TablePhysics&)> physics = {});
    TableFixture(const TableFixture&) = delete;
    TableFixture& operator=(const TableFixture&) = delete;

    zb::Engine engine;
    std::unique_ptr<zb::PhysicsWorld> world;
    // Seconds of one headless frame (large: the physics still steps at its own rate, 8 steps a frame).
    float frameStep = 0.16f;

    void run(float seconds);
    // Runs frames until `done` holds; false when `maxSeconds` passed first.
    bool runUntil(const std::function<bool()>& done, float maxSeconds);
    // Until the first (or next) shot's controls are up.
    bool waitReady(float maxSeconds = 30);
    // Until the shot struck last has been judged.
    bool waitJudged(float maxSeconds = 90);

    GameController& game() const;
    ShotController& controller() const;
    // The two-player table's shot controller (the fixture of a solo table has none).
    CueController& twoPlayerController() const;
    BallsManager& registry() const;
    CardsManager& cards() const;
    RedCards& redCards() const;
    zb::Object& ball(int number) const;

    // Turns the cue so the stroke goes from the cue ball toward `target` (table plane).
    void aimAt(zb::Vec3 target);
    // The shot request of the power bar: steps, spin offset, then startShoot.
    void strike(zb::Vec3 target, int steps, zb::Vec3 spin = {});
    // Moves a ball (at rest, in play) to a place on the cloth.
    void place(int number, zb::Vec3 position);
    // Takes every object ball but the listed ones off the cloth (parked far away, out of play).
    void clearTableExcept(std::initializer_list<int> keep);
    // Whether ball n is in play.
    bool inPlay(int number) const;
};
