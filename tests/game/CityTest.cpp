/*
 * Drives the street scene through the course of a game and checks the sprites it leaves on the
 * host node. City is built on the host, startGame drops the houses into view, changeHouses redraws
 * the town for a number of lives, and endGame clears it up. Sprites are looked up by name, and
 * seconds() lets moves finish before resting positions are checked. What changeHouses does depends
 * on the lives shown before, so the order of calls within a test matters.
 */
#include "SheetsFixture.h"
#include "city/City.h"
#include "engine/render/Animation.h"

using namespace engine;

class Town : public SheetsTest {
protected:
    void SetUp() override {
        // The base set-up has to come first, because City takes the host as it is constructed.
        SheetsTest::SetUp();
        city = std::make_unique<City>(host.get());
    }
    Sprite* child(const char* name) { return host->getChildByName<Sprite>(name); }
    // Counts the unnamed sprites at depth 3. The houses lie at the same depth, so their names are
    // what keeps them out of the count.
    size_t townsfolk() {
        size_t n = 0;
        for (const auto& c : host->getChildren()) {
            auto* s = dynamic_cast<Sprite*>(c.get());
            if (!s || c->getLocalZOrder() != 3 || !s->getName().empty()) {
                continue;
            }
            n++;
        }
        return n;
    }
    bool shows(const char* node, const char* frame) {
        return child(node)->isFrameDisplayed(
            SpriteFrameCache::getInstance().getSpriteFrameByName(frame).get());
    }
    std::unique_ptr<City> city;
};

TEST_F(Town, BuiltAtRest) {
    Sprite* skyline = child("backCity");
    ASSERT_NE(skyline, nullptr);
    EXPECT_FLOAT_EQ(skyline->getPositionX(), 768);
    EXPECT_FLOAT_EQ(skyline->getPositionY(), 0.5f * skyline->getContentSize().height);
    for (const char* house : {"house1", "house2", "house3", "house4"}) {
        ASSERT_NE(child(house), nullptr) << house;
        EXPECT_GT(child(house)->getPositionY(), 2048) << house;  // above the screen
        EXPECT_EQ(child(house)->getLocalZOrder(), 3);
    }
    for (const char* smoke : {"smoke1", "smoke2", "smoke3", "smoke4"}) {
        EXPECT_FLOAT_EQ(child(smoke)->getPositionY(), -1000) << smoke;
    }
    EXPECT_FLOAT_EQ(child("smoke2")->getPositionX(), 2 * 1536 / 5.0f);
    EXPECT_NE(AnimationCache::getInstance().getAnimation("Smoke3"), nullptr);
    EXPECT_EQ(AnimationCache::getInstance().getAnimation("Smoke3")->getFrames().size(), 59u);
    EXPECT_EQ(AnimationCache::getInstance().getAnimation("House3.1")->getFrames().size(), 14u);
}

TEST_F(Town, StartDropsTheHousesIntoTheStreet) {
    const float before = child("house2")->getPositionY();
    const float x = child("house2")->getPositionX();
    city->startGame();
    EXPECT_LT(child("house2")->getPositionX(), x);  // placed a little to the left for the drop
    seconds(0.6f);
    // The drop is one screen height of 2048, measured from the height before startGame.
    EXPECT_NEAR(child("house2")->getPositionY(), before - 2048, 0.01);
    EXPECT_EQ(city->getShownLives(), 3);
}

TEST_F(Town, TwoLivesDamagesHousesAndBringsPeopleOutOnce) {
    city->startGame();
    seconds(0.6f);
    city->changeHouses(2);
    EXPECT_TRUE(shows("backCity", "City2.png"));
    EXPECT_FLOAT_EQ(child("house1")->getScale(), 1.5f);
    EXPECT_EQ(child("smoke2")->getNumberOfRunningActions(), 1u);
    EXPECT_FLOAT_EQ(child("smoke4")->getPositionX(), 1536 / 5.0f);
    EXPECT_FLOAT_EQ(child("smoke1")->getPositionY(), 0);
    EXPECT_EQ(townsfolk(), 2u);
    city->changeHouses(2);
    EXPECT_EQ(townsfolk(), 2u);  // only when coming from three lives
    EXPECT_EQ(city->getShownLives(), 2);
}

TEST_F(Town, OneLifeThenTwoAgain) {
    city->startGame();
    city->changeHouses(2);
    city->changeHouses(1);
    EXPECT_TRUE(shows("backCity", "City3.png"));
    EXPECT_FLOAT_EQ(child("house1")->getScale(), 1.5f);  // scale unchanged at one life
    EXPECT_EQ(child("smoke3")->getNumberOfRunningActions(), 1u);
    EXPECT_EQ(child("smoke2")->getNumberOfRunningActions(), 1u);  // keeps its loop
    EXPECT_FLOAT_EQ(child("smoke2")->getPositionX(), 2 * 1536 / 5.0f);
    // The count goes from two to four here, and climbing back to two lives brings it down to two
    // again.
    EXPECT_EQ(townsfolk(), 4u);
    city->changeHouses(2);
    EXPECT_EQ(townsfolk(), 2u);
    EXPECT_TRUE(shows("backCity", "City2.png"));
    EXPECT_FLOAT_EQ(child("house3")->getScale(), 1.5f);
}

TEST_F(Town, ZeroLivesShowsIntactHousesAndOutOfRangeDoesNothing) {
    city->startGame();
    city->changeHouses(2);
    city->changeHouses(0);
    // No lives puts the intact frames and scale 1 back on the houses, yet the skyline and the
    // shown lives stay as they were at two.
    EXPECT_TRUE(shows("house2", "House2.png"));
    EXPECT_TRUE(shows("house4", "House1.png"));
    EXPECT_FLOAT_EQ(child("house1")->getScale(), 1);
    EXPECT_TRUE(shows("backCity", "City2.png"));
    EXPECT_EQ(city->getShownLives(), 2);
    for (int bad : {4, -1}) {
        city->changeHouses(bad);
        EXPECT_EQ(city->getShownLives(), 2);
        EXPECT_TRUE(shows("backCity", "City2.png"));
    }
}

TEST_F(Town, EndGameClearsTownsfolkAndSmoke) {
    city->endGame();  // nothing to remove yet
    city->startGame();
    city->changeHouses(2);
    city->changeHouses(1);
    city->changeHouses(0);
    city->endGame();
    EXPECT_EQ(townsfolk(), 0u);
    for (const char* smoke : {"smoke1", "smoke2", "smoke3", "smoke4"}) {
        EXPECT_EQ(child(smoke)->getNumberOfRunningActions(), 0u) << smoke;
        // The smoke stops its loops but rests at y 0; it is not sent back to the -1000 it was
        // built at.
        EXPECT_FLOAT_EQ(child(smoke)->getPositionY(), 0) << smoke;
    }
    seconds(0.6f);
    Sprite* skyline = child("backCity");
    EXPECT_NEAR(skyline->getPositionY(), 0.5f * skyline->getContentSize().height, 0.01);
}

TEST_F(Town, TownsmanStandsAtAHouseFromItsUnscaledHeight) {
    city->startGame();
    seconds(0.6f);
    city->changeHouses(2);  // houses now at scale 1.5
    // Which house is picked is left open, so twenty people are added and any of the four houses is
    // accepted.
    for (int i = 0; i < 20; ++i) {
        auto man = city->addMen();
        bool atAHouse = false;
        for (const char* house : {"house1", "house2", "house3", "house4"}) {
            Sprite* h = child(house);
            // getContentSize ignores the scale, so a house 500 high puts the man 100 below its
            // position at scale 1.5 as at scale 1, not 150. The comparison is exact, so both sides
            // must do the same float arithmetic.
            atAHouse |= man->getPositionX() == h->getPositionX() &&
                        man->getPositionY() == h->getPositionY() - h->getContentSize().height / 5;
        }
        EXPECT_TRUE(atAHouse);
        EXPECT_EQ(man->getNumberOfRunningActions(), 2u);  // the wobble and the walk
    }
}
