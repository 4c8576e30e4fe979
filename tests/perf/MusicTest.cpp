// Music on the audio engine: a long file is not decoded by the call that plays it. A silent
// instance exists (playing, volume 0) without being decoded; once it is to be heard it streams
// (the first looping one) or its file is decoded on a thread of its own, and it starts with the
// volume, pause and stop it was given meanwhile.

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include <SDL_mixer.h>

#include <algorithm>
#include <mutex>

#include "engine/core/Files.h"
#include "engine/platform/SdlAudio.h"

namespace engine {
namespace {

// A mono 16-bit WAV of `seconds` of a tone: long enough to count as music.
void writeWav(const std::filesystem::path& path, int seconds) {
    const uint32_t samples = 44100u * seconds;
    std::ofstream out(path, std::ios::binary);
    const auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    const auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    u32(36 + samples * 2);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(1);
    u32(44100);
    u32(44100 * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(samples * 2);
    for (uint32_t i = 0; i < samples; ++i) {
        const auto v = static_cast<int16_t>(6000 * std::sin(i * 0.05));
        out.write(reinterpret_cast<const char*>(&v), 2);
    }
}

class Music : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        dir_ = std::filesystem::temp_directory_path() /
               ("gg-music-" +
                std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::create_directories(dir_ / "Sounds");
        writeWav(dir_ / "Sounds/menu.wav", 4);
        writeWav(dir_ / "Sounds/game.wav", 4);
        previousRoot_ = files::resourceRoot();
        files::setResourceRoot(dir_.string());
    }
    void TearDown() override {
        files::setResourceRoot(previousRoot_);
        std::filesystem::remove_all(dir_);
    }
    // Waits (a little) for a decoded instance to reach its channel: its volume is then the
    // mixer's, rounded to the mixer's steps.
    static bool heardWithin(SdlAudio& audio, int id, float volume) {
        for (int i = 0; i < 400; ++i) {
            if (audio.isOnChannel(id)) {
                return std::fabs(audio.getVolume(id) - volume) < 0.02f;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }

    std::filesystem::path dir_;
    std::string previousRoot_;
};

TEST_F(Music, ASilentLoopPlaysAtOnceAndIsHeardWhenItsVolumeGoesUp) {
    SdlAudio audio;
    ASSERT_TRUE(audio.hasDevice());
    const int menu = audio.play("Sounds/menu.wav", true, 0.0f);
    const int game = audio.play("Sounds/game.wav", true, 0.0f);
    ASSERT_GT(menu, 0);
    ASSERT_GT(game, 0);
    EXPECT_NE(menu, game);
    EXPECT_TRUE(audio.isPlaying(menu));
    EXPECT_EQ(audio.getVolume(menu), 0.0f);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(audio.isOnChannel(menu));  // silent: not decoded
    audio.setVolume(menu, 0.4f);
    EXPECT_TRUE(audio.isPlaying(menu));
    EXPECT_TRUE(heardWithin(audio, menu, 0.4f));
    EXPECT_TRUE(audio.isPlaying(game));
    EXPECT_EQ(audio.getVolume(game), 0.0f);
    EXPECT_FALSE(audio.isOnChannel(game));  // still silent, never decoded
    audio.stop(menu);
    EXPECT_FALSE(audio.isPlaying(menu));
    audio.stop(game);
    EXPECT_FALSE(audio.isPlaying(game));
}

TEST_F(Music, PauseAndStopGivenBeforeTheDecodeEndsHold) {
    SdlAudio audio;
    ASSERT_TRUE(audio.hasDevice());
    audio.pauseAll();
    const int menu = audio.play("Sounds/menu.wav", true, 0.3f);
    EXPECT_TRUE(audio.isPaused(menu));
    const int game = audio.play("Sounds/game.wav", true, 0.3f);
    audio.stop(game);  // stopped before it could start: it never does
    EXPECT_TRUE(heardWithin(audio, menu, 0.3f));
    EXPECT_TRUE(audio.isPaused(menu));
    audio.resumeAll();
    EXPECT_FALSE(audio.isPaused(menu));
    EXPECT_FALSE(audio.isPlaying(game));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_FALSE(audio.isPlaying(game));
}

// What the mixer sends to the device, from the moment it is set up.
struct MixedOutput {
    std::mutex mutex;
    std::vector<int16_t> samples;
    static void take(void* self, Uint8* stream, int bytes) {
        auto* out = static_cast<MixedOutput*>(self);
        std::lock_guard lock(out->mutex);
        const auto* from = reinterpret_cast<const int16_t*>(stream);
        out->samples.insert(out->samples.end(), from, from + bytes / 2);
    }
    size_t heard() {
        std::lock_guard lock(mutex);
        const auto first =
            std::find_if(samples.begin(), samples.end(), [](int16_t v) { return v != 0; });
        return static_cast<size_t>(samples.end() - first);
    }
};

// The game's own menu track, streamed as it plays, reaches the device sample for sample as its
// whole decode would, and its loop goes on; no whole copy of it is kept.
TEST_F(Music, AStreamedTrackSoundsAsItsWholeDecode) {
    std::filesystem::copy_file(std::filesystem::path(GG_RESOURCE_DIR) / "Sounds/Halvorn Menu.mp3",
                               dir_ / "Sounds/menu.mp3");
    SdlAudio audio;
    ASSERT_TRUE(audio.hasDevice());
    MixedOutput output;
    Mix_SetPostMix(&MixedOutput::take, &output);
    const int menu = audio.play("Sounds/menu.mp3", true, 1.0f);
    ASSERT_TRUE(heardWithin(audio, menu, 1.0f));
    constexpr size_t kCompared = 44100;  // half a second of stereo samples
    for (int i = 0; i < 2000 && output.heard() < kCompared; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    Mix_SetPostMix(nullptr, nullptr);
    ASSERT_GE(output.heard(), kCompared);

    Mix_Chunk* whole = Mix_LoadWAV((dir_ / "Sounds/menu.mp3").string().c_str());
    ASSERT_NE(whole, nullptr);
    const auto* decoded = reinterpret_cast<const int16_t*>(whole->abuf);
    const size_t count = whole->alen / 2;
    const size_t start = static_cast<size_t>(
        std::find_if(decoded, decoded + count, [](int16_t v) { return v != 0; }) - decoded);
    ASSERT_GE(count - start, kCompared);
    const auto played = std::find_if(output.samples.begin(), output.samples.end(),
                                     [](int16_t v) { return v != 0; });
    size_t differ = 0;
    for (size_t i = 0; i < kCompared; ++i) {
        differ += played[static_cast<std::ptrdiff_t>(i)] != decoded[start + i] ? 1 : 0;
    }
    EXPECT_EQ(differ, 0u);
    Mix_FreeChunk(whole);
    EXPECT_TRUE(audio.isOnChannel(menu));
    audio.setVolume(menu, 0.5f);
    EXPECT_NEAR(audio.getVolume(menu), 0.5f, 0.02f);
    audio.pauseAll();
    EXPECT_TRUE(audio.isPaused(menu));
    audio.resumeAll();
    EXPECT_FALSE(audio.isPaused(menu));
    audio.stop(menu);
    EXPECT_FALSE(audio.isPlaying(menu));
}

}  // namespace
}  // namespace engine
