// The balls' own sounds play on a pool beside the sound component, under the player's sound settings.
#include "audio/sound_controller.h"
#include "audio/sound_object.h"
#include "audio/table_sounds.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/silent_audio_device.h"
#include "platform/core/engine.h"
#include "platform/core/prefs.h"

#include <gtest/gtest.h>

namespace {
// Counts the pool's sources that are sounding now; without a pool the answer is 0.
int playingBallVoices(zb::Engine& engine) {
    zb::Object* pool = engine.find("TableEffects");
    if (!pool)
        return 0;
    int n = 0;
    for (auto* v : pool->getComponents<zb::AudioSource>())
        n += v->isPlaying();
    return n;
}
} // namespace

TEST(TableSoundsTest, BallSoundsPlayOnTheirOwnPoolAndFollowTheSoundSetting) {
    zb::Prefs::useFile("");
    zb::Engine engine;
    zb::AudioSystem audio(engine, std::make_unique<zb::SilentAudioDevice>());
    SoundController& sound = createSoundObject(engine);
    engine.frame(0.02f);

    // Four different clips started with no frame between them must each hold a voice of their own.
    for (const char* name : {"pocketDrop", "cushionKnock", "ballClick", "cueShot"})
        TableSounds::Play(name, 0.8f);
    EXPECT_EQ(playingBallVoices(engine), 4);
    for (int i = 0; i < 20; ++i)
        TableSounds::Play("ballClick", 1.0f); // a break: the pool caps the voices
    // The 4 voices already sounding and 20 more requests make 24, yet only 8 may sound.
    EXPECT_EQ(playingBallVoices(engine), 8);
    // 100 frames of 0.02 are two seconds, enough for the clips to run out.
    for (int i = 0; i < 100; ++i)
        engine.frame(0.02f);
    EXPECT_EQ(playingBallVoices(engine), 0) << "every clip ends";

    sound.SetSound(false);
    TableSounds::Play("pocketDrop", 1.0f);
    // The count was 0 before this request, so a 0 here means that no new voice started.
    EXPECT_EQ(playingBallVoices(engine), 0) << "effects off silences the balls too";
}
