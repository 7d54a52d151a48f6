/*
 * Follows a single ball from play to pocket and judges what its contacts mean for the shot.
 * Collisions set sound volumes and record first contact and cushion hits with the referee.
 * Entering a pocket sorts the ball into cue ball, joker or numbered ball, updates the fault and
 * pot state, and takes it out of play through one of the Disable methods. These let it fall for
 * DisableMeshTime, then hide and park it, and FunnleController later releases numbered balls into
 * the net. ballActive guards the whole path, since a ball that is out of play cannot be potted
 * again.
 */
#include "table/lock_z_position.h"

#include "audio/table_sounds.h"
#include "game/balls_manager.h"
#include "game/card_deck.h"
#include "game/cards_manager.h"
#include "game/game_manager.h"
#include "game/static_string.h"
#include "match/game_controller.h"
#include "match/joker_flip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/clone_map.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"
#include "platform/render/renderer.h"
#include "table/aiming/ball_focus_circle.h"
#include "table/cue_controller.h"
#include "table/fake_shadow_controller.h"
#include "table/funnle_controller.h"

#include <algorithm>
#include <cmath>

namespace {

// Used with "Ball" to match both "CueBall" and numbered tags such as "Ball7".
bool contains(const std::string& s, std::string_view part) {
    return s.find(part) != std::string::npos;
}

float speedSum(zb::Vec3 v) {
    // Adds the sizes of the components instead of taking the length, so (3, -4, 0) gives 7, not 5.
    return std::abs(v.x) + std::abs(v.y) + std::abs(v.z);
}

bool handHolds(const CardDeck* hand, int n) {
    if (!hand)
        return false;
    auto ranks = hand->GetListNumber();
    return std::find(ranks.begin(), ranks.end(), n) != ranks.end();
}

// The joker right step of a legal pot: the first one turns the shooter's joker card face up.
void takeJokerRight(bool& right, JokerFlip* card, const std::function<void()>& count) {
    // An existing right is left alone, so later pots neither flip the card nor count again. The
    // right is granted even when no card is found; the count runs only if a card is really turned.
    if (right)
        return;
    right = true;
    if (card && !card->Face) {
        card->Face = true;
        card->Flip();
        count();
    }
}

JokerFlip* jokerOf(zb::Object* card) {
    return card ? card->getComponent<JokerFlip>() : nullptr;
}

} // namespace

void LockZPosition::awake() {
    if (!rigid)
        rigid = object().getComponent<zb::Rigidbody>();
    if (audioSources.empty())
        audioSources = object().getComponents<zb::AudioSource>();
    if (BallsManager::Instance)
        DropMaterial = BallsManager::Instance->NETMAT;
}

void LockZPosition::onCloned(const zb::CloneMap& map) {
    // The rack's balls are clones of one template, so these pointers go through the clone map
    // instead of staying on the template's components.
    rigid = map.remap(rigid);
    for (auto*& source : audioSources)
        source = map.remap(source);
}

void LockZPosition::update() {
    if (!rigid)
        return;
    zb::Vec3 v = rigid->velocity();
    float w = rigid->angularVelocity().length();
    // minVelocity is compared with the squared speed, so a limit of 0.01 would mean a speed of
    // 0.1. The angular limit is compared with the plain length.
    bool slow = v.sqrLength() < minVelocity && w < minAngularVelocity;
    BallsManager* registry = BallsManager::Instance;
    // Between the strike and the physics step that applies it the ball still reads as resting.
    bool strikePending =
        registry && registry->BALLS_IN_MOTION && engine().time().physicsStepCount <= registry->strikeStep;
    if (ballActive && slow && !strikePending && !rigid->isSleeping())
        rigid->sleep();
    // enableAudio is false while the ball rolls in the net. Setting it once the ball slows down
    // makes this stop run a single time for each roll.
    if (MovedOnNet && !enableAudio && slow) {
        if (audioSources.size() > 3 && audioSources[3])
            audioSources[3]->stop();
        enableAudio = true;
    }
}

void LockZPosition::playSource(int index, float volume) {
    // The voice pool plays them under the sound settings (and only once each).
    static constexpr const char* kNames[] = {"ballClick", "pocketDrop", "cushionKnock"};
    if (index >= 0 && index < 3)
        TableSounds::Play(kNames[index], volume);
}

void LockZPosition::StartNetMovingSound() {
    MovedOnNet = true;
    // Both flags are set even when effects are off, so update still sees the roll through to its
    // end.
    enableAudio = false;
    zb::AudioSource* roll = audioSources.size() > 3 ? audioSources[3] : nullptr;
    if (roll && TableSounds::EffectsOn()) {
        roll->setVolume(TableSounds::EffectsVolume());
        roll->play();
    }
}

void LockZPosition::onCollisionEnter(const zb::Collision& collision) {
    const std::string& own = object().tag();
    const std::string& other = collision.object().tag();
    bool ownBall = contains(own, "Ball");
    // The volume grows with impact speed: (4, -2, 0) sums to 6 and gives 0.75.
    if (ownBall && other == "bumper")
        playSource(2, 0.125f * speedSum(collision.velocityBefore));
    if (ownBall && contains(other, "Ball")) {
        // In play, the slower of the two balls sets the volume, so speed sums of 6 and 2 give 0.2.
        // Out of play, the click has a fixed volume and a flag keeps it from repeating.
        if (ballActive) {
            playSource(0,
                       std::min(speedSum(collision.velocityBefore), speedSum(collision.otherVelocityBefore)) /
                           10);
        } else if (!ballInactivePlayedAudio) {
            playSource(0, 0.6f);
            ballInactivePlayedAudio = true;
        }
    }
    GameController* g = GameController::Instance;
    if (!g)
        return;
    // Cushion contacts count only once the cue ball has touched another ball.
    if (g->FirstBallTouched && ownBall && other == "bumper")
        g->BallTouchedBand += 1;
    if (own == "CueBall") {
        // Only the first ball hit in a shot is recorded; later contacts leave ballNumber and the
        // joker flag as they are.
        if (contains(other, "Ball") && other != "CueBall" && !g->FirstBallTouched) {
            g->FirstBallTouched = true;
            ballNumber = BallsManager::BallNumberFromTag(other);
            if (ballNumber == 14 || ballNumber == 15)
                g->isJokerTouched = true;
        }
    } else if (ownBall && other == "bumper") {
        // Each object ball is listed once by its tag, however often it meets a cushion.
        auto& list = g->BallTouchBeforeStrike;
        if (std::find(list.begin(), list.end(), own) == list.end())
            list.push_back(own);
    }
}

void LockZPosition::onTriggerEnter(zb::Collider&) {
    // A ball already out of play (falling through its pocket) is not potted twice.
    if (!ballActive)
        return;
    // Stops the ball's travel across the table; the Disable methods then give it a drop velocity.
    if (rigid)
        rigid->setVelocity({});
    playSource(1, 1.0f);
    GameController* g = GameController::Instance;
    // A pot counts as a cushion contact too, whichever ball it is.
    if (g)
        g->BallTouchedBand += 1;
    const std::string tag = object().tag();
    if (tag == "CueBall") {
        cueBallPot();
        return;
    }
    int n = BallsManager::BallNumberFromTag(tag);
    // Jokers skip the hand checks because their pot is judged by the shooter's joker right, not by
    // a rank in hand.
    if (n == 14 || n == 15) {
        jokerPot(n);
        return;
    }
    if (GameManager::Instance().Solo)
        soloHandCheck(n);
    else
        twoHandCheck(n);
    DisableBall(tag);
}

void LockZPosition::cueBallPot() {
    if (GameController* g = GameController::Instance) {
        g->PickUpMessage = StaticString::potedCueBall;
        // Overwrites an earlier fault message, while the other pots write theirs only when none is
        // set. The cue ball's message therefore stands whichever ball dropped first.
        g->FaultMessage = StaticString::potedCueBall;
        g->WasFault = true;
        g->JokerDroppedCount = 0;
    }
    DisableWhiteBall();
}

void LockZPosition::jokerPot(int n) {
    GameController* g = GameController::Instance;
    if (g) {
        g->JokerPoted.push_back(n);
        g->isJokeerDropped = true;
    }
    // Done before the referee is tested, so the joker leaves play even when there is none.
    DisableJokerBall();
    if (!g)
        return;
    bool solo = GameManager::Instance().Solo;
    // Solo play and a table without a controller both count as the player's own shot.
    bool local = solo || !g->onlineCuecontrol || g->onlineCuecontrol->IsLocalPlayer();
    bool right = local ? g->P1firstBallPot : g->P2firstBallPot;
    if (right) {
        g->JokerDroppedCount += 1;
        g->ValidPot = true;
        if (solo)
            g->PlayJokerPriase();
        else if (!local && GameManager::Instance().OppBot)
            AI_SimuleHook::aijokerpotted += 1;
    } else {
        if (g->FaultMessage.empty())
            g->FaultMessage = StaticString::noLicsense;
        g->JokerDroppedCount = 0;
        g->WasFault = true;
    }
}

void LockZPosition::soloHandCheck(int n) {
    GameController* g = GameController::Instance;
    if (!g)
        return;
    g->JokerDroppedCount = 0;
    // A ball outside the hand is a fault, but only the first reason is kept as the message.
    if (!handHolds(g->SoloDeck, n)) {
        g->WasFault = true;
        if (g->FaultMessage.empty())
            g->FaultMessage = StaticString::wrongNumber;
        return;
    }
    // After a fault, a matching ball earns neither the joker right nor a valid pot.
    if (g->WasFault)
        return;
    JokerFlip* card = jokerOf(g->JokerCard);
    if (!card && CardsManager::Instance)
        card = CardsManager::Instance->SoloJoker;
    takeJokerRight(g->P1firstBallPot, card, [g] { g->UpdateLeftCount(false); });
    g->ValidPot = true;
}

void LockZPosition::twoHandCheck(int n) {
    GameController* g = GameController::Instance;
    if (!g)
        return;
    GameManager& gm = GameManager::Instance();
    bool local = !g->onlineCuecontrol || g->onlineCuecontrol->IsLocalPlayer();
    // Hands and lists are seen from the shooter's side. If the opponent pots a 7 that both sides
    // hold, it goes into the right list as its own and into the left list as the other hand's.
    CardDeck* own = local ? g->LeftDeck : g->RightDeck;
    CardDeck* otherHand = local ? g->RightDeck : g->LeftDeck;
    auto& ownList = local ? gm.L_CurrentPottedBalls : gm.R_CurrentPottedBalls;
    auto& otherList = local ? gm.R_CurrentPottedBalls : gm.L_CurrentPottedBalls;
    if (handHolds(own, n)) {
        // The rank is recorded even after a fault, so it still leaves the hand at that side's next
        // turn. The fault only withholds the joker right and the valid pot.
        ownList.push_back(n);
        if (!g->WasFault) {
            JokerFlip* card = jokerOf(local ? g->L_JokerCard : g->R_JokerCard);
            if (!card && CardsManager::Instance)
                card = local ? CardsManager::Instance->LeftJoker : CardsManager::Instance->RightJoker;
            if (local)
                takeJokerRight(g->P1firstBallPot, card, [g] { g->L_UpdateLeftCount(false, false); });
            else
                takeJokerRight(g->P2firstBallPot, card, [g] { g->R_UpdateLeftCount(false, false); });
            g->ValidPot = true;
        }
    } else {
        g->WasFault = true;
        if (g->FaultMessage.empty())
            g->FaultMessage = StaticString::wrongNumber;
    }
    // Tested apart from the shooter's own hand, so a ball that is a fault for the shooter can
    // still clear a rank for the other side.
    if (handHolds(otherHand, n))
        otherList.push_back(n);
}

void LockZPosition::DisableBall(const std::string& tag) {
    ballActive = false;
    // Falls through the pocket like the other balls, so it is no obstacle in the pocket mouth.
    if (rigid) {
        // A frozen axis would hold the ball back, so the constraints are lifted before the drop
        // velocity is set.
        rigid->setConstraints(zb::RigidbodyConstraints::None);
        float drop = BallsManager::Instance ? BallsManager::Instance->DROP_VELO : 5.0f;
        rigid->setVelocity({0, 0, drop});
    }
    // The routine begins with a wait, which lets the ball's number enter the potted list below
    // before the routine reads that list.
    startRoutine(HoldBallAwhile(false), "HoldBallAwhile");
    // A potted ball is no longer a hint: its ring goes, also when a hint button held it.
    if (auto* hint = object().getComponent<BallFocusCircle>()) {
        hint->UnPressHashButton();
        hint->UnRingFoucs();
    }
    if (FunnleController::Instance)
        FunnleController::Instance->PutA_ball(&object());
    int n = BallsManager::BallNumberFromTag(tag);
    auto& potted = GameManager::Instance().CurrentPottedBalls;
    // Each number is listed once, and a tag that yields no positive number is left out.
    if (n > 0 && std::find(potted.begin(), potted.end(), n) == potted.end())
        potted.push_back(n);
}

void LockZPosition::DisableWhiteBall() {
    ballActive = false;
    if (rigid) {
        rigid->setConstraints(zb::RigidbodyConstraints::None);
        float drop = BallsManager::Instance ? BallsManager::Instance->DROP_VELO : 5.0f;
        rigid->setVelocity({0, 0, drop});
    }
    // Both steps test ballActive when they run, so a cue ball already back in play by then is
    // neither hidden nor moved.
    invoke("DisableMeshRenderer", DisableMeshTime, [this] {
        DisableMeshRenderer();
        park(); // out of sight until the re-spot puts it back
    });
}

void LockZPosition::DisableJokerBall() {
    ballActive = false;
    if (rigid) {
        rigid->setConstraints(zb::RigidbodyConstraints::None);
        float drop = BallsManager::Instance ? BallsManager::Instance->DROP_VELO : 5.0f;
        rigid->setVelocity({0, 0, drop});
    }
    // A joker is not queued for the net or added to the potted numbers; it goes to the holding
    // place and stays there.
    startRoutine(HoldBallAwhile(true), "HoldBallAwhile");
}

void LockZPosition::DisableMeshRenderer() {
    if (!ballActive)
        setMeshVisible(false);
}

void LockZPosition::setMeshVisible(bool visible) {
    for (auto* r : object().getComponentsInChildren<zb::Renderer>(true))
        r->setEnabled(visible);
}

zb::Routine LockZPosition::HoldBallAwhile(bool isjoker) {
    co_await zb::seconds(DisableMeshTime);
    DisableMeshRenderer();
    BallsManager* registry = BallsManager::Instance;
    if (!registry)
        co_return;
    if (isjoker) {
        if (!ballActive)
            parkAt(registry->DROP_ON_HOLD);
        co_return;
    }
    auto waiting = registry->GetBallsByNumberList(GameManager::Instance().CurrentPottedBalls);
    // If a potted ball already lies at the holding place, this one is set apart from it. The gap
    // is shared and grows by 10 each time, so starting from 0 the next two such balls get 10 and
    // 20 added to their depth.
    if (IsBallsInPos(waiting)) {
        registry->DROP_ON_HOLD_GAP += 10;
        zb::Vec3 p = object().position();
        parkAt(registry->DROP_ON_HOLD + zb::Vec3{p.x, p.y, p.z + float(registry->DROP_ON_HOLD_GAP)});
    } else {
        parkAt(registry->DROP_ON_HOLD);
    }
}

void LockZPosition::park() {
    // Five units off the holding place is well outside the 0.5 radius in which IsBallsInPos looks
    // for a waiting ball.
    if (BallsManager::Instance && !ballActive)
        parkAt(BallsManager::Instance->DROP_ON_HOLD + zb::Vec3{0, 0, -5});
}

void LockZPosition::parkAt(zb::Vec3 place) {
    // A parked ball waits where it is put: it does not go on falling out of the world.
    object().setPosition(place);
    if (rigid) {
        // Leftover speed is cleared before freezing, so the ball does not resume its fall when the
        // constraints are lifted later.
        rigid->setVelocity({});
        rigid->setAngularVelocity({});
        rigid->setConstraints(zb::RigidbodyConstraints::FreezeAll);
    }
}

// Besides answering, this records the result in isNetBallPending. Null entries are skipped, and
// without a registry the answer is false.
bool LockZPosition::IsBallsInPos(const std::vector<zb::Object*>& balls) {
    BallsManager* registry = BallsManager::Instance;
    if (registry)
        for (auto* b : balls)
            if (b && zb::distance(b->position(), registry->DROP_ON_HOLD) < 0.5f) {
                isNetBallPending = true;
                return true;
            }
    isNetBallPending = false;
    return false;
}
