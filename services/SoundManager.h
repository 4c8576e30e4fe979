#pragma once
// Music and sound effects on the engine's audio engine. Two looping tracks (menu, game) and
// the game's effects; music and effects each have a switch, persisted by the caller through
// Storage::setMusic / setSounds.

class SoundManager {
public:
    static SoundManager& getInstance();
    // Builds the shared object afresh on the audio engine and settings installed now (tests).
    static void resetForTesting();

    // ----- effects: each plays once, only while sounds are enabled -----
    void playButtonClick();
    void playBuyHero();
    void playMissionComplete();
    void playChooseHero();
    void playGameStart();
    void playShoot();
    void playPopUpOpen();
    void playPopUpClose();
    void playStoneDistracion();
    void playStoneBlast();
    void playCoinClollect();
    void playHeartCollect();
    void playBonusRemove();
    void playStoneFall();
    void playGameOver();
    void playAngels();
    void playSuperShoot();
    void playSuperPower();

    // ----- music -----
    // The menu track (menu = true) or the game track, the other one stopped; nothing while
    // music is disabled.
    void playMusic(bool menu);
    // Flips the music switch: off silences both tracks, on starts the track for the situation.
    // Answers the new state.
    bool musicOnOff(bool inRun);
    // Flips the effects switch; answers the new state.
    bool soundsOnOff();

    bool isMusicEnabled() const { return musicEnabled_; }
    bool isSoundsEnabled() const { return soundsEnabled_; }

    // The application going to the background and coming back.
    void pauseAll();
    void resumeAll();

private:
    SoundManager();
    void playEffect(const char* file, float volume);
    void startMenuTrack();
    void startGameTrack();

    bool soundsEnabled_ = true;
    bool musicEnabled_ = true;
    int menuTrack_ = -1;
    int gameTrack_ = -1;
    int lastEffect_ = -1;
};
