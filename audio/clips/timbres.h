#pragma once
// Sounds that several clips are built from: a struck ball, a coin, a bell, a kalimba, a clap, a card flick.
#include "audio/clips/synth.h"

namespace clipsynth {

// A hard, bright ball-on-ball click around `freq` (about 3 kHz).
void ballHit(Stereo& out, double at, float freq, float gain, float pan, Rng& rng);
// A dull wooden knock with a falling pitch.
void woodKnock(Stereo& out, double at, float freq, float gain, float pan, Rng& rng);
// A small metallic coin ping (inharmonic partials).
void coinPing(Stereo& out, double at, float freq, float gain, float pan);
// A soft bell for jingles.
void bell(Stereo& out, double at, float midi, float gain, float pan, double length = 1.2);
// A kalimba-like pluck for the tune's melody.
void kalimba(Stereo& out, double at, float midi, float gain, float pan);
// A gentle plucked string for arpeggios.
void pluck(Stereo& out, double at, float midi, float gain, float pan);
// One hand clap (a double burst of band-passed noise).
void clap(Stereo& out, double at, float gain, float pan, Rng& rng);
// The edge of a card flicking past another.
void cardFlick(Stereo& out, double at, float gain, float pan, Rng& rng);

} // namespace clipsynth
