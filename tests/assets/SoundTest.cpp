// The sounds decode as MP3 at 44.1 kHz to audible sound of a sensible length; the music loops
// are long enough and start and end quietly, so that the loop point does not click.

#include <gtest/gtest.h>
#include <lame/lame.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "PackReading.h"

namespace {

// Decodes MP3 files with LAME's hip decoder and checks the result by length, sample rate and
// loudness. Both tests pass a path to decode(), which reads the file, feeds it to the decoder
// piecemeal and gathers the samples as one averaged channel. The length comes from the sample
// count over the rate, and peak() measures loudness over a range of samples. Effects are held to a
// table of lengths and a fixed minimum peak, while music is judged mostly against its own loudest
// sample.
struct Decoded {
    int sampleRate = 0;
    int channels = 0;
    std::vector<float> mono;  // channels averaged, [-1, 1]
    double seconds() const {
        // A rate of 0 means no header was parsed; the length is then 0 rather than a division by
        // zero.
        return sampleRate ? static_cast<double>(mono.size()) / sampleRate : 0;
    }
};

// A file that cannot be opened gives no bytes, so the loop ends at once and mono stays empty,
// which callers treat as a failed decode.
Decoded decode(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                     std::istreambuf_iterator<char>());
    Decoded out;
    hip_t hip = hip_decode_init();
    std::vector<short> left(1152 * 4), right(1152 * 4);
    mp3data_struct info{};
    size_t pos = 0;
    auto take = [&](int n) {
        // The format is known only once a header has been parsed, which may take several chunks.
        if (info.header_parsed) {
            out.sampleRate = info.samplerate;
            out.channels = info.stereo;
        }
        for (int i = 0; i < n; ++i) {
            // Scales 16-bit samples to floats: -32768 becomes -1 and 16384 becomes 0.5.
            const float l = left[i] / 32768.0f;
            // With one channel the left sample stands in for the right, so the average leaves it
            // unchanged.
            const float r = out.channels == 2 ? right[i] / 32768.0f : l;
            out.mono.push_back((l + r) / 2);
        }
    };
    // Frames already buffered come first; more bytes only when none is ready.
    for (;;) {
        int n = hip_decode1_headers(hip, nullptr, 0, left.data(), right.data(), &info);
        if (n > 0) {
            take(n);
            continue;
        }
        if (n < 0 || pos >= bytes.size()) {
            break;
        }
        // The last chunk may be shorter: 2500 bytes go in as 1024, 1024 and 452.
        const size_t chunk = std::min<size_t>(1024, bytes.size() - pos);
        n = hip_decode1_headers(hip, bytes.data() + pos, chunk, left.data(), right.data(), &info);
        pos += chunk;
        if (n < 0) {
            // Dropping what was decoded so far makes a corrupt stream show up as empty, not as a
            // shorter sound.
            out.mono.clear();
            break;
        }
        take(n);
    }
    hip_decode_exit(hip);
    return out;
}

float peak(const std::vector<float>& s, size_t from, size_t to) {
    float p = 0;
    // The end is clamped to the sample count; an empty range gives 0, which reads as silence.
    for (size_t i = from; i < std::min(to, s.size()); ++i) {
        p = std::max(p, std::fabs(s[i]));
    }
    return p;
}

struct Effect {
    const char* file;
    double minSeconds, maxSeconds;
};

TEST(Sounds, EffectsDecodeToShortAudibleSounds) {
    const Effect effects[] = {
        {"Halvorn__Click.mp3", 0.03, 0.5},
        {"Halvorn__menu_ui_choose1.mp3", 0.05, 0.6},
        {"Halvorns2_WAVE_8_3.mp3", 0.1, 0.8},
        {"Halvorn__ui_pop_up_in.mp3", 0.1, 0.8},
        {"Halvorn__ui_pop_up_out.mp3", 0.1, 0.8},
        {"Halvorn__Coin_pickup.mp3", 0.2, 1.0},
        {"Halvorn__Fail_catch.mp3", 0.2, 1.0},
        {"Halvorn_crystal_destroy.mp3", 0.3, 1.5},
        {"Halvorn_crystal_landing.mp3", 0.3, 1.5},
        {"Halvorn__Heart_gain.mp3", 0.3, 1.5},
        {"Halvorn__buy_hero.mp3", 0.4, 2.0},
        {"Halvorn__start.mp3", 0.5, 2.0},
        {"Superpower_ready.mp3", 0.4, 2.0},
        {"Halvorn_exlpode_in_air.mp3", 0.6, 2.5},
        {"Halvorn__Super_wave_attack.mp3", 0.6, 2.5},
        {"Halvorn__scoreback.mp3", 0.8, 3.0},
        {"Halvorn__Mission_accomplished.mp3", 1.0, 3.0},
        {"Halvorn__Angels.mp3", 1.0, 3.5},
    };
    for (const Effect& e : effects) {
        const Decoded d = decode(assets_test::resource(std::string("Sounds/") + e.file));
        ASSERT_FALSE(d.mono.empty()) << e.file << " does not decode";
        EXPECT_EQ(d.sampleRate, 44100) << e.file;
        EXPECT_GE(d.seconds(), e.minSeconds) << e.file;
        EXPECT_LE(d.seconds(), e.maxSeconds) << e.file;
        EXPECT_GT(peak(d.mono, 0, d.mono.size()), 0.2f) << e.file << " is too quiet";
    }
}

TEST(Sounds, MusicLoopsAreLongAndJoinQuietly) {
    for (const char* file : {"Halvorn Menu.mp3", "Halvorn Main.mp3"}) {
        const Decoded d = decode(assets_test::resource(std::string("Sounds/") + file));
        ASSERT_FALSE(d.mono.empty()) << file << " does not decode";
        EXPECT_EQ(d.sampleRate, 44100) << file;
        EXPECT_GE(d.seconds(), 30.0) << file;
        EXPECT_LE(d.seconds(), 60.0) << file;
        const float loud = peak(d.mono, 0, d.mono.size());
        EXPECT_GT(loud, 0.3f) << file;
        // The last and first few milliseconds meet at the loop point.
        const size_t edge = 441;
        // 441 samples are 10 ms at 44.1 kHz. The limit follows the track's own peak: at a peak of
        // 0.5 the edge must stay below 0.05.
        EXPECT_LT(peak(d.mono, 0, edge), 0.1f * loud) << file << " starts with a jump";
        EXPECT_LT(peak(d.mono, d.mono.size() - edge, d.mono.size()), 0.1f * loud)
            << file << " ends with a jump";
        // And it is music all the way through, not a short phrase and silence.
        const size_t second = 44100;
        // Listens to one full second in every five, starting at 1 s, 6 s, 11 s and so on; for a 30
        // s track the last window starts at 26 s.
        for (size_t at = second; at + second < d.mono.size(); at += 5 * second) {
            EXPECT_GT(peak(d.mono, at, at + second), 0.05f * loud)
                << file << " is silent at " << at / second << " s";
        }
    }
}

}  // namespace
