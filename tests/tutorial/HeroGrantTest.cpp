// A mission that wins a star hero presents it on the main menu: the line-up glides to it, it
// becomes owned and "NewSkin" shows; with no hero due, input simply re-opens.
#include <cmath>
#include <string>

#include "GameHarness.h"
#include "engine/core/Device.h"
#include "engine/render/Label.h"
#include "game/Tutorial.h"
#include "ui/UIManager.h"

using namespace engine;

// Each test stores a mission, boots the scene and then lets timed frames run, checking line-up,
// wallet and input at set moments of the presentation.
class HeroGrant : public GameScenario {
protected:
    void SetUp() override {
        device::setLanguage("en");
        GameScenario::SetUp();
        // The hero's cloud is looked up by the name "TutorialCloud", so with the tutorial out of
        // the way a cloud found is the hero's own.
        skipTutorial();
    }
    void bootAtMission(int mission) {
        // Stored before the boot, because the scene's set-up is what notices a hero already won.
        settings->setInt("Mission", mission);
        boot();
    }
    int owned(const std::string& item) { return Wallet::getInstance().getItemBalance(item); }
    float middle() { return game->getVisibleOrigin().x + 0.5f * game->getVisibleSize().width; }
    Hero& slot(int s) { return *game->getHeroes()[static_cast<size_t>(s)]; }
    // Lets the settled main menu be noticed and the whole presentation run.
    void settleMenu() { game->getUIManager()->mainMenuSettled = true; }
    Node* newHeroCloud() { return game->getChildByName("TutorialCloud"); }
};

TEST_F(HeroGrant, MissionOneGlidesSlotNineToTheMiddleSelectsAndOwnsIt) {
    bootAtMission(1);
    ASSERT_EQ(game->getCurrentSkin(), 10);
    ASSERT_FALSE(slot(9).getOpen());
    // The set-up notices the hero won before the last quit.
    frames(2);
    EXPECT_FALSE(game->isInputEnabled());
    EXPECT_FALSE(game->getUIManager()->menuInputEnabled);
    // The two parts take 1.5 s; the extra 0.1 s lets the glide finish while the cloud still shows.
    seconds(1.6f);  // 0.5 s aside, 1.0 s glide
    EXPECT_EQ(game->getCurrentSkin(), 9);
    EXPECT_EQ(owned("Grapplor_id"), 1);
    EXPECT_TRUE(slot(9).getOpen());
    EXPECT_NEAR(slot(9).getPositionHeroX(), middle(), 2.0f);
    // Neighbouring slots stand half a visible width apart, so slot 10 has moved that far to the
    // right.
    EXPECT_NEAR(slot(10).getPositionHeroX(), middle() + 0.5f * game->getVisibleSize().width, 2.0f);
    Node* cloud = newHeroCloud();
    ASSERT_NE(cloud, nullptr);
    EXPECT_EQ(cloud->getLocalZOrder(), 11);
    auto* label = cloud->getChildByTag<Label>(10);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), LanguageManager::getInstance().getStringForKey("NewSkin"));
    EXPECT_FALSE(game->isInputEnabled());

    seconds(1.6f);
    EXPECT_EQ(newHeroCloud(), nullptr) << "the shrunk cloud leaves the layer";
    EXPECT_TRUE(game->isInputEnabled());
    EXPECT_TRUE(game->getUIManager()->menuInputEnabled);
    EXPECT_TRUE(game->getUIManager()->gameTouchEnabled);
}

TEST_F(HeroGrant, WhileTheLineUpGlidesSizeAndHeightFollowTheDistanceFromTheMiddle) {
    bootAtMission(1);
    frames(2);
    seconds(0.5f);
    // About a third of a second into the 1 s glide, so the slots are still between their resting
    // places.
    frames(20);  // part-way through the glide
    const float half = 0.5f * game->getVisibleSize().width;
    for (int s : {8, 9, 10, 11}) {
        const float d = slot(s).getPositionHeroX() - middle();
        // Height runs from 375 in the middle to 500 at half a width away. With half = 768 and d =
        // -384.6, trunc gives -384 and the height is 375 + 125 * 384 / 768 = 437.5. Leaving the
        // fraction in would miss the 0.01 tolerance.
        EXPECT_NEAR(slot(s).getPositionHeroY(), 375 + 125 * std::abs(std::trunc(d)) / half, 0.01f)
            << "slot " << s;
    }
}

TEST_F(HeroGrant, AMissionPastTheStarValueStillGrantsItsHero) {
    // A skip during the tape's flight, or a restart before the menu came back.
    bootAtMission(3);
    frames(2);
    seconds(3.5f);
    EXPECT_EQ(owned("Grapplor_id"), 1);
    EXPECT_EQ(game->getCurrentSkin(), 9);
}

TEST_F(HeroGrant, EveryDueHeroIsPresentedOneAfterTheOther) {
    bootAtMission(12);
    frames(2);
    // Room for two presentations of about 3.2 s each. The hero shown last, in slot 8, stays
    // selected.
    seconds(7.5f);
    EXPECT_EQ(owned("Grapplor_id"), 1);
    EXPECT_EQ(owned("Robo_id"), 1);
    EXPECT_EQ(owned("PaulBunyan_id"), 0);
    EXPECT_EQ(game->getCurrentSkin(), 8);
    EXPECT_TRUE(game->isInputEnabled());
}

TEST_F(HeroGrant, WithNoHeroDueInputReopensHalfASecondAfterTheMenuSettles) {
    struct Case {
        const char* name;
        int mission;
        bool ownsGrapplor;
    };
    // The second case has the mission that grants Grapplor, so only owning him already keeps the
    // presentation away.
    const Case cases[] = {{"ordinary mission", 4, true},
                          {"grant entry already owned", 1, true},
                          {"first mission", 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.ownsGrapplor) {
            Wallet::getInstance().giveItem("Grapplor_id", 1);
        }
        bootAtMission(c.mission);
        frames(40);
        settleMenu();
        frames(1);
        EXPECT_FALSE(game->isInputEnabled());
        // Closed at 0.4 s and open at 0.6 s, the two checks bracket the half second.
        seconds(0.4f);
        EXPECT_FALSE(game->isInputEnabled());
        seconds(0.2f);
        EXPECT_TRUE(game->isInputEnabled());
        EXPECT_EQ(game->getCurrentSkin(), 10);
        EXPECT_EQ(newHeroCloud(), nullptr);
        // Rebuilds the fixture by hand so no wallet or scene carries over; the last SetUp is
        // matched by the framework's own TearDown.
        TearDown();
        SetUp();
    }
}
