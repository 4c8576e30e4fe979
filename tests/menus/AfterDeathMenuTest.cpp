// The after-death menu on the real game: the result and the best score, next back to the
// menu (with a mission change settling before input re-opens), share and the capture.
#include "MenusFixture.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "progress/Storage.h"
#include "ui/AfterDeathMenu.h"
#include "ui/MainMenu.h"

using namespace engine;

// The tests play a run through the real game, end it and then read the result from two places: the
// ribbon, which is a node of its own, and the buttons inside the after-death menu. Both are looked
// up by name at every call, so a test that rebuilds the game gets the new nodes.
class AfterDeath : public MenuScenario {
protected:
    // A run that ends with `score` points (rocks landing take the three lives).
    void playRunScoring(int score) {
        startRun();
        // The score is a wallet balance, so it can be given without hitting a rock. The tests
        // expect exactly this number on the ribbon, so the landing rocks must add no points.
        Wallet::getInstance().giveItem("currency_point", score);
        for (int i = 0; i < 3; ++i) {
            landRock();
            frames(1);
        }
        seconds(1.2f);
        // A failed ASSERT leaves this helper, not the test that called it.
        ASSERT_TRUE(ui().afterDeathOpen);
    }
    Node& button(const char* name) {
        return item(ui().afterDeathMenu().afterDeathMenu.get(), name);
    }
    Node& ribbon() { return node("AfterDieTape"); }
};

TEST_F(AfterDeath, TheResultShowsTheScoreAndTheBestOrANewRecord) {
    // With a best of 5, a score of 3 or 5 keeps the stored 5 and shows it, while 9 replaces it.
    const struct {
        int best, score;
        const char* line;
        int stored;
    } cases[] = {
        {0, 0, "Best score: 0", 0},  // equal to the best is not a record
        {0, 1, "New record!", 1},   {5, 3, "Best score: 5", 5},
        {5, 5, "Best score: 5", 5}, {5, 9, "New record!", 9},
    };
    for (const auto& c : cases) {
        platform.clear();
        settings->setInt("Mission", 5);
        settings->setInt("bestScore", c.best);
        playRunScoring(c.score);
        EXPECT_EQ(text(&ribbon(), "afterDeathScore"), "Score: " + std::to_string(c.score));
        EXPECT_EQ(text(&ribbon(), "afterDeathBestscore"), c.line) << c.best << " " << c.score;
        EXPECT_EQ(settings->getInt("bestScore", -1), c.stored);
        // Strictly greater counts: 5 against 5 sends nothing, 9 against 5 is sent.
        const bool submitted = !platform.callsOf("playGamesSubmitScore").empty();
        EXPECT_EQ(submitted, c.score > c.best) << "a record goes to the leaderboard";
        // The cases share one test body, so the game is rebuilt by hand between them. The SetUp
        // after the last case leaves something for the framework's own TearDown to take down.
        TearDown();
        SetUp();
    }
}

TEST_F(AfterDeath, OpenedDirectlyARecordIsStoredAndSubmittedOnce) {
    bootInMenu();
    platform.clear();
    // No run is played, so the record has to be handled by opening the menu alone. The count below
    // is exact: a second submission would fail the test as surely as a missing one.
    ui().afterDeathMenu().open(12);
    EXPECT_EQ(text(&ribbon(), "afterDeathBestscore"), "New record!");
    EXPECT_EQ(settings->getInt("bestScore", -1), 12);
    EXPECT_EQ(platform.callsOf("playGamesSubmitScore").size(), 1u);
}

TEST_F(AfterDeath, TheMenuStandsOnScreenAndNextTakesItAwayToTheMainMenu) {
    settings->setInt("Mission", 5);  // not completed by this run
    playRunScoring(4);
    // The visible area need not begin at zero, so its origin is part of the rectangle.
    const Rect screen = {game->getVisibleOrigin(), game->getVisibleSize()};
    for (Node* n : {&button("next"), &button("share"), &button("adraitings"), &ribbon()}) {
        EXPECT_TRUE(screen.containsPoint(centre(*n))) << n->getName();
    }
    tapOn(button("next"));
    EXPECT_FALSE(ui().afterDeathOpen);
    EXPECT_TRUE(ui().mainMenuShown);
    // The menu is already marked as shown while its input stays closed; the slide has to end
    // before the next tap counts.
    EXPECT_FALSE(ui().menuInputEnabled);
    tapOn(button("next"));  // a second tap during the slide does nothing more
    seconds(2.0f);
    for (Node* n : {&button("next"), &button("share"), &button("adraitings")}) {
        EXPECT_LT(centre(*n).y, screen.getMinY()) << n->getName() << " went below the screen";
    }
    // The buttons leave downwards and the ribbon upwards. Half the height below the ribbon's
    // position is its lower edge, and that edge must be above the top of the screen.
    EXPECT_GT(ribbon().getPositionY() - 0.5f * ribbon().getContentSize().height, screen.getMaxY());
    Node& money = item(ui().mainMenu().mainMenu.get(), "moneyWithCount");
    EXPECT_TRUE(screen.containsPoint(centre(money))) << "the coin counter is back in its corner";
    EXPECT_FLOAT_EQ(game->currentHero().getPositionHeroX(), screen.getMidX());
    EXPECT_TRUE(ui().menuInputEnabled);
    tap(768, 700);
    frames(1);
    EXPECT_TRUE(ui().inGame) << "the next run starts";
}

TEST_F(AfterDeath, BackWithACompletedMissionKeepsInputClosedUntilTheTapeIsRewritten) {
    // Mission 11 asks for three runs; this is the third, so the run's end completes it.
    settings->setInt("Mission", 11);
    settings->setInt("Counter", 2);
    ownStarHeroes();
    playRunScoring(2);
    // A mission change has to be waiting here, or the closed input checked below would have
    // nothing to wait for.
    ASSERT_GE(ui().pendingMission, 1);
    tapOn(button("next"));
    // The next button comes back after 0.5 s; the tape is rewritten about 1 s in.
    seconds(0.7f);
    EXPECT_FALSE(ui().menuInputEnabled);
    tap(768, 700);
    frames(1);
    EXPECT_FALSE(ui().inGame) << "a tap before the mission change settled started a run";
    // The tape counts from one and the setting from zero, so mission 11 reads as 12. The new text
    // is expected about 1.3 s after the tap (0.7 + 0.6).
    EXPECT_EQ(text(&node("tape"), "missionCount"), "Mission 12/200");
    seconds(0.6f);
    EXPECT_EQ(text(&node("tape"), "missionCount"), "Mission 13/200");
    seconds(1.5f);
    // The menu and the game hold separate input flags, and a tap needs both to be open again.
    EXPECT_TRUE(ui().menuInputEnabled);
    EXPECT_TRUE(game->isInputEnabled());
    tap(768, 700);
    frames(1);
    EXPECT_TRUE(ui().inGame);
}

TEST_F(AfterDeath, ShareCapturesWithoutTheButtonsAndSharesTheBandAboveTheHero) {
    playRunScoring(3);
    // The run's own calls are dropped here, because the whole call list is compared at the end.
    platform.clear();
    tapOn(button("share"));
    Node& money = item(ui().mainMenu().mainMenu.get(), "moneyWithCount");
    for (Node* n : {&button("next"), &button("share"), &button("adraitings"), &money}) {
        EXPECT_EQ(n->getOpacity(), 0) << n->getName() << " is hidden for the picture";
    }
    // The tap leaves a capture request with the director. The test stands in for the renderer: it
    // takes the request and later reports the outcome through done.
    std::vector<CaptureRequest> requests = Director::getInstance().takeCaptureRequests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(std::filesystem::path(requests[0].path).filename(), "testRendererScreen.png");
    requests[0].done(true, requests[0].path);
    for (Node* n : {&button("next"), &button("share"), &button("adraitings"), &money}) {
        EXPECT_EQ(n->getOpacity(), 255) << n->getName();
    }
    const double vh = game->getVisibleSize().height;
    // The upper edge of the band lies 0.6 of the ribbon's height above its position, and the lower
    // edge is where the hero's shadow ends. With a screen height of 2048, a top of 1900 and a
    // shadow end of 400, the numbers sent are 148, 1500 and 2048.
    const int top =
        static_cast<int>(ribbon().getPositionY() + 0.6 * ribbon().getContentSize().height);
    const int feet = game->currentHero().getShadowEnd();
    const std::vector<std::string> expected = {
        "shareImage(test, " + requests[0].path + ", " + std::to_string(static_cast<int>(vh - top)) +
            ", " + std::to_string(top - feet) + ", " + std::to_string(static_cast<int>(vh)) + ")",
        "flurryLogEvent(Share)",
        "gaSendEvent(Game, AfterDeath, Share, 1)",
        "gameAnalyticsLogEvent(Game:AfterDeth:Share)",
    };
    // Comparing the complete list also fixes the order of the calls and rules out extra ones.
    EXPECT_EQ(platform.calls, expected);
    EXPECT_TRUE(ui().afterDeathOpen) << "share leaves the menu open";
}

// A share has an answer: where the picture was kept (a download in the page), on screen for a
// few seconds, never in the next picture.
TEST_F(AfterDeath, ShareSaysWhereThePictureWent) {
    playRunScoring(3);
    // The notice exists before any share and is shown or hidden by its opacity, so this reference
    // serves for the whole test.
    Node& notice = node("shareNotice");
    EXPECT_EQ(notice.getOpacity(), 0);
    tapOn(button("share"));
    std::vector<CaptureRequest> requests = Director::getInstance().takeCaptureRequests();
    ASSERT_EQ(requests.size(), 1u);
    requests[0].done(true, requests[0].path);
    auto& label = dynamic_cast<Label&>(notice);
    EXPECT_EQ(notice.getOpacity(), 255);
    EXPECT_NE(label.getString().find(requests[0].path), std::string::npos) << label.getString();
    // Searching backwards from position 0 can match at the very start alone, so this checks that
    // the text begins with the phrase.
    EXPECT_EQ(
        label.getString().rfind(LanguageManager::getInstance().getStringForKey("SharedSaved"), 0),
        0u);
    const Rect screen = {game->getVisibleOrigin(), game->getVisibleSize()};
    const Size s = notice.getContentSize();
    // The node's world transform takes in its position, anchor and scale, so the box is the area
    // really covered on screen.
    const Rect box = notice.getNodeToWorldTransform().applyToRect({0, 0, s.width, s.height});
    EXPECT_GE(box.getMinX(), screen.getMinX());
    EXPECT_LE(box.getMaxX(), screen.getMaxX());

    seconds(1);
    // One second later the notice is still up, so this second share must hide it before the
    // capture is taken.
    tapOn(button("share"));
    EXPECT_EQ(notice.getOpacity(), 0) << "the notice is not in the next picture";
    Director::getInstance().takeCaptureRequests()[0].done(true, requests[0].path);
    seconds(6);
    EXPECT_EQ(notice.getOpacity(), 0) << "the notice goes after a few seconds";

    platform.sharesAsDownload = true;  // as in the page
    tapOn(button("share"));
    Director::getInstance().takeCaptureRequests()[0].done(true, requests[0].path);
    EXPECT_EQ(label.getString(), LanguageManager::getInstance().getStringForKey("SharedDownload"));
    EXPECT_EQ(notice.getOpacity(), 255);
}

TEST_F(AfterDeath, AFailedCaptureRestoresTheButtonsLogsAndSharesNothing) {
    playRunScoring(3);
    platform.clear();
    std::vector<std::string> lines;
    // The sink writes into a local vector by reference, so it is removed again before the vector
    // goes away.
    engine::setLogSink([&](const std::string& line) { lines.push_back(line); });
    tapOn(button("share"));
    std::vector<CaptureRequest> requests = Director::getInstance().takeCaptureRequests();
    ASSERT_EQ(requests.size(), 1u);
    // Reporting failure must still bring the buttons back, or the player would be left with a menu
    // that cannot be seen.
    requests[0].done(false, requests[0].path);
    engine::setLogSink({});
    Node& money = item(ui().mainMenu().mainMenu.get(), "moneyWithCount");
    for (Node* n : {&button("next"), &button("share"), &button("adraitings"), &money}) {
        EXPECT_EQ(n->getOpacity(), 255) << n->getName() << " shows again";
    }
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Capture screen failed."), lines.end());
    EXPECT_TRUE(platform.callsOf("shareImage").empty());
    EXPECT_TRUE(platform.callsOf("flurryLogEvent").empty());
    tapOn(button("next"));
    EXPECT_FALSE(ui().afterDeathOpen) << "the buttons still work";
}

class AfterDeathOnScreen : public AfterDeath, public ::testing::WithParamInterface<Size> {};

TEST_P(AfterDeathOnScreen, TheRibbonAndButtonsStandWholeOnScreenWithTheTextsOnTheRibbon) {
    // The frame size is set before the run starts, so that the menu opens on a screen of that
    // shape.
    Director::getInstance().setFrameSize(GetParam());
    settings->setInt("Mission", 5);
    // Five digits make the score line wider than the single digits used in the tests above.
    playRunScoring(12345);
    const Rect screen = {game->getVisibleOrigin(), game->getVisibleSize()};
    auto box = [](const Node& n) {
        const Size s = n.getContentSize();
        return n.getNodeToWorldTransform().applyToRect({0, 0, s.width, s.height});
    };
    // Half a unit of slack on every side absorbs the rounding of float layout.
    auto inside = [](const Rect& inner, const Rect& outer, const std::string& what) {
        EXPECT_GE(inner.getMinX(), outer.getMinX() - 0.5f) << what;
        EXPECT_LE(inner.getMaxX(), outer.getMaxX() + 0.5f) << what;
        EXPECT_GE(inner.getMinY(), outer.getMinY() - 0.5f) << what;
        EXPECT_LE(inner.getMaxY(), outer.getMaxY() + 0.5f) << what;
    };
    for (Node* n : {&button("next"), &button("share"), &button("adraitings")}) {
        inside(box(*n), screen, n->getName());
    }
    // The ribbon's folded ends may run off the sides of a narrow phone; top and bottom show.
    EXPECT_LE(box(ribbon()).getMaxY(), screen.getMaxY() + 0.5f);
    for (const char* label : {"afterDeathScore", "afterDeathBestscore"}) {
        inside(box(*ribbon().getChildByName(label)), box(ribbon()), label);
        inside(box(*ribbon().getChildByName(label)), screen, label);
    }
    // The caption is taken as the last child of the button, so a child added after it would be
    // measured in its place.
    Node& shareText = *button("share").getChildren().back();
    inside(box(shareText), box(button("share")), "share text");
}

// The shapes are 3:4, a narrower 3:5 and a square, since width and height limit the layout in
// different ways.
INSTANTIATE_TEST_SUITE_P(AfterDeath, AfterDeathOnScreen,
                         ::testing::Values(Size{768, 1024}, Size{600, 1000}, Size{1000, 1000}));
