// Music and tune: one-second fades in and out, restarts, and the volume they settle at.
#include "sound_fixture.h"

using namespace zb;

namespace {
using SoundMusicTest = SoundFixture;

// Music and tune share one behaviour; each case names the pieces of one of them.
struct Background {
    const char* name;
    AudioSource* SoundMaster::*source;
    void (SoundMaster::*play)();
    void (SoundMaster::*set)(bool);
    // Holds the id of the running fade: 0 or more while one runs, -1 when there is none.
    long long SoundMaster::*fade;
};
const Background kBackgrounds[] = {
    {"music", &SoundMaster::musicSource, &SoundMaster::PlayCurrentMusic, &SoundMaster::SetMusic,
     &SoundMaster::musicVolumeTween},
    {"tune", &SoundMaster::tuneSource, &SoundMaster::PlayCurrentTune, &SoundMaster::SetTune,
     &SoundMaster::tuneVolumeTween},
};
} // namespace

TEST_F(SoundMusicTest, FadesInOverASecondAndSettlesAtATenthOfTheVolume) {
    for (const auto& b : kBackgrounds) {
        Prefs::useFile("");
        Engine local;
        AudioSystem localAudio(local, AudioOptions{AudioOutput::Silent});
        auto& s = local.createObject("SoundManager").addComponent<SoundController>();
        // The object is active when the component is added, so it wakes without clips; the current
        // clips, which start-up fills in for makeSound, are set by hand here.
        s.music = s.currentMusic = testClip("music", 30);
        s.tune = s.currentTune = testClip("tune", 20);
        AudioSource* source = s.*b.source;
        s.SetVolume(1);
        (s.*b.play)();
        EXPECT_TRUE(source->isPlaying()) << b.name;
        EXPECT_FLOAT_EQ(source->volume(), 0) << b.name << " starts silent";
        EXPECT_GE(s.*b.fade, 0);
        // Ten frames of 0.05 s are half of the one-second fade: 0.5 * 0.1 = 0.05. The tolerance of
        // 0.006 is just over one frame's step of 0.005, so a fade that is one frame off still
        // passes.
        for (int i = 0; i < 10; ++i)
            local.frame(0.05f);
        EXPECT_NEAR(source->volume(), 0.05f, 0.006f) << b.name << " half way";
        for (int i = 0; i < 12; ++i)
            local.frame(0.05f);
        EXPECT_FLOAT_EQ(source->volume(), 0.1f) << b.name;
        EXPECT_EQ(s.*b.fade, -1) << "the finished fade is forgotten";

        // Asking again while it plays at its level changes nothing; a new volume fades it there.
        (s.*b.play)();
        EXPECT_EQ(s.*b.fade, -1);
        s.SetVolume(0.5f);
        (s.*b.play)();
        // SetVolume(0.5) put the tune straight to 0.5, and the play call fades it down to 0.1 *
        // 0.5 = 0.05. The music was already put at 0.05.
        for (int i = 0; i < 22; ++i)
            local.frame(0.05f);
        EXPECT_FLOAT_EQ(source->volume(), 0.05f) << b.name;
        // The instance pointer is static and outlives the local engine. The object is destroyed
        // and a frame run so that the next pass's component isn't taken for a duplicate, which
        // would remove itself.
        local.destroy(s.object());
        local.frame(0.01f);
    }
}

// A finished fade ends at a tenth of the volume for both, while SetVolume writes a tenth to the
// music and the whole volume to the tune. Even setting the volume to the 1 it already has
// therefore lifts the tune from 0.1 to 1.
TEST_F(SoundMusicTest, AVolumeChangeSetsTheTuneToTheFullVolumeButTheMusicToATenth) {
    auto& s = makeSound();
    s.PlayCurrentMusic();
    s.PlayCurrentTune();
    run(1.2);
    EXPECT_FLOAT_EQ(s.musicSource->volume(), 0.1f);
    EXPECT_FLOAT_EQ(s.tuneSource->volume(), 0.1f);
    s.SetVolume(1);
    EXPECT_FLOAT_EQ(s.musicSource->volume(), 0.1f);
    EXPECT_FLOAT_EQ(s.tuneSource->volume(), 1.0f);
}

TEST_F(SoundMusicTest, TurningOffFadesOutThenStopsAndOnDuringTheFadeRestartsFromZero) {
    auto& s = makeSound();
    for (const auto& b : kBackgrounds) {
        AudioSource* source = s.*b.source;
        (s.*b.play)();
        run(1.2);
        ASSERT_FLOAT_EQ(source->volume(), 0.1f);

        (s.*b.set)(false);
        run(0.5);
        EXPECT_TRUE(source->isPlaying()) << b.name << " still fading out";
        EXPECT_NEAR(source->volume(), 0.05f, 0.006f) << b.name;
        run(0.6);
        EXPECT_FALSE(source->isPlaying()) << b.name;
        EXPECT_FLOAT_EQ(source->volume(), 0);

        (s.*b.set)(true);
        run(1.2);
        ASSERT_TRUE(source->isPlaying());
        (s.*b.set)(false);
        run(0.5);
        // The count covers the whole device, including the music's earlier starts when the tune
        // has its turn, so the check compares it with a fresh reading.
        auto playsBefore = device->playsStarted();
        (s.*b.set)(true);
        EXPECT_EQ(device->playsStarted(), playsBefore + 1) << b.name << " stopped at once and played again";
        EXPECT_TRUE(source->isPlaying());
        EXPECT_FLOAT_EQ(source->volume(), 0) << b.name << " fades in from 0";
        run(0.5);
        EXPECT_NEAR(source->volume(), 0.05f, 0.006f) << b.name;
        // The interrupted fade-out would have ended 0.5 s after the restart and stopped the
        // source. Playing at 0.1 after 1.1 s shows that it was cancelled together with its stop.
        run(0.6);
        EXPECT_FLOAT_EQ(source->volume(), 0.1f) << b.name;
        EXPECT_TRUE(source->isPlaying());
    }
}

TEST_F(SoundMusicTest, OffAtStartUpKeepsItSilentAndANewClipTakesOver) {
    Prefs::shared().setInt("zb_musicon", 0);
    auto& s = makeSound();
    s.PlayCurrentMusic();
    run(1.2);
    EXPECT_FALSE(s.musicSource->isPlaying());

    s.SetMusic(true);
    run(1.2);
    auto other = testClip("other music", 30);
    s.currentMusic = other;
    s.PlayCurrentMusic();
    EXPECT_EQ(s.musicSource->clip(), other);
    EXPECT_TRUE(s.musicSource->isPlaying());
    EXPECT_FLOAT_EQ(s.musicSource->volume(), 0.1f) << "already at its level: it stays there";
}

TEST_F(SoundMusicTest, MissingSourceOrClipDoesNothing) {
    auto& s = makeSound([](SoundController& c) { c.music = nullptr; });
    s.PlayCurrentMusic();
    s.SetMusic(false);
    s.SetMusic(true);
    run(1.2);
    EXPECT_FALSE(s.musicSource->isPlaying());
    EXPECT_EQ(s.musicVolumeTween, -1);
    s.tuneSource = nullptr;
    s.PlayCurrentTune();
    s.StopTune();
    EXPECT_EQ(s.tuneVolumeTween, -1);
}

TEST_F(SoundMusicTest, DestroyingTheSoundObjectMidFadeLeavesNoFadeBehind) {
    auto& s = makeSound();
    s.PlayCurrentMusic();
    // One frame in, the fade still has 0.95 s to go when the object is destroyed, and the frames
    // run below reach past its end.
    engine.frame(0.05f);
    engine.destroy(s.object());
    engine.frame(0.05f);
    run(1.2); // a fade still running would write to a source that is gone (the sanitizers would tell)
    EXPECT_EQ(engine.tweens().count(), 0u);
    EXPECT_EQ(SoundMaster::Instance, nullptr);
}

TEST_F(SoundMusicTest, ALoopStillBeingMadeStartsWhenItArrivesIfItWasAskedFor) {
    std::promise<AudioClipPtr> musicMade, tuneMade;
    auto& s = makeSound([&](SoundController& c) {
        c.music = nullptr;
        c.tune = nullptr;
        c.musicLater = musicMade.get_future().share();
        c.tuneLater = tuneMade.get_future().share();
    });
    s.PlayCurrentMusic(); // asked for before it exists
    s.PlayCurrentTune();
    s.StopTune(); // asked for, then stopped again
    // The promises are still unset and this same thread fulfils them later, so a frame that waited
    // on either future would hang the test.
    run(0.2);
    EXPECT_FALSE(s.musicSource->isPlaying());

    AudioClipPtr music = testClip("music", 30), tune = testClip("tune", 20);
    musicMade.set_value(music);
    tuneMade.set_value(tune);
    run(0.1);
    // An arriving loop becomes the current clip whether or not it is wanted; only the start
    // depends on the last request.
    EXPECT_EQ(s.currentMusic, music);
    EXPECT_EQ(s.currentTune, tune);
    EXPECT_TRUE(s.musicSource->isPlaying()) << "the music was wanted";
    EXPECT_FALSE(s.tuneSource->isPlaying()) << "the tune was stopped before it arrived";
    run(1.2);
    EXPECT_FLOAT_EQ(s.musicSource->volume(), 0.1f) << "and it faded in as usual";
}

TEST_F(SoundMusicTest, ALoopIsMadeOnlyWhenFirstWantedAndOnlyOnce) {
    int musicRequests = 0, tuneRequests = 0;
    std::promise<AudioClipPtr> musicMade;
    std::shared_future<AudioClipPtr> musicLater = musicMade.get_future().share();
    auto& s = makeSound([&](SoundController& c) {
        c.music = nullptr;
        c.tune = nullptr;
        c.makeMusicLater = [&] {
            ++musicRequests;
            return musicLater;
        };
        c.makeTuneLater = [&] {
            ++tuneRequests;
            return std::shared_future<AudioClipPtr>{};
        };
    });
    run(0.5);
    EXPECT_EQ(musicRequests, 0) << "nothing plays, so nothing is made (a loop is megabytes)";
    s.PlayCurrentMusic();
    s.PlayCurrentMusic();
    s.SetMusic(true);
    EXPECT_EQ(musicRequests, 1) << "asked for again while on its way";
    EXPECT_EQ(tuneRequests, 0);
    AudioClipPtr music = testClip("music", 30);
    musicMade.set_value(music);
    run(0.1);
    EXPECT_TRUE(s.musicSource->isPlaying());
    s.StopMusic();
    // Long enough for a one-second fade-out to end, so the next play call starts a stopped source
    // with the clip kept from the first request.
    run(1.2);
    s.PlayCurrentMusic();
    EXPECT_EQ(musicRequests, 1) << "once here it stays";
    EXPECT_TRUE(s.musicSource->isPlaying());
}
