#pragma once
// A small synthesiser kit (oscillators, noise, envelopes, filters) and the MP3 encoder used
// by the sound effects and the music.

#include <cstdint>
#include <vector>

namespace assetgen::audio {

constexpr int kRate = 44100;

using Mono = std::vector<float>;

Mono silence(double seconds);
double seconds(const Mono& m);

// Adds `source` into `target` from `at` seconds on, times gain (clipped to the target).
void mixInto(Mono& target, const Mono& source, double at, double gain = 1.0);

// Additive tone: the partials' amplitudes are `harmonics` (1st = fundamental). The frequency
// may glide from f0 to f1 (exponentially).
Mono tone(double seconds, double f0, double f1, const std::vector<double>& harmonics);
Mono noise(double seconds, uint32_t seed);

// Envelopes multiply in place.
void adsr(Mono& m, double attack, double decay, double sustain, double release);
void expDecay(Mono& m, double attack, double halfLife);
// One-pole filters; cutoff may glide.
void lowPass(Mono& m, double cutoff0, double cutoff1);
void highPass(Mono& m, double cutoff);
void gain(Mono& m, double g);
// Scales the peak to `peak` and fades the last milliseconds to exact silence.
void finish(Mono& m, double peak = 0.9);

double noteHz(int midi);

// Encodes mono or interleaved stereo float samples ([-1, 1]) as MP3 at 44.1 kHz.
std::vector<unsigned char> encodeMp3(const std::vector<float>& samples, int channels, int kbps);

}  // namespace assetgen::audio
