/*
 * Plays one-shot effects and two looping music tracks by turning each request into calls on the
 * engine's audio engine. The effect methods look up a file and its volume and go through
 * playEffect, which drops the request while effects are off. Music requests end in startMenuTrack
 * or startGameTrack, which stop the other track before starting their own. These paths and the
 * music switch share the ids in menuTrack_ and gameTrack_, where a negative id means there is
 * nothing to stop or silence. The first getInstance call builds the object, so the audio engine
 * and Storage are needed by then.
 */
#include "services/SoundManager.h"

#include <optional>

#include "engine/core/Services.h"
#include "progress/Storage.h"

namespace {

constexpr const char* kMenuTrack = "Sounds/Halvorn Menu.mp3";
constexpr const char* kGameTrack = "Sounds/Halvorn Main.mp3";
constexpr float kMenuVolume = 0.4f;
constexpr float kGameVolume = 0.3f;

// Keeps a sound's level next to its file, so the balance between effects is tuned in this table
// and not at the calls.
struct Effect {
    const char* file;
    float volume;
};

constexpr Effect kButtonClick{"Sounds/Halvorn__Click.mp3", 1.0f};
constexpr Effect kBuyHero{"Sounds/Halvorn__buy_hero.mp3", 0.85f};
constexpr Effect kMissionComplete{"Sounds/Halvorn__Mission_accomplished.mp3", 1.0f};
constexpr Effect kChooseHero{"Sounds/Halvorn__menu_ui_choose1.mp3", 0.5f};
constexpr Effect kGameStart{"Sounds/Halvorn__start.mp3", 1.0f};
constexpr Effect kShoot{"Sounds/Halvorns2_WAVE_8_3.mp3", 0.75f};
constexpr Effect kPopUpOpen{"Sounds/Halvorn__ui_pop_up_in.mp3", 1.0f};
constexpr Effect kPopUpClose{"Sounds/Halvorn__ui_pop_up_out.mp3", 1.0f};
constexpr Effect kStoneDestruction{"Sounds/Halvorn_crystal_destroy.mp3", 0.75f};
constexpr Effect kStoneBlast{"Sounds/Halvorn_exlpode_in_air.mp3", 1.0f};
constexpr Effect kCoinCollect{"Sounds/Halvorn__Coin_pickup.mp3", 1.0f};
constexpr Effect kHeartCollect{"Sounds/Halvorn__Heart_gain.mp3", 1.0f};
constexpr Effect kBonusRemove{"Sounds/Halvorn__Fail_catch.mp3", 1.0f};
constexpr Effect kStoneFall{"Sounds/Halvorn_crystal_landing.mp3", 1.0f};
constexpr Effect kGameOver{"Sounds/Halvorn__scoreback.mp3", 1.0f};
constexpr Effect kAngels{"Sounds/Halvorn__Angels.mp3", 1.0f};
constexpr Effect kSuperShoot{"Sounds/Halvorn__Super_wave_attack.mp3", 1.0f};
constexpr Effect kSuperPower{"Sounds/Superpower_ready.mp3", 1.0f};

// Looked up on every call and never cached, so an engine installed before resetForTesting is the
// one the new object uses.
engine::AudioEngine& audio() {
    return engine::services::audio();
}

// Stops the instance held in `id`, if any, and starts the track again in its place.
void restartTrack(int& id, const char* file, float volume) {
    // 0 counts as a real id; only a negative one means that no instance is held.
    if (id >= 0) {
        audio().stop(id);
    }
    // Overwrites the old id, which is why the stop comes first: without it the earlier loop would
    // play on with no id left to stop it by.
    id = audio().play(file, true, volume);
}

void stopTrack(int& id) {
    if (id >= 0) {
        audio().stop(id);
        // Forgetting the id keeps a later stop, restart or musicOnOff from acting on an instance
        // that has already been stopped.
        id = -1;
    }
}

}  // namespace

SoundManager::SoundManager() {
    // Both tracks run silently from the start; the first playMusic makes one audible.
    menuTrack_ = audio().play(kMenuTrack, true, 0.0f);
    gameTrack_ = audio().play(kGameTrack, true, 0.0f);
    // The settings are read once, here. Afterwards the switches change only these members, so a
    // value written to Storage later is not noticed by this object.
    soundsEnabled_ = Storage::getInstance().getSounds();
    musicEnabled_ = Storage::getInstance().getMusic();
}

namespace {
// Created on first use and kept for the whole process; only tests build it afresh.
std::optional<SoundManager>& sharedSoundManager() {
    static std::optional<SoundManager> instance;
    return instance;
}
}  // namespace

SoundManager& SoundManager::getInstance() {
    auto& instance = sharedSoundManager();
    if (!instance) {
        // The constructor is private, so std::optional cannot call it itself; the object is built
        // here, inside a member, and handed over.
        instance.emplace(SoundManager());
    }
    return *instance;
}

void SoundManager::resetForTesting() {
    sharedSoundManager().emplace(SoundManager());
}

// ===== effects =====

void SoundManager::playEffect(const char* file, float volume) {
    if (!soundsEnabled_) {
        return;
    }
    // Starts at full volume and is then turned down if needed: kShoot plays at 1.0 and is set to
    // 0.75 at once, while kButtonClick skips the second call. The exact comparison works because
    // the table holds the literal 1.0f.
    lastEffect_ = audio().play(file, false, 1.0f);
    if (volume != 1.0f && lastEffect_ >= 0) {
        audio().setVolume(lastEffect_, volume);
    }
}

void SoundManager::playButtonClick() {
    playEffect(kButtonClick.file, kButtonClick.volume);
}
void SoundManager::playBuyHero() {
    playEffect(kBuyHero.file, kBuyHero.volume);
}
void SoundManager::playMissionComplete() {
    playEffect(kMissionComplete.file, kMissionComplete.volume);
}
void SoundManager::playChooseHero() {
    playEffect(kChooseHero.file, kChooseHero.volume);
}
void SoundManager::playGameStart() {
    playEffect(kGameStart.file, kGameStart.volume);
}
void SoundManager::playShoot() {
    playEffect(kShoot.file, kShoot.volume);
}
void SoundManager::playPopUpOpen() {
    playEffect(kPopUpOpen.file, kPopUpOpen.volume);
}
void SoundManager::playPopUpClose() {
    playEffect(kPopUpClose.file, kPopUpClose.volume);
}
void SoundManager::playStoneDistracion() {
    playEffect(kStoneDestruction.file, kStoneDestruction.volume);
}
void SoundManager::playStoneBlast() {
    playEffect(kStoneBlast.file, kStoneBlast.volume);
}
void SoundManager::playCoinClollect() {
    playEffect(kCoinCollect.file, kCoinCollect.volume);
}
void SoundManager::playHeartCollect() {
    playEffect(kHeartCollect.file, kHeartCollect.volume);
}
void SoundManager::playBonusRemove() {
    playEffect(kBonusRemove.file, kBonusRemove.volume);
}
void SoundManager::playStoneFall() {
    playEffect(kStoneFall.file, kStoneFall.volume);
}
void SoundManager::playGameOver() {
    playEffect(kGameOver.file, kGameOver.volume);
}
void SoundManager::playAngels() {
    playEffect(kAngels.file, kAngels.volume);
}
void SoundManager::playSuperShoot() {
    playEffect(kSuperShoot.file, kSuperShoot.volume);
}
void SoundManager::playSuperPower() {
    playEffect(kSuperPower.file, kSuperPower.volume);
}

// ===== music =====

void SoundManager::startMenuTrack() {
    stopTrack(gameTrack_);
    restartTrack(menuTrack_, kMenuTrack, kMenuVolume);
}

void SoundManager::startGameTrack() {
    stopTrack(menuTrack_);
    restartTrack(gameTrack_, kGameTrack, kGameVolume);
}

// A request made while music is off is not remembered, which is why musicOnOff has to be told the
// situation when it switches music back on.
void SoundManager::playMusic(bool menu) {
    if (!musicEnabled_) {
        return;
    }
    if (menu) {
        startMenuTrack();
    } else {
        startGameTrack();
    }
}

bool SoundManager::musicOnOff(bool inRun) {
    if (musicEnabled_) {
        // Silenced, not stopped: the ids stay valid, so switching on again can stop these
        // instances before it starts a new one. After playMusic(true) the game id is -1 and is
        // skipped.
        for (const int id : {menuTrack_, gameTrack_}) {
            if (id >= 0) {
                audio().setVolume(id, 0.0f);
            }
        }
        musicEnabled_ = false;
    } else {
        musicEnabled_ = true;
        if (inRun) {
            startGameTrack();
        } else {
            startMenuTrack();
        }
    }
    return musicEnabled_;
}

bool SoundManager::soundsOnOff() {
    // Gates only effects requested from now on; one that is already sounding is left to finish.
    soundsEnabled_ = !soundsEnabled_;
    return soundsEnabled_;
}

void SoundManager::pauseAll() {
    audio().pauseAll();
}
void SoundManager::resumeAll() {
    audio().resumeAll();
}
