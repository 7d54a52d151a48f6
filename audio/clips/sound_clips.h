#pragma once
// Every sound of the game, synthesized by our own code (there are no sound files). Made once per process
// on first use: the effects take a few milliseconds, the two background loops most of the time.
#include "platform/audio/audio_clip.h"

#include <functional>
#include <future>
#include <string>
#include <utility>
#include <vector>

class SoundController;

struct SoundClips {
    // Interface (SoundMaster).
    zb::AudioClipPtr music, tune, buttonClick, openWindow, closeWindow;
    // Game effects (SoundController).
    zb::AudioClipPtr ballRack, cardsAllShuffel, cardSingleShuffel, cardShowDropNo, jokerPraise, countingCoins,
        refreeWhistel, handClapping, coinTransfer, coinBigWin, ohhFail, timeticktick, impact, fail_turn,
        matchfound, collectCoins, matchmaking;
    // For the balls' own sources: [0] ball on ball, [1] pocket drop, [2] cushion knock, [3] rolling in the
    // net, and the cue ball's strike.
    zb::AudioClipPtr ballClick, pocketDrop, cushionKnock, netRolling, cueStrike;

    // The two background loops take most of the work and most of the memory: each is made on a thread
    // of its own the first time something wants to play it (`makeMusicLater`, `makeTuneLater`, once a
    // process) and arrives later (`musicLater`, `tuneLater`); `music` and `tune` stay empty until then.
    // The effects are made here.
    std::shared_future<zb::AudioClipPtr> musicLater, tuneLater;
    std::function<std::shared_future<zb::AudioClipPtr>()> makeMusicLater, makeTuneLater;

    // `loops` false: the background loops are never made (nothing can be heard).
    static SoundClips make(bool loops = true);
    // Made on first call and kept for the process.
    static const SoundClips& shared();
    // The same, for a process that has no sound device: no time is spent on the loops.
    static const SoundClips& sharedWithoutLoops();
    // Starts making the effects on a thread of their own, so that the first make() finds them ready or
    // nearly: the game calls it before its window opens. The future is done when they are.
    static std::future<void> prepareEffects();
    // Makes the loops if nobody asked for them yet and waits for them (tests and tools that write every
    // clip).
    void waitForLoops();

    // Puts the clips on a sound component (before it wakes, as a scene does).
    void assignTo(SoundController& sound) const;
    // Every clip with its field name, for checks and for writing them out.
    std::vector<std::pair<std::string, zb::AudioClipPtr>> all() const;
};
