/*
 * Turns clips into RIFF/WAVE bytes and back, holding the whole file in one string in memory.
 * Numbers pass through small put and get helpers a byte at a time, low byte first, so the host's
 * own byte order does not matter. The writer emits a fixed 44-byte header and then the samples.
 * The reader walks the chunks instead, so it also accepts files with extra ones, as long as the
 * format chunk comes before the data.
 */
#include "platform/audio/wav_file.h"

#include <cstring>
#include <fstream>
#include <iterator>

namespace zb {
namespace {
void put16(std::string& out, unsigned v) {
    out.push_back(char(v & 0xff));
    out.push_back(char((v >> 8) & 0xff));
}
void put32(std::string& out, unsigned v) {
    put16(out, v & 0xffff);
    put16(out, v >> 16);
}
unsigned get16(const std::string& in, std::size_t at) {
    return unsigned(std::uint8_t(in[at])) | unsigned(std::uint8_t(in[at + 1])) << 8;
}
unsigned get32(const std::string& in, std::size_t at) {
    return get16(in, at) | get16(in, at + 2) << 16;
}
} // namespace

bool writeWav(const std::string& path, const AudioClip& clip) {
    auto samples = clip.samples();
    unsigned dataBytes = unsigned(samples.size() * 2);
    unsigned channels = unsigned(clip.channels());
    unsigned rate = unsigned(clip.sampleRate());
    std::string out;
    out.reserve(44 + dataBytes);
    out += "RIFF";
    // This size counts only what follows the field: 100 stereo frames make 400 data bytes and give
    // 436.
    put32(out, 36 + dataBytes);
    out += "WAVEfmt ";
    put32(out, 16);
    put16(out, 1); // PCM
    put16(out, channels);
    put32(out, rate);
    // Bytes per second, then bytes per frame: 44100 Hz stereo gives 176400 and 4.
    put32(out, rate * channels * 2);
    put16(out, channels * 2);
    put16(out, 16);
    out += "data";
    put32(out, dataBytes);
    for (std::int16_t s : samples)
        put16(out, unsigned(std::uint16_t(s)));
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(out.data(), std::streamsize(out.size()));
    return bool(file);
}

AudioClipPtr readWav(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::string in((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (in.size() < 12 || in.compare(0, 4, "RIFF") != 0 || in.compare(8, 4, "WAVE") != 0)
        return nullptr;
    unsigned channels = 0, rate = 0, bits = 0, format = 0;
    for (std::size_t at = 12; at + 8 <= in.size();) {
        std::string id = in.substr(at, 4);
        std::size_t size = get32(in, at + 4);
        std::size_t body = at + 8;
        if (body + size > in.size())
            return nullptr;
        if (id == "fmt " && size >= 16) {
            format = get16(in, body);
            channels = get16(in, body + 2);
            rate = get32(in, body + 4);
            bits = get16(in, body + 14);
        } else if (id == "data") {
            // The format is still 0 when no format chunk came first, so such a file is refused
            // here.
            if (format != 1 || bits != 16 || channels < 1 || channels > 2)
                return nullptr;
            std::vector<std::int16_t> samples(size / 2);
            for (std::size_t i = 0; i < samples.size(); ++i)
                samples[i] = std::int16_t(std::uint16_t(get16(in, body + 2 * i)));
            std::string name = path.substr(path.find_last_of('/') + 1);
            return std::make_shared<const AudioClip>(name, int(rate), int(channels), std::move(samples));
        }
        // Chunks are padded to an even length that their size leaves out: a 5-byte body at 20 puts
        // the next header at 26.
        at = body + size + (size & 1);
    }
    return nullptr;
}

} // namespace zb
