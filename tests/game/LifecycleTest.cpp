/*
 * Drives an AppLifecycle by hand through launch, background and foreground, and checks what each
 * step leaves in the session, the settings store, the sound recorder and the recorded platform
 * calls. Going to the background reports and saves the session's numbers; coming back to the
 * foreground starts them again from zero.
 */
#include "GameHarness.h"
#include "app/AppLifecycle.h"

using Lifecycle = GameScenario;

TEST_F(Lifecycle, GamesCountRestartsAtEveryForeground) {
    AppLifecycle app;
    app.getSession().games = 2;
    app.applicationDidEnterBackground();
    app.applicationWillEnterForeground();
    app.applicationDidEnterBackground();
    // The second report shows 0 because the foreground between the two cleared the count of 2.
    EXPECT_EQ(
        platform.callsOf("flurryLogEventWithParameters"),
        (std::vector<std::string>{"flurryLogEventWithParameters(GamesInSession, {Games: 2})",
                                  "flurryLogEventWithParameters(GamesInSession, {Games: 0})"}));
    EXPECT_EQ(platform.callsOf("gaSendEvent"),
              (std::vector<std::string>{"gaSendEvent(Game, SessionParameters, Games, 2)",
                                        "gaSendEvent(Game, SessionParameters, Games, 0)"}));
}

TEST_F(Lifecycle, PlayTimeIsAddedOnceAndSoundsPauseAndResume) {
    AppLifecycle app;
    app.getSession().sessionTime = 42;
    app.applicationDidEnterBackground();
    EXPECT_FALSE(engine::Director::getInstance().isAnimating());
    EXPECT_EQ(audio.count("pauseAll"), 1u);
    EXPECT_FLOAT_EQ(settings->getFloat("AllTime", 0), 42);
    EXPECT_FLOAT_EQ(app.getSession().sessionTime, 42);  // not reset by going away
    app.applicationWillEnterForeground();
    EXPECT_TRUE(engine::Director::getInstance().isAnimating());
    EXPECT_EQ(audio.count("resumeAll"), 1u);
    EXPECT_FLOAT_EQ(app.getSession().sessionTime, 0);
    app.applicationDidEnterBackground();
    // The total stays 42 because the foreground zeroed the session time: 42 + 0. Without that
    // reset the second background would make it 84.
    EXPECT_FLOAT_EQ(settings->getFloat("AllTime", 0), 42);
}

TEST_F(Lifecycle, LaunchSetsTheDesignResolutionAndRunsTheGameScene) {
    AppLifecycle app;
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    engine::Director& director = engine::Director::getInstance();
    EXPECT_EQ(director.getDesignResolution(), engine::Size(1536, 2048));
    EXPECT_TRUE(director.isDisplayStats());
    EXPECT_DOUBLE_EQ(director.getAnimationInterval(), 1.0 / 60);
    ASSERT_NE(director.getRunningScene(), nullptr);
    // The app made this scene, not the fixture, so `game` and `scene` are filled in here before
    // waiting for the set-up.
    game = dynamic_cast<Game*>(director.getRunningScene()->getChildren().front().get());
    ASSERT_NE(game, nullptr);
    scene = director.getRunningScene()->self<engine::Scene>();
    waitForSetUp();
}
