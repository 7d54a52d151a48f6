/*
 * Runs the game's audio from one persistent object: two faded background loops, music and tune,
 * and short-lived sources for one-shots. Settings are loaded at start-up and written back by the
 * setters, and they decide what each later play request does. A background clip may be missing
 * when first asked for; the request is then remembered, and update starts playback when the clip
 * arrives. Each background loop has one fade slot, holding a tween id or -1, and a running fade is
 * cancelled through it before another begins. One-shots run as coroutines that wait, play, clean
 * up and then notify.
 */
#include "audio/sound_master.h"

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/prefs.h"

#include <algorithm>
#include <chrono>

void SoundMaster::awake() {
    zb::log::info("sound base awake");
    // A duplicate stops here with no sources and `holdsInstance_` unset, which makes its onDestroy
    // leave the real instance alone.
    if (!claimInstance())
        return;
    holdsInstance_ = true;
    engine().dontDestroyOnLoad(object());
    registered();

    // The order matters: derived sources and settings must be in place before applyVolume, which
    // reads `volume_` and walks the sources that exist by then.
    createSources();
    loadSettings();
    musicSource = makeChildSource("music", true);
    tuneSource = makeChildSource("tune", true);
    tempAudioSources.clear();
    currentMusic = music;
    currentTune = tune;
    applyVolume();
}

void SoundMaster::onDestroy() {
    if (!holdsInstance_)
        return;
    // Value fades hold no object, so they would outlive the sources they drive.
    for (long long* id : {&musicVolumeTween, &tuneVolumeTween})
        if (*id >= 0) {
            // Cancelled without completing, unlike in cancelFade, so the completion handler does
            // not touch the sources during teardown.
            engine().tweens().cancel(zb::TweenId(*id), false);
            *id = -1;
        }
    releaseInstance();
}

// Parenting the source to the sound object is what lets applyVolume and StopAllClip find it. It
// stays silent until played, and callers set its volume.
zb::AudioSource* SoundMaster::makeChildSource(const char* name, bool loop) {
    auto& child = engine().createObject(name, &object());
    auto& source = child.addComponent<zb::AudioSource>();
    source.setLoop(loop);
    source.playOnAwake = false;
    return &source;
}

// Without `saveSettings` everything is on at full volume. Otherwise missing keys are first written
// with those same defaults, and the stored volume is clamped in case it lies outside 0 to 1.
void SoundMaster::loadSettings() {
    soundOn_ = musicOn_ = tuneOn_ = true;
    volume_ = 1;
    if (!saveSettings)
        return;
    auto& prefs = zb::Prefs::shared();
    for (const std::string* key : {&soundOnKey, &musicOnKey, &tuneOnKey})
        if (!prefs.hasKey(*key))
            prefs.setInt(*key, 1);
    if (!prefs.hasKey(volumeKey))
        prefs.setFloat(volumeKey, 1);
    soundOn_ = prefs.getInt(soundOnKey, 1) > 0;
    musicOn_ = prefs.getInt(musicOnKey, 1) > 0;
    tuneOn_ = prefs.getInt(tuneOnKey, 1) > 0;
    volume_ = std::clamp(prefs.getFloat(volumeKey, 1), 0.0f, 1.0f);
    // Listeners attached before start-up learn the loaded volume here, as they do from SetVolume.
    if (ChangeVolumeEvent.hasSlots())
        ChangeVolumeEvent.invoke(volume_);
}

// The multiplier is clamped before use, so the result never exceeds the main volume: 0.5 with a
// multiplier of 0.4 gives 0.2.
float SoundMaster::backgroundLevel() const {
    return volume_ * std::clamp(musicVolumeMult, 0.0f, 1.0f);
}

void SoundMaster::applyVolume() {
    if (musicSource)
        musicSource->setVolume(backgroundLevel());
    // Everything else under the sound object (tune, loop, one-shots) plays at the full volume.
    for (auto* source : object().getComponentsInChildren<zb::AudioSource>(true))
        if (source != musicSource)
            source->setVolume(volume_);
}

// ---- settings ----

void SoundMaster::SetSound(bool on) {
    // The flag is read when a clip is requested, so one-shots already playing run to their end.
    soundOn_ = on;
    if (saveSettings)
        zb::Prefs::shared().setInt(soundOnKey, on ? 1 : 0);
}

void SoundMaster::SetMusic(bool on) {
    musicOn_ = on;
    if (saveSettings)
        zb::Prefs::shared().setInt(musicOnKey, on ? 1 : 0);
    // Serves for switching off as well: playBackground sees the flag and takes the stop path.
    PlayCurrentMusic();
}

void SoundMaster::SetTune(bool on) {
    tuneOn_ = on;
    if (saveSettings)
        zb::Prefs::shared().setInt(tuneOnKey, on ? 1 : 0);
    PlayCurrentTune();
}

void SoundMaster::SetVolume(float volume) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    if (saveSettings)
        zb::Prefs::shared().setFloat(volumeKey, volume_);
    applyVolume();
    if (ChangeVolumeEvent.hasSlots())
        ChangeVolumeEvent.invoke(volume_);
}

// ---- music and tune ----

void SoundMaster::update() {
    takeArrivedLoops();
}

void SoundMaster::takeArrivedLoops() {
    auto arrived = [](std::shared_future<zb::AudioClipPtr>& later, zb::AudioClipPtr& clip) {
        // Waiting zero seconds only polls, so a clip still being made does not hold up the frame.
        if (!later.valid() || later.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
            return false;
        clip = later.get();
        // Emptying the future makes `valid()` false, so one arrival is handled once.
        later = {};
        return true;
    };
    // The arrival test comes first so that the clip is stored in `music` even when another is
    // already current; that one is then left in place.
    if (arrived(musicLater, music) && !currentMusic) {
        currentMusic = music;
        if (musicWanted_)
            PlayCurrentMusic();
    }
    if (arrived(tuneLater, tune) && !currentTune) {
        currentTune = tune;
        if (tuneWanted_)
            PlayCurrentTune();
    }
}

// Starts making the clip at most once at a time: a valid future means it is on its way. Until it
// arrives playBackground returns at once, and `musicWanted_` makes takeArrivedLoops call here
// again.
void SoundMaster::PlayCurrentMusic() {
    musicWanted_ = true;
    if (!currentMusic && !musicLater.valid() && makeMusicLater)
        musicLater = makeMusicLater();
    playBackground(musicSource, currentMusic, musicOn_, musicVolumeTween, &SoundMaster::StopMusic);
}

void SoundMaster::PlayCurrentTune() {
    tuneWanted_ = true;
    if (!currentTune && !tuneLater.valid() && makeTuneLater)
        tuneLater = makeTuneLater();
    playBackground(tuneSource, currentTune, tuneOn_, tuneVolumeTween, &SoundMaster::StopTune);
}

void SoundMaster::StopMusic() {
    // Clearing the wish keeps a clip that arrives later from starting by itself.
    musicWanted_ = false;
    stopBackground(musicSource, musicVolumeTween);
}

void SoundMaster::StopTune() {
    tuneWanted_ = false;
    stopBackground(tuneSource, tuneVolumeTween);
}

// Brings one background source to the wanted state from whatever it is doing. `fadeId` is the
// member slot for that source, and `stop` is the matching public stop method, so switching off
// clears the wanted flag too.
void SoundMaster::playBackground(zb::AudioSource* source, const zb::AudioClipPtr& clip, bool on,
                                 long long& fadeId, void (SoundMaster::*stop)()) {
    if (!source || !clip)
        return;
    // A cancelled fade jumps to its end: a fade-out's end stops the source, so it starts again from 0 below.
    cancelFade(fadeId);
    float target = backgroundLevel();
    if (!on) {
        (this->*stop)();
        return;
    }
    // A source already playing the right clip at the right level is left alone, so repeated play
    // calls do not restart the loop. A different clip takes over at the current volume and fades
    // from there.
    if (source->isPlaying()) {
        if (source->clip() != clip) {
            source->stop();
            source->setClip(clip);
            source->play();
            fade(source, source->volume(), target, fadeId, false);
        } else if (source->volume() != target) {
            fade(source, source->volume(), target, fadeId, false);
        }
        return;
    }
    source->setClip(clip);
    source->setVolume(0);
    source->play();
    fade(source, 0, target, fadeId, false);
}

void SoundMaster::stopBackground(zb::AudioSource* source, long long& fadeId) {
    // Completing the old fade first makes a repeated stop simple: a running fade-out ends at once
    // and stops the source, so the test below starts no second one.
    cancelFade(fadeId);
    if (source && source->isPlaying())
        fade(source, backgroundLevel(), 0, fadeId, true);
}

// Fades for one second. The slot's address is kept for the completion handler, so `fadeId` must be
// a member that outlives the tween, not a local.
void SoundMaster::fade(zb::AudioSource* source, float from, float to, long long& fadeId, bool stopAtEnd) {
    long long* slot = &fadeId;
    auto handle = engine().tweens().value(from, to, 1.0f, [source](float v) { source->setVolume(v); });
    zb::TweenId id = handle.id();
    handle.setOnComplete([source, to, slot, stopAtEnd, id] {
        if (stopAtEnd)
            source->stop();
        source->setVolume(to);
        // Clears the slot if it still holds this fade. A newer id written there in the meantime
        // must survive, or that fade could no longer be cancelled.
        if (*slot == (long long)id)
            *slot = -1;
    });
    fadeId = (long long)id;
}

void SoundMaster::cancelFade(long long& fadeId) {
    if (fadeId < 0)
        return;
    zb::TweenId id = zb::TweenId(fadeId);
    // Emptied before the cancel, because cancelling runs the completion handler, which looks at
    // the slot.
    fadeId = -1;
    engine().tweens().cancel(id, true);
}

// Music fades out over a second, while every other source is cut at once. One-shot routines notice
// on a later frame, then clean up and notify as after a normal ending.
void SoundMaster::StopAllClip(bool stopMusic) {
    if (stopMusic)
        StopMusic();
    for (auto* source : object().getComponentsInChildren<zb::AudioSource>(true))
        if (source != musicSource)
            source->stop();
}

// ---- one-shots ----

void SoundMaster::PlayClip(float delay, zb::AudioClipPtr clip) {
    PlayClip(delay, std::move(clip), {});
}

void SoundMaster::PlayClip(float delay, zb::AudioClipPtr clip, std::function<void()> callBack) {
    if (!soundOn_ || tempAudioSources.size() >= audioSoucesMaxCount) {
        // The silent path keeps the timing of the audible one: a 0.7 s clip after a 0.5 s delay
        // still notifies after about 1.2 s.
        startSilentCompletion(delay, clip ? clip->length() : 0.0, std::move(callBack));
        return;
    }
    // Made before the delay, so a one-shot still waiting already counts towards the limit.
    zb::AudioSource* source = makeChildSource("one shot", false);
    tempAudioSources.push_back(source);
    source->setVolume(volume_ * 1.0f);
    startRoutine(playOneShot(source, std::move(clip), delay, std::move(callBack)));
}

// Adds up frame times, so it ends on the first frame at or past `delay`, up to a frame late. A
// delay of zero or less does not wait at all.
zb::Routine SoundMaster::waitDelay(float delay) {
    float counter = 0;
    while (counter < delay) {
        co_await zb::endOfFrame();
        counter += engine().time().deltaTime;
    }
}

zb::Routine SoundMaster::playOneShot(zb::AudioSource* source, zb::AudioClipPtr clip, float delay,
                                     std::function<void()> callBack) {
    co_await waitDelay(delay);
    if (clip) {
        source->setClip(clip);
        source->play();
    }
    // Without a clip the new source was never started, so this falls straight through to the
    // clean-up.
    while (source->isPlaying())
        co_await zb::nextFrame();
    // The slot is freed and the source destroyed before the callback, so a callback that plays the
    // next clip finds room even when the limit had been reached.
    std::erase(tempAudioSources, source);
    engine().destroy(source->object());
    if (callBack)
        callBack();
}

// A zero length, as playLoop passes, leaves just the delay.
zb::Routine SoundMaster::completeSilently(float delay, double length, std::function<void()> callBack) {
    co_await waitDelay(delay);
    if (length > 0)
        co_await zb::seconds(length);
    if (callBack)
        callBack();
}

void SoundMaster::startSilentCompletion(float delay, double length, std::function<void()> callBack) {
    // With nobody to notify, a silent request has no effect, so no routine is started.
    if (!callBack)
        return;
    startRoutine(completeSilently(delay, length, std::move(callBack)));
}
