// The rate pop-up at the end of runs on the real game: when it opens, its answers, what is
// stored.
#include "PopupsFixture.h"
#include "app/AppLifecycle.h"
#include "engine/widgets/Button.h"

using namespace engine;

// Each test boots the real game, ends runs through the helpers below and then reads three things:
// the window node, the stored settings and the calls the platform recorded.
class RatePrompt : public PopupsScenario {
protected:
    Node* window() const { return node("rateWindow"); }
    Node* button(const char* name) const { return window()->getChildByName(name); }
    // Both halves are needed: a closed window is parked above the screen at scale 0, and one that
    // is still growing or shrinking counts as shown only past half its size.
    bool shown() const { return window()->getScale() > 0.5f && onScreen(*window()); }

    // A run started and lost; the pop-up, when it comes, has grown in. Unless asked, the ad
    // pacing is kept away from its video offer, which holds the prompt back.
    void playARun(bool offerDue = false) {
        // The result screen of the run before would otherwise still be open. The tap leaves it, so
        // that one test can play several runs in a row.
        if (ui().afterDeathOpen) {
            tap(768, 1400);
            seconds(1.5f);
        }
        // The pacing counts run ends, so without this reset a later run in the same test could be
        // due a video offer and the prompt would not come.
        AdsManager::resetForTesting();
        if (offerDue) {
            offerDueAtNextEnd();
        }
        startRun();
        seconds(1);
        loseRun();
        seconds(0.6f);
    }
    void answer(const char* name) {
        // The wait lets the window shrink away before the caller looks at it.
        tapNode(button(name));
        seconds(0.6f);
    }
    // Days after 15 June 2024, a day of a year divisible by 4 after its April.
    void today(int daysLater) { clock.setLocalDate(124, 5, 15 + daysLater); }
};

TEST_F(RatePrompt, IsBuiltHiddenAboveTheScreen) {
    bootInMenu();
    // Scale and position are checked apart, since either one alone would already keep the window
    // out of sight.
    EXPECT_EQ(window()->getScale(), 0);
    EXPECT_EQ(window()->getPosition(), Vec2(768, 4096));
    for (const char* name : {"rate", "later", "never"}) {
        ASSERT_NE(button(name), nullptr) << name;
    }
    EXPECT_LT(button("rate")->getPositionX(), button("later")->getPositionX());
    EXPECT_LT(button("later")->getPositionX(), button("never")->getPositionX());
}

TEST_F(RatePrompt, FirstAfterTwentyMinutesThenEveryTwoDaysUntilNever) {
    today(0);
    // AllTime is in seconds. 1190 leaves the run of about one second short of the limit of 1200.
    settings->setFloat("AllTime", 1190);
    bootInMenu();
    playARun();
    EXPECT_FALSE(shown()) << "1190 s and a short run are not yet 20 minutes";

    settings->setFloat("AllTime", 1250);
    playARun();
    ASSERT_TRUE(shown());
    EXPECT_EQ(window()->getPosition(), Vec2(768, 1024));
    // The date of the prompt is stored along with the flag, and the two-day rule counts from it.
    // The year is stored from 1900 and the month from 0, so June 2024 reads 124 and 5.
    EXPECT_TRUE(settings->getBool("FirstRate", false));
    EXPECT_EQ(settings->getInt("Year", 0), 124);
    EXPECT_EQ(settings->getInt("Month", -1), 5);
    EXPECT_EQ(settings->getInt("Days", 0), 15);
    EXPECT_TRUE(platform.contains("flurryLogEvent(OpenRatePopUp)"));
    EXPECT_TRUE(platform.contains("gaSendEvent(Game, RateWindow, Open, 1)"));
    EXPECT_TRUE(platform.contains("gameAnalyticsLogEvent(Game:RateWindow:Open)"));

    answer("later");
    EXPECT_FALSE(shown());
    EXPECT_EQ(window()->getPosition(), Vec2(768, 4096)) << "parked above the screen";
    EXPECT_FALSE(settings->getBool("NoRate", false));

    playARun();
    EXPECT_FALSE(shown()) << "the same day";
    today(1);
    playARun();
    EXPECT_FALSE(shown()) << "the next day, even from April on in a year divisible by 4";
    today(2);
    playARun();
    ASSERT_TRUE(shown()) << "two days after the last prompt";
    // The second prompt replaces the stored day, 15 + 2 = 17, so the next two days count from
    // here.
    EXPECT_EQ(settings->getInt("Days", 0), 17);

    answer("never");
    EXPECT_TRUE(settings->getBool("NoRate", false));
    // Twelve days and a huge play time meet the other conditions, so only the stored NoRate can
    // hold the prompt back.
    today(12);
    settings->setFloat("AllTime", 99999);
    playARun();
    EXPECT_FALSE(shown());
}

TEST_F(RatePrompt, EachAnswerIsReportedAndOnlyNeverStopsTheNextPrompt) {
    struct Case {
        const char* button;
        const char* reported;
        bool noRate;
    };
    // Only "never" is stored: after "rate" and "later" the two-day rule asks again.
    const Case cases[] = {
        {"rate", "Yes", false}, {"later", "Later", false}, {"never", "Never", true}};
    for (const Case& c : cases) {
        // Wipes the first-prompt flag, the date and NoRate left by the case before. The tutorial's
        // setting goes with them, which is why it is skipped again on the next line.
        db->exec("DELETE FROM settings");
        skipTutorial();
        today(0);
        settings->setFloat("AllTime", 1300);
        // The game is booted once, in the first case, after the settings are in place. Later cases
        // only change the settings under the running game.
        if (!game) {
            bootInMenu();
        }
        playARun();
        ASSERT_TRUE(shown()) << c.button;
        // Drops the calls made by opening the window, so that the exact list below holds those of
        // the answer alone.
        platform.clear();
        answer(c.button);
        EXPECT_FALSE(shown()) << c.button;
        EXPECT_EQ(settings->getBool("NoRate", false), c.noRate) << c.button;
        const std::string r = c.reported;
        EXPECT_EQ(platform.actions(),
                  (std::vector<std::string>{
                      "flurryLogEventWithParameters(AnswerRatePopUp, {Answer: \"" + r + "\"})",
                      "gaSendEvent(Game, RatePopUp, " + r + ", 1)",
                      "gameAnalyticsLogEvent(Game:RatePopUp:" + r + ")"}))
            << c.button;
        today(3);
        playARun();
        EXPECT_EQ(shown(), !c.noRate) << c.button << ", three days later";
        // Closes the window again, or it would still be open when the next case starts its run.
        if (shown()) {
            answer("later");
        }
    }
}

TEST_F(RatePrompt, ATouchThatEndsOffTheButtonGivesNoAnswer) {
    today(0);
    settings->setFloat("AllTime", 1300);
    bootInMenu();
    playARun();
    ASSERT_TRUE(shown());
    const Vec2 at = centreOf(*button("never"));
    // The touch begins on "never" and is lifted 500 units higher, off the button. Had the press
    // alone counted, NoRate would be set.
    touch(TouchPhase::Began, 0, at.x, at.y);
    touch(TouchPhase::Moved, 0, at.x, at.y + 500);
    touch(TouchPhase::Ended, 0, at.x, at.y + 500);
    seconds(0.6f);
    EXPECT_TRUE(shown());
    EXPECT_FALSE(settings->getBool("NoRate", false));
    for (const std::string& call : platform.calls) {
        EXPECT_EQ(call.find("AnswerRatePopUp"), std::string::npos) << call;
    }
    // A second answer while it shrinks away counts for nothing.
    tapNode(button("later"));
    // "never" is the second tap because it is the answer that leaves a trace: NoRate would turn
    // true if the shrinking window still took touches.
    tapNode(button("never"));
    seconds(0.6f);
    EXPECT_FALSE(shown());
    EXPECT_FALSE(settings->getBool("NoRate", false));
}

TEST_F(RatePrompt, WaitsWhileAVideoOfferIsDue) {
    today(0);
    settings->setFloat("AllTime", 1300);
    bootInMenu();
    playARun(true);
    EXPECT_FALSE(shown());
    EXPECT_TRUE(game->getRunEnd().isOfferPending());
    // The prompt that was held back is not used up: with FirstRate unset, the first one is still
    // to come.
    EXPECT_FALSE(settings->getBool("FirstRate", false));
}

TEST_F(RatePrompt, BackgroundAndForegroundKeepItOpenForAnAnswer) {
    today(0);
    settings->setFloat("AllTime", 1300);
    bootInMenu();
    playARun();
    ASSERT_TRUE(shown());
    AppLifecycle app;
    app.applicationDidEnterBackground();
    app.applicationWillEnterForeground();
    seconds(1);
    EXPECT_TRUE(shown());
    // An answer is given after the return to show that the buttons still work, not only that the
    // window is still drawn.
    answer("never");
    EXPECT_FALSE(shown());
    EXPECT_TRUE(settings->getBool("NoRate", false));
}

TEST_F(RatePrompt, ATapBesideTheAnswersReachesNothingBehindTheWindow) {
    today(0);
    settings->setFloat("AllTime", 1300);
    bootInMenu();
    playARun();
    ASSERT_TRUE(shown());
    // Remembered instead of assumed, so the check below compares the state before and after the
    // tap.
    const bool resultShown = ui().afterDeathOpen;
    tap(768, 1100);  // on the stars
    seconds(1);
    EXPECT_TRUE(shown());
    EXPECT_EQ(ui().afterDeathOpen, resultShown) << "the tap went through to the result screen";
    EXPECT_FALSE(ui().inGame);
    answer("later");
    // This is the counter-check: the same point does reach the result screen once nothing covers
    // it, so the first tap was held back by the window and did not merely miss.
    tap(768, 1100);  // with the window gone, the same tap leaves the result screen
    seconds(1);
    EXPECT_FALSE(ui().afterDeathOpen);
}
