#pragma once
// The first runs teach the controls with a fixed sequence of prompts, kept as eight stored
// steps ("TutorialStep1" ... "TutorialStep8"). The stage is the number of the first step not
// yet done; 9 means the tutorial is finished. Every gate the rest of the game consults reads
// that one value. Also the presentation of a star hero won by a mission.

class Game;

class Tutorial {
public:
    explicit Tutorial(Game& game);

    // 1-8: the first step not done; 9: finished.
    static int stage();
    static bool isStepDone(int step);

    // ----- gates -----
    // Stage 1: the line-up cannot be dragged (the first prompt shows on the main menu).
    static bool carouselLocked() { return stage() == 1; }
    // Coin and heart bubbles come once step 6 is done.
    static bool bubblesAllowed() { return isStepDone(6); }
    // Rocks stay little until step 6 is done.
    static bool littleRocksOnly() { return !isStepDone(6); }
    // A single red or blue shot is refused at this stage.
    static bool redShotRefused();
    static bool blueShotRefused();
    // Stage 8: only the super power fires.
    static bool singleShotsRefused() { return stage() == 8; }
    // The back key and the pause button work only once the tutorial is finished.
    static bool pauseAllowed() { return isStepDone(8); }
    // The fall time a tutorial stage forces on rocks, or 0 when it forces none.
    static float speedOverride();
    // The colour a tutorial stage forces on the next rock (1 red, 2 blue) or 0; schedules the
    // prompt that stage shows after the rock appears.
    int rockColourOverride();

    // ----- transitions, called where their trigger happens -----
    void onFirstRunStart();
    void onRedShotFired();
    void onBlueShotFired();
    void onWrongColourHit();
    void onSuperPowerReleased();
    void scheduleTutorialPause(float delay);
    void tutorialPause(float elapsed);

    // ----- frame update steps -----
    // Step 13: the settled main menu presents a star hero won by a mission, or re-opens input.
    void heroGrantStep();
    // Step 14: while the line-up glides to a granted hero, size and height follow x.
    void relayoutStep();

private:
    Game& game;
};
