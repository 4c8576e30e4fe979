// The synthesiser kit, the MP3 encoder and the short sound effects.

#include <lame/lame.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "tools/assetgen/Assets.h"
#include "tools/assetgen/Audio.h"
#include "tools/assetgen/Canvas.h"
#include "tools/assetgen/Sheet.h"

namespace assetgen {

namespace audio {

// ---------------------------------------------------------------------------------------------
// Synthesis kit
// ---------------------------------------------------------------------------------------------
Mono silence(double s) {
    // A negative length counts as zero and gives an empty buffer. The cast drops a fraction of a
    // sample, so the result can be just under s seconds long.
    return Mono(static_cast<size_t>(std::max(0.0, s) * kRate), 0.0f);
}
double seconds(const Mono& m) {
    return static_cast<double>(m.size()) / kRate;
}

// Adds source to target from the sample nearest to `at` seconds. The target keeps its length, so
// the caller has to make it long enough: coinPickup lays a 0.3 s note at 0.07 s into 0.38 s.
void mixInto(Mono& target, const Mono& source, double at, double g) {
    const long start = std::lround(at * kRate);
    for (size_t i = 0; i < source.size(); ++i) {
        const long j = start + static_cast<long>(i);
        // The index is signed so that a negative start drops the head of the source; samples past
        // the target's end are dropped in the same way.
        if (j >= 0 && j < static_cast<long>(target.size())) {
            target[j] += static_cast<float>(source[i] * g);
        }
    }
}

// Sums sine waves: harmonics[h] is the level of the partial at h + 1 times the base frequency. The
// result is not normalised, so several partials can add up to more than 1.
Mono tone(double s, double f0, double f1, const std::vector<double>& harmonics) {
    Mono m = silence(s);
    double phase = 0;
    const double n = static_cast<double>(m.size());
    for (size_t i = 0; i < m.size(); ++i) {
        // The pitch glides by equal ratios, not equal steps: 200 to 900 Hz passes about 424 Hz
        // halfway. Both frequencies must be above zero; equal ones hold the pitch.
        const double f = f0 * std::pow(f1 / f0, i / n);
        // The phase is summed sample by sample because f changes; working it out as f times the
        // time would bend the pitch of a sweep.
        phase += 2 * kPi * f / kRate;
        double v = 0;
        for (size_t h = 0; h < harmonics.size(); ++h) {
            // Partials near half the sample rate are left out, as above it they would fold back as
            // false tones. The test runs per sample, so a rising sweep sheds its upper partials on
            // the way.
            if (f * (h + 1) < kRate * 0.45) {
                v += harmonics[h] * std::sin(phase * (h + 1));
            }
        }
        m[i] = static_cast<float>(v);
    }
    return m;
}

// A xorshift generator: the same seed gives the same samples on each run, and two layers with one
// seed would carry identical noise.
Mono noise(double s, uint32_t seed) {
    Mono m = silence(s);
    // The product wraps modulo 2^32 and spreads small seeds apart. Xorshift cannot leave a state
    // of zero, and the + 1 gives seed 0 a state of 1.
    uint32_t x = seed * 2654435761u + 1;
    for (float& v : m) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        // Maps the 32-bit range onto about -1 to 1; a state of 2147483648 becomes 0.
        v = static_cast<float>(x / 2147483648.0 - 1.0);
    }
    return m;
}

// Shapes m in place. The times a, d and r are in seconds, while s is a level. A zero time skips
// its stage without dividing by it.
void adsr(Mono& m, double a, double d, double s, double r) {
    const double total = seconds(m);
    for (size_t i = 0; i < m.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        double e;
        if (t < a) {
            e = t / a;
        } else if (t < a + d) {
            // Falls in a straight line from 1 to s: with s at 0.8, halfway through the decay gives
            // 1 - 0.2 * 0.5 = 0.9.
            e = 1 - (1 - s) * (t - a) / d;
        } else {
            e = s;
        }
        // The release is timed back from the end of the buffer and multiplied in, so on a short
        // sound it can overlap the attack or decay. A 0.08 s note with r at 0.02 starts to fade at
        // 0.06 s.
        if (t > total - r) {
            e *= std::max(0.0, (total - t) / r);
        }
        m[i] = static_cast<float>(m[i] * e);
    }
}

// Rises in a straight line for `attack` seconds, then halves every halfLife seconds counted from
// the end of the attack. The halfLife must be above zero; an attack of zero starts at full level.
void expDecay(Mono& m, double attack, double halfLife) {
    for (size_t i = 0; i < m.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double e =
            (t < attack ? t / attack : 1.0) * std::pow(0.5, std::max(0.0, t - attack) / halfLife);
        m[i] = static_cast<float>(m[i] * e);
    }
}

// A one-pole filter run in place, with its cutoff gliding from c0 to c1 by equal ratios as in
// tone. Both must be above zero; equal values keep the cutoff fixed.
void lowPass(Mono& m, double c0, double c1) {
    double y = 0;
    const double n = static_cast<double>(m.size());
    for (size_t i = 0; i < m.size(); ++i) {
        const double c = c0 * std::pow(c1 / c0, i / n);
        const double a = 1 - std::exp(-2 * kPi * c / kRate);
        // y follows the input by the fraction a; a higher cutoff brings a nearer to 1, so y lags
        // less and more treble gets through.
        y += a * (m[i] - y);
        m[i] = static_cast<float>(y);
    }
}

void highPass(Mono& m, double cutoff) {
    double low = 0;
    const double a = 1 - std::exp(-2 * kPi * cutoff / kRate);
    for (float& v : m) {
        // The low part is tracked first and then subtracted, so what remains is the content above
        // the cutoff.
        low += a * (v - low);
        v = static_cast<float>(v - low);
    }
}

void gain(Mono& m, double g) {
    for (float& v : m) {
        v = static_cast<float>(v * g);
    }
}

// Scales m so that its loudest sample is at `peak`, then fades both ends. Because of that scaling,
// the gains given to mixInto inside an effect set only the balance between its layers, not the
// final loudness.
void finish(Mono& m, double peak) {
    float top = 0;
    for (float v : m) {
        top = std::max(top, std::fabs(v));
    }
    // A silent or empty buffer has no peak to scale by, and dividing by it would fail.
    if (top > 0) {
        gain(m, peak / top);
    }
    // Both fades are capped at the buffer's length, so the loops stay in range for very short or
    // empty sounds.
    const size_t fadeIn = std::min<size_t>(m.size(), 44), fadeOut = std::min<size_t>(m.size(), 441);
    for (size_t i = 0; i < fadeIn; ++i) {
        m[i] = static_cast<float>(m[i] * static_cast<double>(i) / fadeIn);
    }
    for (size_t i = 0; i < fadeOut; ++i) {
        // Here i counts back from the end: the last sample becomes 0, as the first one did, so
        // playback neither starts nor stops with a jump.
        m[m.size() - 1 - i] =
            static_cast<float>(m[m.size() - 1 - i] * static_cast<double>(i) / fadeOut);
    }
}

// Equal temperament from note 69 at 440 Hz: 12 notes up doubles the frequency, so 81 gives 880 Hz,
// and 72 gives about 523 Hz.
double noteHz(int midi) {
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

// ---------------------------------------------------------------------------------------------
// MP3
// ---------------------------------------------------------------------------------------------
std::vector<unsigned char> encodeMp3(const std::vector<float>& samples, int channels, int kbps) {
    // The handle is a plain C resource, so each path out of here after this point, the throwing
    // ones included, has to call lame_close.
    lame_global_flags* lame = lame_init();
    if (!lame) {
        throw std::runtime_error("lame could not start");
    }
    lame_set_in_samplerate(lame, kRate);
    // Set explicitly, as LAME may otherwise choose a lower output rate to suit the bit rate.
    lame_set_out_samplerate(lame, kRate);
    lame_set_num_channels(lame, channels);
    lame_set_mode(lame, channels == 1 ? MONO : JOINT_STEREO);
    lame_set_brate(lame, kbps);
    lame_set_quality(lame, 5);
    // Must come after the settings above and before the first encode call, since it is what puts
    // them into effect.
    if (lame_init_params(lame) < 0) {
        lame_close(lame);
        throw std::runtime_error("lame refused the settings");
    }
    // Stereo input is interleaved, so one frame takes a float from each channel: 1000 floats make
    // 500 stereo frames.
    const int frames = static_cast<int>(samples.size() / channels);
    // Room for the worst case of one encode call plus the flush: 1000 frames reserve 8450 bytes.
    // The surplus is cut off at the end.
    std::vector<unsigned char> out(static_cast<size_t>(1.25 * frames + 7200));
    int written;
    if (channels == 1) {
        // This call wants a left and a right buffer; for one channel the same samples serve as
        // both.
        written = lame_encode_buffer_ieee_float(lame, samples.data(), samples.data(), frames,
                                                out.data(), static_cast<int>(out.size()));
    } else {
        written = lame_encode_buffer_interleaved_ieee_float(
            lame, samples.data(), frames, out.data(), static_cast<int>(out.size()));
    }
    if (written < 0) {
        lame_close(lame);
        throw std::runtime_error("lame could not encode");
    }
    // The encoder holds back samples until it can fill an MP3 frame, so without the flush the end
    // of the sound would be lost. The tail goes right behind the bytes already written.
    const int tail =
        lame_encode_flush(lame, out.data() + written, static_cast<int>(out.size()) - written);
    if (tail < 0) {
        lame_close(lame);
        throw std::runtime_error("lame could not finish");
    }
    out.resize(static_cast<size_t>(written + tail));
    lame_close(lame);
    return out;
}

}  // namespace audio

// ---------------------------------------------------------------------------------------------
// The effects
// ---------------------------------------------------------------------------------------------
namespace {

using namespace audio;

// These lists are passed to tone as its harmonics, so position matters: the first entry is the
// fundamental, and a zero keeps the place of a partial that is left out.
const std::vector<double> kSine = {1};
const std::vector<double> kWarm = {1, 0.4, 0.2, 0.1};
const std::vector<double> kBright = {1, 0.5, 0.33, 0.25, 0.2, 0.16};  // saw-like
const std::vector<double> kSquare = {1, 0, 0.33, 0, 0.2, 0, 0.14};
const std::vector<double> kBell = {1, 0, 0, 0.5, 0, 0, 0.25};

Mono click() {
    Mono m = silence(0.09);
    Mono n = noise(0.02, 1);
    // The noise is filtered before its decay is applied, so the filter cannot smear the sharp
    // start.
    highPass(n, 2000);
    expDecay(n, 0.0005, 0.004);
    mixInto(m, n, 0, 0.8);
    Mono t = tone(0.06, 1800, 1200, kSine);
    expDecay(t, 0.001, 0.01);
    mixInto(m, t, 0, 0.6);
    finish(m, 0.8);
    return m;
}

Mono chooseHero() {  // a soft wooden tick
    Mono m = tone(0.14, 880, 820, {1, 0.3});
    expDecay(m, 0.002, 0.025);
    Mono n = noise(0.02, 2);
    lowPass(n, 3000, 3000);
    expDecay(n, 0.0005, 0.005);
    mixInto(m, n, 0, 0.4);
    finish(m, 0.7);
    return m;
}

// Starts a new note every `step` seconds and lets each ring for `length`, so neighbours overlap
// when length is greater. The mix is returned without finish, which the callers apply to their
// whole sound.
Mono arpeggio(const std::vector<int>& notes, double step, double length,
              const std::vector<double>& timbre, double halfLife) {
    // Five notes at 0.07 s with a length of 0.5 s reserve 0.85 s; the last one ends at 0.78 s, so
    // none is cut.
    Mono m = silence(step * notes.size() + length);
    for (size_t i = 0; i < notes.size(); ++i) {
        Mono t = tone(length, noteHz(notes[i]), noteHz(notes[i]), timbre);
        expDecay(t, 0.004, halfLife);
        mixInto(m, t, step * i, 0.6);
    }
    return m;
}

Mono coinPickup() {  // two quick bright notes
    Mono m = silence(0.38);
    Mono a = tone(0.08, noteHz(83), noteHz(83), kSquare);
    adsr(a, 0.002, 0.02, 0.7, 0.02);
    Mono b = tone(0.3, noteHz(88), noteHz(88), kSquare);
    expDecay(b, 0.002, 0.07);
    mixInto(m, a, 0, 0.5);
    // Starts 0.01 s before the first note ends, inside its release, so that the two join without a
    // gap.
    mixInto(m, b, 0.07, 0.5);
    finish(m, 0.75);
    return m;
}

Mono buyHero() {  // coins and a sparkling rise
    Mono m = arpeggio({72, 76, 79, 84, 88}, 0.07, 0.5, kBell, 0.12);
    Mono ring = tone(0.9, noteHz(96), noteHz(96), kBell);
    expDecay(ring, 0.01, 0.2);
    // The ring would last until 1.2 s, but the buffer ends at 0.85 s and mixInto drops the rest;
    // finish then fades the cut edge.
    mixInto(m, ring, 0.3, 0.3);
    finish(m, 0.85);
    return m;
}

Mono missionAccomplished() {  // a brass fanfare
    Mono m = silence(2.0);
    const int notes[] = {67, 72, 76, 79};
    const double at[] = {0, 0.14, 0.28, 0.42};
    for (int i = 0; i < 4; ++i) {
        Mono t = tone(i == 3 ? 1.4 : 0.16, noteHz(notes[i]), noteHz(notes[i]), kBright);
        adsr(t, 0.02, 0.05, 0.8, i == 3 ? 0.6 : 0.05);
        // The held last note grows duller as its cutoff falls to 1200 Hz; the short ones keep a
        // fixed cutoff.
        lowPass(t, 2500, i == 3 ? 1200 : 2500);
        mixInto(m, t, at[i], 0.5);
    }
    for (int n : {60, 64, 67}) {
        Mono chord = tone(1.3, noteHz(n), noteHz(n), kWarm);
        adsr(chord, 0.05, 0.2, 0.7, 0.6);
        // The chord and the cymbal enter at 0.42 s, together with the last fanfare note, so a
        // change to at[3] has to be made here too.
        mixInto(m, chord, 0.42, 0.25);
    }
    Mono cymbal = noise(1.2, 7);
    highPass(cymbal, 5000);
    expDecay(cymbal, 0.002, 0.25);
    mixInto(m, cymbal, 0.42, 0.25);
    finish(m, 0.9);
    return m;
}

Mono gameStart() {  // a rising sweep into a bright chord
    Mono m = silence(1.1);
    Mono sweep = tone(0.35, 200, 900, kBright);
    adsr(sweep, 0.01, 0.1, 0.8, 0.05);
    // The cutoff opens from 800 to 4000 Hz while the pitch climbs, so the sweep brightens as it
    // rises.
    lowPass(sweep, 800, 4000);
    mixInto(m, sweep, 0, 0.4);
    for (int n : {72, 76, 79, 84}) {
        Mono c = tone(0.75, noteHz(n), noteHz(n), kWarm);
        expDecay(c, 0.005, 0.2);
        mixInto(m, c, 0.33, 0.25);
    }
    finish(m, 0.85);
    return m;
}

Mono shoot() {  // a short zap
    Mono m = tone(0.22, 1400, 300, kSquare);
    expDecay(m, 0.002, 0.05);
    Mono n = noise(0.05, 11);
    highPass(n, 3000);
    expDecay(n, 0.001, 0.01);
    mixInto(m, n, 0, 0.3);
    finish(m, 0.7);
    return m;
}

Mono popUp(bool in) {  // a bubbly bloop up or down
    Mono m = tone(0.22, in ? 300 : 900, in ? 900 : 300, {1, 0.2});
    adsr(m, 0.01, 0.05, 0.8, 0.08);
    finish(m, 0.75);
    return m;
}

Mono crystalDestroy() {  // glassy shards
    Mono m = silence(0.7);
    // Each shard draws four values in turn: pitch, end ratio, half-life and start. Adding or
    // reordering a draw changes the shards that follow.
    Rng rng("crystal");
    for (int i = 0; i < 14; ++i) {
        const double f = rng.range(1800, 5200);
        Mono t = tone(0.5, f, f * rng.range(0.97, 1.0), kSine);
        expDecay(t, 0.001, rng.range(0.03, 0.1));
        mixInto(m, t, rng.range(0, 0.08), 0.25);
    }
    Mono n = noise(0.3, 5);
    highPass(n, 2500);
    expDecay(n, 0.001, 0.04);
    mixInto(m, n, 0, 0.5);
    Mono thump = tone(0.2, 180, 90, kSine);
    expDecay(thump, 0.002, 0.04);
    mixInto(m, thump, 0, 0.5);
    finish(m, 0.85);
    return m;
}

Mono explosion() {  // a blast in the air
    Mono m = silence(1.3);
    Mono n = noise(1.3, 13);
    lowPass(n, 3000, 120);
    expDecay(n, 0.003, 0.22);
    mixInto(m, n, 0, 1.0);
    Mono boom = tone(0.8, 110, 40, {1, 0.5});
    expDecay(boom, 0.003, 0.15);
    mixInto(m, boom, 0, 0.8);
    // Seeded differently from n, so the crack is not a copy of the same noise.
    Mono crack = noise(0.1, 17);
    highPass(crack, 1500);
    expDecay(crack, 0.0005, 0.015);
    mixInto(m, crack, 0, 0.6);
    finish(m, 0.9);
    return m;
}

Mono heartGain() {  // a warm rising arpeggio
    Mono m = arpeggio({69, 73, 76, 81}, 0.09, 0.4, kWarm, 0.1);
    finish(m, 0.8);
    return m;
}

Mono failCatch() {  // a pop and a falling "bwoop"
    Mono m = silence(0.45);
    Mono pop = noise(0.04, 19);
    lowPass(pop, 2500, 2500);
    expDecay(pop, 0.0005, 0.008);
    mixInto(m, pop, 0, 0.7);
    Mono fall = tone(0.35, 500, 160, {1, 0.3, 0.1});
    adsr(fall, 0.01, 0.1, 0.7, 0.1);
    mixInto(m, fall, 0.03, 0.5);
    finish(m, 0.75);
    return m;
}

Mono crystalLanding() {  // a heavy thud with a crack
    Mono m = silence(0.7);
    Mono thud = tone(0.5, 90, 45, {1, 0.3});
    expDecay(thud, 0.002, 0.08);
    mixInto(m, thud, 0, 0.9);
    Mono n = noise(0.5, 23);
    lowPass(n, 1800, 300);
    expDecay(n, 0.002, 0.06);
    mixInto(m, n, 0, 0.6);
    Mono crackle = noise(0.15, 29);
    highPass(crackle, 3000);
    expDecay(crackle, 0.001, 0.03);
    mixInto(m, crackle, 0.01, 0.3);
    finish(m, 0.9);
    return m;
}

Mono scoreBack() {  // the run is over: a gentle falling phrase
    Mono m = silence(1.6);
    const int notes[] = {76, 74, 72, 67};
    for (int i = 0; i < 4; ++i) {
        Mono t = tone(i == 3 ? 0.9 : 0.35, noteHz(notes[i]), noteHz(notes[i]), kWarm);
        expDecay(t, 0.01, i == 3 ? 0.3 : 0.12);
        mixInto(m, t, i * 0.22, 0.5);
    }
    finish(m, 0.8);
    return m;
}

Mono angels() {  // a choir "aah" and bells
    Mono m = silence(2.2);
    for (int n : {72, 76, 79, 84}) {
        // Three voices per note, slightly apart, beat against each other like several singers:
        // note 72 sounds at about 521, 523 and 526 Hz.
        for (double detune : {-0.004, 0.0, 0.005}) {
            const double f = noteHz(n) * (1 + detune);
            Mono v = tone(2.0, f, f, {1, 0.5, 0.6, 0.2, 0.15, 0.05});
            adsr(v, 0.4, 0.3, 0.8, 0.8);
            mixInto(m, v, 0.05, 0.08);
        }
    }
    Mono bells = arpeggio({96, 91, 96, 100}, 0.25, 0.6, kBell, 0.15);
    mixInto(m, bells, 0.2, 0.3);
    finish(m, 0.8);
    return m;
}

Mono superWave() {  // a big whoosh with a bass swell
    Mono m = silence(1.3);
    Mono n = noise(1.3, 31);
    lowPass(n, 300, 6000);
    adsr(n, 0.3, 0.3, 0.8, 0.5);
    mixInto(m, n, 0, 0.8);
    Mono bass = tone(1.2, 60, 120, {1, 0.4});
    adsr(bass, 0.05, 0.3, 0.6, 0.5);
    mixInto(m, bass, 0, 0.6);
    Mono zap = tone(0.5, 400, 2000, kBright);
    adsr(zap, 0.02, 0.1, 0.6, 0.2);
    lowPass(zap, 1500, 5000);
    mixInto(m, zap, 0.05, 0.25);
    finish(m, 0.9);
    return m;
}

Mono superpowerReady() {  // a shimmering rising chime
    Mono m = arpeggio({79, 84, 88, 91, 96}, 0.06, 0.6, kBell, 0.12);
    Mono shimmer = noise(0.8, 37);
    highPass(shimmer, 7000);
    adsr(shimmer, 0.2, 0.2, 0.5, 0.3);
    mixInto(m, shimmer, 0.1, 0.15);
    finish(m, 0.85);
    return m;
}

void writeEffect(Pack& pack, const std::string& file, const Mono& m) {
    // Effects are encoded as one channel at 96 kbps. An exception from the encoder passes through
    // writeSounds and skips the effects after it.
    pack.writeBytes("Sounds/" + file, encodeMp3(m, 1, 96));
}

}  // namespace

void writeSounds(Pack& pack) {
    writeEffect(pack, "Halvorn__Click.mp3", click());
    writeEffect(pack, "Halvorn__buy_hero.mp3", buyHero());
    writeEffect(pack, "Halvorn__Mission_accomplished.mp3", missionAccomplished());
    writeEffect(pack, "Halvorn__menu_ui_choose1.mp3", chooseHero());
    writeEffect(pack, "Halvorn__start.mp3", gameStart());
    writeEffect(pack, "Halvorns2_WAVE_8_3.mp3", shoot());
    writeEffect(pack, "Halvorn__ui_pop_up_in.mp3", popUp(true));
    writeEffect(pack, "Halvorn__ui_pop_up_out.mp3", popUp(false));
    writeEffect(pack, "Halvorn_crystal_destroy.mp3", crystalDestroy());
    writeEffect(pack, "Halvorn_exlpode_in_air.mp3", explosion());
    writeEffect(pack, "Halvorn__Coin_pickup.mp3", coinPickup());
    writeEffect(pack, "Halvorn__Heart_gain.mp3", heartGain());
    writeEffect(pack, "Halvorn__Fail_catch.mp3", failCatch());
    writeEffect(pack, "Halvorn_crystal_landing.mp3", crystalLanding());
    writeEffect(pack, "Halvorn__scoreback.mp3", scoreBack());
    writeEffect(pack, "Halvorn__Angels.mp3", angels());
    writeEffect(pack, "Halvorn__Super_wave_attack.mp3", superWave());
    writeEffect(pack, "Superpower_ready.mp3", superpowerReady());
}

}  // namespace assetgen
