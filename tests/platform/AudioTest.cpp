// The SDL_mixer audio engine, on SDL's dummy audio driver: real decoding and real mixer
// channels, nothing out of the speakers.

#include "engine/platform/SdlAudio.h"

#include <gtest/gtest.h>
#include <lame/lame.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/core/Files.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

// A sine wave at 44100 samples a second: 0.06 radians a sample is 44100 * 0.06 / 6.283, about 421
// Hz. The peak of 8000 is about a quarter of the 16-bit range, so nothing clips.
std::vector<int16_t> tone(int samples) {
    std::vector<int16_t> pcm(static_cast<size_t>(samples));
    for (int i = 0; i < samples; ++i) {
        pcm[static_cast<size_t>(i)] = static_cast<int16_t>(8000 * std::sin(i * 0.06));
    }
    return pcm;
}

// Writes a 44-byte WAV header and then the samples. The integers go out in the host's byte order,
// and WAV wants them little-endian, so this relies on a little-endian host.
void writeWav(const std::filesystem::path& path, int samples) {
    const std::vector<int16_t> pcm = tone(samples);
    std::ofstream out(path, std::ios::binary);
    const auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    const auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    const uint32_t bytes = static_cast<uint32_t>(pcm.size() * 2);
    out.write("RIFF", 4);
    // The RIFF size leaves out the first 8 bytes of the file: 44 - 8 = 36 header bytes plus the
    // samples. For 44100 samples that is 36 + 88200 = 88236.
    u32(36 + bytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(44100);
    // Bytes per second, then bytes per sample frame, then bits per sample. All three follow from
    // one channel of 16 bits and must change together with it.
    u32(44100 * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(bytes);
    out.write(reinterpret_cast<const char*>(pcm.data()), bytes);
}

// The ASSERT macros need a void function and leave only this helper, so after a failure SetUp
// carries on without the file.
void writeMp3(const std::filesystem::path& path, int samples) {
    std::vector<int16_t> pcm = tone(samples);
    lame_global_flags* lame = lame_init();
    lame_set_num_channels(lame, 1);
    lame_set_in_samplerate(lame, 44100);
    lame_set_mode(lame, MONO);
    lame_set_brate(lame, 64);
    ASSERT_EQ(lame_init_params(lame), 0);
    // Room for more than LAME's worst case of 1.25 * samples + 7200 bytes: for 44100 samples,
    // 96392 bytes against 62325.
    std::vector<unsigned char> mp3(static_cast<size_t>(samples) * 2 + 8192);
    // The encoder takes a left and a right buffer; with one channel the same samples serve for
    // both.
    const int n = lame_encode_buffer(lame, pcm.data(), pcm.data(), samples, mp3.data(),
                                     static_cast<int>(mp3.size()));
    ASSERT_GE(n, 0);
    // LAME holds back the last samples until it is flushed. They go right behind the first n
    // bytes, and without them the end of the tone would be lost.
    const int m = lame_encode_flush(lame, mp3.data() + n, static_cast<int>(mp3.size()) - n);
    ASSERT_GE(m, 0);
    lame_close(lame);
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(mp3.data()), n + m);
}

// Gives each test a resource root with a playable WAV, a playable MP3 and a file that is no sound,
// and collects the log lines so that a test can count them.
class AudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Has to be set before a test constructs SdlAudio. The 1 overwrites an older value, which
        // also undoes the driver name that the last test sets.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        dir_ = std::filesystem::temp_directory_path() /
               ("gg-audio-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_ / "Sounds");
        writeWav(dir_ / "Sounds/click.wav", 44100);  // a second: still playing during the test
        writeMp3(dir_ / "Sounds/menu.mp3", 44100);
        std::ofstream(dir_ / "Sounds/broken.mp3") << "this is not a sound";
        // The resource root outlives the fixture, so the old one is kept here and put back in
        // TearDown.
        previousRoot_ = files::resourceRoot();
        files::setResourceRoot(dir_.string());
        setLogSink([this](const std::string& line) { logLines_.push_back(line); });
    }
    void TearDown() override {
        // The sink holds a pointer to this fixture and has to go before the fixture does.
        setLogSink({});
        files::setResourceRoot(previousRoot_);
        std::filesystem::remove_all(dir_);
    }
    // Counts lines, not occurrences: a line that has the text twice counts once.
    size_t linesContaining(const std::string& text) const {
        size_t n = 0;
        for (const std::string& line : logLines_) {
            n += line.find(text) != std::string::npos ? 1 : 0;
        }
        return n;
    }

    std::filesystem::path dir_;
    std::string previousRoot_;
    std::vector<std::string> logLines_;
};

TEST_F(AudioTest, PlaysMp3AndWavFromTheResourceRoot) {
    SdlAudio audio;
    ASSERT_TRUE(audio.hasDevice());
    const int music = audio.play("Sounds/menu.mp3", true, 0.4f);
    const int click = audio.play("Sounds/click.wav", false, 1.0f);
    // Ids of playing sounds are above 0; -1 is the answer for a sound that could not be played.
    ASSERT_GT(music, 0);
    ASSERT_GT(click, 0);
    EXPECT_NE(music, click);
    EXPECT_TRUE(audio.isPlaying(music));
    EXPECT_TRUE(audio.isPlaying(click));
    // SDL_mixer keeps volumes as whole numbers from 0 to 128, so 0.4 may come back as 51 / 128 =
    // 0.398. Hence the tolerance.
    EXPECT_NEAR(audio.getVolume(music), 0.4f, 0.01f);
    EXPECT_NEAR(audio.getVolume(click), 1.0f, 0.01f);
}

TEST_F(AudioTest, VolumeStopAndPauseWorkOnOneInstance) {
    SdlAudio audio;
    const int menu = audio.play("Sounds/menu.mp3", true, 0.4f);
    // The same file twice on purpose: each play gets its own id, with its own volume and state.
    const int game = audio.play("Sounds/menu.mp3", true, 0.3f);
    ASSERT_GT(menu, 0);
    ASSERT_GT(game, 0);

    audio.setVolume(menu, 0);  // silenced, still playing
    EXPECT_EQ(audio.getVolume(menu), 0);
    EXPECT_TRUE(audio.isPlaying(menu));
    EXPECT_NEAR(audio.getVolume(game), 0.3f, 0.01f);

    audio.setVolume(game, 7.0f);  // out of range is clamped
    EXPECT_EQ(audio.getVolume(game), 1.0f);

    audio.pauseAll();
    EXPECT_TRUE(audio.isPaused(menu));
    EXPECT_TRUE(audio.isPaused(game));
    audio.resumeAll();
    EXPECT_FALSE(audio.isPaused(menu));

    audio.stop(menu);
    EXPECT_FALSE(audio.isPlaying(menu));
    EXPECT_TRUE(audio.isPlaying(game));
    // A stopped id answers -1, which keeps it apart from the volume 0 of a sound that is silenced
    // but still playing.
    EXPECT_EQ(audio.getVolume(menu), -1);

    audio.stopAll();
    EXPECT_FALSE(audio.isPlaying(game));
}

TEST_F(AudioTest, AStaleIdDoesNotTouchTheSoundThatTookItsChannel) {
    SdlAudio audio;
    const int first = audio.play("Sounds/click.wav", false, 1.0f);
    audio.stop(first);
    const int second = audio.play("Sounds/click.wav", false, 0.5f);  // likely the same channel
    // Both calls use the old id and must do nothing. The checks hold whether or not the second
    // sound got the same channel, so the test does not depend on how channels are handed out.
    audio.setVolume(first, 0);
    audio.stop(first);
    EXPECT_TRUE(audio.isPlaying(second));
    EXPECT_NEAR(audio.getVolume(second), 0.5f, 0.01f);
}

TEST_F(AudioTest, MissingOrBrokenFilePlaysNothingAndSaysSoOnce) {
    SdlAudio audio;
    EXPECT_EQ(audio.play("Sounds/absent.mp3", false, 1), -1);
    EXPECT_EQ(audio.play("Sounds/absent.mp3", false, 1), -1);
    // This file exists but cannot be decoded, and it gives the same -1 as a missing one.
    EXPECT_EQ(audio.play("Sounds/broken.mp3", true, 1), -1);
    // Two failed plays of the same file leave one log line, so a sound asked for again and again
    // cannot flood the log.
    EXPECT_EQ(linesContaining("absent.mp3"), 1u);
    EXPECT_EQ(linesContaining("broken.mp3"), 1u);
    EXPECT_FALSE(audio.preload("Sounds/absent.mp3"));
    EXPECT_TRUE(audio.preload("Sounds/click.wav"));
    // The engine still plays what it can.
    EXPECT_GT(audio.play("Sounds/click.wav", false, 1), 0);
}

TEST_F(AudioTest, WithoutADeviceTheGameRunsSilentlyAndSaysSoOnce) {
    // SDL reads the driver name when audio is opened, so this must come before the constructor
    // below.
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    {
        SdlAudio audio;
        EXPECT_FALSE(audio.hasDevice());
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(audio.play("Sounds/click.wav", true, 1), -1);
        }
        // No id was ever handed out here, so 1 stands for a sound that does not exist. The calls
        // must simply return.
        audio.setVolume(1, 0.5f);
        audio.pauseAll();
        audio.resumeAll();
        audio.stopAll();
        EXPECT_FALSE(audio.isPlaying(1));
    }
    EXPECT_EQ(linesContaining("no audio device"), 1u);
    // Checked after the engine is destroyed, so its shutdown may not log either. The three failed
    // plays must add no lines of their own.
    EXPECT_EQ(logLines_.size(), 1u);
}

}  // namespace
}  // namespace engine
