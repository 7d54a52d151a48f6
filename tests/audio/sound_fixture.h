#pragma once
// A sound object on the headless engine with the silent device, fresh in-memory preferences and clips of
// known lengths, driven frame by frame.
#include "audio/sound_controller.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/silent_audio_device.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/prefs.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

inline zb::AudioClipPtr testClip(const std::string& name, double seconds) {
    std::vector<std::int16_t> pcm(std::size_t(seconds * 1000), 0);
    return std::make_shared<const zb::AudioClip>(name, 1000, 1, std::move(pcm));
}

struct SoundFixture : ::testing::Test {
    zb::Engine engine;
    zb::SilentAudioDevice* device = nullptr;
    std::unique_ptr<zb::AudioSystem> audio;
    std::vector<std::string> logLines;
    int sink = 0;

    void SetUp() override {
        zb::Prefs::useFile(""); // memory only, empty: a first start
        zb::log::setQuiet(true);
        sink =
            zb::log::addSink([this](zb::log::Level, std::string_view line) { logLines.emplace_back(line); });
        auto d = std::make_unique<zb::SilentAudioDevice>();
        device = d.get();
        audio = std::make_unique<zb::AudioSystem>(engine, std::move(d));
    }
    void TearDown() override {
        zb::log::removeSink(sink);
        zb::log::setQuiet(false);
    }

    // The sound object as a scene would set it up: clips assigned before it wakes.
    SoundController& makeSound(const std::function<void(SoundController&)>& configure = {}) {
        auto& o = engine.createObject("SoundManager");
        o.setActive(false);
        auto& s = o.addComponent<SoundController>();
        s.music = testClip("music", 30);
        s.tune = testClip("tune", 20);
        s.buttonClick = testClip("click", 0.1);
        s.openWindow = testClip("open", 0.2);
        s.closeWindow = testClip("close", 0.2);
        s.refreeWhistel = testClip("whistle", 0.5);
        s.coinTransfer = testClip("transfer", 1.5);
        s.coinBigWin = testClip("bigwin", 2.0);
        s.collectCoins = testClip("collect", 0.4);
        s.matchmaking = testClip("matchmaking", 2.0);
        s.timeticktick = testClip("tick", 1.0);
        if (configure)
            configure(s);
        o.setActive(true);
        return s;
    }

    void run(double seconds, float dt = 0.05f) {
        for (int i = 0, n = int(seconds / dt + 0.5); i < n; ++i)
            engine.frame(dt);
    }
    // Runs frames of `dt` until `done` holds; the seconds that took, or -1 after `limit` seconds.
    double runUntil(const std::function<bool()>& done, float dt = 0.05f, double limit = 30) {
        double t = 0;
        while (t < limit) {
            engine.frame(dt);
            t += dt;
            if (done())
                return t;
        }
        return -1;
    }
};
