// The pause panel and the quit notice on the real game.
#include "PopupsFixture.h"
#include "app/AppLifecycle.h"
#include "engine/widgets/Menu.h"
#include "engine/widgets/MenuItem.h"
#include "progress/Missions.h"
#include "progress/Storage.h"
#include "ui/MainMenu.h"
#include "ui/PauseMenu.h"

using namespace engine;

// Drives the real game through pausing, resuming and leaving a run, and checks the engine's pause
// state, the UI flags and the panel's place against one another. Most tests go through pausedRun,
// which boots, plays two seconds and opens the panel; taps on its items or the back key then take
// the run further. Resuming acts at once, while leaving for the menu only raises a request that
// the next frame carries out. Settings a launch should find are written before the boot.
class Pause : public PopupsScenario {
protected:
    static constexpr int kSecondsMission = 6;
    Node* panel() const { return node("substratePause"); }
    Node* item(const char* name) const { return ui().pauseMenu().pauseMenu->getChildByName(name); }
    // Exact comparison with the middle of the 1536 by 2048 area that onScreen uses, so a panel
    // still on its way does not count.
    bool panelCentred() const { return panel()->getPosition() == Vec2(768, 1024); }

    // A run two seconds in, paused with the pause button. The current mission counts seconds
    // of play over runs.
    void pausedRun() {
        // Has to come before bootInMenu, so the mission is already in the settings when the game
        // starts.
        settings->setInt("Mission", kSecondsMission);
        bootInMenu();
        startRun();
        seconds(2);
        ui().pauseMenu().menuPauseCallback(nullptr);
        // A failed ASSERT here leaves only this helper; the calling test goes on.
        ASSERT_TRUE(ui().pauseOpen);
    }
};

TEST_F(Pause, TheButtonAndTheBackKeyDoNothingBeforeTheTutorialsLastStep) {
    skipTutorial();
    // Set after skipTutorial and followed by a plain boot, because bootInMenu would call
    // skipTutorial again.
    settings->setBool("TutorialStep8", false);  // the launch finds steps 1-7 done
    boot();
    seconds(1.0f);
    startRun();
    ui().pauseMenu().menuPauseCallback(nullptr);
    backKey();
    EXPECT_FALSE(Director::getInstance().isPaused());
    EXPECT_FALSE(ui().pauseOpen);
    EXPECT_FALSE(onScreen(*panel()));
}

TEST_F(Pause, OutsideARunTheButtonDoesNothing) {
    bootInMenu();
    ui().pauseMenu().menuPauseCallback(nullptr);
    EXPECT_FALSE(Director::getInstance().isPaused());
    EXPECT_FALSE(ui().pauseOpen);
}

TEST_F(Pause, ThePanelIsBuiltLeftOfTheScreenInItsOrder) {
    bootInMenu();
    EXPECT_FALSE(onScreen(*panel()));
    std::vector<std::string> names;
    for (const NodePtr& child : ui().pauseMenu().pauseMenu->getChildren()) {
        names.push_back(child->getName());
    }
    EXPECT_EQ(names, (std::vector<std::string>{"menu", "musicOn", "musicOff", "soundsOn",
                                               "soundsOff", "play"}));
    // Left to right: the sound switch, menu, play, the music switch.
    EXPECT_LT(item("soundsOn")->getPositionX(), item("menu")->getPositionX());
    EXPECT_LT(item("menu")->getPositionX(), item("play")->getPositionX());
    EXPECT_LT(item("play")->getPositionX(), item("musicOn")->getPositionX());
    // The on and off items of a switch share one spot; their scales, 0 or 1, decide which one
    // shows.
    EXPECT_EQ(item("musicOn")->getPosition(), item("musicOff")->getPosition());
}

TEST_F(Pause, PausingStopsThePlayAndPlayResumesIt) {
    pausedRun();
    EXPECT_TRUE(Director::getInstance().isPaused());
    // No frame has run since the pause callback, so the panel must be put in the middle at once
    // rather than slide in.
    EXPECT_TRUE(panelCentred());
    const float time = game->getGameTime();
    const size_t rocks = game->getPlayfield().getMeteorits().size();
    // Guards the front() calls below, which need at least one rock.
    ASSERT_GT(rocks, 0u);
    const Vec2 rock = game->getPlayfield().getMeteorits().front()->getPosition();
    seconds(3);
    EXPECT_FLOAT_EQ(game->getGameTime(), time);
    EXPECT_EQ(game->getPlayfield().getMeteorits().front()->getPosition(), rock);

    // Touches still reach the panel while the engine is paused.
    tapNode(item("play"));
    EXPECT_FALSE(Director::getInstance().isPaused());
    EXPECT_FALSE(ui().pauseOpen);
    EXPECT_TRUE(ui().inGame);
    EXPECT_EQ(timesPlayed("Sounds/Halvorn__ui_pop_up_out.mp3"), 1u);
    // One frame is enough for game time to move again; the panel's slide and the rock's fall get
    // another half second.
    frames(1);
    EXPECT_GT(game->getGameTime(), time);
    seconds(0.5f);
    EXPECT_FALSE(onScreen(*panel())) << "the panel slides away";
    EXPECT_NE(game->getPlayfield().getMeteorits().front()->getPosition(), rock);
}

TEST_F(Pause, ASecondTapOnPlayWithinAQuarterSecondFindsItDisabled) {
    pausedRun();
    // The point is kept while the panel is centred. After the first tap the panel starts to leave,
    // so asking the item again could give another place.
    const Vec2 play = centreOf(*item("play"));
    tap(play.x, play.y);
    EXPECT_FALSE(static_cast<MenuItem*>(item("play"))->isEnabled());
    // Paused again at once (the back key), the panel is back in the middle with play locked.
    backKey();
    ASSERT_TRUE(ui().pauseOpen);
    tap(play.x, play.y);
    EXPECT_TRUE(ui().pauseOpen) << "the locked play resumed the run";
    backKey();
    // Just past the quarter second for which play stays locked.
    seconds(0.3f);
    EXPECT_TRUE(static_cast<MenuItem*>(item("play"))->isEnabled());
}

TEST_F(Pause, MenuEndsTheRunOnTheNextFrameWithoutStatisticsOrMissionTime) {
    pausedRun();
    // Read before leaving, as the value the counter must still have afterwards: the two seconds
    // played may not be credited.
    const float missionSeconds = game->getMissions()->getCounter();
    // Empties the recorded platform calls, so the statistics check below sees only what leaving
    // the run sends.
    platform.clear();
    tapNode(item("menu"));
    EXPECT_FALSE(Director::getInstance().isPaused());
    // The tap resumes the engine but leaves the run standing; the frame that follows ends it and
    // clears the request.
    EXPECT_TRUE(ui().pauseToMenuRequested);
    frames(1);
    EXPECT_FALSE(ui().inGame);
    EXPECT_FALSE(ui().pauseOpen);
    EXPECT_FALSE(ui().pauseToMenuRequested);
    EXPECT_FALSE(game->getRunEnd().isContinued());
    frames(2);
    EXPECT_TRUE(game->getPlayfield().getMeteorits().empty());
    EXPECT_TRUE(platform.callsOf("flurryLogEventWithParameters").empty()) << "statistics were sent";
    EXPECT_FLOAT_EQ(game->getMissions()->getCounter(), missionSeconds);

    // The next run pauses with its first back key.
    seconds(1);
    startRun();
    backKey();
    EXPECT_TRUE(ui().pauseOpen);
    EXPECT_TRUE(Director::getInstance().isPaused());
}

// The last life can go between the tap on "menu" and the frame that would end the run: the
// run ends as a lost run, and the request must not abort the next one.
TEST_F(Pause, ALastLifeLostBeforeTheRequestIsCarriedOutLeavesNothingForTheNextRun) {
    pausedRun();
    tapNode(item("menu"));
    // Takes the lives with no frame run since the tap, as a single frame would carry the request
    // out and the run would end the other way.
    loseRun();
    seconds(1);
    startRun();
    // Gives a leftover request many frames in which to end the new run before the flag is checked.
    seconds(0.5f);
    EXPECT_TRUE(ui().inGame) << "the next run was ended by the old request";
    backKey();
    EXPECT_TRUE(ui().pauseOpen) << "the next run's first back key did nothing";
}

TEST_F(Pause, TheSwitchesShowTheStoredSettingsAndFollowATap) {
    // Only the music is stored as off, so the two switches must start in opposite states.
    settings->setBool("Music", false);
    bootInMenu();
    EXPECT_EQ(item("musicOn")->getScale(), 0);
    EXPECT_EQ(item("musicOff")->getScale(), 1);
    EXPECT_EQ(item("soundsOn")->getScale(), 1);
    EXPECT_EQ(item("soundsOff")->getScale(), 0);

    startRun();
    ui().pauseMenu().menuPauseCallback(nullptr);
    tapNode(item("soundsOn"));
    // The fallback is true, so this passes only if the tap really stored false.
    EXPECT_FALSE(settings->getBool("Sounds", true));
    EXPECT_EQ(item("soundsOn")->getScale(), 0);
    EXPECT_EQ(item("soundsOff")->getScale(), 1);
    // The main menu's settings panel may not exist, and then this part is skipped. Where it does,
    // its sound switch must follow the one tapped in the pause panel.
    if (Menu* panel = ui().mainMenu().settingsMenu.get()) {
        EXPECT_EQ(panel->getChildByName("soundsOn")->getScale(), 0);
        EXPECT_EQ(panel->getChildByName("soundsOff")->getScale(), 1);
    }
    EXPECT_TRUE(ui().pauseOpen) << "a switch does not resume the run";
}

TEST_F(Pause, BackgroundAndForegroundKeepTheRunPaused) {
    pausedRun();
    AppLifecycle app;
    // The two app events are called directly, one after the other; coming back to the foreground
    // must not resume an engine that the player had paused.
    app.applicationDidEnterBackground();
    app.applicationWillEnterForeground();
    seconds(1);
    EXPECT_TRUE(Director::getInstance().isPaused());
    EXPECT_TRUE(ui().pauseOpen);
    EXPECT_TRUE(panelCentred());
    tapNode(item("play"));
    EXPECT_FALSE(Director::getInstance().isPaused());
    EXPECT_TRUE(ui().inGame);
}

class QuitNotice : public PopupsScenario {};

TEST_F(QuitNotice, ShowsOnTheFirstBackKeyAndLeavesAfterTwoSecondsOnItsOwnTimer) {
    bootInMenu();
    // The back key is meant to be pressed in the main menu, so its shown and input flags must be
    // set first.
    enterMenuIfNotShown();
    Node* notice = node("QuitPopUp");
    ASSERT_NE(notice, nullptr);
    EXPECT_FALSE(onScreen(*notice));
    EXPECT_EQ(notice->getScale(), 0.5f);

    backKey();
    // Centred across the width, at a sixth of the height: 2048 / 6 is about 341.
    EXPECT_EQ(notice->getPosition(), Vec2(768, 2048.0f / 6));
    EXPECT_TRUE(onScreen(*notice));
    // Input closed by another transition stays closed when the notice leaves.
    ui().menuInputEnabled = false;
    // The two waits bracket the two seconds: the notice still stands at 1.9 and is gone by 2.1.
    seconds(1.9f);
    EXPECT_TRUE(onScreen(*notice));
    seconds(0.2f);
    EXPECT_FALSE(onScreen(*notice));
    EXPECT_FALSE(ui().menuInputEnabled);
    backKey();
    EXPECT_FALSE(Director::getInstance().isEnding()) << "the quit was still armed";
}
