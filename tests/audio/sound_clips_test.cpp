// The synthesized clips, checked by their numbers (nobody listens in CI): lengths, headroom, no DC, ends
// that start and stop at zero, and loops that join without a step. Every clip is also written as a WAV file
// into the build tree (audio_clips/) so it can be listened to.
#include "audio/clips/clip_makers.h"
#include "audio/clips/sound_clips.h"
#include "audio/sound_object.h"
#include "platform/audio/wav_file.h"
#include "platform/core/engine.h"
#include "platform/core/prefs.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>

using namespace zb;

namespace {
struct Levels {
    double seconds = 0, peak = 0, rms = 0, dc = 0, first = 0, last = 0, wrapStep = 0, nearJoinStep = 0,
           startRms = 0;
};

Levels measure(const AudioClip& clip) {
    Levels m;
    auto s = clip.samples();
    const int ch = clip.channels();
    const std::size_t frames = clip.frames();
    m.seconds = clip.length();
    auto at = [&](std::size_t frame, int c) { return s[frame * std::size_t(ch) + std::size_t(c)] / 32768.0; };
    double sumSq = 0, startSq = 0;
    const std::size_t startFrames = std::min<std::size_t>(frames, std::size_t(clip.sampleRate() / 2));
    for (int c = 0; c < ch; ++c) {
        double sum = 0;
        for (std::size_t i = 0; i < frames; ++i) {
            double v = at(i, c);
            sum += v;
            sumSq += v * v;
            if (i < startFrames)
                startSq += v * v;
            m.peak = std::max(m.peak, std::abs(v));
            // The steepest step within 5 ms of either end: what a join should look like.
            bool nearJoin = i < 220 || i + 220 >= frames;
            if (i > 0 && nearJoin)
                m.nearJoinStep = std::max(m.nearJoinStep, std::abs(v - at(i - 1, c)));
        }
        m.dc = std::max(m.dc, std::abs(sum / double(frames)));
        m.first = std::max(m.first, std::abs(at(0, c)));
        m.last = std::max(m.last, std::abs(at(frames - 1, c)));
        m.wrapStep = std::max(m.wrapStep, std::abs(at(0, c) - at(frames - 1, c)));
    }
    m.rms = std::sqrt(sumSq / double(frames * std::size_t(ch)));
    m.startRms = std::sqrt(startSq / double(startFrames * std::size_t(ch)));
    return m;
}

double dB(double v) {
    return v > 0 ? 20 * std::log10(v) : -999;
}

// Expected lengths in seconds; the loops are the three that repeat seamlessly.
const std::map<std::string, std::pair<double, double>> kLengths{
    {"music", {30, 40}},
    {"tune", {30, 40}},
    {"matchmaking", {1.5, 3}},
    {"buttonClick", {0.03, 0.15}},
    {"openWindow", {0.1, 0.5}},
    {"closeWindow", {0.1, 0.5}},
    {"ballRack", {0.5, 1.5}},
    {"cardsAllShuffel", {0.8, 2}},
    {"cardSingleShuffel", {0.1, 0.5}},
    {"cardShowDropNo", {0.1, 0.5}},
    {"jokerPraise", {0.8, 2.5}},
    {"countingCoins", {0.5, 1.5}},
    {"refreeWhistel", {0.6, 1.5}},
    {"handClapping", {1.5, 3}},
    {"coinTransfer", {1, 2.5}},
    {"coinBigWin", {1.5, 3}},
    {"ohhFail", {1, 2}},
    {"timeticktick", {0.99, 1.01}},
    {"impact", {0.8, 2}},
    {"fail_turn", {0.4, 1}},
    {"matchfound", {0.8, 2}},
    {"collectCoins", {0.4, 1}},
    {"ballClick", {0.05, 0.2}},
    {"pocketDrop", {0.4, 1}},
    {"cushionKnock", {0.15, 0.5}},
    {"netRolling", {1, 2}},
    {"cueStrike", {0.1, 0.3}},
};
bool isLoop(const std::string& name) {
    return name == "music" || name == "tune" || name == "matchmaking";
}
} // namespace

TEST(SoundClipsTest, EveryClipHasHeadroomNoDcCleanEndsAndItsLength) {
    const auto& shared = SoundClips::shared();
    SoundClips clips = shared;
    clips.waitForLoops(); // the loops are made in the background
    std::filesystem::create_directories(ZB_CLIP_DIR);
    std::printf("%-18s %8s %9s %9s %9s\n", "clip", "seconds", "peak dB", "rms dB", "dc");
    auto all = clips.all();
    EXPECT_EQ(all.size(), kLengths.size());
    for (const auto& [name, clip] : all) {
        ASSERT_TRUE(clip) << name;
        EXPECT_EQ(clip->sampleRate(), AudioClip::kDefaultSampleRate);
        EXPECT_EQ(clip->channels(), 2);
        Levels m = measure(*clip);
        std::printf("%-18s %8.3f %9.1f %9.1f %9.6f\n", name.c_str(), m.seconds, dB(m.peak), dB(m.rms), m.dc);
        EXPECT_TRUE(writeWav(std::string(ZB_CLIP_DIR) + "/" + name + ".wav", *clip)) << name;

        auto [lo, hi] = kLengths.at(name);
        EXPECT_GE(m.seconds, lo) << name;
        EXPECT_LE(m.seconds, hi) << name;
        EXPECT_LE(m.peak, 0.9) << name << ": at least 1 dB of headroom, nothing clipped";
        EXPECT_GE(m.peak, 0.2) << name << ": not near silence";
        EXPECT_LT(m.dc, 0.001) << name;
        if (isLoop(name)) {
            // From the last sample to the first is a step like its neighbours, and the loop does not fade in.
            EXPECT_LE(m.wrapStep, 1.5 * m.nearJoinStep) << name;
            EXPECT_GT(m.startRms, 0.3 * m.rms) << name;
        } else {
            EXPECT_LT(m.first, 0.002) << name << " starts at zero";
            EXPECT_LT(m.last, 0.002) << name << " ends at zero";
        }
    }
    EXPECT_EQ(clips.music->frames(), clips.tune->frames()) << "music and tune stay in step when both play";
    EXPECT_EQ(&SoundClips::shared(), &shared) << "made once";

    // Put on the sound object as the first scene does, they are what it plays.
    Prefs::useFile("");
    Engine engine;
    auto& s = createSoundObject(engine);
    EXPECT_EQ(&createSoundObject(engine), &s) << "one sound object";
    engine.frame(0.02f);
    EXPECT_EQ(s.object().name(), "SoundManager");
    EXPECT_EQ(s.currentMusic, nullptr) << "a loop is taken only once something wants it";
    s.PlayCurrentMusic();
    s.PlayCurrentTune();
    engine.frame(0.02f); // the loops, made once a process (above), are taken on the next frame
    EXPECT_EQ(s.currentMusic, clips.music);
    EXPECT_EQ(s.currentTune, clips.tune);
    EXPECT_EQ(s.refreeWhistel, clips.refreeWhistel);
    EXPECT_EQ(s.matchmaking, clips.matchmaking);
    EXPECT_EQ(s.closeWindow, clips.closeWindow);
}

TEST(SoundClipsTest, SynthesisIsTheSameEveryTime) {
    // The clips drawn from random numbers, made again: the same samples (a fixed seed per clip).
    using Maker = AudioClipPtr (*)();
    const Maker makers[] = {clipsynth::makeHandClapping, clipsynth::makeCardsAllShuffle,
                            clipsynth::makeBallRack, clipsynth::makeCoinTransfer, clipsynth::makeMatchmaking};
    std::vector<std::pair<AudioClipPtr, AudioClipPtr>> pairs;
    for (Maker make : makers)
        pairs.emplace_back(make(), make());
    for (const auto& [again, first] : pairs) {
        ASSERT_EQ(again->samples().size(), first->samples().size()) << first->name();
        EXPECT_TRUE(std::equal(again->samples().begin(), again->samples().end(), first->samples().begin()))
            << first->name();
    }
}
