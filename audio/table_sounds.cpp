/*
 * Turns a sound's name into playback along one of two routes. Play counts the request, then looks
 * the name up among the sound component's own operations, and failing that among the ball clips,
 * which run on a separate pool of sources kept under the sound object. Both routes go through
 * SoundController::Instance, so without one a request is counted and nothing more happens. The
 * counts last for the whole process until ResetCounts.
 */
#include "audio/table_sounds.h"

#include "audio/clips/sound_clips.h"
#include "audio/sound_controller.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"

#include <algorithm>
#include <map>
#include <string>

namespace {

// The transparent comparator lets find take a string_view without building a string.
std::map<std::string, int, std::less<>>& counts() {
    static std::map<std::string, int, std::less<>> c;
    return c;
}

using Op = void (SoundController::*)(float, SoundController::CallBack);

// Null means the name is not one of the component's effects, and Play then tries the ball clips.
Op opFor(std::string_view name) {
    static const std::map<std::string, Op, std::less<>> ops = {
        {"ballRack", &SoundController::SoundPlayBallRack},
        {"whistle", &SoundController::SoundPlayWhistel},
        {"jokerPraise", &SoundController::SoundPlayJokerPraise},
        {"timeOut", &SoundController::SoundPlayTimeOut},
        {"impact", &SoundController::SoundPlayImpact},
        {"failTurn", &SoundController::SoundPlayFailTurn},
        {"tick", &SoundController::SoundPlayTimingOutAlert},
    };
    auto it = ops.find(name);
    return it == ops.end() ? nullptr : it->second;
}

// The balls' and the cue's own sounds: many at once during a break, so they play on a pool of their own
// beside the sound component and never take the one-shot sources the match's effects need.
zb::AudioClipPtr ballClipFor(std::string_view name) {
    const SoundClips& clips = SoundClips::shared();
    if (name == "ballClick")
        return clips.ballClick;
    if (name == "pocketDrop")
        return clips.pocketDrop;
    if (name == "cushionKnock")
        return clips.cushionKnock;
    if (name == "netRoll")
        return clips.netRolling;
    if (name == "cueShot")
        return clips.cueStrike;
    return nullptr;
}

constexpr int kBallVoices = 8;

zb::AudioSource* freeBallVoice(SoundController& sound) {
    zb::Object& owner = sound.object();
    // The pool is made at the first ball sound and found again by its name, so renaming the child
    // in one place only would build a new pool on each call.
    zb::Object* pool = owner.findChild("TableEffects");
    if (!pool) {
        pool = &owner.engine().createObject("TableEffects", &owner);
        for (int i = 0; i < kBallVoices; ++i)
            pool->addComponent<zb::AudioSource>();
    }
    auto voices = pool->getComponents<zb::AudioSource>();
    for (auto* v : voices)
        if (!v->isPlaying())
            return v;
    return nullptr; // every voice busy: a click more or less is not heard in a break
}

void playBallSound(SoundController& sound, zb::AudioClipPtr clip, float volume) {
    // These voices bypass the component's play operations, so the effects switch has to be checked
    // here.
    if (!sound.SoundOn() || !clip)
        return;
    if (zb::AudioSource* voice = freeBallVoice(sound)) {
        voice->setClip(std::move(clip));
        // The request is clamped before scaling: 1.5 at a master volume of 0.5 becomes 1, then
        // plays at 0.5.
        voice->setVolume(std::clamp(volume, 0.0f, 1.0f) * sound.Volume());
        voice->play();
    }
}

} // namespace

namespace TableSounds {

// The delay reaches only the named effects and the volume only the ball sounds, which start at
// once.
void Play(std::string_view name, float volume, float delay) {
    ++counts()[std::string(name)];
    SoundController* sound = SoundController::Instance;
    if (!sound)
        return;
    if (Op op = opFor(name))
        (sound->*op)(delay, {}); // the named effects play at the sound settings' level
    else if (auto clip = ballClipFor(name))
        playBallSound(*sound, std::move(clip), volume);
}

void StartLoop(std::string_view name) {
    Play(name);
}

// The name is not used: the component is asked to stop its loop, whichever name started it.
void StopLoop(std::string_view) {
    if (SoundController* sound = SoundController::Instance)
        sound->StopLoopClip();
}

bool EffectsOn() {
    return SoundController::Instance && SoundController::Instance->SoundOn();
}

float EffectsVolume() {
    return EffectsOn() ? SoundController::Instance->Volume() : 0.0f;
}

int PlayCount(std::string_view name) {
    // Looking up with find keeps a query from adding a zero entry.
    auto it = counts().find(name);
    return it == counts().end() ? 0 : it->second;
}

void ResetCounts() {
    counts().clear();
}

} // namespace TableSounds
