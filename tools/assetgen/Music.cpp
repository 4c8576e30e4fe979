// The two music loops: a relaxed menu tune and a driving game tune, each 32 s.
//
// Notes that ring past the end wrap round to the start, so the loop is one periodic signal;
// both ends then fade over a few milliseconds to exact zero, so the join is at a zero crossing
// even when the decoder adds its padding of silence.

#include <cmath>
#include <string>
#include <vector>

#include "tools/assetgen/Assets.h"
#include "tools/assetgen/Audio.h"
#include "tools/assetgen/Canvas.h"
#include "tools/assetgen/Sheet.h"

namespace assetgen {

namespace {

using namespace audio;

struct Track {
    Mono left, right;
    explicit Track(double seconds) : left(silence(seconds)), right(silence(seconds)) {}

    // Mixes with wrap-around; pan -1 left .. 1 right.
    void add(const Mono& m, double at, double g, double pan) {
        const long n = static_cast<long>(left.size());
        const long start = std::lround(at * kRate);
        const double gl = g * std::sqrt(0.5 * (1 - pan)), gr = g * std::sqrt(0.5 * (1 + pan));
        for (size_t i = 0; i < m.size(); ++i) {
            const long j = ((start + static_cast<long>(i)) % n + n) % n;
            left[j] += static_cast<float>(m[i] * gl);
            right[j] += static_cast<float>(m[i] * gr);
        }
    }

    std::vector<float> interleaved() {
        float top = 0;
        for (size_t i = 0; i < left.size(); ++i) {
            top = std::max({top, std::fabs(left[i]), std::fabs(right[i])});
        }
        const double g = top > 0 ? 0.85 / top : 1.0;
        const size_t fade = kRate / 200;  // 5 ms at each end
        std::vector<float> out(left.size() * 2);
        for (size_t i = 0; i < left.size(); ++i) {
            double e = 1.0;
            if (i < fade) {
                e = static_cast<double>(i) / fade;
            } else if (i >= left.size() - fade) {
                e = static_cast<double>(left.size() - 1 - i) / fade;
            }
            out[i * 2] = static_cast<float>(left[i] * g * e);
            out[i * 2 + 1] = static_cast<float>(right[i] * g * e);
        }
        return out;
    }
};

Mono pluck(int midi, double length, const std::vector<double>& timbre, double halfLife) {
    Mono m = tone(length, noteHz(midi), noteHz(midi), timbre);
    expDecay(m, 0.004, halfLife);
    return m;
}

Mono kick() {
    Mono m = tone(0.3, 150, 45, {1});
    expDecay(m, 0.001, 0.06);
    return m;
}

Mono snare(uint32_t seed) {
    Mono n = noise(0.2, seed);
    highPass(n, 1200);
    expDecay(n, 0.001, 0.04);
    Mono body = tone(0.12, 220, 180, {1});
    expDecay(body, 0.001, 0.03);
    mixInto(n, body, 0, 0.5);
    return n;
}

Mono hat(uint32_t seed) {
    Mono n = noise(0.05, seed);
    highPass(n, 7000);
    expDecay(n, 0.0005, 0.012);
    return n;
}

// Chords as MIDI roots with a minor (true) or major third.
struct Chord {
    int root;
    bool minor;
};

std::vector<float> menuTune() {
    const double bpm = 120, beat = 60 / bpm, bar = beat * 4;
    const int bars = 16;
    Track t(bar * bars);
    const Chord prog[4] = {{60, false}, {57, true}, {53, false}, {55, false}};  // C Am F G
    const std::vector<double> pad = {1, 0.45, 0.25, 0.12, 0.06};
    const std::vector<double> bell = {1, 0.3, 0, 0.2};
    Rng rng("menu tune");
    for (int b = 0; b < bars; ++b) {
        const Chord c = prog[b % 4];
        const double at = b * bar;
        const int third = c.root + (c.minor ? 3 : 4), fifth = c.root + 7;
        for (int n : {c.root, third, fifth}) {
            Mono m = tone(bar, noteHz(n), noteHz(n), pad);
            adsr(m, 0.3, 0.4, 0.7, 0.5);
            lowPass(m, 1800, 1800);
            t.add(m, at, 0.12, 0.35);
        }
        t.add(pluck(c.root - 24, beat * 1.8, {1, 0.3}, 0.4), at, 0.5, 0);
        t.add(pluck(c.root - 24 + 7, beat * 1.8, {1, 0.3}, 0.4), at + beat * 2, 0.4, 0);
        // Arpeggio in eighths.
        const int arp[8] = {c.root + 12, third + 12, fifth + 12, third + 12,
                            c.root + 24, fifth + 12, third + 12, fifth + 12};
        for (int i = 0; i < 8; ++i) {
            t.add(pluck(arp[i], 0.6, bell, 0.12), at + i * beat / 2, 0.18, -0.4);
        }
        // A melody in the second half of each four-bar phrase.
        if (b % 4 >= 2) {
            const int scale[5] = {72, 74, 76, 79, 81};
            for (int i = 0; i < 4; ++i) {
                const int n = scale[rng.next() % 5];
                Mono m = tone(beat * 0.95, noteHz(n), noteHz(n), {1, 0.35, 0.1});
                adsr(m, 0.02, 0.1, 0.7, 0.15);
                t.add(m, at + i * beat, 0.22, 0.15);
            }
        }
        // Light drums.
        for (int i = 0; i < 4; ++i) {
            if (i % 2 == 0) {
                t.add(kick(), at + i * beat, 0.45, 0);
            } else {
                t.add(snare(b * 4 + i), at + i * beat, 0.12, 0.1);
            }
            t.add(hat(100 + b * 4 + i), at + i * beat + beat / 2, 0.08, 0.5);
        }
    }
    return t.interleaved();
}

std::vector<float> gameTune() {
    const double bpm = 150, beat = 60 / bpm, bar = beat * 4;
    const int bars = 20;
    Track t(bar * bars);
    const Chord prog[4] = {{57, true}, {53, false}, {48, false}, {55, false}};  // Am F C G
    const std::vector<double> lead = {1, 0, 0.33, 0, 0.2};
    Rng rng("game tune");
    std::vector<int> riff(8);
    const int scale[7] = {69, 71, 72, 74, 76, 77, 79};
    for (int& n : riff) {
        n = scale[rng.next() % 7];
    }
    for (int b = 0; b < bars; ++b) {
        const Chord c = prog[b % 4];
        const double at = b * bar;
        const int third = c.root + (c.minor ? 3 : 4), fifth = c.root + 7;
        // Driving bass in eighths.
        for (int i = 0; i < 8; ++i) {
            const int n = (i % 4 == 3 ? fifth : c.root) - 12;
            t.add(pluck(n, beat * 0.5, {1, 0.6, 0.3, 0.15}, 0.08), at + i * beat / 2, 0.4, 0);
        }
        // Stabs on the off-beats.
        for (int i = 0; i < 4; ++i) {
            for (int n : {c.root + 12, third + 12, fifth + 12}) {
                Mono m = tone(beat * 0.3, noteHz(n), noteHz(n), {1, 0.5, 0.3, 0.2});
                adsr(m, 0.005, 0.05, 0.5, 0.05);
                t.add(m, at + i * beat + beat / 2, 0.07, 0.4);
            }
        }
        // The lead riff, with a variation on every fourth bar; resting in the first four bars.
        if (b >= 4) {
            for (int i = 0; i < 8; ++i) {
                const int n =
                    (b % 4 == 3 && i >= 4) ? riff[7 - i] + 12 : riff[i] + (c.minor ? 0 : 0);
                Mono m = tone(beat * 0.45, noteHz(n), noteHz(n), lead);
                adsr(m, 0.005, 0.05, 0.6, 0.05);
                lowPass(m, 3500, 3500);
                t.add(m, at + i * beat / 2, 0.16, -0.3);
            }
        }
        // Drums: four on the floor, snare on two and four, eighth hats.
        for (int i = 0; i < 4; ++i) {
            t.add(kick(), at + i * beat, 0.6, 0);
            if (i % 2 == 1) {
                t.add(snare(500 + b * 4 + i), at + i * beat, 0.3, 0.05);
            }
            t.add(hat(900 + b * 8 + i * 2), at + i * beat, 0.07, 0.45);
            t.add(hat(901 + b * 8 + i * 2), at + i * beat + beat / 2, 0.1, 0.45);
        }
    }
    return t.interleaved();
}

}  // namespace

void writeMusic(Pack& pack, bool menu, int kbps) {
    if (menu) {
        pack.writeBytes("Sounds/Halvorn Menu.mp3", encodeMp3(menuTune(), 2, kbps));
    } else {
        pack.writeBytes("Sounds/Halvorn Main.mp3", encodeMp3(gameTune(), 2, kbps));
    }
}

}  // namespace assetgen
