#pragma once
// The game's sound component: SoundMaster plus the effect clips, the shared looping effect source and the
// named play operations the rest of the game calls, e.g.
//   SoundController::Instance->SoundPlayWhistel();
//   SoundController::Instance->SoundPlayCoinsTransfer(0, [this] { ... });
// Every play operation takes a delay in seconds and an optional completion notification. One-shots
// notify when their clip has ended; the two looping ones when the loop source stops (StopLoopClip,
// StopAllClip). A request that plays nothing (effects off, ten one-shots alive, no clip) still notifies,
// so chains built on the notifications go on with the sound off.
#include "audio/sound_master.h"

class SoundController : public SoundMaster {
public:
    // The first SoundController made; the same object is SoundMaster::Instance.
    static inline SoundController* Instance = nullptr;

    using CallBack = std::function<void()>;

    // Effect clips, set in the scene.
    zb::AudioClipPtr ballRack;
    zb::AudioClipPtr cardsAllShuffel;
    zb::AudioClipPtr cardSingleShuffel;
    zb::AudioClipPtr cardShowDropNo;
    zb::AudioClipPtr jokerPraise;
    zb::AudioClipPtr countingCoins;
    zb::AudioClipPtr refreeWhistel;
    zb::AudioClipPtr handClapping;
    zb::AudioClipPtr coinTransfer;
    zb::AudioClipPtr coinBigWin;
    zb::AudioClipPtr ohhFail;
    zb::AudioClipPtr timeticktick;
    zb::AudioClipPtr impact;
    zb::AudioClipPtr fail_turn;
    zb::AudioClipPtr matchfound;
    zb::AudioClipPtr collectCoins;
    zb::AudioClipPtr matchmaking;

    // The shared looping effect source: a child named "loop", made at start-up.
    zb::AudioSource* aSloop = nullptr;

    // One-shots.
    void SoundPlayBallRack(float playDelay = 0, CallBack callBack = {});
    void SoundPlayAllCardsShuffel(float playDelay = 0, CallBack callBack = {});
    void SoundPlaySingleCardShuffel(float playDelay = 0, CallBack callBack = {});
    void SoundPlayShowDropCard(float playDelay = 0, CallBack callBack = {});
    void SoundPlayJokerPraise(float playDelay = 0, CallBack callBack = {});
    void SoundPlayCountingCoins(float playDelay = 0, CallBack callBack = {});
    void SoundPlayWhistel(float playDelay = 0, CallBack callBack = {});
    void SoundPlayHandClapping(float playDelay = 0, CallBack callBack = {});
    void SoundPlayCoinsTransfer(float playDelay = 0, CallBack callBack = {});
    void SoundPlayBigWin(float playDelay = 0, CallBack callBack = {});
    void SoundPlayOhhFail(float playDelay = 0, CallBack callBack = {});
    void SoundPlayTimeOut(float playDelay = 0, CallBack callBack = {});
    void SoundPlayImpact(float playDelay = 0, CallBack callBack = {});
    void SoundPlayFailTurn(float playDelay = 0, CallBack callBack = {});
    void SoundPlayMatchFound(float playDelay = 0, CallBack callBack = {});
    void SoundPlayCoinsCollecting(float playDelay = 0, CallBack callBack = {});
    void SoundPlayOpenWindow(float playDelay = 0, CallBack callBack = {});

    // On the loop source; a new loop request replaces the clip of the one playing.
    void SoundPlayMatchMaking(float playDelay = 0, CallBack callBack = {});
    void SoundPlayTimingOutAlert(float playDelay = 0, CallBack callBack = {});

    void StopLoopClip();

protected:
    void awake() override;
    void onDestroy() override;
    void createSources() override;
    void registered() override;

private:
    void playLoop(const zb::AudioClipPtr& clip, float playDelay, CallBack callBack);
    [[nodiscard]] zb::Routine loopRoutine(zb::AudioSource* source, zb::AudioClipPtr clip, float playDelay,
                                          CallBack callBack);
};
