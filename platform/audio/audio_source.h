#pragma once
// A component that plays one clip at a time: clip, volume, loop and play state.
// play() restarts from the beginning; a source that is disabled, deactivated or destroyed stops.
// Without an AudioSystem in the engine nothing plays and isPlaying() stays false.
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_device.h"
#include "platform/core/component.h"

namespace zb {

class AudioSystem;

class AudioSource : public Component {
public:
    AudioSource() = default;
    // Copies (instanced templates) take the settings, not the playing voice.
    AudioSource(const AudioSource& other);
    ~AudioSource() override;

    const AudioClipPtr& clip() const { return clip_; }
    // Takes effect at the next play(); the clip playing now goes on.
    void setClip(AudioClipPtr clip) { clip_ = std::move(clip); }
    float volume() const { return volume_; }
    // 0..1, applied at once to the clip playing.
    void setVolume(float volume);
    bool loop() const { return loop_; }
    // Takes effect at the next play().
    void setLoop(bool loop) { loop_ = loop; }
    // Plays the clip whenever the source becomes active and enabled.
    bool playOnAwake = false;

    void play();
    void stop();
    bool isPlaying() const { return voice_ != 0; }

protected:
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

private:
    friend class AudioSystem;
    // Both leave the source without a voice; system_ is set exactly while voice_ is.
    void voiceEnded() {
        voice_ = 0;
        system_ = nullptr;
    }
    void systemGone() { voiceEnded(); }

    AudioClipPtr clip_;
    float volume_ = 1;
    bool loop_ = false;
    VoiceId voice_ = 0;
    AudioSystem* system_ = nullptr; // the one playing this source's voice
};

} // namespace zb
