/*
 * Takes clips through a WAV file and back: floats become 16-bit samples, which are written, read
 * again and compared one by one, in mono and stereo. Unreadable or missing files must give an
 * empty result.
 */
#include "platform/audio/wav_file.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace zb;
namespace fs = std::filesystem;

TEST(WavFileTest, WritesAndReadsBackStereoAndMono) {
    fs::path dir = fs::temp_directory_path() / ("zb-wav-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    for (int channels : {1, 2}) {
        std::vector<float> f;
        // The ramp runs from -1.00 to 0.99 and repeats every 200 values, so the first sample is
        // the negative extreme.
        for (int i = 0; i < 1000 * channels; ++i)
            f.push_back(float(i % 200 - 100) / 100.0f);
        auto clip = AudioClip::fromFloats("x", 22050, channels, f);
        std::string path = (dir / ("x" + std::to_string(channels) + ".wav")).string();
        ASSERT_TRUE(writeWav(path, *clip));
        // A 44-byte header, then 1000 frames of two bytes per channel: 2044 bytes in mono, 4044 in
        // stereo.
        EXPECT_EQ(fs::file_size(path), 44u + 2000u * unsigned(channels));
        auto back = readWav(path);
        ASSERT_TRUE(back);
        EXPECT_EQ(back->channels(), channels);
        EXPECT_EQ(back->sampleRate(), 22050);
        EXPECT_EQ(back->frames(), 1000u);
        EXPECT_TRUE(std::equal(back->samples().begin(), back->samples().end(), clip->samples().begin()));
        EXPECT_EQ(clip->samples()[0], -32767) << "-1 maps to -32767, +1 to 32767";
    }
    std::ofstream(dir / "bad.wav") << "not a wave file";
    EXPECT_FALSE(readWav((dir / "bad.wav").string()));
    EXPECT_FALSE(readWav((dir / "missing.wav").string()));
    fs::remove_all(dir);
}
