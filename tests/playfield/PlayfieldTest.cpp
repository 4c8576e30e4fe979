// A run on the real game: the pace of rocks and bubbles, the colour streak, shots queued,
// launched, capped and cleaned up, the field cleared at a run's end, and game time.
#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <string>

#include "GameHarness.h"
#include "engine/render/Label.h"
#include "engine/render/ParticleSystem.h"
#include "game/Playfield.h"
#include "game/RunEnd.h"
#include "ui/MainMenu.h"
#include "ui/UIManager.h"

using namespace engine;

namespace {

// The length of one stepped frame. Events are noticed only at frame ends, so most time checks
// below allow a frame or two.
constexpr float kFrame = 1.0f / 60.0f;
// The layer spans the design area: the left half fires blue, the right half red.
constexpr float kLeftX = 300;
// Both tap points lie well away from the middle at 768, so there is no doubt about their side.
constexpr float kRightX = 1200;
constexpr float kTapY = 1000;

}  // namespace

// Scenarios on the booted game. Time passes only through frames(), so a test can act between two
// frames and look at the exact state after each.
class Play : public GameScenario {
protected:
    // The ordinary game, tutorial done, a run started with the hero in the middle.
    void startRun() {
        boot();
        frames(40);
        game->startGame();
        ASSERT_TRUE(game->getUIManager()->inGame);
    }
    Playfield& field() { return game->getPlayfield(); }

    // Steps frames, taking rocks off before they reach the city so the run goes on; `each`
    // sees every frame's end with the frame's number.
    void playWithoutLanding(int n, const std::function<void(int)>& each = {}) {
        // Rocks are taken off at 40 % of the visible height, before one can land and cost a life.
        const float lowest = game->getVisibleSize().height * 0.4f;
        for (int i = 0; i < n; ++i) {
            frames(1);
            // The callback runs before the low rocks are removed, so it still sees those that this
            // frame takes off.
            if (each) {
                each(i);
            }
            // Walks a copy, because removeMeteorit changes the list; the copy also keeps each rock
            // alive until the loop is done.
            for (const auto& rock : std::vector<Ptr<Sprite>>(field().getMeteorits())) {
                if (rock->getPositionY() < lowest) {
                    field().removeMeteorit(rock);
                }
            }
        }
    }

    // The rocks spawned during `n` frames, with the game time each appeared at.
    struct Spawn {
        Ptr<Sprite> rock;
        float at;
        float y;
    };
    // Rocks already on the field when this is called are in `seen` from the start and are not
    // reported.
    std::vector<Spawn> spawnsDuring(int n) {
        std::vector<Spawn> spawns;
        // Held, so that no later rock can take the place in memory of one seen before.
        std::set<Ptr<Sprite>> seen(field().getMeteorits().begin(), field().getMeteorits().end());
        playWithoutLanding(n, [&](int) {
            for (const auto& rock : field().getMeteorits()) {
                // insert() reports true only for a rock not seen before, so each one is recorded
                // once, at the end of the frame it first shows up in.
                if (seen.insert(rock).second) {
                    spawns.push_back({rock, game->getGameTime(), rock->getPositionY()});
                }
            }
        });
        return spawns;
    }

    void clearRocks() {
        for (const auto& rock : std::vector<Ptr<Sprite>>(field().getMeteorits())) {
            field().removeMeteorit(rock);
        }
    }
    // Counts the shots that were really fired: a refused tap plays no sound.
    long shootSounds() const {
        const auto played = audio.played();
        return std::count(played.begin(), played.end(), "Sounds/Halvorns2_WAVE_8_3.mp3");
    }
    // A trail is not a child of its shot. It lives in the shared particle batch under the shot's
    // name, so the names must be unique among the shots in flight. Null when the shot has no
    // trail.
    Node* trailOf(const Node& shot) const {
        return game->getParticleBatch()->getChildByName(shot.getName());
    }
};

// ===== rocks =====

TEST_F(Play, FirstTenSecondsBringALittleRockEveryThreeSecondsTheFirstAtAQuarterSecond) {
    skipTutorial();
    startRun();
    // 600 frames are 10 s; a fifth rock would come at 12.25 s.
    const std::vector<Spawn> spawns = spawnsDuring(600);
    ASSERT_EQ(spawns.size(), 4u);  // 0.25, 3.25, 6.25, 9.25
    // One and a half frames, 0.025 s, cover the step up to the next frame end and the rounding of
    // summed frame times.
    EXPECT_NEAR(spawns[0].at, 0.25f, 1.5f * kFrame);
    for (size_t i = 1; i < spawns.size(); ++i) {
        EXPECT_NEAR(spawns[i].at - spawns[i - 1].at, 3.0f, 1.5f * kFrame) << "rock " << i;
    }
    for (const Spawn& spawn : spawns) {
        const std::string& name = spawn.rock->getName();
        EXPECT_TRUE(name == "lbr" || name == "lrr") << name;
        // The tag carries the colour, 2 for blue and 1 for red, and must agree with the name.
        EXPECT_EQ(spawn.rock->getTag(), name == "lbr" ? 2 : 1);
        // Just above the visible top, inside the middle 70 % of the width.
        EXPECT_GT(spawn.y, game->getVisibleSize().height);
        // For a width of 1536 the limits are 230.4 and 1305.6, with one point to spare for
        // rounding.
        EXPECT_GE(spawn.rock->getPositionX(), 0.15f * 1536 - 1);
        EXPECT_LE(spawn.rock->getPositionX(), 0.85f * 1536 + 1);
    }
}

TEST_F(Play, NeverAFourthRockOfOneColourInARow) {
    skipTutorial();
    startRun();
    std::string colours;
    for (int i = 0; i < 600; ++i) {
        // Rocks are made directly, without waiting for the pace. Each is removed before the next,
        // so the streak must be counted over the rocks created and not over those on the field.
        field().createMeteorit(5);
        const Ptr<Sprite> rock = field().getMeteorits().back();
        colours += rock->getTag() == 2 ? 'b' : 'r';
        field().removeMeteorit(rock);
    }
    EXPECT_EQ(colours.find("bbbb"), std::string::npos) << colours;
    EXPECT_EQ(colours.find("rrrr"), std::string::npos) << colours;
    // The limit is reached often, not avoided by luck: three in a row happens.
    EXPECT_NE(colours.find("bbb"), std::string::npos);
    EXPECT_NE(colours.find("rrr"), std::string::npos);
}

TEST_F(Play, ARockCarriesItsTrailAndAHiddenFlashAndFallsPastTheBottom) {
    skipTutorial();
    startRun();
    field().createMeteorit(5);
    const Ptr<Sprite> rock = field().getMeteorits().back();
    EXPECT_EQ(rock->getParent(), game);
    EXPECT_EQ(rock->getLocalZOrder(), 1);
    auto* trail = rock->getChildByName<ParticleSystem>("paritcles");
    ASSERT_NE(trail, nullptr);
    // A negative order among the children draws the trail behind the rock itself.
    EXPECT_EQ(trail->getLocalZOrder(), -1);
    EXPECT_TRUE(trail->isVisible());
    EXPECT_NE(trail->getScale(), 0);
    EXPECT_EQ(trail->getEmissionRate(), 100);
    EXPECT_EQ(trail->getPosVar().x, 20);
    const Vec2 centre{rock->getContentSize().width / 2, rock->getContentSize().height / 2};
    EXPECT_EQ(trail->getPosition(), centre);
    Node* flash = rock->getChildByName("flash");
    ASSERT_NE(flash, nullptr);
    EXPECT_EQ(flash->getScale(), 0);
    EXPECT_EQ(flash->getPosition(), centre);
    frames(30);
    EXPECT_GT(trail->getParticleCount(), 0) << "the trail is seen behind the falling rock";
    // Fall time 8-10 s over 1.5 h + 2 rock heights: it passes below the visible bottom.
    const float from = rock->getPositionY();
    frames(60);
    const float perSecond = from - rock->getPositionY();
    const float distance = 1.5f * game->getVisibleSize().height + 2 * rock->getContentSize().height;
    EXPECT_GE(distance / perSecond, 8 - 0.05f);
    EXPECT_LE(distance / perSecond, 10 + 0.05f);
}

TEST_F(Play,
       AfterThreeHundredSecondsRocksComeEveryHalfToThreeQuartersOfASecondAndFallInFourToSeven) {
    skipTutorial();
    startRun();
    // 18000 frames are 300 s; the five extra ones make sure that the summed frame times have
    // passed the last step of the pace.
    playWithoutLanding(300 * 60 + 5);
    ASSERT_GE(game->getGameTime(), 300);
    ASSERT_TRUE(game->getUIManager()->inGame);
    const std::vector<Spawn> spawns = spawnsDuring(60 * 60);
    // At the slowest pace, 0.75 s apart, a minute brings about 80 rocks, so 60 leaves room and
    // still shows that the loops below have enough to check.
    ASSERT_GT(spawns.size(), 60u);
    const float distanceBase = 1.5f * game->getVisibleSize().height;
    std::set<std::string> names;
    // Starts at the second rock, since the first has no known one before it to measure from.
    for (size_t i = 1; i < spawns.size(); ++i) {
        const float gap = spawns[i].at - spawns[i - 1].at;
        EXPECT_GE(gap, 0.5f - 1.5f * kFrame);
        EXPECT_LE(gap, 0.75f + 1.5f * kFrame);
    }
    // Fall time from each rock's speed over its first frames.
    for (const Spawn& spawn : spawns) {
        names.insert(spawn.rock->getName());
    }
    EXPECT_TRUE(names.count("bbr") || names.count("brr")) << "big rocks come after 30 s";
    for (int k = 0; k < 20; ++k) {
        field().createMeteorit(game->getGameTime());
        const Ptr<Sprite> rock = field().getMeteorits().back();
        const float from = rock->getPositionY();
        // Thirty frames are half a second, hence the factor 2 below. Even a fall of 4 s covers
        // only about a fifth of the height in that time, so the rock stays far above the line
        // where playWithoutLanding would remove it.
        playWithoutLanding(30);
        const float fall = (distanceBase + 2 * rock->getContentSize().height) /
                           ((from - rock->getPositionY()) * 2);
        EXPECT_GE(fall, 4 - 0.05f);
        EXPECT_LE(fall, 7 + 0.05f);
        field().removeMeteorit(rock);
    }
}

// ===== bubbles =====

TEST_F(Play, NoBubbleBeforeTheTutorialHasShownColoursEvenInALongRun) {
    // Undoes part of skipTutorial: these three steps count as not yet shown, and the game must
    // then hold back bubbles and larger rocks.
    skipTutorial();
    for (int step = 6; step <= 8; ++step) {
        settings->setBool("TutorialStep" + std::to_string(step), false);
    }
    startRun();
    game->getRunEnd().takeLive();  // a life missing: hearts could come too
    bool anyBubble = false;
    // 90 s is far beyond the 14 s and 15 s within which a coin or a heart would otherwise have
    // come.
    playWithoutLanding(90 * 60, [&](int) {
        anyBubble = anyBubble || !field().getCoins().empty() || !field().getHearts().empty();
    });
    // Shows that the run really lasted: had it ended early, an empty field would prove nothing.
    EXPECT_GT(game->getGameTime(), 89);
    EXPECT_FALSE(anyBubble);
    for (const auto& rock : field().getMeteorits()) {
        EXPECT_TRUE(rock->getName() == "lbr" || rock->getName() == "lrr")
            << "rocks stay little too";
    }
}

TEST_F(Play, CoinsComeEveryTenToFourteenSecondsHeartsOnlyWhileALifeIsMissing) {
    skipTutorial();
    startRun();
    std::vector<float> coinTimes;
    size_t coinsSeen = 0;
    bool heartSeen = false;
    std::set<Ptr<Sprite>> seenCoins;
    // Forty seconds hold at least two coins, as two of the longest waits make 28 s.
    playWithoutLanding(40 * 60, [&](int) {
        for (const auto& coin : field().getCoins()) {
            // A coin stays on the field for many frames, so only its first sight counts as its
            // time.
            if (seenCoins.insert(coin).second) {
                coinTimes.push_back(game->getGameTime());
            }
        }
        heartSeen = heartSeen || !field().getHearts().empty();
    });
    coinsSeen = coinTimes.size();
    ASSERT_GE(coinsSeen, 2u);
    EXPECT_GE(coinTimes[0], 10 - kFrame);
    EXPECT_LE(coinTimes[0], 14 + 2 * kFrame);
    EXPECT_GE(coinTimes[1] - coinTimes[0], 10 - kFrame);
    EXPECT_LE(coinTimes[1] - coinTimes[0], 14 + 2 * kFrame);
    EXPECT_FALSE(heartSeen) << "with three lives the heart countdown stands still";

    // One life down: the countdown that stood still since the start runs now (5-15 s).
    game->getRunEnd().takeLive();
    // Minus one stands for no heart seen yet; the callback then keeps the first time only.
    float heartAt = -1;
    const float lostAt = game->getGameTime();
    // One second longer than the longest countdown of 15 s.
    playWithoutLanding(16 * 60, [&](int) {
        if (heartAt < 0 && !field().getHearts().empty()) {
            heartAt = game->getGameTime();
        }
    });
    ASSERT_GT(heartAt, 0) << "no heart bubble with a life missing";
    EXPECT_GE(heartAt - lostAt, 5 - kFrame);
    EXPECT_LE(heartAt - lostAt, 15 + 2 * kFrame);
    const Ptr<Sprite> heart = field().getHearts().front();
    EXPECT_EQ(heart->getName(), "heart");
    Node* bubble = heart->getChildByName("bubble");
    ASSERT_NE(bubble, nullptr);
    EXPECT_EQ(bubble->getScale(), 1.25f);
    // Hearts carry the same colour tags as rocks and shots.
    EXPECT_TRUE(heart->getTag() == 1 || heart->getTag() == 2);
}

// ===== shots =====

TEST_F(Play, ATapFiresAShotOfItsSideFromTheHandsWithItsTrail) {
    skipTutorial();
    startRun();
    tap(kLeftX, kTapY);
    tap(kRightX, kTapY);
    // A shot is in the list from the tap on, and in the launch queue as well until it leaves the
    // hands.
    ASSERT_EQ(field().getShotCount(), 2u);
    const NodePtr blue = field().getShots()[0];
    const NodePtr red = field().getShots()[1];
    EXPECT_EQ(blue->getTag(), 2);
    EXPECT_EQ(red->getTag(), 1);
    // Shots are named by a running number, which is also how their trails are found.
    EXPECT_EQ(blue->getName(), "0");
    EXPECT_EQ(red->getName(), "1");
    EXPECT_LT(blue->getPositionX(), red->getPositionX());
    EXPECT_EQ(blue->getParent(), game);
    EXPECT_EQ(field().getLaunchQueue().size(), 2u);
    for (const NodePtr& shot : {blue, red}) {
        auto* trail = dynamic_cast<ParticleSystem*>(trailOf(*shot));
        ASSERT_NE(trail, nullptr) << "shot " << shot->getName();
        EXPECT_EQ(trail->getPositionType(), PositionType::Relative);
        // Both trails are seen: neither hides at scale 0.
        EXPECT_TRUE(trail->isVisible());
        EXPECT_NE(trail->getScale(), 0);
    }
    EXPECT_EQ(shootSounds(), 2);
}

TEST_F(Play, TwoQuickTapsLeaveTheHeroAtLeastASixthOfASecondApart) {
    skipTutorial();
    startRun();
    frames(30);
    tap(kLeftX, kTapY);
    frames(1);
    tap(kLeftX, kTapY);
    std::map<std::string, int> leftAt;
    for (int frame = 0; frame < 30; ++frame) {
        // Looks before stepping, so frame 0 is the state right after the second tap. A shot has
        // left once it is in the list of shots but no longer in the queue.
        const auto& queue = field().getLaunchQueue();
        for (const NodePtr& shot : field().getShots()) {
            if (!leftAt.count(shot->getName()) &&
                std::find(queue.begin(), queue.end(), shot) == queue.end()) {
                leftAt[shot->getName()] = frame;
            }
        }
        frames(1);
    }
    // Must come before the lookups below, because [] on a map would add a missing shot with frame
    // 0.
    ASSERT_EQ(leftAt.size(), 2u);
    const float gap = (leftAt["1"] - leftAt["0"]) * kFrame;
    // The gap is a whole number of frames. 0.16 s is 9.6 frames, so 9 frames (0.15 s) are too few,
    // while 10 and 11 pass and 12 (0.2 s) are too many.
    EXPECT_GE(gap, 0.16f);
    EXPECT_LE(gap, 0.16f + 2 * kFrame);
}

TEST_F(Play, AShotWidensRisesAndLeavesTheListOnceAboveTheTop) {
    skipTutorial();
    startRun();
    frames(30);
    tap(kRightX, kTapY);
    const NodePtr shot = field().getShots().front();
    Node* trail = trailOf(*shot);
    ASSERT_NE(trail, nullptr);
    const float h = game->getVisibleSize().height;
    const float startY = shot->getPositionY();
    frames(19);  // launched, risen by 100 and widened into a band
    EXPECT_NEAR(shot->getPositionY(), startY + 100, 1);
    EXPECT_NEAR(shot->getScaleX(), 100, 0.5f);
    EXPECT_EQ(shot->getScaleY(), 1);
    // At the end of every frame: in the list while at or below h, gone once above it.
    bool wasAbove = false;
    // At most four seconds, so a shot that never gets to the top fails the ASSERT below instead of
    // looping for ever.
    for (int frame = 0; frame < 240 && !wasAbove; ++frame) {
        frames(1);
        // A rock hit on the way could end the shot early, and its leaving would then say nothing
        // about the top edge.
        clearRocks();  // nothing in its way
        // `shot` holds the node, so its height can still be read after the field has let go of it.
        // A shot exactly at h still counts as in play.
        wasAbove = shot->getPositionY() > h;
        if (!wasAbove) {
            ASSERT_EQ(field().getShotCount(), 1u) << "taken off at y " << shot->getPositionY();
            ASSERT_NE(trailOf(*shot), nullptr);
        }
    }
    ASSERT_TRUE(wasAbove);
    EXPECT_EQ(field().getShotCount(), 0u);
    EXPECT_EQ(shot->getParent(), nullptr);
    EXPECT_EQ(trailOf(*shot), nullptr) << "its trail goes with it";
}

TEST_F(Play, TenShotsInFlightAreTheMostAndTheEleventhTapFiresOnceOneIsGone) {
    skipTutorial();
    startRun();
    for (int i = 0; i < 10; ++i) {
        tap(i % 2 ? kRightX : kLeftX, kTapY);
    }
    ASSERT_EQ(field().getShotCount(), 10u);
    tap(kLeftX, kTapY);
    EXPECT_EQ(field().getShotCount(), 10u);
    EXPECT_EQ(shootSounds(), 10);
    // Takes one from the middle of the list: what matters is how many are in flight, not which one
    // goes.
    field().removeShot(field().getShots()[3]);
    tap(kLeftX, kTapY);
    EXPECT_EQ(field().getShotCount(), 10u);
    // The first ten took 0 to 9. The refused tap used up no number, and the freed "3" is not given
    // out again, so the new shot is "10".
    EXPECT_EQ(field().getShots().back()->getName(), "10");
}

TEST_F(Play, AShotTakenOffWhileQueuedIsNeverLaunchedAndTheRestStillLeave) {
    skipTutorial();
    startRun();
    for (int i = 0; i < 3; ++i) {
        tap(kLeftX, kTapY);
    }
    const NodePtr middle = field().getShots()[1];
    field().removeShot(middle);
    // removeShot has to take the shot from the queue as well as from the list, or the launch would
    // later animate a node that is off the layer.
    EXPECT_EQ(field().getLaunchQueue().size(), 2u);
    EXPECT_EQ(middle->getParent(), nullptr);
    EXPECT_EQ(trailOf(*middle), nullptr);
    frames(60);
    EXPECT_TRUE(field().getLaunchQueue().empty());
    // No running action means that it was never launched; the test's own pointer keeps the node
    // alive to be asked.
    EXPECT_EQ(middle->getNumberOfRunningActions(), 0u);
    for (const NodePtr& shot : field().getShots()) {
        EXPECT_GT(shot->getNumberOfRunningActions(), 0u)
            << "shot " << shot->getName() << " left the hand";
    }
}

TEST_F(Play, AQueuedShotWithoutItsTrailStillFliesAndOneNoLongerOnTheLayerIsSkipped) {
    skipTutorial();
    startRun();
    for (int i = 0; i < 3; ++i) {
        tap(kRightX, kTapY);
    }
    const NodePtr first = field().getShots()[0];
    const NodePtr second = field().getShots()[1];
    const NodePtr third = field().getShots()[2];
    // Takes away the trail alone; the shot stays in the list and the queue, so its launch comes to
    // a name with no trail behind it.
    game->getParticleBatch()->removeChildByName(first->getName(), true);
    // Taken off the layer without removeShot, so it is still queued when its turn comes. It must
    // be skipped without holding up the third shot.
    second->removeFromParent(true);
    frames(40);
    EXPECT_TRUE(field().getLaunchQueue().empty());
    EXPECT_GT(first->getNumberOfRunningActions(), 0u) << "the shot flies without its trail";
    EXPECT_EQ(second->getNumberOfRunningActions(), 0u) << "a shot off the layer is not animated";
    EXPECT_GT(third->getNumberOfRunningActions(), 0u);
    EXPECT_GT(trailOf(*third)->getNumberOfRunningActions(), 0u);
}

TEST_F(Play, ClearingTheFieldTakesEverythingOffTheQueueTooAndTheNextRunShootsAfresh) {
    skipTutorial();
    startRun();
    // The first coin comes within 14 s, so 15 s are enough for one to appear.
    playWithoutLanding(15 * 60);  // rocks and a coin on the field
    // Launches are about ten frames apart, so after four quick taps some shots still wait in the
    // queue.
    for (int i = 0; i < 4; ++i) {
        tap(kRightX, kTapY);
    }
    ASSERT_FALSE(field().getLaunchQueue().empty());
    ASSERT_FALSE(field().getMeteorits().empty());
    // A copy, to check the nodes themselves after the field's own list is empty.
    const std::vector<NodePtr> fired = field().getShots();
    // Only asks for the clearing; the next frame does it, hence the frames(1) before the checks.
    field().requestClearField();
    frames(1);
    EXPECT_TRUE(field().getShots().empty());
    EXPECT_TRUE(field().getLaunchQueue().empty());
    EXPECT_TRUE(field().getMeteorits().empty());
    EXPECT_TRUE(field().getCoins().empty());
    EXPECT_TRUE(field().getHearts().empty());
    EXPECT_EQ(game->getParticleBatch()->getChildrenCount(), 0u);
    for (const NodePtr& shot : fired) {
        EXPECT_EQ(shot->getParent(), nullptr);
    }
    // A clear with nothing on the field clears nothing, and does not stand for the next frame.
    field().requestClearField();
    frames(1);
    // This rock comes after the empty clear has been used up, so it must live through the next
    // frame.
    field().createMeteorit(5);
    frames(1);
    EXPECT_EQ(field().getMeteorits().size(), 1u);

    // The next run's first shot has the name of an old one; it launches with its own trail.
    game->startGame();
    frames(1);
    tap(kLeftX, kTapY);
    const NodePtr shot = field().getShots().front();
    EXPECT_EQ(shot->getName(), "0");
    frames(40);
    Node* trail = trailOf(*shot);
    ASSERT_NE(trail, nullptr);
    EXPECT_GT(trail->getPositionY(), 0) << "the trail followed the new shot up";
}

// ===== game time =====

TEST_F(Play, GameTimeCountsOnlyWhileARunIsInPlay) {
    skipTutorial();
    boot();
    frames(120);
    EXPECT_EQ(game->getGameTime(), 0) << "the main menu is not play";
    game->startGame();
    playWithoutLanding(120);
    EXPECT_NEAR(game->getGameTime(), 2, 2 * kFrame);
    // The run begins with three lives, so the third call ends it.
    for (int life = 0; life < 3; ++life) {
        game->getRunEnd().takeLive();
    }
    ASSERT_FALSE(game->getUIManager()->inGame);
    // Read at once after the last life, before a frame passes, so even one further frame of
    // counting would show.
    const float atTheEnd = game->getGameTime();
    frames(180);  // the second after the last life, and the menus after it
    EXPECT_EQ(game->getGameTime(), atTheEnd);
}

// ===== the wallet =====

TEST_F(Play, EveryChangeOfTheCoinBalanceShowsOnTheCoinCounter) {
    skipTutorial();
    startRun();
    UIManager& ui = *game->getUIManager();
    ASSERT_NE(ui.mainMenu().coinsLabel, nullptr);
    // No frame is stepped before the label is read, so the change must show within the call
    // itself. The text is the whole balance, so the test relies on starting with no coins: 0 + 25,
    // then 25 - 7 = 18.
    Wallet::getInstance().giveItem("currency_coin", 25);
    EXPECT_EQ(ui.mainMenu().coinsLabel->getString(), "25");
    Wallet::getInstance().takeItem("currency_coin", 7);
    EXPECT_EQ(ui.mainMenu().coinsLabel->getString(), "18");
    // Points are not coins: the counter stays.
    Wallet::getInstance().giveItem("currency_point", 3);
    EXPECT_EQ(ui.mainMenu().coinsLabel->getString(), "18");
}

// ===== clouds =====

TEST_F(Play, CloudsDriftByTheirTagAndComeBackFromTheOtherSideOncePastAnEdge) {
    skipTutorial();
    boot();
    frames(2);
    const float w = game->getVisibleSize().width, h = game->getVisibleSize().height;
    // The same cloud is followed all the way: the game moves it to the other side instead of
    // making a new one.
    const Ptr<Sprite> cloud = game->getClouds().front();
    const float width = cloud->getContentSize().width;
    int cameRight = 0, cameLeft = 0;
    for (int i = 0; i < 60; ++i) {
        // The tag is the drift in points per frame, and its sign the direction. It is read again
        // each round because coming back may change it.
        const int speed = cloud->getTag();
        ASSERT_TRUE(speed == 1 || speed == 2 || speed == -1 || speed == -2) << speed;
        const float x = 0.5f * w;
        // Put in the middle, where a step of one or two points cannot reach an edge.
        cloud->setPositionX(x);
        frames(1);
        EXPECT_FLOAT_EQ(cloud->getPositionX(), x + static_cast<float>(speed))
            << "one drift step per frame";
        // Past the edge it is heading for: it comes back on the far side, moving inwards.
        cloud->setPositionX(speed > 0 ? w + width + 1 : -width - 1);
        frames(1);
        const int next = cloud->getTag();
        const float placed = cloud->getPositionX();
        // The new sign decides the side: a cloud that drifts right is placed on the left, and the
        // other way round. For a visible width of 1000 that is -350 to -150 on the left and 1250
        // to 1450 on the right.
        if (next > 0) {
            ++cameRight;
            EXPECT_LE(placed, -0.15f * w + 0.01f);
            EXPECT_GE(placed, -0.15f * w - w / 5 - 0.01f);
        } else {
            ++cameLeft;
            EXPECT_GE(placed, 1.25f * w - 0.01f);
            EXPECT_LE(placed, 1.25f * w + w / 5 + 0.01f);
        }
        EXPECT_GE(cloud->getPositionY(), 0.3f * h);
        EXPECT_LE(cloud->getPositionY(), 0.9f * h);
    }
    // Both directions must turn up within the sixty returns, or one of the two branches above was
    // never checked.
    EXPECT_GT(cameRight, 0);
    EXPECT_GT(cameLeft, 0);
}
