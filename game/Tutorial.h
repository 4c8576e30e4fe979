#pragma once
// The first runs teach the controls with a fixed sequence of prompts, kept as eight stored
// steps ("TutorialStep1" ... "TutorialStep8"). The stage is the number of the first step not
// yet done; 9 means the tutorial is finished. Every gate the rest of the game consults reads
// that one value. Also the presentation of a star hero won by a mission.
//
// Sections: stage and gates | transitions | prompts | keeping the tutorial going |
//           star-hero presentation

#include <array>
#include <span>
#include <string>

namespace engine {
class Node;
class Sprite;
}  // namespace engine

class Game;
class Hero;

// The eight steps as the settings hold them, read once and kept in memory; a step completed is
// written through to the settings at once. Every gate the rest of the game consults reads them.
class TutorialStage {
public:
    static constexpr int kSteps = 8;

    // Reads the stored steps.
    void load();
    // 1-8: the first step not done; 9: finished.
    int stage() const;
    bool isStepDone(int step) const;
    // Every step is done: none of the tutorial's gates or steps apply any more.
    bool isOver() const { return stage() > kSteps; }
    void completeStep(int step);

    // Stage 1: the line-up cannot be dragged (the first prompt shows on the main menu).
    bool carouselLocked() const { return stage() == 1; }
    // Coin and heart bubbles come once step 6 is done.
    bool bubblesAllowed() const { return isStepDone(6); }
    // Rocks stay little until step 6 is done.
    bool littleRocksOnly() const { return !isStepDone(6); }
    // A single red or blue shot is refused at this stage.
    bool redShotRefused() const;
    bool blueShotRefused() const;
    // Stage 8: only the super power fires.
    bool singleShotsRefused() const { return stage() == 8; }
    // The back key and the pause button work only once the tutorial is finished.
    bool pauseAllowed() const { return isStepDone(8); }
    // The fall time a tutorial stage forces on rocks, or 0 when it forces none.
    float speedOverride() const;

private:
    std::array<bool, kSteps> done{};
};

class Tutorial {
public:
    // The super-power hint's arrow, read by file name.
    static constexpr const char* kArrowPicture = "MainMenu/CloudArrow.png";

    explicit Tutorial(Game& game);

    // ===== stage and gates =====
    const TutorialStage& gates() const { return steps; }
    // A star hero won by a mission is being presented (its step-aside and glide).
    bool isPresenting() const { return grantSlot >= 0; }
    // During the presentation's glide the line-up's size and height follow x.
    bool isCarouselRelayout() const { return carouselRelayout; }
    // The colour a tutorial stage forces on the next rock (1 red, 2 blue) or 0; schedules the
    // prompt that stage shows after the rock appears.
    int rockColourOverride();

    // ===== transitions, called where their trigger happens =====
    void onFirstRunStart();
    void onRedShotFired();
    void onBlueShotFired();
    void onWrongColourHit();
    void onSuperPowerReleased();
    // Every run start, after the first-run step: a run that starts inside the tutorial picks
    // up the current stage again (see "keeping the tutorial going").
    void onRunStart();
    // The last life is lost: a prompt still pending would freeze a game that has no run, and
    // one on screen would stay over the menus.
    void onLastLifeLost();
    // Set-up is done: a star hero won while the game was not on the main menu is presented.
    void onSetUpDone();

    void scheduleTutorialPause(float delay);
    void tutorialPause(float elapsed);
    void deleteCloud(float dt);

    // ===== frame update steps =====
    // Step 13: the settled main menu presents a star hero won by a mission, or re-opens input.
    void heroGrantStep();
    // Step 14: while the line-up glides to a granted hero, size and height follow x.
    void relayoutStep();
    // Each frame: a stage whose trigger can no longer come gives the player the shot back.
    void keepGoingStep();

    // ===== star-hero presentation =====
    void newSkinStep2();
    void newSkinStep3();
    void placeNewHeroCloud(engine::Node& cloud) const;
    // The line-up slot of the star hero due to be granted, or -1 when none is due: the first
    // entry of the grant list at or below the current mission whose hero is not owned.
    int grantedSlot() const;

    // The prompt on screen ("TutorialCloud", never the shrinking new-hero cloud) or null.
    engine::Node* prompt() const;

private:
    void spawnFastRedRock();
    enum class Trigger { FirstRunStart, RedShot, BlueShot, WrongColourHit, SuperPower };
    struct Transition;
    static std::span<const Transition> transitions();
    void fire(Trigger trigger);
    static void sendAnalytics(int number);
    void completeStep(int step) { steps.completeStep(step); }
    bool isStepDone(int step) const { return steps.isStepDone(step); }
    int stage() const { return steps.stage(); }

    // The actions of the transition rows, in the order the rows give them.
    void startFirstRun();
    void completeRedShot();
    void confirmWrongColourRule();
    void chargeSuperPower();
    void completeBlueShot();
    void completeBlueOnRed();
    void armWrongColourPrompt();
    void completeSuperPower();

    // ----- prompts -----
    void showPrompt(const std::string& key);
    void showArrow();
    void setPromptText(const std::string& key);
    void removeLayerChildren(const std::string& name);
    // ----- the line-up during the presentation -----
    // Size and height of a hero at x, by its distance from the middle.
    void lookAt(Hero& hero, float x) const;
    void settleLineUp(int slot);
    void pauseEngine();
    void resumeEngine();
    // A run that starts or goes on inside the tutorial: the current stage is set up again.
    void pickUpStage();

    Game& game;
    TutorialStage steps;
    // The super-power prompt stays up without pausing the game (from step 7 on).
    bool tutorialNoPause = false;
    // The presentation's glide is under way.
    bool carouselRelayout = false;
    // A run that starts at stage 5 shows the "TutorialStep4" prompt again once.
    bool stepFourRearmed = false;
    // The slot chosen when the presentation began; its steps read it.
    int grantSlot = -1;
    // Frames the wrong-colour stage has waited with no shot in flight and none allowed.
    int stalledFrames = 0;
    // Whether a run was in play at the last frame (a continued run comes back without a start).
    bool wasInGame = false;
};
