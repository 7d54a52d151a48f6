// How the table plays, against real pool, printed as `name: value unit`:
//   pocket windows   how far off a pocket's centre line a straight-in ball may roll and still drop, at a
//                    slow, medium and fast arrival, and a ball rolled along the rail into a corner
//   breaks           balls potted per full-power break over many racks, scratches, cue-ball speed
//   contacts         object-ball departure off the exact line of centres for cuts of 0-80 degrees at
//                    three speeds, and a row of three touching balls
// Speeds in metres per second are at the ball's scale (a pool ball is 57.15 mm across).
#include "platform/core/log.h"
#include "table_fixture.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

using namespace zb;
using namespace zb::test;

namespace {

constexpr float kPi = 3.14159265f;

float unitsPerMetre() {
    return TablePhysics{}.unitsPerMetre;
}

// Rolling deceleration on the cloth (units/s^2).
float rollingDeceleration() {
    TablePhysics p;
    return p.rollingResistance * p.clothGravity;
}

Vec2 rotate(Vec2 v, float degrees) {
    float a = degrees * kDegToRad;
    return {v.x * std::cos(a) - v.y * std::sin(a), v.x * std::sin(a) + v.y * std::cos(a)};
}

bool potted(const TableFixture& t, const std::string& tag) {
    for (auto& e : t.events)
        if (e.kind == "trigger" && e.self == tag)
            return true;
    return false;
}

// A ball rolling (no slip) from `from` along `direction`, arriving `distance` later at `arrival`
// units/s; true when it drops within five seconds.
bool rollIn(Vec2 from, Vec2 direction, float distance, float arrival) {
    TableFixture t;
    float r = t.radius();
    t.addBall(5, from);
    t.keeper(5).sleepsWhenSlow = true;
    t.frame();
    float v0 = std::sqrt(arrival * arrival + 2 * rollingDeceleration() * distance);
    Vec2 d = direction.normalized();
    t.body(5).setVelocity({d.x * v0, d.y * v0, 0});
    // Rolling on a cloth behind the ball (+z): w = (down x v) / R with down = +z.
    t.body(5).setAngularVelocity(Vec3{-d.y * v0, d.x * v0, 0} * (1 / r) * -1.0f);
    for (int i = 0; i < 250 && !potted(t, "Ball5"); ++i)
        t.frame();
    return potted(t, "Ball5");
}

// The pocket of the fixture nearest a point, with the unit line from the field's centre toward it.
struct PocketLine {
    Vec2 centre, outward;
};

PocketLine pocketNear(const TableFixture& t, Vec2 near, Vec2 outward) {
    PocketLine best{};
    float bestDistance = 1e9f;
    for (auto* p : t.pockets) {
        float d = distance(p->position().xy(), near);
        if (d < bestDistance) {
            bestDistance = d;
            best.centre = p->position().xy();
        }
    }
    best.outward = outward.normalized();
    return best;
}

// Half-width (in ball diameters) of the window of lateral offsets around the pocket's centre line that
// drop, for balls rolled in along the line from `approach` units away.
float straightInWindow(PocketLine pocket, float approach, float arrival, float diameter) {
    Vec2 side = rotate(pocket.outward, 90);
    auto accepted = [&](float offset) {
        Vec2 from = pocket.centre - pocket.outward * approach + side * offset;
        return rollIn(from, pocket.outward, approach, arrival);
    };
    float half[2] = {0, 0};
    for (int s = 0; s < 2; ++s) {
        float sign = s == 0 ? 1.0f : -1.0f;
        float step = 0.01f * diameter;
        float offset = 0;
        while (offset < 2 * diameter && accepted(sign * (offset + step)))
            offset += step;
        half[s] = offset / diameter;
    }
    return (half[0] + half[1]) / 2;
}

void pocketWindows() {
    TableFixture probe;
    const auto& L = probe.layout();
    float diameter = 2 * probe.radius();
    PocketLine corner = pocketNear(probe, {L.left, L.top}, {-1, 1});
    PocketLine side = pocketNear(probe, {L.centerX(), L.top}, {0, 1});
    struct Speed {
        const char* name;
        float metresPerSecond;
    };
    const Speed speeds[] = {{"slow", 0.5f}, {"medium", 1.5f}, {"fast", 3.0f}};
    for (const Speed& s : speeds) {
        float v = s.metresPerSecond * unitsPerMetre();
        std::printf("pocket_corner_straight_in_%s: +-%.2f D\n", s.name,
                    straightInWindow(corner, 3.0f, v, diameter));
        std::printf("pocket_side_straight_in_%s: +-%.2f D\n", s.name,
                    straightInWindow(side, 2.0f, v, diameter));
    }
    // Along the rail into a corner: a ball frozen to the top rail rolled toward the corner pocket, turned
    // up to a few degrees into the rail or away from it; the window is the range of angles that drop.
    for (const Speed& s : speeds) {
        float v = s.metresPerSecond * unitsPerMetre();
        float r = probe.radius();
        Vec2 from{L.left + 4.0f, L.top - r - 0.002f};
        float lo = 0, hi = 0;
        for (float a = 0.1f; a <= 6.0f && rollIn(from, rotate({-1, 0}, -a), 4.0f, v); a += 0.1f)
            hi = a; // toward the rail
        for (float a = 0.1f; a <= 6.0f && rollIn(from, rotate({-1, 0}, a), 4.0f, v); a += 0.1f)
            lo = a; // away from it
        bool straight = rollIn(from, {-1, 0}, 4.0f, v);
        std::printf("pocket_corner_along_rail_%s: %s, %.1f deg into the rail to %.1f deg off it\n", s.name,
                    straight ? "drops" : "stays out", hi, lo);
    }
}

void breaks(int count) {
    TablePhysics physics;
    std::mt19937 random(2027);
    std::uniform_real_distribution<float> spread(-0.35f, 0.35f);
    int pots = 0, scratches = 0, dry = 0, most = 0;
    for (int b = 0; b < count; ++b) {
        TableFixture t;
        const auto& L = t.layout();
        Vec2 apex{L.centerX() + 2.2f, L.centerY()};
        // The cue ball anywhere in the break area behind the head string, aimed at the apex ball.
        Vec2 cue{L.centerX() - 2.71f + spread(random) * 0.5f, L.centerY() + spread(random) * 2};
        t.rack(apex, unsigned(b + 1), cue);
        t.frame();
        t.strike(0, apex - cue, 2.75f);
        t.runToRest(30);
        int n = 0;
        for (int ball = 1; ball <= 15; ++ball)
            n += !t.keeper(ball).ballActive;
        pots += n;
        dry += n == 0;
        most = std::max(most, n);
        scratches += !t.keeper(0).ballActive;
    }
    std::printf("break_balls_potted_per_break: %.2f balls (over %d breaks)\n", double(pots) / count, count);
    std::printf("break_dry_breaks: %.0f %%\n", 100.0 * dry / count);
    std::printf("break_most_potted: %d balls\n", most);
    std::printf("break_scratches: %.0f %%\n", 100.0 * scratches / count);
    float full = 2.75f / physics.ballMass / physics.unitsPerMetre;
    float weakestFull = 2.55f / physics.ballMass / physics.unitsPerMetre;
    float oneStep = 0.051f / physics.ballMass / physics.unitsPerMetre;
    std::printf("cue_ball_speed_full_power_strongest_cue: %.2f m/s\n", full);
    std::printf("cue_ball_speed_full_power_weakest_cue: %.2f m/s\n", weakestFull);
    std::printf("cue_ball_speed_one_power_step: %.3f m/s\n", oneStep);
}

// The object ball's departure off the exact line of centres: the cue ball is sent along a straight line
// past the object ball's centre at the offset that makes `cut`; the exact contact is where that line comes
// within 2R of the centre. Ball-ball friction off, so the exact departure is the line of centres itself.
float departureError(float cutDegrees, float metresPerSecond) {
    TablePhysics physics;
    physics.speedDependentBallFriction = false;
    physics.ballBallFriction = 0;
    TableFixture t{physics};
    const auto& L = t.layout();
    float r = t.radius();
    Vec2 object{L.centerX() + 1.0f, L.centerY()};
    float b = 2 * r * std::sin(cutDegrees * kDegToRad); // impact parameter
    Vec2 cue{object.x - 3.0f, object.y + b};
    t.addBall(0, cue);
    t.addBall(1, object);
    t.frame();
    t.strike(0, {1, 0}, metresPerSecond * physics.unitsPerMetre * physics.ballMass);
    for (int i = 0; i < 100; ++i) {
        t.frame();
        for (auto& e : t.events)
            if (e.kind == "enter" && e.self == "Ball1" && e.other == "CueBall") {
                Vec2 ghost{object.x - std::sqrt(4 * r * r - b * b), cue.y};
                Vec2 line = (object - ghost).normalized();
                Vec2 v = e.collision.velocity.xy().normalized();
                float c = std::clamp(dot(line, v), -1.0f, 1.0f);
                return std::acos(c) * 180 / kPi;
            }
    }
    return 180;
}

void contacts() {
    struct Speed {
        const char* name;
        float metresPerSecond;
    };
    const Speed speeds[] = {{"slow", 0.5f}, {"medium", 2.0f}, {"full_power", 12.5f}};
    for (const Speed& s : speeds) {
        float worst = 0;
        std::string row;
        for (int cut = 0; cut <= 80; cut += 10) {
            float e = departureError(float(cut), s.metresPerSecond);
            worst = std::max(worst, e);
            char cell[32];
            std::snprintf(cell, sizeof cell, "%s%d:%.3f", cut ? " " : "", cut, e);
            row += cell;
        }
        std::printf("departure_error_worst_%s: %.3f deg (cut:deg %s)\n", s.name, worst, row.c_str());
    }

    // A row of three touching balls, struck full along the row at 2 m/s: how the speed is passed on.
    TablePhysics physics;
    TableFixture t{physics};
    const auto& L = t.layout();
    float r = t.radius();
    Vec2 start{L.centerX() - 1.0f, L.centerY()};
    t.addBall(0, start);
    for (int k = 0; k < 3; ++k)
        t.addBall(k + 1, {start.x + 1.0f + 2 * r * float(k), start.y});
    t.frame();
    float v = 2.0f * physics.unitsPerMetre;
    t.body(0).setVelocity({v, 0, 0});
    float last = 0, first = 0, cueAfter = 0;
    bool seen = false;
    for (int i = 0; i < 6 && !seen; ++i) {
        t.frame();
        for (auto& e : t.events)
            if (e.kind == "enter" && e.self == "Ball3") {
                seen = true;
                last = e.collision.velocity.x; // as it leaves the row
            }
    }
    first = t.body(1).velocity().x;
    cueAfter = t.body(0).velocity().x;
    float middle = t.body(2).velocity().x;
    std::printf("row_of_three_last_ball: %.3f of the cue ball's speed\n", last / v);
    std::printf("row_of_three_others: cue %.3f, first %.3f, middle %.3f of the cue ball's speed\n",
                cueAfter / v, first / v, middle / v);
}

} // namespace

int main() {
    log::setQuiet(true);
    pocketWindows();
    breaks(60);
    contacts();
    return 0;
}
