#include "tests/table/scripted_player.h"

#include "app/scenes/table_scene.h"
#include "game/card_deck.h"
#include "game/game_manager.h"
#include "match/game_controller.h"
#include "match/red_cards.h"
#include "platform/core/object.h"
#include "table/cue_controller.h"
#include "table/shot_controller.h"
#include "tests/table/table_fixture.h"

#include <cmath>
#include <vector>

namespace {

constexpr float R = TableLayout::kBallRadius;

// Distance from p to the segment a-b in the table plane.
float segmentDistance(zb::Vec2 p, zb::Vec2 a, zb::Vec2 b) {
    zb::Vec2 ab = b - a;
    float len = ab.sqrLength();
    float k = len > 0 ? std::clamp(dot(p - a, ab) / len, 0.0f, 1.0f) : 0;
    return distance(p, a + ab * k);
}

// Cue-ball speed (units/s) that sends the object ball `toPocket` units to arrive at a firm walking pace,
// after the cue ball rolled `toBall` units: rolling loses v^2 = 2 a d on the way, a sliding ball keeps
// 5/7 of its speed once it rolls, and the hit passes on cos(cut) of it.
float cueSpeedToPot(float toBall, float toPocket, float cutDegrees) {
    constexpr float kRollingDeceleration = 0.82f; // units/s^2 (rolling resistance 0.01 of g)
    constexpr float kArrival = 6.0f;              // units/s at the pocket (0.7 m/s)
    float object = 1.4f * std::sqrt(kArrival * kArrival + 2 * kRollingDeceleration * toPocket);
    float hit = object / (0.975f * std::max(std::cos(cutDegrees * zb::kDegToRad), 0.3f));
    return 1.4f * std::sqrt(hit * hit / 1.96f + 2 * kRollingDeceleration * toBall);
}

// Power steps giving that speed with the cue in use (the strike's impulse is steps x k, v = impulse / m).
int stepsFor(const TableFixture& t, float speed) {
    float k = (float(GameManager::Instance().qPower) + 1) * 0.001f + 0.05f;
    float impulse = speed * t.world->settings().ballMass;
    return std::clamp(int(std::lround(impulse / k)), 1, 50);
}

} // namespace

ScriptedPlayer::Shot ScriptedPlayer::plan(const TableFixture& t) {
    GameController& g = t.game();
    zb::Vec2 cue = t.controller().object().position().xy();
    // The shooter's hand and joker right (the opponent's on its turn at the two-player table).
    bool solo = GameManager::Instance().Solo;
    bool local = solo || !g.onlineCuecontrol || g.onlineCuecontrol->IsLocalPlayer();
    CardDeck* hand = solo ? g.SoloDeck : local ? g.LeftDeck : g.RightDeck;
    bool jokerRight = local ? g.P1firstBallPot : g.P2firstBallPot;
    std::vector<int> targets;
    if (hand)
        for (int rank : hand->GetListNumber())
            if (t.inPlay(rank))
                targets.push_back(rank);
    if (targets.empty() && jokerRight)
        for (int j : {14, 15})
            if (t.inPlay(j))
                targets.push_back(j);
    std::vector<zb::Vec2> others;
    for (int n = 1; n <= 15; ++n)
        if (t.inPlay(n))
            others.push_back(t.ball(n).position().xy());

    Shot best;
    float bestScore = 1e9f;
    for (int n : targets) {
        zb::Vec2 o = t.ball(n).position().xy();
        for (int p = 0; p < 6; ++p) {
            zb::Vec2 pocket = TableLayout::PocketCentre(p).xy();
            zb::Vec2 u = (pocket - o).normalized();
            zb::Vec2 ghost = o - u * (2 * R);
            zb::Vec2 travel = ghost - cue;
            float cut = std::acos(std::clamp(dot(travel.normalized(), u), -1.0f, 1.0f)) * zb::kRadToDeg;
            if (cut > 65 || travel.length() < 0.05f)
                continue;
            bool clear = true;
            for (zb::Vec2 b : others) {
                if (distance(b, o) < 1e-3f)
                    continue;
                if (segmentDistance(b, cue, ghost) < 2 * R || segmentDistance(b, o, pocket) < 2 * R) {
                    clear = false;
                    break;
                }
            }
            if (!clear)
                continue;
            float score = cut * 0.05f + travel.length() + distance(o, pocket);
            if (score < bestScore) {
                bestScore = score;
                best.target = n;
                best.pocket = p;
                best.aimPoint = {ghost.x, ghost.y, TableLayout::kBallZ};
                best.steps = stepsFor(t, cueSpeedToPot(travel.length(), distance(o, pocket), cut));
            }
        }
    }
    if (best.pocket >= 0)
        return best;
    // Nothing pottable: hit the nearest ball of the hand (or any ball) firmly.
    float nearest = 1e9f;
    const std::vector<int>& pool = targets;
    std::vector<int> any;
    for (int n = 1; n <= 15; ++n)
        if (t.inPlay(n))
            any.push_back(n);
    for (int n : pool.empty() ? any : pool) {
        float d = distance(t.ball(n).position().xy(), cue);
        if (d < nearest) {
            nearest = d;
            best.target = n;
            best.aimPoint = t.ball(n).position();
        }
    }
    best.steps = stepsFor(t, 25); // a firm hit, about 3 m/s
    if (nearest == 1e9f)
        best.aimPoint = TableLayout::kFieldCentre;
    return best;
}

ScriptedPlayer::Shot ScriptedPlayer::play(TableFixture& t) {
    Shot s = plan(t);
    zb::Vec3 from = t.controller().object().position();
    zb::Vec2 d = (s.aimPoint - from).xy();
    std::normal_distribution<float> noise(0, aimNoiseDegrees);
    float a = std::atan2(d.y, d.x) + noise(rng_) * zb::kDegToRad;
    zb::Vec3 aim{from.x + std::cos(a) * 3, from.y + std::sin(a) * 3, from.z};
    t.strike(aim, s.steps);
    return s;
}

SoloMatchRun PlaySoloMatch(TableFixture& t, ScriptedPlayer& player,
                           const std::function<void(const SoloMatchRun&)>& beforeShot,
                           const std::function<void(const SoloMatchRun&)>& afterJudged, int maxShots) {
    SoloMatchRun m;
    GameController& g = t.game();
    GameManager& gm = GameManager::Instance();
    auto settled = [&] {
        return !g.result.empty() ||
               (t.controller().controlsShown && t.redCards().cardsDealt == g.RedCardCount &&
                !t.redCards().presenting() &&
                g.CardsLeftCount == g.SoloDeck->Count() + (g.P1firstBallPot ? 1 : 0));
    };
    while (m.shots < maxShots && g.result.empty()) {
        if (!t.runUntil(settled, 60)) {
            m.stuck = true;
            break;
        }
        if (!g.result.empty())
            break;
        if (beforeShot)
            beforeShot(m);
        std::size_t potted = gm.CurrentPottedBalls.size();
        player.play(t);
        ++m.shots;
        if (!t.waitJudged(120)) {
            m.stuck = true;
            break;
        }
        if (!g.lastJudged.message.empty())
            ++m.fouls;
        m.pots += int(gm.CurrentPottedBalls.size() - potted);
        if (afterJudged)
            afterJudged(m);
        if (gm.iWon || gm.iLost || !g.CheckSoloGameTimerAlive())
            t.runUntil([&] { return !g.result.empty(); }, 30);
    }
    m.result = g.result;
    return m;
}
