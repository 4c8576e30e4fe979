/*
 * Checks music and effects by the calls that reach a recording audio engine. A launch starts both
 * music tracks at volume 0, and playMusic and musicOnOff then decide which of them is heard. The
 * recording is a growing list of calls, so the helpers replay it in order to learn which instances
 * still play and at what volume. Tests clear the list where earlier calls would blur what the next
 * step caused.
 */
#include "services/SoundManager.h"

#include <map>

#include "progress/Storage.h"
#include "tests/progress/SaveFixture.h"

namespace {

constexpr const char* kMenu = "Sounds/Halvorn Menu.mp3";
constexpr const char* kGame = "Sounds/Halvorn Main.mp3";

// Replays the recorded audio calls: which instances still play, and how loud.
struct Playing {
    std::string path;
    float volume;
};

// Builds the present state from the calls, keyed by instance id. Only a stop call removes an
// entry, so an effect that would have ended by itself still counts as playing.
std::map<int, Playing> playingNow(const engine::testing::RecordingAudio& audio) {
    std::map<int, Playing> out;
    for (const auto& c : audio.calls) {
        if (c.what == "play") {
            out[c.id] = {c.path, c.volume};
        } else if (c.what == "setVolume" && out.count(c.id)) {
            out[c.id].volume = c.volume;
        } else if (c.what == "stop") {
            out.erase(c.id);
        }
    }
    return out;
}

// The music tracks that can be heard: (path, volume).
std::vector<std::pair<std::string, float>> audibleMusic(
    const engine::testing::RecordingAudio& audio) {
    std::vector<std::pair<std::string, float>> out;
    for (const auto& [id, p] : playingNow(audio)) {
        // A track running at volume 0 is left out, because both tracks play silently from launch
        // on.
        if ((p.path == kMenu || p.path == kGame) && p.volume > 0) {
            out.emplace_back(p.path, p.volume);
        }
    }
    return out;
}

}  // namespace

class SoundManagerTest : public SaveFixture {
protected:
    // Sound and music settings are stored before this call when a test needs the manager to start
    // with them. Calls made by an earlier manager stay in the recording until a test clears it.
    SoundManager& launch() {
        SoundManager::resetForTesting();
        return SoundManager::getInstance();
    }
};

TEST_F(SoundManagerTest, BothTracksStartSilentlyAndLooped) {
    launch();
    // Exactly two calls means that the tracks are silent from the play call itself, and are not
    // started loud and then turned down.
    ASSERT_EQ(audio.calls.size(), 2u);
    for (const auto& c : audio.calls) {
        EXPECT_EQ(c.what, "play");
        EXPECT_TRUE(c.loop);
        EXPECT_EQ(c.volume, 0.0f);
    }
    EXPECT_EQ(audio.played(), (std::vector<std::string>{kMenu, kGame}));
    EXPECT_TRUE(audibleMusic(audio).empty());
}

TEST_F(SoundManagerTest, EveryEffectPlaysItsFileOnceAtItsVolume) {
    struct Case {
        void (SoundManager::*play)();
        const char* file;
        float volume;
    };
    const Case cases[] = {
        {&SoundManager::playButtonClick, "Sounds/Halvorn__Click.mp3", 1},
        {&SoundManager::playBuyHero, "Sounds/Halvorn__buy_hero.mp3", 0.85f},
        {&SoundManager::playMissionComplete, "Sounds/Halvorn__Mission_accomplished.mp3", 1},
        {&SoundManager::playChooseHero, "Sounds/Halvorn__menu_ui_choose1.mp3", 0.5f},
        {&SoundManager::playGameStart, "Sounds/Halvorn__start.mp3", 1},
        {&SoundManager::playShoot, "Sounds/Halvorns2_WAVE_8_3.mp3", 0.75f},
        {&SoundManager::playPopUpOpen, "Sounds/Halvorn__ui_pop_up_in.mp3", 1},
        {&SoundManager::playPopUpClose, "Sounds/Halvorn__ui_pop_up_out.mp3", 1},
        {&SoundManager::playStoneDistracion, "Sounds/Halvorn_crystal_destroy.mp3", 0.75f},
        {&SoundManager::playStoneBlast, "Sounds/Halvorn_exlpode_in_air.mp3", 1},
        {&SoundManager::playCoinClollect, "Sounds/Halvorn__Coin_pickup.mp3", 1},
        {&SoundManager::playHeartCollect, "Sounds/Halvorn__Heart_gain.mp3", 1},
        {&SoundManager::playBonusRemove, "Sounds/Halvorn__Fail_catch.mp3", 1},
        {&SoundManager::playStoneFall, "Sounds/Halvorn_crystal_landing.mp3", 1},
        {&SoundManager::playGameOver, "Sounds/Halvorn__scoreback.mp3", 1},
        {&SoundManager::playAngels, "Sounds/Halvorn__Angels.mp3", 1},
        {&SoundManager::playSuperShoot, "Sounds/Halvorn__Super_wave_attack.mp3", 1},
        {&SoundManager::playSuperPower, "Sounds/Superpower_ready.mp3", 1},
    };
    SoundManager& sound = launch();
    for (const Case& c : cases) {
        // Drops the music started at launch and the previous effect, so the single instance found
        // below belongs to this effect.
        audio.calls.clear();
        (sound.*c.play)();
        const auto now = playingNow(audio);
        ASSERT_EQ(now.size(), 1u) << c.file;
        const auto& [id, playing] = *now.begin();
        EXPECT_EQ(playing.path, c.file);
        EXPECT_FLOAT_EQ(playing.volume, c.volume) << c.file;
        EXPECT_FALSE(audio.calls.front().loop) << c.file;
        // The volume in the table is reached by a later call. playShoot, for example, begins at
        // 1.0 and the replay ends at 0.75.
        EXPECT_FLOAT_EQ(audio.calls.front().volume, 1.0f) << "starts at full volume";
    }
}

TEST_F(SoundManagerTest, WithSoundsOffNoEffectIsHeardAndMusicIsUnaffected) {
    Storage::getInstance().setSounds(false);
    SoundManager& sound = launch();
    audio.calls.clear();
    sound.playShoot();
    sound.playButtonClick();
    // With sounds off nothing is started at all, which is stricter than an effect playing at
    // volume 0.
    EXPECT_TRUE(audio.calls.empty());
    sound.playMusic(true);
    EXPECT_EQ(audibleMusic(audio), (std::vector<std::pair<std::string, float>>{{kMenu, 0.4f}}));

    // The switch returns the new state: true here as sounds come on, false at the end as they go
    // off again.
    EXPECT_TRUE(sound.soundsOnOff());
    sound.playShoot();
    EXPECT_EQ(audio.played().back(), "Sounds/Halvorns2_WAVE_8_3.mp3");
    EXPECT_FALSE(sound.soundsOnOff());
}

TEST_F(SoundManagerTest, PlayMusicSwitchesBetweenTheTwoTracks) {
    SoundManager& sound = launch();
    sound.playMusic(true);
    EXPECT_EQ(audibleMusic(audio), (std::vector<std::pair<std::string, float>>{{kMenu, 0.4f}}));
    sound.playMusic(false);
    EXPECT_EQ(audibleMusic(audio), (std::vector<std::pair<std::string, float>>{{kGame, 0.3f}}));
    sound.playMusic(false);  // starting a track again replaces its instance
    sound.playMusic(true);
    sound.playMusic(true);
    EXPECT_EQ(audibleMusic(audio), (std::vector<std::pair<std::string, float>>{{kMenu, 0.4f}}));
    // Counts silent instances too, so a leftover menu track at volume 0, which audibleMusic would
    // not list, is also caught.
    size_t menuInstances = 0;
    for (const auto& [id, p] : playingNow(audio)) {
        menuInstances += p.path == kMenu ? 1 : 0;
    }
    EXPECT_EQ(menuInstances, 1u);
}

TEST_F(SoundManagerTest, WithMusicOffAtLaunchPlayMusicIsSilentUntilSwitchedOn) {
    struct Case {
        bool inRun;
        const char* track;
        float volume;
    };
    for (const Case& c : {Case{false, kMenu, 0.4f}, Case{true, kGame, 0.3f}}) {
        // Set again in each round, because the musicOnOff call that ends a round has switched
        // music on.
        Storage::getInstance().setMusic(false);
        audio.calls.clear();
        SoundManager& sound = launch();
        sound.playMusic(true);
        sound.playMusic(false);
        EXPECT_TRUE(audibleMusic(audio).empty());
        // The argument picks the track, not the last playMusic call. In the first round the game
        // track was requested last, yet false brings the menu track at 0.4.
        EXPECT_TRUE(sound.musicOnOff(c.inRun));
        EXPECT_EQ(audibleMusic(audio),
                  (std::vector<std::pair<std::string, float>>{{c.track, c.volume}}))
            << (c.inRun ? "in a run" : "in the menu");
    }
}

TEST_F(SoundManagerTest, SwitchingMusicOffAndOnRepeatedlyLeavesOneAudibleTrack) {
    SoundManager& sound = launch();
    sound.playMusic(true);
    // The order has repeats as well as changes, so music is switched back on both in the same
    // place as before and in the other one.
    const bool inRun[] = {false, true, true, false, true, false, false, true};
    for (const bool run : inRun) {
        // Music is on when a round begins, so the first call switches it off and the second on
        // again, ready for the next round.
        EXPECT_FALSE(sound.musicOnOff(run));
        EXPECT_TRUE(audibleMusic(audio).empty());
        EXPECT_TRUE(sound.musicOnOff(run));
        const auto audible = audibleMusic(audio);
        ASSERT_EQ(audible.size(), 1u);
        EXPECT_EQ(audible[0].first, run ? kGame : kMenu);
    }
}
