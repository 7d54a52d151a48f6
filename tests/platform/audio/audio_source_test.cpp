// Sources on the silent device: play state follows the clip's length on the engine clock.
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/silent_audio_device.h"
#include "platform/core/engine.h"

#include <gtest/gtest.h>
#include <vector>

using namespace zb;

namespace {
// Every sample has the same value because only the length matters here. Zero seconds gives a clip
// without samples, which the one-shot cases use.
AudioClipPtr tone(double seconds, int channels = 1) {
    std::vector<std::int16_t> pcm(
        std::size_t(seconds * AudioClip::kDefaultSampleRate) * std::size_t(channels), 100);
    return std::make_shared<const AudioClip>("tone", AudioClip::kDefaultSampleRate, channels, std::move(pcm));
}

// The engine is declared before the audio system and so outlives it on teardown. `device` only
// borrows the object that the system owns, and it dangles once `audio` is reset.
struct AudioSourceTest : ::testing::Test {
    Engine engine;
    SilentAudioDevice* device = nullptr;
    std::unique_ptr<AudioSystem> audio;
    void SetUp() override {
        auto d = std::make_unique<SilentAudioDevice>();
        device = d.get();
        audio = std::make_unique<AudioSystem>(engine, std::move(d));
    }
    AudioSource& source(AudioClipPtr clip, const char* name = "speaker") {
        auto& s = engine.createObject(name).addComponent<AudioSource>();
        s.setClip(std::move(clip));
        return s;
    }
    // Frames of `dt` until the source stops; the count, or -1 when it still plays after `limit` frames.
    int framesUntilSilent(const AudioSource& s, float dt, int limit = 1000) {
        // Counting starts at 1 and the state is read after the frame, so a source that stops
        // during the first frame gives 1, never 0.
        for (int i = 1; i <= limit; ++i) {
            engine.frame(dt);
            if (!s.isPlaying())
                return i;
        }
        return -1;
    }
};
} // namespace

TEST_F(AudioSourceTest, AOneShotPlaysForItsClipsLength) {
    struct Case {
        double seconds;
        float dt;
        int frames;
    };
    // A clip shorter than a frame still takes that whole frame: 0.05 s at 0.1 s steps ends after
    // one. The empty clip also counts as playing until the first frame has run.
    for (Case c : {Case{0.5, 0.1f, 5}, Case{0.5, 0.02f, 25}, Case{0.05, 0.1f, 1}, Case{0.0, 0.1f, 1}}) {
        auto& s = source(tone(c.seconds));
        s.play();
        EXPECT_TRUE(s.isPlaying());
        EXPECT_EQ(framesUntilSilent(s, c.dt), c.frames) << c.seconds << " s at dt " << c.dt;
    }
    EXPECT_EQ(audio->playingCount(), 0u);
}

TEST_F(AudioSourceTest, LoopsUntilStoppedAndRestartsOnPlay) {
    auto& s = source(tone(0.2));
    s.setLoop(true);
    s.play();
    // Fifty frames of 0.1 s are 5 s, or 25 lengths of the clip, so -1 here means the loop never
    // ended by itself.
    EXPECT_EQ(framesUntilSilent(s, 0.1f, 50), -1);
    s.stop();
    EXPECT_FALSE(s.isPlaying());
    EXPECT_EQ(audio->playingCount(), 0u);

    s.setLoop(false);
    s.play();
    engine.frame(0.1f);
    s.play(); // from the beginning again: two more frames, not one
    EXPECT_EQ(framesUntilSilent(s, 0.1f), 2);
    EXPECT_EQ(audio->playingCount(), 0u) << "the replaced voice is not left behind";
}

TEST_F(AudioSourceTest, VolumeIsClampedAndReachesThePlayingVoice) {
    auto& s = source(tone(1));
    s.setVolume(1.5f);
    EXPECT_FLOAT_EQ(s.volume(), 1);
    s.play();
    // Both calls hit a voice that is already playing; -3 is clamped to 0. The later 0.4 must then
    // reach the device without another play().
    s.setVolume(0.25f);
    s.setVolume(-3);
    EXPECT_FLOAT_EQ(s.volume(), 0);
    s.setVolume(0.4f);
    // The only voice there is: the silent device numbers them from 1.
    EXPECT_FLOAT_EQ(device->volumeOf(1), 0.4f);
}

TEST_F(AudioSourceTest, NothingPlaysWithoutClipWhileInactiveOrWithoutSystem) {
    auto& none = source(nullptr);
    none.play();
    EXPECT_FALSE(none.isPlaying());

    auto& off = source(tone(1));
    // The object goes inactive before play(), so this covers a refused start, while the next
    // source covers stopping a running voice.
    off.object().setActive(false);
    off.play();
    EXPECT_FALSE(off.isPlaying());

    auto& on = source(tone(1));
    on.play();
    on.setEnabled(false);
    EXPECT_FALSE(on.isPlaying()) << "disabling stops";
    on.setEnabled(true);
    // The source is already enabled when the flag is set, so it is switched off and on again to go
    // through enabling with the flag in place.
    on.playOnAwake = true;
    on.setEnabled(false);
    on.setEnabled(true);
    EXPECT_TRUE(on.isPlaying()) << "play on awake plays whenever enabled";

    // The fixture's audio system belongs to the other engine; this one has none, so even a valid
    // clip cannot start.
    Engine bare;
    auto& lonely = bare.createObject("x").addComponent<AudioSource>();
    lonely.setClip(tone(1));
    lonely.play();
    EXPECT_FALSE(lonely.isPlaying());
}

TEST_F(AudioSourceTest, DestroyingItsObjectStopsItsVoice) {
    auto& a = source(tone(1), "a");
    auto& b = source(tone(1), "b");
    a.play();
    b.play();
    EXPECT_EQ(audio->playingCount(), 2u);
    engine.destroy(b.object());
    // The voice is only required to be gone after the next frame, not straight after destroy().
    // `b` must not be used from here on.
    engine.frame(0.01f);
    EXPECT_EQ(audio->playingCount(), 1u);
    EXPECT_TRUE(a.isPlaying());
}

TEST_F(AudioSourceTest, InstancedCopiesTakeTheSettingsButNotTheVoice) {
    auto& original = source(tone(1));
    original.setVolume(0.3f);
    original.setLoop(true);
    original.play();
    auto& copyObject = engine.instantiate(original.object());
    auto* copy = copyObject.getComponent<AudioSource>();
    ASSERT_NE(copy, nullptr);
    EXPECT_FLOAT_EQ(copy->volume(), 0.3f);
    EXPECT_TRUE(copy->loop());
    // The copy refers to the same clip as the original.
    EXPECT_EQ(copy->clip(), original.clip());
    EXPECT_FALSE(copy->isPlaying());
    copy->play();
    // Stopping the original while both play shows that the copy has a voice of its own.
    original.stop();
    EXPECT_TRUE(copy->isPlaying());
}

TEST_F(AudioSourceTest, TheSystemCanGoBeforeItsSources) {
    auto& s = source(tone(1));
    s.play();
    // The system goes away while the source is still playing, so the source must not hold on to
    // it. The last frame checks that the engine keeps running with such a source in it.
    audio.reset();
    EXPECT_FALSE(s.isPlaying());
    s.play(); // no system any more: nothing plays, nothing dangles
    EXPECT_FALSE(s.isPlaying());
    engine.frame(0.1f);
}
