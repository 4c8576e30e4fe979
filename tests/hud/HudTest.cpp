// The HUD on the real game: where it waits and where it slides to, the score and the
// super-power bar, the hearts, and what a run in progress shows on screen.
#include <algorithm>
#include <cstdlib>
#include <map>

#include "GameHarness.h"
#include "engine/core/Log.h"
#include "engine/platform/gfx/Graphics.h"
#include "engine/platform/gfx/ImageCodec.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/widgets/Menu.h"
#include "tests/game/PictureProbe.h"
#include "ui/Hud.h"
#include "ui/MainMenu.h"
#include "ui/UIManager.h"

using namespace engine;
using picture::worldBox;

namespace {

// A call that was not recorded gives calls.size(), one past the last index: with three recorded
// calls, a missing one yields 3. An order check therefore has to bound the latest index first. The
// first occurrence counts, so a list with repeats needs clearing beforehand.
size_t indexOf(const std::vector<std::string>& calls, const std::string& call) {
    return static_cast<size_t>(std::find(calls.begin(), calls.end(), call) - calls.begin());
}

}  // namespace

// The helpers reach the HUD's nodes by name through the game's node tree, and the tests compare
// position, opacity and running actions with what a HUD call should leave behind. bootGame comes
// first in each test because it fills ui, which the other helpers dereference. The bar follows the
// charge kept in the game's powers while the digits follow the score, so hit drives both in step.
class HudScenario : public GameScenario {
protected:
    void bootGame() {
        // Skipping the tutorial has to come before the boot, so that the game starts up with it
        // already out of the way. The method returns void because a fatal gtest assertion can only
        // stand in a void function.
        skipTutorial();
        boot();
        ui = game->getUIManager();
        ASSERT_NE(ui, nullptr);
    }
    // A tap on the hero in the middle of the line-up, as a player starts a run.
    void startRun() {
        frames(40);  // the menu settles and takes taps
        // The tap point comes from the hero's box as it stands now, so it holds for whatever
        // window shape the test has opened. The single frame after the tap lets the game act on it
        // before inGame is read.
        const Rect hero = worldBox(*game->currentHero().getBody());
        tap(hero.getMidX(), hero.getMidY());
        frames(1);
        ASSERT_TRUE(ui->inGame) << "the tap on the middle hero started no run";
    }
    Node& node(const char* name) {
        // A missing node is recorded as a failure under its name, and the game itself is returned
        // in its place. The caller gets a valid reference and the test can go on to its other
        // checks instead of dereferencing null. The helpers below fall back in the same way.
        Node* found = game->getChildByName(name);
        EXPECT_NE(found, nullptr) << name;
        return found ? *found : *game;
    }
    Node& panelChild(const char* name) {
        Node* found = node("substrateScore").getChildByName(name);
        EXPECT_NE(found, nullptr) << name;
        return found ? *found : *game;
    }
    Node& barFull() {
        // The full bar is a child of the clip, so its x is measured from the clip: 0 puts the bar
        // wholly in place and minus one bar width moves it out to the left. The tests express each
        // fill level as such an offset.
        Node* clip = node("substrateScore").getChildByName("boosterClip");
        Node* bar = clip ? clip->getChildByName("barFull") : nullptr;
        EXPECT_NE(bar, nullptr);
        return bar ? *bar : *game;
    }
    float barWidth() { return barFull().getContentSize().width; }
    Node& lightning() { return panelChild("lightning"); }
    Node& flash() {
        Node* batch = node("substrateScore").getChildByName("spriteBatch");
        Node* f = batch ? batch->getChildByTag(1) : nullptr;
        EXPECT_NE(f, nullptr);
        return f ? *f : *game;
    }
    // The nodes that slide with the HUD: its own three and, once the main menu has it, the
    // menu's pause button.
    std::vector<Node*> slidingNodes() {
        // The order is fixed, so the index printed by expectPositions names the node: 0 clouds, 1
        // lives, 2 score, 3 pause. The pause button is looked up afresh on each call because the
        // menu may not have built it yet.
        std::vector<Node*> nodes = {&node("clouds"), &node("substrateLifes"),
                                    &node("substrateScore")};
        if (ui->mainMenu().mainMenu && ui->mainMenu().mainMenu->getChildByName("pause")) {
            nodes.push_back(ui->mainMenu().mainMenu->getChildByName("pause"));
        }
        return nodes;
    }
    std::vector<Vec2> positions() {
        std::vector<Vec2> out;
        for (Node* n : slidingNodes()) {
            out.push_back(n->getPosition());
        }
        return out;
    }
    void expectPositions(const std::vector<Vec2>& actual, const std::vector<Vec2>& expected) {
        // The sizes differ if the pause button appeared between the two snapshots. Checking them
        // first keeps the loop from reading past the end of expected.
        ASSERT_EQ(actual.size(), expected.size());
        for (size_t i = 0; i < actual.size(); ++i) {
            EXPECT_NEAR(actual[i].x, expected[i].x, 0.01f) << "node " << i;
            EXPECT_NEAR(actual[i].y, expected[i].y, 0.01f) << "node " << i;
        }
    }
    // A scoring hit as the collisions report it, with the point balance after it (0: a run
    // starts and the charge is empty).
    void hit(int score) {
        // The charge changes before the score is passed on, so the bar is already at its new count
        // when the digits are written. For example hits(0, 3) resets the charge, adds three and
        // leaves a count of 3 with "3" on screen.
        if (score == 0) {
            game->getPowers().resetCharge();
        } else {
            game->getPowers().addCharge();
        }
        ui->hud().setScore(score);
    }
    void hits(int from, int to) {
        for (int score = from; score <= to; ++score) {
            hit(score);
        }
    }
    // The text of the main menu's score digits, which the HUD writes.
    std::string scoreShown() {
        // Returning an empty string after the recorded failure keeps the caller's comparison
        // running without touching a null label.
        if (!ui->mainMenu().scoreAtlas) {
            ADD_FAILURE() << "the main menu built no score display";
            return {};
        }
        return ui->mainMenu().scoreAtlas->getString();
    }
    // The visible area need not start at y 0, so its origin is added to its height. With an origin
    // of 100 and a height of 1800, the top edge lies at 1900.
    float top() const { return game->getVisibleOrigin().y + game->getVisibleSize().height; }

    UIManager* ui = nullptr;
};

// ===== where the HUD waits and where it goes =====

TEST_F(HudScenario, BetweenRunsTheHudWaitsAboveTheTopEdge) {
    // No run has been opened here, so these are the places the slides start from and come back to.
    // A node counts as hidden when the bottom of its box is at or over the top edge. The clouds
    // get half a unit of slack, the panels none.
    bootGame();
    EXPECT_GE(worldBox(node("clouds")).getMinY(), top() - 0.5f);
    EXPECT_GE(worldBox(node("substrateLifes")).getMinY(), top());
    EXPECT_GE(worldBox(node("substrateScore")).getMinY(), top());
    EXPECT_FALSE(ui->inGame);
    // The three hearts sit inside the lives panel, the score panel right of it.
    const Rect lives = worldBox(node("substrateLifes"));
    for (const char* heart : {"heart1", "heart2", "heart3"}) {
        Node* h = node("substrateLifes").getChildByName(heart);
        ASSERT_NE(h, nullptr) << heart;
        EXPECT_FLOAT_EQ(h->getScale(), 0.75f);
        const Rect box = worldBox(*h);
        EXPECT_GE(box.getMinX(), lives.getMinX()) << heart;
        EXPECT_LE(box.getMaxX(), lives.getMaxX()) << heart;
    }
    EXPECT_GT(worldBox(node("substrateScore")).getMinX(), lives.getMaxX());
    EXPECT_LE(worldBox(node("substrateScore")).getMaxX(),
              game->getVisibleOrigin().x + game->getVisibleSize().width);
    // The bar starts empty: the full bar waits one bar width left of its clip.
    EXPECT_FLOAT_EQ(barFull().getPositionX(), -barWidth());
    EXPECT_EQ(ui->hud().getBoosterCount(), 0);
}

TEST_F(HudScenario, OpeningSlidesTheHudIntoViewAndClosingTakesItBack) {
    bootGame();
    // The resting places are recorded rather than written out as numbers, so the test checks the
    // round trip itself and holds for whatever layout the boot produced.
    const std::vector<Vec2> resting = positions();
    ui->hud().open();
    EXPECT_TRUE(ui->inGame);
    // The slide is over within 0.6 seconds, so positions read after this wait are final ones and
    // not points on the way.
    seconds(0.6f);
    const Rect cloud = worldBox(node("clouds"));
    EXPECT_NEAR(cloud.getMaxY(), top(), 0.5f);
    for (const char* panel : {"substrateLifes", "substrateScore"}) {
        const Rect box = worldBox(node(panel));
        EXPECT_LE(box.getMaxY(), top()) << panel;
        EXPECT_GT(box.getMinY(), top() - 400) << panel;
        // A settled panel has its position one content height below the top edge: a panel 200 high
        // under a top edge at 1900 ends at 1700. The checks above only bound its box, while this
        // one pins the exact place.
        EXPECT_NEAR(node(panel).getPositionY(), top() - node(panel).getContentSize().height, 0.5f)
            << panel;
    }
    ui->hud().close();
    EXPECT_FALSE(ui->inGame);
    seconds(0.6f);
    expectPositions(positions(), resting);
}

TEST_F(HudScenario, OpenCloseOpenLandsWhereOneOpenDoes) {
    bootGame();
    ui->hud().open();
    seconds(0.6f);
    const std::vector<Vec2> open = positions();
    // Settled pairs, and pairs cut short in the middle of a slide.
    ui->hud().close();
    seconds(0.6f);
    ui->hud().open();
    seconds(0.6f);
    expectPositions(positions(), open);
    // The close gets 0.1 seconds and the open after it 0.2, both shorter than a slide, and the
    // next close gets a single frame. A slide that measured its distance from wherever the nodes
    // happen to be would add up an error here and miss the recorded open positions at the end.
    ui->hud().close();
    seconds(0.1f);
    ui->hud().open();
    seconds(0.2f);
    ui->hud().close();
    frames(1);
    ui->hud().open();
    seconds(0.6f);
    expectPositions(positions(), open);
}

TEST_F(HudScenario, AnUnpairedOpenOrCloseMovesNothing) {
    bootGame();
    const std::vector<Vec2> resting = positions();
    // The HUD is at rest already, so a close that moved the nodes by a fixed distance would push
    // them further up. The second open below is the mirror case: it would push them down past
    // their open places. Each call gets the full slide time, so that a late movement shows too.
    ui->hud().close();
    seconds(0.6f);
    expectPositions(positions(), resting);
    ui->hud().open();
    seconds(0.6f);
    const std::vector<Vec2> open = positions();
    ui->hud().open();
    seconds(0.6f);
    expectPositions(positions(), open);
    EXPECT_TRUE(ui->inGame);
    ui->hud().close();
    seconds(0.6f);
    expectPositions(positions(), resting);
}

TEST_F(HudScenario, OpeningReportsTheGameScreenAndSwitchesTheMusic) {
    bootGame();
    // The boot makes its own platform and audio calls. Clearing both lists leaves only what open
    // does, so the first occurrence found by indexOf belongs to it.
    platform.calls.clear();
    audio.calls.clear();
    ui->hud().open();
    const auto& calls = platform.calls;
    const size_t screen = indexOf(calls, "gaSetScreenName(Game)");
    const size_t flurry = indexOf(calls, "flurryLogEvent(Game)");
    const size_t events = indexOf(calls, "gameAnalyticsLogEvent(Screen:Game)");
    // Once the last of the three is known to be in the list, the two comparisons below prove the
    // others are there as well: a missing call would have the index calls.size(), which cannot be
    // less than events.
    ASSERT_LT(events, calls.size());
    EXPECT_LT(screen, flurry);
    EXPECT_LT(flurry, events);
    ASSERT_FALSE(audio.played().empty());
    EXPECT_EQ(audio.played().back(), "Sounds/Halvorn Main.mp3");
    seconds(0.6f);
    ui->hud().close();
    ASSERT_FALSE(audio.played().empty());
    EXPECT_EQ(audio.played().back(), "Sounds/Halvorn Menu.mp3");
}

// ===== score and the super-power bar =====

TEST_F(HudScenario, EachHitFillsATenthOfTheBarAndTheTenthMakesItReady) {
    bootGame();
    ui->hud().open();
    // Opening starts with an empty bar already; the zero repeats what a new run does, so that the
    // loop counts up from a known charge of 0.
    hit(0);
    for (int score = 1; score <= 9; ++score) {
        hit(score);
        EXPECT_EQ(ui->hud().getBoosterCount(), score);
        // The offset is the filled part minus the whole width. With a bar 200 wide and 3 hits it
        // is 3 * 200 / 10 - 200 = -140, so 60 of the 200 show in the clip. The icon must stay
        // white and still up to the ninth hit, as the bar is not ready before the tenth.
        EXPECT_NEAR(barFull().getPositionX(), score * barWidth() / 10 - barWidth(), 0.01f) << score;
        EXPECT_EQ(lightning().getColor(), Color3B::white());
        EXPECT_EQ(lightning().getNumberOfRunningActions(), 0u);
    }
    Node* crown = game->getChildByName("superPowerL");
    ASSERT_NE(crown, nullptr);
    hit(10);
    EXPECT_EQ(ui->hud().getBoosterCount(), 10);
    EXPECT_EQ(lightning().getColor(), (Color3B{255, 238, 0}));
    EXPECT_EQ(lightning().getNumberOfRunningActions(), 1u);
    EXPECT_EQ(flash().getOpacity(), 255);
    EXPECT_EQ(panelChild("barYellow").getOpacity(), 255);
    // The formula from the loop would give 0 at ten hits. A ready bar goes a different way: the
    // full bar returns to its empty place and the opaque barYellow shows in its stead.
    EXPECT_FLOAT_EQ(barFull().getPositionX(), -barWidth());
    EXPECT_EQ(crown->getOpacity(), 255) << "the hero shows its super power";
    EXPECT_EQ(scoreShown(), "10");
}

TEST_F(HudScenario, TheEleventhHitChangesNothingOnTheBarNorRestartsTheWiggle) {
    bootGame();
    ui->hud().open();
    hits(0, 10);
    // Twenty frames bring the wiggle to a point where the icon is turned, which the assertion
    // below confirms. Had the icon been upright, an unchanged tilt after the next hit could not
    // tell a running wiggle from a restarted one.
    frames(20);
    const float tilt = lightning().getRotation();
    const float size = lightning().getScale();
    ASSERT_NE(tilt, 0) << "the wiggle turns the icon";
    const size_t playedBefore = audio.played().size();
    // No frame runs between this hit and the checks, so tilt and scale must match exactly. The
    // count still rises to 11 although the bar has no further step to show.
    hit(11);
    EXPECT_EQ(ui->hud().getBoosterCount(), 11);
    EXPECT_FLOAT_EQ(barFull().getPositionX(), -barWidth());
    EXPECT_FLOAT_EQ(lightning().getRotation(), tilt);
    EXPECT_FLOAT_EQ(lightning().getScale(), size);
    EXPECT_EQ(lightning().getNumberOfRunningActions(), 1u);
    EXPECT_EQ(audio.played().size(), playedBefore) << "no second super-power sound";
    EXPECT_EQ(scoreShown(), "11");
}

TEST_F(HudScenario, AScoreOfZeroEmptiesTheBarAndClearsTheReadyState) {
    bootGame();
    ui->hud().open();
    hits(0, 10);
    frames(25);  // in the middle of a wiggle: turned and enlarged
    // The checks follow without a frame in between, so the reset has to happen inside the call:
    // the action is gone and the icon is upright at scale 1, not on its way back from the wiggle.
    hit(0);
    EXPECT_EQ(ui->hud().getBoosterCount(), 0);
    EXPECT_EQ(lightning().getColor(), Color3B::white());
    EXPECT_EQ(lightning().getNumberOfRunningActions(), 0u);
    EXPECT_FLOAT_EQ(lightning().getRotation(), 0);
    EXPECT_FLOAT_EQ(lightning().getScale(), 1);
    EXPECT_EQ(flash().getOpacity(), 0);
    EXPECT_EQ(panelChild("barYellow").getOpacity(), 0);
    EXPECT_FLOAT_EQ(barFull().getPositionX(), -barWidth());
    EXPECT_EQ(scoreShown(), "0");
    // The bar fills again from nothing.
    hit(1);
    EXPECT_NEAR(barFull().getPositionX(), -0.9f * barWidth(), 0.01f);
}

TEST_F(HudScenario, KeepBoosterShowsTheScoreAndLeavesTheBarAlone) {
    bootGame();
    ui->hud().open();
    hits(0, 3);
    const float bar = barFull().getPositionX();
    // The score is set without adding charge, as when points arrive that should not feed the bar.
    // Three hits have left it at -0.7 of its width, and there it stays while the digits jump to
    // 20.
    ui->hud().setScore(20);
    EXPECT_EQ(ui->hud().getBoosterCount(), 3);
    EXPECT_FLOAT_EQ(barFull().getPositionX(), bar);
    EXPECT_EQ(scoreShown(), "20");
}

TEST_F(HudScenario, OpeningEmptiesABarLeftFullByTheLastRun) {
    bootGame();
    ui->hud().open();
    // Twelve hits leave the bar ready with a count above ten. Closing does not have to clear it;
    // what the test demands is that the next open does so at once, since no frame runs before the
    // checks.
    hits(0, 12);
    ui->hud().close();
    seconds(0.6f);
    ui->hud().open();
    EXPECT_EQ(ui->hud().getBoosterCount(), 0);
    EXPECT_EQ(lightning().getNumberOfRunningActions(), 0u);
    EXPECT_EQ(flash().getOpacity(), 0);
    EXPECT_FLOAT_EQ(barFull().getPositionX(), -barWidth());
    EXPECT_EQ(scoreShown(), "0");
}

TEST_F(HudScenario, TheSuperPowerEmptiesTheBarOverThreeSeconds) {
    bootGame();
    ui->hud().open();
    hits(0, 10);
    // Spending the charge sets the count to 0 immediately, while the bar jumps to offset 0, fully
    // shown, and slides out from there. After 1.5 of 3 seconds it is half gone, at -0.5 of its
    // width. The waits add up to 3.1 seconds, just past the end.
    game->getPowers().spendCharge();
    EXPECT_EQ(ui->hud().getBoosterCount(), 0);
    EXPECT_EQ(lightning().getColor(), Color3B::white());
    EXPECT_FLOAT_EQ(lightning().getRotation(), 0);
    EXPECT_EQ(flash().getOpacity(), 0);
    EXPECT_FLOAT_EQ(barFull().getPositionX(), 0);
    seconds(1.5f);
    EXPECT_NEAR(barFull().getPositionX(), -0.5f * barWidth(), 0.02f * barWidth());
    seconds(1.6f);
    EXPECT_NEAR(barFull().getPositionX(), -barWidth(), 0.01f);
}

TEST_F(HudScenario, AHitWhileTheBarEmptiesShowsItsOwnCount) {
    bootGame();
    ui->hud().open();
    hits(0, 10);
    game->getPowers().spendCharge();
    seconds(1);
    // A second into the emptying about two thirds of the bar still show. The charge is 1 after
    // this hit, although the score is 11, so the bar goes to 1/10 - 1 = -0.9 of its width. The
    // later wait carries the time past the three seconds, when a fade still running would have
    // pulled it to -1.
    hit(11);
    EXPECT_EQ(ui->hud().getBoosterCount(), 1);
    EXPECT_NEAR(barFull().getPositionX(), -0.9f * barWidth(), 0.01f);
    seconds(2.5f);
    EXPECT_NEAR(barFull().getPositionX(), -0.9f * barWidth(), 0.01f)
        << "the fade stopped at the hit";
}

TEST_F(HudScenario, TutorialStepEightFillsTheBarAtOnce) {
    bootGame();
    ui->hud().open();
    hits(0, 2);
    // Two hits have put the count at 2, and filling raises it straight to 10 with the same ready
    // look as ten single hits. The next hit therefore counts as the eleventh, even though the
    // score passed with it is only 3.
    game->getPowers().fillCharge();
    EXPECT_EQ(ui->hud().getBoosterCount(), 10);
    EXPECT_EQ(lightning().getColor(), (Color3B{255, 238, 0}));
    EXPECT_EQ(lightning().getNumberOfRunningActions(), 1u);
    EXPECT_EQ(flash().getOpacity(), 255);
    EXPECT_FLOAT_EQ(barFull().getPositionX(), -barWidth());
    EXPECT_EQ(game->getChildByName("superPowerL")->getOpacity(), 255);
    // Ready now counts as full: a hit after it changes nothing on the bar.
    hit(3);
    EXPECT_EQ(ui->hud().getBoosterCount(), 11);
    EXPECT_FLOAT_EQ(barFull().getPositionX(), -barWidth());
}

TEST_F(HudScenario, ANegativeScoreShowsZeroAndIsLoggedOnce) {
    bootGame();
    std::vector<std::string> lines;
    // The sink goes in after the boot, so lines from starting up are not counted. It writes to a
    // local vector and is taken out again before the checks.
    engine::setLogSink([&](const std::string& line) { lines.push_back(line); });
    ui->hud().setScore(-5);
    ui->hud().setScore(-6);
    engine::setLogSink({});
    EXPECT_EQ(scoreShown(), "0");
    EXPECT_EQ(
        std::count_if(lines.begin(), lines.end(),
                      [](const std::string& l) { return l.find("score") != std::string::npos; }),
        1);
}

// ===== hearts =====

struct HeartCase {
    // The life counts handed to takeLive, one after another. The order matters because a call
    // changes some hearts and leaves the others as the earlier calls made them.
    std::vector<int> calls;
    // The expected opacity of heart1, heart2 and heart3 after the last call, 255 for shown and 0
    // for lost.
    std::array<int, 3> opacities;
};

class Hearts : public HudScenario, public ::testing::WithParamInterface<HeartCase> {};

TEST_P(Hearts, FollowTheLivesTable) {
    bootGame();
    for (int lives : GetParam().calls) {
        ui->hud().takeLive(lives);
    }
    const std::array<const char*, 3> names = {"heart1", "heart2", "heart3"};
    for (size_t i = 0; i < names.size(); ++i) {
        EXPECT_EQ(node("substrateLifes").getChildByName(names[i])->getOpacity(),
                  GetParam().opacities[i])
            << names[i];
    }
}

// On the way down a call darkens a single heart: 2 the third, 1 the second, 0 the first. That is
// why 3, 2, 1, 0 clears the panel while 3, 0 leaves the second and third lit. Out of range, 4 acts
// as 3 and lights the hearts again, and -1 acts as 0.
INSTANTIATE_TEST_SUITE_P(
    Hud, Hearts,
    ::testing::Values(HeartCase{{3}, {255, 255, 255}}, HeartCase{{3, 2}, {255, 255, 0}},
                      HeartCase{{3, 2, 1}, {255, 0, 0}},
                      // straight from three to one: the third heart is left as it was
                      HeartCase{{3, 1}, {255, 0, 255}}, HeartCase{{3, 2, 1, 0}, {0, 0, 0}},
                      HeartCase{{3, 0}, {0, 255, 255}},
                      // a heart collected back after a loss
                      HeartCase{{3, 2, 1, 2}, {255, 255, 0}},
                      // out of range: the nearest count the panel can show
                      HeartCase{{3, 1, 4}, {255, 255, 255}}, HeartCase{{3, -1}, {0, 255, 255}}));

TEST_F(HudScenario, LivesOutOfRangeAreLoggedOnce) {
    bootGame();
    std::vector<std::string> lines;
    engine::setLogSink([&](const std::string& line) { lines.push_back(line); });
    // Two values above the range and one below it share a single log line, so a count that stays
    // wrong through a run does not flood the log.
    ui->hud().takeLive(4);
    ui->hud().takeLive(9);
    ui->hud().takeLive(-1);
    engine::setLogSink({});
    EXPECT_EQ(
        std::count_if(lines.begin(), lines.end(),
                      [](const std::string& l) { return l.find("lives") != std::string::npos; }),
        1);
}

// ===== on screen =====

struct WindowShape {
    int width, height;
};

class HudOnScreen : public HudScenario,
                    protected PictureProbe,
                    public ::testing::WithParamInterface<WindowShape> {
protected:
    // For a person to look at: HUD_SCREENSHOT_DIR=<dir> writes the frame there.
    void keepForAPerson(const std::string& what) {
        // The window shape goes into the file name, for example hud-run-768x1024.png, so the
        // pictures of the different shapes do not overwrite one another.
        const WindowShape shape = GetParam();
        keepPicture("HUD_SCREENSHOT_DIR", "hud-" + what + "-" + std::to_string(shape.width) + "x" +
                                              std::to_string(shape.height) + ".png");
    }
};

TEST_P(HudOnScreen, ARunInProgressShowsHeartsScoreBarAndPause) {
    const WindowShape shape = GetParam();
    // The window is opened before the boot so that the game starts with real graphics at this
    // shape. Without graphics there would be no picture to measure, so the test stops there.
    openWindow(shape.width, shape.height);
    ASSERT_NE(graphics, nullptr);
    bootGame();
    startRun();
    hits(0, 6);
    // The digits go to 128 without adding charge, so the bar keeps its six tenths from the hits
    // before. Two lives leave the third heart dark, and the wait lets the HUD finish sliding in
    // before the picture is measured.
    ui->hud().setScore(128);
    ui->hud().takeLive(2);
    seconds(0.8f);
    keepForAPerson("run");

    const Rect screen = {game->getVisibleOrigin(), game->getVisibleSize()};
    for (const char* name : {"substrateLifes", "substrateScore"}) {
        const Rect box = worldBox(node(name));
        EXPECT_GE(box.getMinX(), screen.getMinX() - 0.5f) << name;
        EXPECT_LE(box.getMaxX(), screen.getMaxX() + 0.5f) << name;
        EXPECT_LE(box.getMaxY(), screen.getMaxY() + 0.5f) << name;
    }
    // The cloud banner runs across the whole top edge.
    const Rect cloud = worldBox(node("clouds"));
    EXPECT_LE(cloud.getMinX(), screen.getMinX());
    EXPECT_GE(cloud.getMaxX(), screen.getMaxX());
    EXPECT_NEAR(cloud.getMaxY(), screen.getMaxY(), 0.5f);
    EXPECT_GT(drawnShare(node("substrateLifes")), 0.5);
    EXPECT_GT(drawnShare(*node("substrateLifes").getChildByName("heart1")), 0.3);
    EXPECT_LT(drawnShare(*node("substrateLifes").getChildByName("heart3")), 0.01)
        << "a lost heart is not drawn";
    EXPECT_GT(drawnShare(lightning()), 0.2);
    EXPECT_GT(drawnShare(barFull()), 0.2) << "six hits show part of the bar";
    Node* pause =
        ui->mainMenu().mainMenu ? ui->mainMenu().mainMenu->getChildByName("pause") : nullptr;
    ASSERT_NE(pause, nullptr) << "the main menu built no pause button";
    EXPECT_LE(worldBox(*pause).getMaxY(), screen.getMaxY() + 0.5f);
    // Side by side, never over each other, however narrow the screen.
    EXPECT_LE(worldBox(node("substrateLifes")).getMaxX(),
              worldBox(node("substrateScore")).getMinX());
    EXPECT_LE(worldBox(node("substrateScore")).getMaxX(), worldBox(*pause).getMinX());
    EXPECT_GT(drawnShare(*pause), 0.3);
    ASSERT_NE(ui->mainMenu().scoreAtlas, nullptr) << "the main menu built no score display";
    EXPECT_EQ(scoreShown(), "128");
    EXPECT_GT(drawnShare(*ui->mainMenu().scoreAtlas), 0.1);
}

TEST_P(HudOnScreen, AReadyBarShowsYellow) {
    const WindowShape shape = GetParam();
    openWindow(shape.width, shape.height);
    ASSERT_NE(graphics, nullptr);
    bootGame();
    startRun();
    hits(0, 10);
    seconds(0.7f);
    keepForAPerson("ready");
    EXPECT_GT(drawnShare(panelChild("barYellow")), 0.5);
    EXPECT_GT(drawnShare(lightning()), 0.2);
    // The flash sweeps the panel once every two seconds and more: wait for the middle of a sweep.
    const auto middle = SpriteFrameCache::getInstance().getSpriteFrameByName("Flash0004.png");
    ASSERT_NE(middle, nullptr);
    // flash() returns a plain node, but asking which frame is displayed needs a sprite. The cast
    // gives null for any other kind of node, so the assertion ends the test before the loop uses
    // it.
    auto* sweep = dynamic_cast<Sprite*>(&flash());
    ASSERT_NE(sweep, nullptr);
    // The loop stops on the first frame that shows the middle picture, or gives up after 160
    // frames. The assertion after it tells the two endings apart, so the drawn share is not
    // measured on a frame where the flash is elsewhere.
    for (int i = 0; i < 160 && !sweep->isFrameDisplayed(middle.get()); ++i) {
        frames(1);
    }
    ASSERT_TRUE(sweep->isFrameDisplayed(middle.get()));
    keepForAPerson("flash");
    EXPECT_GT(drawnShare(flash()), 0.02);
}

INSTANTIATE_TEST_SUITE_P(Hud, HudOnScreen,
                         ::testing::Values(WindowShape{768, 1024}, WindowShape{600, 1066},
                                           WindowShape{1000, 1000}, WindowShape{390, 844}),
                         [](const auto& shapeInfo) {
                             // The shape becomes part of the test name, such as 600x1066, so a
                             // failure says which window it came from. gtest allows only letters,
                             // digits and underscores here, which is why the separator is an x.
                             return std::to_string(shapeInfo.param.width) + "x" +
                                    std::to_string(shapeInfo.param.height);
                         });
