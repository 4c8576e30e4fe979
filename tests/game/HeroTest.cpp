/*
 * Builds figures on the fixture's host node and checks the sprites they are made of. Whether the
 * wallet holds the figure's item decides what is built: with it, a body with hands, head, pants,
 * shadow and accessory; without it, a silhouette with a price badge. Ownership takes effect when
 * the figure is constructed or initHero is called, so an item has to be given before that.
 * Gestures, fades and the moves at start and finish take time, and seconds() carries the tests to
 * their half-way and end points.
 */
#include "SheetsFixture.h"
#include "engine/render/Label.h"
#include "progress/Roster.h"

using namespace engine;

class Figures : public SheetsTest {
protected:
    // The item goes into the wallet before the constructor runs, because an unowned figure comes
    // up locked. Name and index must belong together, as the item id is derived from the index.
    std::unique_ptr<Hero> owned(const std::string& name) {
        const int index = rosterIndexOf(name);
        Wallet::getInstance().giveItem(rosterItemId(index), 1);
        return std::make_unique<Hero>(host.get(), name, index);
    }
};

TEST_F(Figures, OwnedFigureIsBuiltFromPartsAroundTheBody) {
    auto samurai = owned("Samurai");
    ASSERT_TRUE(samurai->getOpen());
    Sprite* body = samurai->getBody();
    const Size size = body->getContentSize();
    EXPECT_EQ(body->getParent(), host.get());
    EXPECT_EQ(body->getTag(), 100);
    EXPECT_EQ(body->getAnchorPoint(), Vec2(0.5f, 0));
    EXPECT_EQ(samurai->getLeftHand()->getPosition(), Vec2(-20, 0.66f * size.height));
    EXPECT_EQ(samurai->getRightHand()->getPosition(), Vec2(size.width + 20, 0.66f * size.height));
    EXPECT_EQ(samurai->getHead()->getPosition(), Vec2(0.5f * size.width, size.height));
    EXPECT_EQ(samurai->getHead()->getLocalZOrder(), 2);
    EXPECT_EQ(samurai->getPants()->getLocalZOrder(), -1);
    EXPECT_EQ(samurai->getAccessory()->getPosition(), Vec2(0.5f * size.width, 144));
    EXPECT_FLOAT_EQ(samurai->getAccessory()->getScale(), 1);
    // The hands are drawn behind the body, the pants over the hands, the head in front.
    const auto& parts = body->getChildren();
    // Position among the body's children. A node that is not a child gives parts.size(), which is
    // larger than any real position.
    const auto at = [&](const Node* n) {
        return std::find_if(parts.begin(), parts.end(), [&](auto& p) { return p.get() == n; }) -
               parts.begin();
    };
    EXPECT_LT(at(samurai->getLeftHand()), at(samurai->getPants()));
    EXPECT_LT(at(samurai->getPants()), at(samurai->getHead()));
}

TEST_F(Figures, LockedFigureShowsSilhouetteAndPrice) {
    // Neither item is given, so both figures are locked. getType tells the currencies apart: true
    // goes with the star price of 1, false with the coin price of 10.
    auto star = std::make_unique<Hero>(host.get(), "Grapplor", 9);
    auto coins = std::make_unique<Hero>(host.get(), "Neanderthal", 11);
    EXPECT_FALSE(star->getOpen());
    EXPECT_TRUE(star->getType());
    EXPECT_FALSE(coins->getType());
    for (Hero* hero : {star.get(), coins.get()}) {
        EXPECT_EQ(hero->getBody()->getAnchorPoint(), Vec2(0.5f, 0.25f));
        Node* badge = hero->getBody()->getChildByName("price");
        ASSERT_NE(badge, nullptr);
        EXPECT_FLOAT_EQ(badge->getScale(), 0.4f);
        auto* label = badge->getChildByName<Label>("priceText");
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->getString(), hero == star.get() ? "1" : "10");
    }
    auto* badge = dynamic_cast<Sprite*>(star->getBody()->getChildByName("price"));
    EXPECT_TRUE(badge->isFrameDisplayed(
        SpriteFrameCache::getInstance().getSpriteFrameByName("Stars.png").get()));
    EXPECT_EQ(star->getLeftHand(), nullptr);
}

TEST_F(Figures, AmfibiaPantsOnASamuraiBody) {
    auto hero = owned("Samurai");
    hero->setPants("Amfibia", 22, 0);
    EXPECT_NEAR(hero->getPants()->getAnchorPoint().x, 0.35f, 1e-6);
    EXPECT_NEAR(hero->getPants()->getAnchorPoint().y, 0.60f, 1e-6);
    const float p = hero->getPants()->getContentSize().height;
    EXPECT_NEAR(hero->getShadow()->getPositionY(), -0.55f * p, 1e-3);
}

TEST_F(Figures, AccessoryShownHiddenAndLeftAlone) {
    auto bane = owned("Bane");  // no accessory of its own
    EXPECT_FLOAT_EQ(bane->getAccessory()->getScale(), 0);
    bane->setAccessories("Samurai", 0);
    const Size size = bane->getBody()->getContentSize();
    EXPECT_EQ(bane->getAccessory()->getPosition(), Vec2(0.5f * size.width, 144));
    EXPECT_EQ(bane->getAccessory()->getLocalZOrder(), -2);
    EXPECT_FLOAT_EQ(bane->getAccessory()->getScale(), 1);
    // With 1000 the accessory is hidden by its scale alone: place and depth remain those set for
    // the Samurai one.
    bane->setAccessories("Witcher", 1000);
    EXPECT_FLOAT_EQ(bane->getAccessory()->getScale(), 0);
    EXPECT_EQ(bane->getAccessory()->getPosition(), Vec2(0.5f * size.width, 144));
    EXPECT_EQ(bane->getAccessory()->getLocalZOrder(), -2);
    // Depth 1 puts this accessory in front of the body, where the earlier one lay behind it at -2.
    bane->setAccessories("Chewbacca", 28);
    EXPECT_EQ(bane->getAccessory()->getLocalZOrder(), 1);
}

TEST_F(Figures, ScaleIsCappedAtTwoWithNoLowerCap) {
    auto hero = owned("Basic");
    hero->setScaleHero(3.0f);
    EXPECT_FLOAT_EQ(hero->getBody()->getScale(), 2);
    hero->setScaleHero(0);
    EXPECT_FLOAT_EQ(hero->getBody()->getScale(), 0);
}

TEST_F(Figures, TagAndDepth) {
    auto hero = owned("Basic");
    hero->setTag(5);
    // The body's tag is 100 plus the number given.
    EXPECT_EQ(hero->getBody()->getTag(), 105);
    hero->setZorder(false);
    EXPECT_EQ(hero->getBody()->getLocalZOrder(), 3);
    hero->setZorder(true);
    EXPECT_EQ(hero->getBody()->getLocalZOrder(), 4);
}

TEST_F(Figures, ShadowEndIsTheFeetInWorldSpace) {
    auto hero = owned("Basic");
    hero->setPositionXY(768, 375);
    hero->setScaleHero(2);
    Sprite* shadow = hero->getShadow();
    // The shadow is a child of the body, so its position has to go through the body's transform,
    // scale 2 included.
    const float worldY = hero->getBody()->convertToWorldSpace(shadow->getPosition()).y;
    EXPECT_EQ(hero->getShadowEnd(),
              static_cast<int>(worldY - 0.9f * shadow->getContentSize().height));
    // A figure placed so that its shadow sits at world y 300.
    hero->setScaleHero(1);
    // At scale 1, with the body anchored at its bottom edge, the shadow's world y is the body's y
    // plus the shadow's local y, so the local part cancels out and leaves 300.
    hero->setPositionXY(768, 300 - shadow->getPositionY());
    EXPECT_EQ(hero->getShadowEnd(), static_cast<int>(300 - 0.9f * shadow->getContentSize().height));
}

TEST_F(Figures, MissingPartFramesFallBackToTheBasicHero) {
    auto hero = owned("Samurai");
    // Head and hands under an unknown name take the basic hero's, whose layout is entry 10. An
    // accessory has no such substitute and is hidden.
    hero->setHead("Nobody");
    hero->setHands("Nobody", 3);
    EXPECT_TRUE(hero->getHead()->isFrameDisplayed(
        SpriteFrameCache::getInstance().getSpriteFrameByName("BasicHead.png").get()));
    EXPECT_EQ(hero->getLeftHand()->getAnchorPoint(), partLayout(10).handAnchor);
    hero->setAccessories("Nobody", 5);
    EXPECT_FLOAT_EQ(hero->getAccessory()->getScale(), 0);
}

TEST_F(Figures, UnlockingFadesTheFigureIn) {
    auto hero = std::make_unique<Hero>(host.get(), "Zeus", 13);
    ASSERT_FALSE(hero->getOpen());
    Wallet::getInstance().giveItem("Zeus_id", 1);
    // The figure was built locked before the item arrived, so initHero has to run again to swap
    // the badge for the parts. The body starts at opacity 0 and is fully visible half a second
    // later.
    hero->initHero();
    EXPECT_TRUE(hero->getOpen());
    EXPECT_EQ(hero->getBody()->getChildByName("price"), nullptr);
    EXPECT_EQ(hero->getBody()->getOpacity(), 0);
    EXPECT_EQ(hero->getBody()->getAnchorPoint(), Vec2(0.5f, 0));
    seconds(0.5f);
    EXPECT_EQ(hero->getBody()->getOpacity(), 255);
    EXPECT_EQ(hero->getHead()->getOpacity(), 255);
}

TEST_F(Figures, RunStartShootAndFinish) {
    auto hero = owned("Basic");
    hero->setPositionXY(768, 375);
    hero->setScaleHero(2);
    hero->start();
    EXPECT_FLOAT_EQ(hero->getLeftHand()->getScaleY(), -1);
    seconds(0.5f);
    // Both results are 0.3 of the values set above: 2 * 0.3 = 0.6 and 375 * 0.3 = 112.5.
    EXPECT_FLOAT_EQ(hero->getBody()->getScale(), 0.6f);
    EXPECT_FLOAT_EQ(hero->getPositionHeroY(), 112.5f);
    // A shot takes the hand from -1 to -0.9 in a tenth of a second and back in the next. The
    // negative sign is the flip that start gave it, so the gesture must keep it.
    hero->leftShoot();
    seconds(0.1f);
    EXPECT_NEAR(hero->getLeftHand()->getScaleY(), -0.9f, 1e-4);
    seconds(0.1f);
    EXPECT_NEAR(hero->getLeftHand()->getScaleY(), -1, 1e-4);
    hero->finish();
    EXPECT_FLOAT_EQ(hero->getLeftHand()->getScaleY(), 1);
    // finish has turned the hand back at once; finish3 then returns the body to the scale and
    // height it had before start, over half a second.
    hero->finish3();
    seconds(0.5f);
    EXPECT_FLOAT_EQ(hero->getBody()->getScale(), 2);
    EXPECT_FLOAT_EQ(hero->getPositionHeroY(), 375);
    // The next run's gestures still play.
    hero->start();
    hero->rightShoot();
    seconds(0.1f);
    EXPECT_NEAR(hero->getRightHand()->getScaleY(), -0.9f, 1e-4);
}

TEST_F(Figures, ShowMissionsPulsesTheBadge) {
    // The figure must be locked, since an owned one has no price badge to pulse.
    auto hero = std::make_unique<Hero>(host.get(), "Samurai", 0);
    hero->showMissions();
    seconds(0.25f);
    Node* badge = hero->getBody()->getChildByName("price");
    EXPECT_NEAR(badge->getScale(), 0.6f, 1e-4);
    EXPECT_EQ(badge->getChildByName("priceText")->getColor(), Color3B::red());
    seconds(0.25f);
    EXPECT_NEAR(badge->getScale(), 0.4f, 1e-4);
    EXPECT_EQ(badge->getChildByName("priceText")->getColor(), Color3B::white());
}
