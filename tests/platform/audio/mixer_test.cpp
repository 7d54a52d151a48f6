// The SDL2_mixer device on SDL's dummy driver (no sound card or server needed), and the silent fallback.
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/channel_finished_queue.h"
#include "platform/audio/mixer_audio_device.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace zb;

namespace {
AudioClipPtr clip(double seconds) {
    std::vector<std::int16_t> pcm(std::size_t(seconds * AudioClip::kDefaultSampleRate) * 2, 0);
    return std::make_shared<const AudioClip>("c", AudioClip::kDefaultSampleRate, 2, std::move(pcm));
}

// Runs frames until `done` or about five seconds of real time have gone (the dummy driver mixes in real
// time). Only the outcome is checked, never how long it took.
template <class F> bool runUntil(Engine& engine, F done) {
    for (int i = 0; i < 1000; ++i) {
        engine.frame(0.005f);
        if (done())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

struct DummyDriver {
    std::string saved;
    bool had = false;
    explicit DummyDriver(const char* driver) {
        if (const char* v = std::getenv("SDL_AUDIODRIVER")) {
            saved = v;
            had = true;
        }
        setenv("SDL_AUDIODRIVER", driver, 1);
    }
    ~DummyDriver() {
        if (had)
            setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
        else
            unsetenv("SDL_AUDIODRIVER");
    }
};
} // namespace

TEST(MixerTest, FinishedEventsReachTheMainLoopAndChannelsAreReused) {
    DummyDriver driver("dummy");
    Engine engine;
    AudioSystem audio(engine);
    ASSERT_TRUE(audio.audible()) << "SDL's dummy driver should open";
    EXPECT_EQ(audio.deviceName(), "mixer");

    // More sources than the mixer's first 32 channels, half of them stopped by hand.
    std::vector<AudioSource*> sources;
    for (int i = 0; i < 40; ++i) {
        auto& s = engine.createObject("s" + std::to_string(i)).addComponent<AudioSource>();
        s.setClip(clip(i % 2 ? 0.15 : 5.0));
        s.play();
        ASSERT_TRUE(s.isPlaying()) << i;
        sources.push_back(&s);
    }
    for (int i = 0; i < 40; i += 2)
        sources[std::size_t(i)]->stop();
    EXPECT_EQ(audio.playingCount(), 20u);
    EXPECT_TRUE(runUntil(engine, [&] { return audio.playingCount() == 0; }));
    for (auto* s : sources)
        EXPECT_FALSE(s->isPlaying());

    // Every channel is free again: a new round plays, and a looping voice only ends when stopped.
    auto& loop = *sources[0];
    loop.setClip(clip(0.05));
    loop.setLoop(true);
    loop.play();
    for (int i = 0; i < 40; ++i)
        engine.frame(0.005f);
    EXPECT_TRUE(loop.isPlaying());
    loop.stop();
    engine.frame(0.005f);
    EXPECT_EQ(audio.playingCount(), 0u);
}

TEST(MixerTest, OnlyOneMixerAtATimeAndAMissingDriverFallsBackToSilence) {
    DummyDriver driver("dummy");
    std::string error;
    auto first = openMixerAudioDevice(error);
    ASSERT_TRUE(first);
    EXPECT_FALSE(openMixerAudioDevice(error));
    EXPECT_EQ(error, "the mixer is already open");
    first.reset();

    DummyDriver none("no_such_driver");
    std::vector<std::string> lines;
    log::setQuiet(true);
    int sink = log::addSink([&](log::Level, std::string_view line) { lines.emplace_back(line); });
    {
        Engine engine;
        AudioSystem audio(engine);
        EXPECT_FALSE(audio.audible());
        EXPECT_EQ(audio.deviceName(), "silent");
        auto& s = engine.createObject("s").addComponent<AudioSource>();
        s.setClip(clip(0.1));
        s.play();
        EXPECT_TRUE(s.isPlaying()) << "silence keeps the clip's timing";
        for (int i = 0; i < 10; ++i)
            engine.frame(0.011f);
        EXPECT_FALSE(s.isPlaying());
    }
    log::removeSink(sink);
    log::setQuiet(false);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("playing silently"), std::string::npos) << lines[0];
}

TEST(ChannelFinishedQueueTest, KeepsEveryEventPushedFromOtherThreads) {
    ChannelFinishedQueue queue;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&queue, t] {
            for (int i = 0; i < 1000; ++i)
                queue.push(t * 1000 + i);
        });
    std::vector<int> seen;
    while (seen.size() < 4000) {
        queue.drain(seen);
        std::this_thread::yield();
    }
    for (auto& t : threads)
        t.join();
    queue.drain(seen);
    ASSERT_EQ(seen.size(), 4000u);
    std::vector<int> last(4, -1);
    for (int v : seen) {
        EXPECT_GT(v % 1000, last[std::size_t(v / 1000)]) << "one thread's events stay in order";
        last[std::size_t(v / 1000)] = v % 1000;
    }
}

TEST(MixerTest, WhatReachesTheDeviceHasTheSourcesVolumeAndIsConverted) {
    // SDL's disk driver writes the mixed output to a file: 44.1 kHz 16-bit stereo, as fast as it can.
    std::string out = ::testing::TempDir() + "zb-mixer-out-" + std::to_string(::getpid()) + ".raw";
    DummyDriver driver("disk");
    setenv("SDL_DISKAUDIOFILE", out.c_str(), 1);
    setenv("SDL_DISKAUDIODELAY", "0", 1);
    {
        Engine engine;
        AudioSystem audio(engine);
        ASSERT_TRUE(audio.audible());
        // 0.3 s of a 441 Hz sine at 0.8, mono at 22.05 kHz: the device wants stereo at 44.1 kHz. Soft ends,
        // or the resampler rings at the steps and overshoots.
        std::vector<float> sine(6600);
        for (std::size_t i = 0; i < sine.size(); ++i) {
            double edge = std::min(1.0, double(std::min(i, sine.size() - 1 - i)) / 220);
            sine[i] = 0.8f * float(edge * std::sin(2 * 3.14159265358979 * 441.0 * double(i) / 22050));
        }
        auto& s = engine.createObject("s").addComponent<AudioSource>();
        s.setClip(AudioClip::fromFloats("sine", 22050, 1, sine));
        s.setVolume(0.5f);
        s.play();
        EXPECT_TRUE(runUntil(engine, [&] { return !s.isPlaying(); }));
    }
    unsetenv("SDL_DISKAUDIOFILE");
    unsetenv("SDL_DISKAUDIODELAY");
    std::ifstream file(out, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::remove(out.c_str());
    std::size_t samples = bytes.size() / 2;
    double peak = 0;
    std::size_t loud = 0;
    for (std::size_t i = 0; i < samples; ++i) {
        std::int16_t v;
        std::memcpy(&v, &bytes[2 * i], 2);
        peak = std::max(peak, std::abs(v / 32768.0));
        loud += std::abs(v) > 3000;
    }
    EXPECT_NEAR(peak, 0.4, 0.01) << "0.8 at half volume";
    // About 0.3 s of sound in both channels (a sine spends about 2/3 of its time above half its peak).
    double loudSeconds = double(loud) / 2 / 44100;
    EXPECT_GT(loudSeconds, 0.15);
    EXPECT_LT(loudSeconds, 0.3);
}
