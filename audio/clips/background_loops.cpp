// The two background loops. Both are 32 seconds (48 beats at 90 per minute) on the same six chords in
// D major, so the menu can play them together and they stay in step: the music is the bed (a slow pad,
// a bass and a quiet arpeggio), the tune is the melody (a kalimba over soft chords and a shaker).
#include "audio/clips/clip_makers.h"
#include "audio/clips/timbres.h"

#include <array>
#include <vector>

namespace clipsynth {
namespace {
constexpr double kBeat = 60.0 / 90;
constexpr int kBeatsPerChord = 8;
constexpr double kChord = kBeat * kBeatsPerChord;
constexpr int kChords = 6;
constexpr double kLoop = kChord * kChords; // 32 s

struct Chord {
    float bass;
    std::array<float, 4> voicing;
};
// Dmaj9, Bm9, Gmaj9, Em9, Gmaj7, A7sus4.
constexpr std::array<Chord, kChords> kProgression{{
    {38, {57, 61, 64, 66}},
    {35, {57, 61, 62, 66}},
    {31, {54, 57, 59, 62}},
    {40, {55, 59, 62, 66}},
    {31, {54, 59, 62, 67}},
    {33, {55, 57, 62, 64}},
}};

void padNote(Stereo& buf, double at, float midi) {
    // Three slightly detuned voices spread across the stereo field; a slow swell in and out that overlaps
    // the next chord (and, for the last chord, wraps round to the first).
    const float detune[] = {-0.06f, 0, 0.06f};
    const float pans[] = {-0.6f, 0, 0.6f};
    for (int v = 0; v < 3; ++v)
        addTone(buf, {.at = at,
                      .length = kChord + 1.6,
                      .freq = note(midi + detune[v]),
                      .partials = {{1, 1, 0}, {2, 0.22f, 0}, {3, 0.06f, 0}},
                      .attack = 1.8f,
                      .release = 2.4f,
                      .gain = 0.09f,
                      .pan = pans[v],
                      .tremoloHz = 0.15f + 0.03f * float(v),
                      .tremoloDepth = 0.15f});
}
} // namespace

zb::AudioClipPtr makeMusic() {
    Stereo buf(kLoop, true);
    // Rests (-1) let the arpeggio breathe.
    const int pattern[16] = {0, 2, 1, 3, 2, -1, 1, 2, 0, 2, 1, 3, 2, 1, -1, -1};
    for (int c = 0; c < kChords; ++c) {
        const Chord& chord = kProgression[std::size_t(c)];
        double start = c * kChord;
        for (float midi : chord.voicing)
            padNote(buf, start, midi);
        for (int bar = 0; bar < 2; ++bar)
            addTone(buf, {.at = start + bar * 4 * kBeat,
                          .length = 4 * kBeat,
                          .freq = note(chord.bass),
                          .partials = {{1, 1, 2.0f}, {2, 0.4f, 0.8f}},
                          .attack = 0.04f,
                          .release = 0.5f,
                          .gain = 0.22f});
        for (int step = 0; step < 16; ++step) {
            int index = pattern[step];
            if (index < 0)
                continue;
            pluck(buf, start + step * kBeat / 2, chord.voicing[std::size_t(index)] + 12, 0.1f,
                  step % 2 ? 0.35f : -0.35f);
        }
    }
    pingPongDelay(buf, kBeat * 0.75, 0.3f, 0.2f);
    reverb(buf, 0.35f, 0.85f, 0.4f);
    finishLoop(buf, 0.7f);
    return toClip("music", buf);
}

zb::AudioClipPtr makeTune() {
    Stereo buf(kLoop, true);
    Rng rng(61);
    struct Note {
        double beat;
        float midi;
    };
    // The melody, chord by chord (beats from the chord's start), in D major pentatonic.
    const std::vector<std::vector<Note>> melody{
        {{0, 78}, {1.5, 81}, {2, 83}, {3, 81}, {4, 78}, {6, 76}, {7, 74}},
        {{0, 74}, {1.5, 78}, {2, 76}, {4, 71}, {5, 74}, {6, 78}},
        {{0, 83}, {1, 81}, {2, 78}, {4, 74}, {5, 76}, {6, 78}, {7, 81}},
        {{0, 83}, {2, 86}, {3, 83}, {4, 81}, {5.5, 78}, {6, 76}},
        {{0, 74}, {1, 76}, {2, 78}, {3, 81}, {4, 83}, {6, 81}, {7, 78}},
        {{0, 76}, {2, 74}, {3, 76}, {4, 69}},
    };
    for (int c = 0; c < kChords; ++c) {
        const Chord& chord = kProgression[std::size_t(c)];
        double start = c * kChord;
        int i = 0;
        for (const Note& n : melody[std::size_t(c)])
            kalimba(buf, start + n.beat * kBeat, n.midi, 0.5f, i++ % 2 ? 0.15f : -0.15f);
        // Soft chords on the first beat and just before the third of each bar.
        for (int bar = 0; bar < 2; ++bar)
            for (auto [beat, gain] : {std::pair{0.0, 0.16f}, std::pair{2.5, 0.1f}})
                for (std::size_t v = 1; v < 4; ++v)
                    kalimba(buf, start + (bar * 4 + beat) * kBeat + 0.012 * double(v), chord.voicing[v], gain,
                            -0.3f + 0.3f * float(v - 1));
        // A shaker on the eighths, the off-beats stronger and a little late.
        for (int step = 0; step < 16; ++step) {
            bool off = step % 2 == 1;
            addNoise(buf,
                     {.at = start + step * kBeat / 2 + (off ? 0.03 : 0),
                      .length = 0.07,
                      .filter = NoiseFilter::Highpass,
                      .centerHz = 7000,
                      .q = 0.7f,
                      .attack = 0.008f,
                      .decay = 0.02f,
                      .release = 0.02f,
                      .gain = off ? 0.12f : 0.06f,
                      .pan = 0.25f},
                     rng);
        }
    }
    pingPongDelay(buf, kBeat * 0.75, 0.35f, 0.3f);
    reverb(buf, 0.3f, 0.8f, 0.4f);
    finishLoop(buf, 0.7f);
    return toClip("tune", buf);
}

} // namespace clipsynth
