/*
 * Turns named play requests into calls on two paths. One-shots go to SoundMaster::PlayClip, which
 * gives each its own temporary source, while the two loops go to playLoop and share `aSloop`. The
 * base class drives start-up: its awake calls registered and then createSources, so the instance
 * pointer is set before the loop source exists. Both paths notify from a coroutine, or after a
 * silent wait when effects are off.
 */
#include "audio/sound_controller.h"

#include "platform/core/log.h"
#include "platform/core/object.h"

void SoundController::awake() {
    // The base does all the set-up. For a duplicate it returns early, having made no sources, and
    // the line below is still logged.
    SoundMaster::awake();
    zb::log::info("Awake slot sm");
}

// Called by the base after the instance claim has succeeded, so a refused duplicate does not
// overwrite the pointer.
void SoundController::registered() {
    Instance = this;
}

void SoundController::onDestroy() {
    SoundMaster::onDestroy();
    // A duplicate being destroyed must not clear the pointer to the controller in use.
    if (Instance == this)
        Instance = nullptr;
}

// Runs before the base applies the stored volume, so the new child gets its level from that pass.
void SoundController::createSources() {
    aSloop = makeChildSource("loop", true);
}

void SoundController::SoundPlayBallRack(float d, CallBack cb) {
    PlayClip(d, ballRack, std::move(cb));
}
void SoundController::SoundPlayAllCardsShuffel(float d, CallBack cb) {
    PlayClip(d, cardsAllShuffel, std::move(cb));
}
void SoundController::SoundPlaySingleCardShuffel(float d, CallBack cb) {
    PlayClip(d, cardSingleShuffel, std::move(cb));
}
void SoundController::SoundPlayShowDropCard(float d, CallBack cb) {
    PlayClip(d, cardShowDropNo, std::move(cb));
}
void SoundController::SoundPlayJokerPraise(float d, CallBack cb) {
    PlayClip(d, jokerPraise, std::move(cb));
}
void SoundController::SoundPlayCountingCoins(float d, CallBack cb) {
    PlayClip(d, countingCoins, std::move(cb));
}
void SoundController::SoundPlayWhistel(float d, CallBack cb) {
    PlayClip(d, refreeWhistel, std::move(cb));
}
void SoundController::SoundPlayHandClapping(float d, CallBack cb) {
    PlayClip(d, handClapping, std::move(cb));
}
void SoundController::SoundPlayCoinsTransfer(float d, CallBack cb) {
    PlayClip(d, coinTransfer, std::move(cb));
}
void SoundController::SoundPlayBigWin(float d, CallBack cb) {
    PlayClip(d, coinBigWin, std::move(cb));
}
void SoundController::SoundPlayOhhFail(float d, CallBack cb) {
    PlayClip(d, ohhFail, std::move(cb));
}
// Plays once the same clip that SoundPlayTimingOutAlert loops.
void SoundController::SoundPlayTimeOut(float d, CallBack cb) {
    PlayClip(d, timeticktick, std::move(cb));
}
void SoundController::SoundPlayImpact(float d, CallBack cb) {
    PlayClip(d, impact, std::move(cb));
}
void SoundController::SoundPlayFailTurn(float d, CallBack cb) {
    PlayClip(d, fail_turn, std::move(cb));
}
void SoundController::SoundPlayMatchFound(float d, CallBack cb) {
    PlayClip(d, matchfound, std::move(cb));
}
void SoundController::SoundPlayCoinsCollecting(float d, CallBack cb) {
    PlayClip(d, collectCoins, std::move(cb));
}
void SoundController::SoundPlayOpenWindow(float d, CallBack cb) {
    PlayClip(d, openWindow, std::move(cb));
}
void SoundController::SoundPlayMatchMaking(float d, CallBack cb) {
    playLoop(matchmaking, d, std::move(cb));
}
void SoundController::SoundPlayTimingOutAlert(float d, CallBack cb) {
    playLoop(timeticktick, d, std::move(cb));
}

// Does not notify by itself: the waiting loopRoutine sees that the source has stopped and makes
// the call.
void SoundController::StopLoopClip() {
    if (aSloop)
        aSloop->stop();
}

void SoundController::playLoop(const zb::AudioClipPtr& clip, float playDelay, CallBack callBack) {
    if (!SoundOn()) {
        // Nothing will loop, so nothing would ever stop: notify after the delay.
        startSilentCompletion(playDelay, 0, std::move(callBack));
        return;
    }
    // Falls back to an audio source on the controller's own object when the loop child has not
    // been made.
    zb::AudioSource* source = aSloop ? aSloop : object().getComponent<zb::AudioSource>();
    startRoutine(loopRoutine(source, clip, playDelay, std::move(callBack)));
}

// `clip` is taken by value because the routine outlives the call that started it; a reference to
// the caller's pointer could change or dangle during the delay.
zb::Routine SoundController::loopRoutine(zb::AudioSource* source, zb::AudioClipPtr clip, float playDelay,
                                         CallBack callBack) {
    co_await waitDelay(playDelay);
    if (source && clip) {
        source->setClip(clip);
        source->setLoop(true);
        source->play();
    }
    // With no clip and an idle source this ends at once, so the callback still comes. When a
    // second request takes over the source, the first routine keeps waiting too, and both notify
    // once the source stops.
    while (source && source->isPlaying())
        co_await zb::nextFrame();
    if (callBack)
        callBack();
}
