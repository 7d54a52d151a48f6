#pragma once
// The base of the sound component: the player's four audio settings (kept in the stored preferences),
// the music and tune loops with their one-second fades, and one-shot playback on temporary sources.
// SoundController adds the game's effect clips and the named play operations.
//
// The first instance registers itself as SoundMaster::Instance and outlives scene changes; a later one
// removes its own object. Needs an AudioSystem in the engine to be heard; without one everything still
// runs and completes, silently.
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/component.h"
#include "platform/core/instance.h"
#include "platform/core/signal.h"

#include <functional>
#include <future>
#include <string>
#include <vector>

class SoundMaster : public zb::Component, public zb::FirstInstanceStays<SoundMaster> {
public:
    SoundMaster() = default;
    SoundMaster(const SoundMaster&) = delete; // one sound object per process; never instanced

    // Clips set in the scene.
    zb::AudioClipPtr music;
    zb::AudioClipPtr tune;
    // Loops still being made: taken as `music` / `tune` when they arrive, and started if already asked for.
    std::shared_future<zb::AudioClipPtr> musicLater, tuneLater;
    // Start making a loop that is neither here nor on its way; called the first time it is asked for.
    std::function<std::shared_future<zb::AudioClipPtr>()> makeMusicLater, makeTuneLater;
    zb::AudioClipPtr buttonClick;
    zb::AudioClipPtr openWindow;
    zb::AudioClipPtr closeWindow;

    // The most one-shot sources alive at once.
    unsigned audioSoucesMaxCount = 10;
    // Read the settings from the stored preferences at start-up and write every change back.
    bool saveSettings = true;
    std::string soundOnKey = "zb_soundon";
    std::string musicOnKey = "zb_musicon";
    std::string tuneOnKey = "zb_tune";
    std::string volumeKey = "zb_volume";

    // Made at start-up as children named "music" and "tune", looping, not playing.
    zb::AudioSource* musicSource = nullptr;
    zb::AudioSource* tuneSource = nullptr;
    // What the two sources should play (at first `music` and `tune`).
    zb::AudioClipPtr currentMusic;
    zb::AudioClipPtr currentTune;
    // The live one-shot sources.
    std::vector<zb::AudioSource*> tempAudioSources;
    // Ids of the running fades; -1 when none.
    long long musicVolumeTween = -1;
    long long tuneVolumeTween = -1;
    // Sent with the new volume at start-up and at every SetVolume.
    zb::Signal<float> ChangeVolumeEvent;
    // Music and tune level relative to Volume (used limited to 0..1).
    float musicVolumeMult = 0.1f;

    bool SoundOn() const { return soundOn_; }
    bool MusicOn() const { return musicOn_; }
    bool TuneOn() const { return tuneOn_; }
    float Volume() const { return volume_; }

    // Effects on or off; nothing playing changes (requests check the flag when they start).
    void SetSound(bool on);
    void SetMusic(bool on);
    void SetTune(bool on);
    // Clamped to 0..1.
    void SetVolume(float volume);

    void PlayCurrentMusic();
    void PlayCurrentTune();
    void StopMusic();
    void StopTune();
    // Fades the music out when asked, then stops every source under the sound object but the music: the
    // tune, the loop and the one-shots (whose requests then complete).
    void StopAllClip(bool stopMusic);

    // One-shot of any clip at the sound object's position, `delay` seconds from now. The notification comes
    // when the clip has ended, and also when nothing can play (effects off, every one-shot source busy, no
    // clip): then after the delay plus the clip's length, so whatever waits for it keeps its pace.
    void PlayClip(float delay, zb::AudioClipPtr clip);
    void PlayClip(float delay, zb::AudioClipPtr clip, std::function<void()> callBack);

protected:
    void awake() override;
    void update() override;
    void onDestroy() override;
    // Start-up step 1 (before the settings are read): SoundController makes its loop source here.
    virtual void createSources() {}
    // Called once this object holds the instance (SoundController registers itself too).
    virtual void registered() {}

    // Waits `delay` seconds counted frame by frame at each frame's end, as one-shot requests do.
    [[nodiscard]] zb::Routine waitDelay(float delay);
    // A request that plays nothing still completes, after `delay` and then `length` seconds.
    [[nodiscard]] zb::Routine completeSilently(float delay, double length, std::function<void()> callBack);
    void startSilentCompletion(float delay, double length, std::function<void()> callBack);
    zb::AudioSource* makeChildSource(const char* name, bool loop);

private:
    void takeArrivedLoops();
    void loadSettings();
    void applyVolume();
    float backgroundLevel() const;
    void playBackground(zb::AudioSource* source, const zb::AudioClipPtr& clip, bool on, long long& fadeId,
                        void (SoundMaster::*stop)());
    void stopBackground(zb::AudioSource* source, long long& fadeId);
    void fade(zb::AudioSource* source, float from, float to, long long& fadeId, bool stopAtEnd);
    void cancelFade(long long& fadeId);
    [[nodiscard]] zb::Routine playOneShot(zb::AudioSource* source, zb::AudioClipPtr clip, float delay,
                                          std::function<void()> callBack);

    bool soundOn_ = true;
    bool musicOn_ = true;
    bool tuneOn_ = true;
    bool musicWanted_ = false, tuneWanted_ = false; // asked to play and not stopped since
    float volume_ = 1;
    bool holdsInstance_ = false;
};
