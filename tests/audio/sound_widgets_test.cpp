// The button sounds and the two settings widgets.
#include "audio/audio_on_off.h"
#include "audio/button_sound_click.h"
#include "audio/close_windows_sound_click.h"
#include "audio/open_windows_sound_click.h"
#include "audio/volume_controller.h"
#include "platform/ui/button.h"
#include "platform/ui/slider.h"
#include "platform/ui/toggle.h"
#include "sound_fixture.h"

using namespace zb;

namespace {
using SoundWidgetsTest = SoundFixture;

// The Button goes in first because the sound component hooks itself to it as soon as it is added.
// The clip is assigned after that, so it is looked up at the click; null stands for the sound
// object's shared clip.
template <class T> T& buttonWith(Engine& engine, const char* name, AudioClipPtr own = nullptr) {
    auto& o = engine.createObject(name);
    o.addComponent<Button>();
    auto& sound = o.addComponent<T>();
    sound.clickSound = std::move(own);
    return sound;
}
} // namespace

TEST_F(SoundWidgetsTest, EachButtonKindPlaysItsClipOrItsOwn) {
    auto& s = makeSound();
    struct Case {
        Object* button;
        AudioClipPtr expected;
    };
    auto own = testClip("own", 0.1);
    const Case cases[] = {
        {&buttonWith<ButtonSoundClick>(engine, "play").object(), s.buttonClick},
        {&buttonWith<OpenWindowsSoundClick>(engine, "open").object(), s.openWindow},
        {&buttonWith<CloseWindowsSoundClick>(engine, "close").object(), s.closeWindow},
        {&buttonWith<CloseWindowsSoundClick>(engine, "special", own).object(), own},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(c.button->getComponent<Button>()->press());
        ASSERT_EQ(s.tempAudioSources.size(), 1u) << c.button->name() << ": one click, one sound";
        EXPECT_EQ(s.tempAudioSources[0]->clip(), c.expected) << c.button->name();
        EXPECT_TRUE(s.tempAudioSources[0]->isPlaying());
        // Half a second outlasts the longest of these clips, 0.2 s, so the list is empty again
        // before the next button is pressed.
        run(0.5);
        EXPECT_TRUE(s.tempAudioSources.empty());
    }
}

TEST_F(SoundWidgetsTest, AButtonSoundHooksOnceAlsoOnCopies) {
    auto& s = makeSound();
    auto& sound = buttonWith<ButtonSoundClick>(engine, "play");
    auto* button = sound.object().getComponent<Button>();
    EXPECT_EQ(button->onClick().slotCount(), 1u);

    // A button copied from a template gets its own single hook.
    auto& copy = engine.instantiate(sound.object());
    // Two would mean that the template's connection was copied and the copy hooked itself as well,
    // playing the sound twice per press.
    EXPECT_EQ(copy.getComponent<Button>()->onClick().slotCount(), 1u);
    copy.getComponent<Button>()->press();
    EXPECT_EQ(s.tempAudioSources.size(), 1u);
}

TEST_F(SoundWidgetsTest, WithoutASoundMasterAClickIsSilent) {
    // There is no sound object here, so no instance to play through; the press itself still
    // succeeds.
    auto& sound = buttonWith<ButtonSoundClick>(engine, "play");
    EXPECT_TRUE(sound.object().getComponent<Button>()->press());
    EXPECT_EQ(audio->playingCount(), 0u);
}

TEST_F(SoundWidgetsTest, TheSwitchesShowTheSettingsAndFlipThem) {
    // With sound stored as off and music on by default, the two switches must end up different.
    Prefs::shared().setInt("zb_soundon", 0);
    auto& s = makeSound();
    auto& music = engine.createObject("music switch").addComponent<Toggle>();
    auto& sound = engine.createObject("sound switch").addComponent<Toggle>();
    int changes = 0;
    music.onValueChanged().connectForever([&](bool) { ++changes; });
    auto& binder = engine.createObject("settings");
    // Inactive while the toggles are assigned, so the binder finds them when it wakes.
    binder.setActive(false);
    auto& onOff = binder.addComponent<AudioOnOff>();
    onOff.musicToggle = &music;
    onOff.soundToggle = &sound;
    binder.setActive(true);
    engine.frame(0.01f);
    EXPECT_TRUE(music.isOn());
    EXPECT_FALSE(sound.isOn());
    EXPECT_EQ(changes, 0) << "showing the setting is not a change";

    music.setIsOn(false);
    EXPECT_FALSE(s.MusicOn());
    EXPECT_EQ(Prefs::shared().getInt("zb_musicon", -1), 0);
    sound.setIsOn(true);
    EXPECT_TRUE(s.SoundOn());
    // The switch's value is not used: a change always turns the setting over.
    music.setIsOn(true);
    // The setting was off, so these two changes turn it on and off again.
    music.setIsOn(false);
    EXPECT_FALSE(s.MusicOn());
    EXPECT_EQ(music.onValueChanged().slotCount(), 2u);
    engine.destroy(binder); // the switches stay: they must not call into the binder afterwards
    engine.frame(0.01f);
    // What is left is the counter this test connected itself; the sound switch had only the
    // binder's slot and drops to 0.
    EXPECT_EQ(music.onValueChanged().slotCount(), 1u);
    EXPECT_EQ(sound.onValueChanged().slotCount(), 0u);
}

TEST_F(SoundWidgetsTest, TheSliderWaitsForTheSoundMasterThenSetsTheVolume) {
    Prefs::shared().setFloat("zb_volume", 0.6f);
    auto& o = engine.createObject("volume");
    auto& slider = o.addComponent<Slider>();
    o.setActive(false);
    auto& volume = o.addComponent<VolumeController>();
    volume.barSlider = &slider;
    o.setActive(true);
    run(0.2);
    // The stored 0.6 is not shown by itself: the slider takes its value from the sound master.
    EXPECT_FLOAT_EQ(slider.value(), 0) << "no sound master yet";

    auto& s = makeSound();
    engine.frame(0.05f);
    EXPECT_FLOAT_EQ(slider.value(), 0.6f);
    // Showing the stored volume must not send the slider's initial 0 back to the master, which
    // would overwrite the 0.6.
    EXPECT_FLOAT_EQ(s.Volume(), 0.6f);

    slider.setValue(0.25f);
    EXPECT_FLOAT_EQ(s.Volume(), 0.25f);
    EXPECT_FLOAT_EQ(Prefs::shared().getFloat("zb_volume", -1), 0.25f);
    // The move reaches the source too: 0.1 * 0.25 = 0.025.
    EXPECT_FLOAT_EQ(s.musicSource->volume(), 0.025f);
}
