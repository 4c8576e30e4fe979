#pragma once
// The ways a run ends: a life lost (and the last one), the second-chance offer, a declined
// video, the video's result. The three endings that reach the after-death menu read side by
// side here; each shows the mission progress once.
//
// Sections: lives | the end of a game | frame update steps | shared endings

class Game;

class RunEnd {
public:
    explicit RunEnd(Game& game);

    // A run starts with three lives.
    void startRun();
    // The run is left for the main menu (from the pause menu): the next run is a new game.
    void leaveRun() { continued = false; }
    int getLives() const { return lives; }
    // A second-chance run goes on the game that was lost: its statistics went out at its end.
    bool isContinued() const { return continued; }
    // A life more, shown by the HUD (a heart collected, a second chance).
    void addLife();
    // Loses one life; the last one ends the run. With no life left it does nothing.
    void takeLive();
    // 0.3 s after a life is lost while lives remain: the city shows the damage.
    void bigFlash(float dt);
    // 1 s after the last life: the rate prompt, then the second-chance offer or the close.
    void waitGameOver(float dt);

    // Frame update steps: the declined video, and the video's result.
    void declinedVideoStep();
    void videoResultStep();
    bool isOfferPending() const { return offerPending; }

private:
    void lastLife();
    void sendGameStatistics(int score);
    void storeBestScore(int score);
    // The run is over and goes to the after-death menu: hero, HUD, menu, city, mission time.
    void closeGame();
    void toAfterDeathMenu(int score);
    void cityAtRest();
    void showMissionProgress();
    int score() const;

    Game& game;
    int lives = 0;
    bool continued = false;
    // The stored best as it stood before the run's first end (a continued run keeps it).
    int bestBeforeRun = 0;
    // The second-chance or double-coins offer is open and its outcome not yet acted on: a
    // video result that comes at any other time (late, twice, after a decline) changes nothing.
    bool offerPending = false;
};
