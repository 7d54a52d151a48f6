/*
 * Makes the game's clips and hands them out as SoundClips sets. The short effects are made
 * together, once, behind effects(), and make() copies them into a set. The two loops are only
 * given as makers that go through loopLater(), which starts a thread at the first request and
 * returns the same future afterwards. A set then reaches a SoundController through assignTo(), or
 * a tool through all(), which wants waitForLoops() first if the loops matter.
 */
#include "audio/clips/sound_clips.h"

#include "audio/clips/clip_makers.h"
#include "audio/sound_controller.h"

#include <future>
#include <map>
#include <mutex>

using namespace clipsynth;

namespace {
// The effects are the same for every set: made once, on whichever thread asks first, shared out over a
// few threads (the game's first scene waits for them).
const SoundClips& effects() {
    // The language lets one thread initialise a local static while others wait, so
    // prepareEffects() and make() may overlap without doing the work twice. If making a clip
    // throws, the static stays unmade and the next call tries again.
    static const SoundClips made = [] {
        SoundClips c;
        using Slot = std::pair<zb::AudioClipPtr*, zb::AudioClipPtr (*)()>;
        // In groups of about equal work: the long clips spread over the groups.
        const std::vector<std::vector<Slot>> groups = {
            {{&c.handClapping, makeHandClapping},
             {&c.jokerPraise, makeJokerPraise},
             {&c.countingCoins, makeCountingCoins},
             {&c.buttonClick, makeButtonClick},
             {&c.openWindow, makeOpenWindow},
             {&c.closeWindow, makeCloseWindow},
             {&c.ballClick, makeBallClick},
             {&c.cueStrike, makeCueStrike}},
            {{&c.coinBigWin, makeCoinBigWin},
             {&c.coinTransfer, makeCoinTransfer},
             {&c.ohhFail, makeFail},
             {&c.ballRack, makeBallRack},
             {&c.cardSingleShuffel, makeCardSingleShuffle},
             {&c.cardShowDropNo, makeCardDrop},
             {&c.pocketDrop, makePocketDrop},
             {&c.cushionKnock, makeCushionKnock}},
            {{&c.matchmaking, makeMatchmaking},
             {&c.cardsAllShuffel, makeCardsAllShuffle},
             {&c.netRolling, makeNetRolling},
             {&c.impact, makeImpact},
             {&c.refreeWhistel, makeWhistle},
             {&c.timeticktick, makeTick},
             {&c.fail_turn, makeFailTurn},
             {&c.matchfound, makeMatchFound},
             {&c.collectCoins, makeCollectCoins}},
        };
        // The threads need no lock because each slot points to a different field of c. A clip
        // listed in two groups would be written by two threads at once.
        auto makeGroup = [](const std::vector<Slot>& group) {
            for (const auto& [clip, make] : group)
                *clip = make();
        };
        // Declared after c and groups, so on an exception it is destroyed first, and its futures
        // wait for their threads while the data those use is still alive.
        std::vector<std::future<void>> others;
        // Starts at 1 because the calling thread takes group 0 itself. The groups go by reference,
        // so they must outlive the threads.
        for (std::size_t i = 1; i < groups.size(); ++i)
            others.push_back(std::async(std::launch::async, makeGroup, std::cref(groups[i])));
        makeGroup(groups[0]);
        // Must finish before c is returned, as the threads write into it; get() also passes on an
        // exception from a thread.
        for (auto& f : others)
            f.get();
        return c;
    }();
    return made;
}

// A loop is made once a process, on a thread of its own, when first asked for; nobody waits for it. One
// loop is made at a time: each needs tens of megabytes of float buffers while it is made.
std::shared_future<zb::AudioClipPtr> loopLater(zb::AudioClipPtr (*make)()) {
    static std::mutex mutex;
    static std::map<zb::AudioClipPtr (*)(), std::shared_future<zb::AudioClipPtr>> made;
    static std::shared_future<zb::AudioClipPtr> latest;
    // Guards the map and `latest`. It is held only while a thread is started, not while a loop is
    // made, so callers return quickly.
    std::lock_guard lock(mutex);
    // A first request inserts an empty future, which valid() reports as false.
    auto& later = made[make];
    if (!later.valid()) {
        // The new thread holds a copy of the previous loop's future and waits for it, which puts
        // the loops in a queue: if music is asked for and then tune, tune starts when music is
        // done. wait() rather than get() keeps a failure of the earlier loop out of this one.
        later = std::async(std::launch::async, [before = latest, make] {
                    if (before.valid())
                        before.wait();
                    return make();
                }).share();
        latest = later;
    }
    return later;
}
} // namespace

// Without loops the two makers stay empty, and waitForLoops() then leaves music and tune as they
// are.
SoundClips SoundClips::make(bool loops) {
    SoundClips c = effects();
    if (loops) {
        c.makeMusicLater = [] { return loopLater(makeMusic); };
        c.makeTuneLater = [] { return loopLater(makeTune); };
    }
    return c;
}

// The caller must keep the returned future: one from std::async waits in its destructor, so
// dropping it would block right there until the effects are done.
std::future<void> SoundClips::prepareEffects() {
    return std::async(std::launch::async, [] { (void)effects(); });
}

const SoundClips& SoundClips::shared() {
    static const SoundClips clips = make();
    return clips;
}

// A set apart from shared(), but both copy the same effects, so having both costs no second
// synthesis.
const SoundClips& SoundClips::sharedWithoutLoops() {
    static const SoundClips clips = make(false);
    return clips;
}

// Asks for both loops before waiting for either. A loop that is already here or already under way
// is not asked for again.
void SoundClips::waitForLoops() {
    if (!music && !musicLater.valid() && makeMusicLater)
        musicLater = makeMusicLater();
    if (!tune && !tuneLater.valid() && makeTuneLater)
        tuneLater = makeTuneLater();
    if (!music && musicLater.valid())
        music = musicLater.get();
    if (!tune && tuneLater.valid())
        tune = tuneLater.get();
}

// The futures and makers go along with the clips, so the component can start the loops itself. The
// five clips for the balls' own sources are not passed on here.
void SoundClips::assignTo(SoundController& s) const {
    s.music = music;
    s.tune = tune;
    s.musicLater = musicLater;
    s.tuneLater = tuneLater;
    s.makeMusicLater = makeMusicLater;
    s.makeTuneLater = makeTuneLater;
    s.buttonClick = buttonClick;
    s.openWindow = openWindow;
    s.closeWindow = closeWindow;
    s.ballRack = ballRack;
    s.cardsAllShuffel = cardsAllShuffel;
    s.cardSingleShuffel = cardSingleShuffel;
    s.cardShowDropNo = cardShowDropNo;
    s.jokerPraise = jokerPraise;
    s.countingCoins = countingCoins;
    s.refreeWhistel = refreeWhistel;
    s.handClapping = handClapping;
    s.coinTransfer = coinTransfer;
    s.coinBigWin = coinBigWin;
    s.ohhFail = ohhFail;
    s.timeticktick = timeticktick;
    s.impact = impact;
    s.fail_turn = fail_turn;
    s.matchfound = matchfound;
    s.collectCoins = collectCoins;
    s.matchmaking = matchmaking;
}

// music and tune are entered as they stand, so they are empty unless waitForLoops() ran on this
// set. A new clip needs an entry here as well as in the groups of effects().
std::vector<std::pair<std::string, zb::AudioClipPtr>> SoundClips::all() const {
    return {
        {"music", music},
        {"tune", tune},
        {"buttonClick", buttonClick},
        {"openWindow", openWindow},
        {"closeWindow", closeWindow},
        {"ballRack", ballRack},
        {"cardsAllShuffel", cardsAllShuffel},
        {"cardSingleShuffel", cardSingleShuffel},
        {"cardShowDropNo", cardShowDropNo},
        {"jokerPraise", jokerPraise},
        {"countingCoins", countingCoins},
        {"refreeWhistel", refreeWhistel},
        {"handClapping", handClapping},
        {"coinTransfer", coinTransfer},
        {"coinBigWin", coinBigWin},
        {"ohhFail", ohhFail},
        {"timeticktick", timeticktick},
        {"impact", impact},
        {"fail_turn", fail_turn},
        {"matchfound", matchfound},
        {"collectCoins", collectCoins},
        {"matchmaking", matchmaking},
        {"ballClick", ballClick},
        {"pocketDrop", pocketDrop},
        {"cushionKnock", cushionKnock},
        {"netRolling", netRolling},
        {"cueStrike", cueStrike},
    };
}
