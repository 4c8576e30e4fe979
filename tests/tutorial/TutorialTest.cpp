// The tutorial on the real game: its prompts on the scene, the engine paused and resumed, the
// stored steps, the analytics, and a run that starts inside the tutorial.
#include <algorithm>
#include <string>
#include <vector>

#include "TutorialFixture.h"
#include "engine/render/Label.h"
#include "game/Playfield.h"
#include "game/RunEnd.h"
#include "game/Tutorial.h"
#include "services/AdsManager.h"
#include "ui/UIManager.h"
#include "ui/VideoWindow.h"

using namespace engine;

// Puts the game at a chosen stage and then calls the tutorial's own hooks, such as
// onRedShotFired(), instead of firing real shots. This lets each transition be checked without
// aiming at rocks or waiting for a hit.
class TutorialScenario : public TutorialGame {
protected:
    void TearDown() override {
        GameScenario::TearDown();
        device::setLanguage("en");
    }
    // Steps 1 to stage-1 done (call before boot()).
    void standAt(int stage) {
        // standAt(6) stores steps 1 to 5 as true and 6 to 8 as false. The undone steps are written
        // too, so nothing stored earlier can shift the stage.
        for (int step = 1; step <= 8; ++step) {
            settings->setBool("TutorialStep" + std::to_string(step), step < stage);
        }
    }
    Tutorial& tutorial() { return game->getTutorial(); }
    // The text of the cloud's label (the changing one when it has one).
    std::string cloudText() {
        // A missing cloud or label gives a marker text instead of a crash, so a failed comparison
        // tells which of the two was absent.
        Node* c = cloud();
        if (!c) {
            return "<no cloud>";
        }
        if (auto* tagged = c->getChildByTag<Label>(10)) {
            return tagged->getString();
        }
        // Reached for prompts whose label has no tag 10, such as TutorialStep3 and TutorialStep4:
        // the first child that is a Label counts.
        for (const NodePtr& child : c->getChildren()) {
            if (auto* label = dynamic_cast<Label*>(child.get())) {
                return label->getString();
            }
        }
        return "<no label>";
    }
    // Keeps the order of the platform calls but drops those without "Tutorial" in them, so tests
    // can compare the whole list exactly and a repeated event fails.
    std::vector<std::string> tutorialCalls() {
        std::vector<std::string> out;
        for (const std::string& call : platform.calls) {
            if (call.find("Tutorial") != std::string::npos) {
                out.push_back(call);
            }
        }
        return out;
    }
    bool attackEnabled() { return game->isAttackEnabled(); }
};

// ===== the first run start =====

TEST_F(TutorialScenario, FirstRunStartRemovesTheMenuPromptStoresStepOneAndHoldsShots) {
    bootInMenu();
    // The main menu's own first prompt, as it shows before the first run.
    auto first = Sprite::create();
    // The name is what matters here: cloud() finds the sprite by it, so getting nullptr after
    // startRun() shows that the run start removed it.
    game->addChild(first, 11, "TutorialCloud");
    startRun();
    EXPECT_TRUE(stepDone(1));
    EXPECT_EQ(cloud(), nullptr);
    // Shots stay held until the next prompt shows, which opens them as it pauses the game.
    EXPECT_FALSE(attackEnabled());
    const std::vector<std::string> expected = {"flurryLogEvent(TutorialStep1)",
                                               "gaSendEvent(Game, Tutorial, Step1, 1)",
                                               "gameAnalyticsLogEvent(Game:Tutorial:Step1)"};
    EXPECT_EQ(tutorialCalls(), expected);
}

// ===== the prompts and their pause =====

struct PromptRow {
    int stage;
    const char* key;
    bool centred;
    // Whether the label carries tag 10, the one cloudText() looks for first and the later text
    // changes go through.
    bool tagged;
};

TEST_F(TutorialScenario, EachStagePromptShowsItsTextPausesAndOpensShots) {
    constexpr PromptRow kRows[] = {
        {2, "TutorialStep2", false, true},
        {3, "TutorialStep3", true, false},
        {4, "TutorialStep4", true, false},
        {6, "TutorialStep5", true, true},
    };
    for (const PromptRow& row : kRows) {
        SCOPED_TRACE(row.key);
        standAt(row.stage);
        bootInMenu();
        startRun();
        // Called directly, so the prompt is there at once and no frames have to pass.
        tutorial().tutorialPause(2.0f);
        ASSERT_NE(cloud(), nullptr);
        EXPECT_EQ(cloudText(), text(row.key));
        auto* label = dynamic_cast<Label*>(cloud()->getChildren().front().get());
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->getHorizontalAlignment(),
                  row.centred ? TextHAlignment::Center : TextHAlignment::Left);
        // Comparing the two booleans also catches a tag on a label that should have none.
        EXPECT_EQ(label->getTag() == 10, row.tagged);
        EXPECT_FLOAT_EQ(label->getFontSize(), 60);
        EXPECT_EQ(label->getTextColor(), (Color4B{0, 0, 0, 255}));
        // The cloud in the lower left quarter, above the rocks and the hero.
        EXPECT_FLOAT_EQ(cloud()->getPositionX(),
                        game->getVisibleOrigin().x + 0.25f * game->getVisibleSize().width);
        EXPECT_FLOAT_EQ(cloud()->getPositionY(),
                        game->getVisibleOrigin().y + 0.25f * game->getVisibleSize().height);
        EXPECT_EQ(cloud()->getLocalZOrder(), 5);
        EXPECT_TRUE(paused());
        EXPECT_TRUE(attackEnabled());
        // Undoes the prompt's pause before the fixture is renewed, so that the next row boots into
        // a running director.
        Director::getInstance().resume();
        TearDown();
        SetUp();
    }
}

// Showing the prompt is enough to finish step 4, so a launch after this point starts at stage 5
// and not 4. The blue shot that follows finishes step 5.
TEST_F(TutorialScenario, StepFourIsStoredWhenItsPromptShows) {
    standAt(4);
    bootInMenu();
    startRun();
    tutorial().tutorialPause(2.0f);
    EXPECT_TRUE(stepDone(4));
    EXPECT_FALSE(stepDone(5));
    // No analytics for showing it: the blue shot under it sends "TutorialStep4".
    EXPECT_TRUE(tutorialCalls().empty());
}

TEST_F(TutorialScenario, RussianPromptsUseTheSmallerSizes) {
    device::setLanguage("ru");
    LanguageManager::resetForTesting();
    standAt(2);
    bootInMenu();
    startRun();
    tutorial().tutorialPause(2.0f);
    ASSERT_EQ(cloudText(), text("TutorialStep2"));
    // Without this, a key with no Russian text could give an empty string on both sides of the
    // check above and still pass.
    ASSERT_NE(text("TutorialStep2"), "");
    auto* label = cloud()->getChildByTag<Label>(10);
    ASSERT_NE(label, nullptr);
    EXPECT_FLOAT_EQ(label->getFontSize(), 50);
    Director::getInstance().resume();
}

// ===== the whole sequence, transition by transition =====

TEST_F(TutorialScenario, TheEightStepsInOrderWithTheirPromptsPausesAndSixAnalyticsEvents) {
    // Walks one game through every stage, checking after each hook the stored step, the cloud, the
    // pause and, at most turns, whether shots are open. The early prompts are brought up by
    // calling tutorialPause(); from the wrong-colour hit on, the game's own timers must do it. The
    // frame counts below assume 60 frames a second.
    bootInMenu();
    startRun();
    ASSERT_TRUE(stepDone(1));

    tutorial().tutorialPause(1.5f);
    EXPECT_EQ(cloudText(), text("TutorialStep2"));
    tutorial().onRedShotFired();
    EXPECT_TRUE(stepDone(2));
    EXPECT_EQ(cloud(), nullptr);
    EXPECT_FALSE(paused());
    EXPECT_FALSE(attackEnabled());

    tutorial().tutorialPause(2.0f);
    EXPECT_EQ(cloudText(), text("TutorialStep3"));
    tutorial().onBlueShotFired();
    EXPECT_TRUE(stepDone(3));
    EXPECT_EQ(cloud(), nullptr);
    EXPECT_FALSE(paused());

    tutorial().tutorialPause(2.0f);
    EXPECT_EQ(cloudText(), text("TutorialStep4"));
    // Already stored by the prompt itself, so the next blue shot moves on to step 5.
    EXPECT_TRUE(stepDone(4));
    tutorial().onBlueShotFired();
    EXPECT_TRUE(stepDone(5));
    EXPECT_EQ(cloud(), nullptr);
    EXPECT_FALSE(paused());
    EXPECT_FALSE(attackEnabled());

    // The blue shot meets the red rock: 0.2 s later the wrong-colour prompt.
    tutorial().onWrongColourHit();
    // 0.2 s is 12 frames; two more leave room for rounding.
    frames(14);
    EXPECT_EQ(cloudText(), text("TutorialStep5"));
    EXPECT_TRUE(paused());
    tutorial().onRedShotFired();
    EXPECT_TRUE(stepDone(6));
    // The cloud is kept and only its text changes. The game runs on for a moment, so the shot can
    // be seen before the second pause.
    EXPECT_EQ(cloudText(), text("TutorialStep6"));
    EXPECT_FALSE(paused());
    // 0.25 s is 15 frames, again with two to spare.
    frames(17);
    EXPECT_TRUE(paused()) << "0.25 s later the game pauses again under the changed prompt";
    EXPECT_EQ(cloudText(), text("TutorialStep6"));

    tutorial().onRedShotFired();
    EXPECT_TRUE(stepDone(7));
    EXPECT_EQ(cloud(), nullptr);
    EXPECT_FALSE(paused());
    EXPECT_FALSE(attackEnabled());
    // 110 frames are about 1.83 s, still short of the 2 s wait. The 15 after them bring it to 125,
    // about 2.08 s, and the prompt must be up.
    frames(110);
    EXPECT_EQ(cloud(), nullptr) << "the super-power prompt waits 2 s";
    frames(15);
    ASSERT_NE(arrow(), nullptr);
    EXPECT_EQ(cloudText(), text("TutorialStep7"));
    // The arrow's text has key 9 although there are only eight steps: text keys and step numbers
    // are separate counts.
    EXPECT_EQ(arrow()->getChildByTag<Label>(10)->getString(), text("TutorialStep9"));
    EXPECT_TRUE(paused());
    EXPECT_TRUE(attackEnabled());

    tutorial().onSuperPowerReleased();
    EXPECT_TRUE(stepDone(8));
    EXPECT_EQ(arrow(), nullptr);
    EXPECT_EQ(cloudText(), text("TutorialStep8"));
    EXPECT_FALSE(paused());
    EXPECT_TRUE(attackEnabled());
    // 62 frames are about 1.03 s, just past the closing text's second.
    frames(62);
    EXPECT_EQ(cloud(), nullptr) << "the closing text shows for 1 s";
    EXPECT_EQ(storedStage(), 9);

    // Six events with three calls each make 18 entries, in the order flurry, ga, gameAnalytics for
    // every step. The last two stored steps add none.
    std::vector<std::string> expected;
    for (int n = 1; n <= 6; ++n) {
        const std::string step = "Step" + std::to_string(n);
        expected.push_back("flurryLogEvent(Tutorial" + step + ")");
        expected.push_back("gaSendEvent(Game, Tutorial, " + step + ", 1)");
        expected.push_back("gameAnalyticsLogEvent(Game:Tutorial:" + step + ")");
    }
    EXPECT_EQ(tutorialCalls(), expected);
}

// This is the second pause that follows the changed text in the full sequence. At stage 7 it must
// freeze the game and open shots without putting up a new cloud.
TEST_F(TutorialScenario, APauseAtALaterStageWithAShortDelayOnlyPauses) {
    standAt(7);
    bootInMenu();
    startRun();
    tutorial().tutorialPause(0.25f);
    EXPECT_EQ(cloud(), nullptr);
    EXPECT_TRUE(paused());
    EXPECT_TRUE(attackEnabled());
    Director::getInstance().resume();
}

// ===== a pending prompt and the end of a run =====

TEST_F(TutorialScenario, APromptDueAfterTheRunEndedShowsNothingAndPausesNothing) {
    standAt(6);
    bootInMenu();
    startRun();
    tutorial().onWrongColourHit();
    // The flag is cleared directly and onLastLifeLost() is not called, so the timer stays alive.
    // The 20 frames, about 0.33 s, carry it past its 0.2 s, and the prompt itself has to notice
    // that no run is on.
    game->getUIManager()->inGame = false;  // the last life went in the meantime
    frames(20);
    EXPECT_EQ(cloud(), nullptr);
    EXPECT_FALSE(paused());
}

TEST_F(TutorialScenario, LosingTheLastLifeCancelsAPendingPrompt) {
    standAt(6);
    bootInMenu();
    startRun();
    tutorial().onWrongColourHit();
    // Makes sure that something is pending; otherwise the check after the lost life would prove
    // nothing.
    ASSERT_TRUE(game->isScheduled("tutorialPause"));
    tutorial().onLastLifeLost();
    EXPECT_FALSE(game->isScheduled("tutorialPause"));
}

TEST_F(TutorialScenario, LosingTheLastLifeTakesAPromptLeftOnScreenAway) {
    // The red shot under the wrong-colour prompt changes its text and lets the game go on for
    // a quarter second: the last life can go in that time.
    standAt(6);
    bootInMenu();
    startRun();
    tutorial().tutorialPause(0.2f);
    // Leaves two things to clear away: the cloud with its changed text and the timer for the
    // second pause.
    tutorial().onRedShotFired();
    ASSERT_NE(cloud(), nullptr);
    tutorial().onLastLifeLost();
    EXPECT_EQ(cloud(), nullptr);
    EXPECT_FALSE(game->isScheduled("tutorialPause"));
}

// ===== a run that starts inside the tutorial =====

TEST_F(TutorialScenario, RestartAtStageSixFirstRedShotTouchesNoMissingPrompt) {
    standAt(6);
    bootInMenu();
    startRun();
    EXPECT_TRUE(attackEnabled()) << "the stage waits for a red shot on a blue rock";
    // No wrong-colour prompt has been shown in this run, so there is no label to change. The shot
    // must neither finish the step nor schedule the second pause.
    tutorial().onRedShotFired();
    EXPECT_FALSE(stepDone(6)) << "the text change belongs to a prompt that is not there";
    EXPECT_FALSE(game->isScheduled("tutorialPause"));
    EXPECT_EQ(cloud(), nullptr);
}

// Step 4 was stored when its prompt showed, so a player who left before the blue shot comes back
// at stage 5. The run start has to bring the same prompt up again, and shots stay held until it
// does.
TEST_F(TutorialScenario, RestartAtStageFiveShowsTheBlueOnRedPromptAgainWithAFastRedRock) {
    standAt(5);
    bootInMenu();
    startRun();
    EXPECT_FALSE(attackEnabled());
    seconds(2.3f);
    EXPECT_EQ(cloudText(), text("TutorialStep4"));
    EXPECT_TRUE(paused());
    EXPECT_TRUE(attackEnabled());
    tutorial().onBlueShotFired();
    EXPECT_TRUE(stepDone(5));
    EXPECT_EQ(cloud(), nullptr);
    EXPECT_FALSE(paused());
}

TEST_F(TutorialScenario, RestartAtStageSevenARedShotStillChargesTheSuperPower) {
    standAt(7);
    bootInMenu();
    startRun();
    EXPECT_TRUE(attackEnabled());
    // Unlike at stage 6, this shot counts without a cloud on screen: step 7 is finished, the power
    // is charged and the super-power prompt becomes due.
    tutorial().onRedShotFired();
    EXPECT_TRUE(stepDone(7));
    EXPECT_GE(game->getPowers().getCharge(), 10);
    seconds(2.1f);
    EXPECT_EQ(cloudText(), text("TutorialStep7"));
    EXPECT_NE(arrow(), nullptr);
    Director::getInstance().resume();
}

TEST_F(TutorialScenario, RestartAtStageEightFillsTheBarAndShowsTheSuperPowerPromptAgain) {
    standAt(8);
    bootInMenu();
    startRun();
    // The charge is there as soon as the run starts. In the normal order the red shot of step 7
    // gives it, and that step is already done here.
    EXPECT_GE(game->getPowers().getCharge(), 10);
    EXPECT_FALSE(attackEnabled());
    seconds(2.1f);
    EXPECT_EQ(cloudText(), text("TutorialStep7"));
    EXPECT_NE(arrow(), nullptr);
    EXPECT_TRUE(paused());
    EXPECT_TRUE(attackEnabled());
    tutorial().onSuperPowerReleased();
    EXPECT_TRUE(stepDone(8));
    EXPECT_FALSE(paused());
}

TEST_F(TutorialScenario, SuperPowerBeforeTheRearmedPromptFinishesWithoutFreezingTheGame) {
    standAt(8);
    bootInMenu();
    startRun();
    tutorial().onSuperPowerReleased();
    EXPECT_TRUE(stepDone(8));
    // Waits past the 2 s at which the prompt from the run start was due.
    seconds(2.5f);
    EXPECT_FALSE(paused()) << "the prompt that was still due must not pause a finished tutorial";
    EXPECT_EQ(arrow(), nullptr);
}

TEST_F(TutorialScenario, AStalledWrongColourStageGivesTheShotBack) {
    standAt(5);
    bootInMenu();
    startRun();
    seconds(2.3f);
    ASSERT_TRUE(paused());
    // Moves on to stage 6 with shots held, waiting for a wrong-colour hit that never comes.
    // Without a way out the player could not fire again.
    tutorial().onBlueShotFired();
    ASSERT_FALSE(attackEnabled());
    // The blue shot is gone without a wrong-colour hit (no shot is in flight here at all).
    frames(10);
    EXPECT_FALSE(attackEnabled()) << "a hit may still be in its flash";
    // With the ten frames before, 40 frames or about 0.67 s have passed, and the shot must be back
    // by then.
    frames(30);
    EXPECT_TRUE(attackEnabled());
}

TEST_F(TutorialScenario, AFinishedTutorialLeavesRunStartsAlone) {
    skipTutorial();
    bootInMenu();
    startRun();
    EXPECT_TRUE(attackEnabled());
    EXPECT_FALSE(game->isScheduled("tutorialPause"));
    EXPECT_TRUE(tutorialCalls().empty());
}

TEST_F(TutorialScenario, ASecondChanceAfterTheRedShotBringsTheSuperPowerPromptBack) {
    // The pacing offers a video at this run's end.
    AdsManager::getInstance().incrementCounters();
    AdsManager::getInstance().incrementCounters();
    standAt(7);
    bootInMenu();
    startRun();
    tutorial().onRedShotFired();  // step 7; the super-power prompt is due in 2 s
    // Three lives taken one after another end the run while the prompt is still pending.
    for (int i = 0; i < 3; ++i) {
        game->getRunEnd().takeLive();
    }
    // Longer than the prompt's 2 s, so a timer that had survived the last life would show itself
    // here.
    seconds(2.2f);
    EXPECT_EQ(arrow(), nullptr) << "the last life cancelled the prompt";
    EXPECT_FALSE(paused());
    ASSERT_TRUE(game->getRunEnd().isOfferPending()) << "no video was offered";
    UIManager& ui = *game->getUIManager();
    ASSERT_TRUE(waitForGate(UIManager::Screen::VideoWindow));
    // The order matters: the player agrees to the video, the ad reports success, and only then
    // does the continue button bring the run back.
    ui.videoWindow().adVideoOkCallBack(nullptr);
    AdsManager::getInstance().result(true);
    frames(1);
    ui.videoWindow().continueCallback(nullptr, TouchPhase::Ended);
    ASSERT_TRUE(ui.inGame);
    // The wait starts again with the continued run, so another 2 s must pass before the prompt
    // shows.
    seconds(2.2f);
    EXPECT_EQ(cloudText(), text("TutorialStep7"));
    EXPECT_NE(arrow(), nullptr);
    EXPECT_TRUE(attackEnabled());
    EXPECT_GE(game->getPowers().getCharge(), 10);
    Director::getInstance().resume();
}
