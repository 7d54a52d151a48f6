// Start-up, registration and the four stored settings.
#include "sound_fixture.h"

#include <algorithm>

using namespace zb;

namespace {
using SoundSettingsTest = SoundFixture;
}

TEST_F(SoundSettingsTest, FirstStartWritesTheFourDefaultsAndMakesTheSources) {
    auto& s = makeSound();
    auto& prefs = Prefs::shared();
    // Reading with -1 as the fallback tells a written default from a missing key.
    EXPECT_EQ(prefs.getInt("zb_soundon", -1), 1);
    EXPECT_EQ(prefs.getInt("zb_musicon", -1), 1);
    EXPECT_EQ(prefs.getInt("zb_tune", -1), 1);
    EXPECT_FLOAT_EQ(prefs.getFloat("zb_volume", -1), 1);
    EXPECT_TRUE(s.SoundOn());
    EXPECT_TRUE(s.MusicOn());
    EXPECT_TRUE(s.TuneOn());
    EXPECT_FLOAT_EQ(s.Volume(), 1);

    EXPECT_EQ(SoundMaster::Instance, &s);
    EXPECT_EQ(SoundController::Instance, &s);
    auto first = std::find(logLines.begin(), logLines.end(), "sound base awake");
    ASSERT_NE(first, logLines.end());
    // The search goes on from the first match, so this passes only if the line comes after "sound
    // base awake": the base part has to wake first.
    EXPECT_NE(std::find(first, logLines.end(), "Awake slot sm"), logLines.end());

    for (auto [source, name] :
         {std::pair{s.musicSource, "music"}, {s.tuneSource, "tune"}, {s.aSloop, "loop"}}) {
        ASSERT_NE(source, nullptr) << name;
        EXPECT_EQ(source->object().name(), name);
        EXPECT_EQ(source->object().parent(), &s.object());
        EXPECT_TRUE(source->loop()) << name;
        EXPECT_FALSE(source->isPlaying()) << name;
    }
    EXPECT_FLOAT_EQ(s.musicSource->volume(), 0.1f);
    EXPECT_FLOAT_EQ(s.tuneSource->volume(), 1);
    EXPECT_EQ(s.currentMusic, s.music);
    EXPECT_EQ(s.currentTune, s.tune);
    EXPECT_EQ(s.musicVolumeTween, -1);
    EXPECT_EQ(s.tuneVolumeTween, -1);
}

TEST_F(SoundSettingsTest, StoredSettingsAreReadAtStartUp) {
    struct Case {
        int sound, music, tune;
        float volume;
        bool soundOn, musicOn, tuneOn;
    };
    // The stored numbers show that only values above 0 mean on: 1, 2 and 5 do, 0 and -1 don't. A
    // check for non-zero would fail on -1, a check for exactly 1 on 2 and 5.
    for (Case c : {Case{0, 1, 1, 0.4f, false, true, true}, Case{1, 0, 2, 0.0f, true, false, true},
                   Case{-1, 5, 0, 1.0f, false, true, false}}) {
        Engine local;
        Prefs::useFile("");
        auto& prefs = Prefs::shared();
        prefs.setInt("zb_soundon", c.sound);
        prefs.setInt("zb_musicon", c.music);
        prefs.setInt("zb_tune", c.tune);
        prefs.setFloat("zb_volume", c.volume);
        // The preferences are filled in before this, since the component wakes as it is added to
        // an active object and reads them then.
        auto& o = local.createObject("SoundManager");
        auto& s = o.addComponent<SoundController>();
        EXPECT_EQ(s.SoundOn(), c.soundOn);
        EXPECT_EQ(s.MusicOn(), c.musicOn);
        EXPECT_EQ(s.TuneOn(), c.tuneOn);
        EXPECT_FLOAT_EQ(s.Volume(), c.volume);
        EXPECT_EQ(prefs.getInt("zb_soundon"), c.sound) << "stored values are left as they are";
        // Clears the static instance before the next case; otherwise that case's component would
        // count as a second one and remove its own object.
        local.destroy(o);
        local.frame(0.01f);
        EXPECT_EQ(SoundController::Instance, nullptr);
    }
}

TEST_F(SoundSettingsTest, SetVolumeClampsStoresAppliesAndNotifies) {
    auto& s = makeSound();
    std::vector<float> heard;
    s.ChangeVolumeEvent.connectForever([&](float v) { heard.push_back(v); });
    // No frame runs in this test, so this ten-second clip keeps its temporary source to the end
    // and shows that SetVolume reaches sounds already playing.
    s.PlayClip(0, testClip("long", 10));
    ASSERT_EQ(s.tempAudioSources.size(), 1u);
    struct Case {
        float given, kept;
    };
    // 1.7 is kept as 1 and -0.2 as 0; 0.35 stays, which gives the music 0.1 * 0.35 = 0.035 and the
    // other sources 0.35. The listener hears the clamped value, not the given one.
    for (Case c : {Case{1.7f, 1}, Case{-0.2f, 0}, Case{0.35f, 0.35f}}) {
        s.SetVolume(c.given);
        EXPECT_FLOAT_EQ(s.Volume(), c.kept);
        EXPECT_FLOAT_EQ(Prefs::shared().getFloat("zb_volume", -1), c.kept);
        EXPECT_FLOAT_EQ(s.musicSource->volume(), 0.1f * c.kept);
        EXPECT_FLOAT_EQ(s.tuneSource->volume(), c.kept);
        EXPECT_FLOAT_EQ(s.aSloop->volume(), c.kept);
        EXPECT_FLOAT_EQ(s.tempAudioSources[0]->volume(), c.kept);
        ASSERT_FALSE(heard.empty());
        EXPECT_FLOAT_EQ(heard.back(), c.kept);
    }
    EXPECT_EQ(heard.size(), 3u);
}

TEST_F(SoundSettingsTest, SwitchesAreStoredAsOneOrZero) {
    auto& s = makeSound();
    auto& prefs = Prefs::shared();
    s.SetSound(false);
    s.SetMusic(false);
    s.SetTune(false);
    EXPECT_EQ(prefs.getInt("zb_soundon", -1), 0);
    EXPECT_EQ(prefs.getInt("zb_musicon", -1), 0);
    EXPECT_EQ(prefs.getInt("zb_tune", -1), 0);
    EXPECT_FALSE(s.SoundOn() || s.MusicOn() || s.TuneOn());
    s.SetSound(true);
    EXPECT_EQ(prefs.getInt("zb_soundon", -1), 1);
}

TEST_F(SoundSettingsTest, WithoutSavingNothingIsReadOrWritten) {
    // The stored 0 is the opposite of the default, so SoundOn() being true shows that it was not
    // read.
    Prefs::shared().setInt("zb_soundon", 0);
    // The flag has to be set before the component wakes, hence the configure step.
    auto& s = makeSound([](SoundController& c) { c.saveSettings = false; });
    EXPECT_TRUE(s.SoundOn()) << "defaults only";
    EXPECT_FALSE(Prefs::shared().hasKey("zb_musicon"));
    s.SetVolume(0.5f);
    s.SetMusic(false);
    EXPECT_FALSE(Prefs::shared().hasKey("zb_volume"));
    EXPECT_FALSE(Prefs::shared().hasKey("zb_musicon"));
}

TEST_F(SoundSettingsTest, TheFirstInstanceStaysAndOutlivesSceneChanges) {
    engine.registerScene("2.Menu", [](Engine&) {});
    engine.registerScene("3.Solo", [](Engine&) {});
    engine.loadScene("2.Menu");
    engine.frame(0.01f);
    auto& first = makeSound();
    engine.createObject("SoundManager (2)").addComponent<SoundController>();
    engine.frame(0.01f);
    EXPECT_EQ(engine.find("SoundManager (2)"), nullptr) << "a later instance removes its own object";
    EXPECT_EQ(SoundController::Instance, &first);
    EXPECT_EQ(SoundMaster::Instance, &first);
    // Both instances log this line: the second gets as far as the base's start-up message before
    // it gives way.
    EXPECT_EQ(std::count(logLines.begin(), logLines.end(), "sound base awake"), 2);

    first.PlayCurrentMusic();
    engine.loadScene("3.Solo");
    engine.frame(0.01f);
    EXPECT_EQ(engine.activeSceneName(), "3.Solo");
    // An ASSERT, because `first` would be a dangling reference if the object had gone with the old
    // scene, and the checks below use it.
    ASSERT_EQ(SoundController::Instance, &first);
    EXPECT_FALSE(first.object().isDestroyed());
    EXPECT_TRUE(first.musicSource->isPlaying()) << "the music carries on across the change";
}
