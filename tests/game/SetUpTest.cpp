/*
 * Follows the game layer from its first splash picture to the finished set-up: what stands on it
 * while sheets are still to come, what the last sheet builds, and how stored settings change the
 * line-up. Ten sheets have to arrive before the heroes and the city are there. Heroes are then
 * children tagged 100 plus their slot, which the helpers below collect and compare. Settings and
 * wallet items are written before boot(), and tests that look at the layer before the set-up
 * create the scene by hand instead. The texture and frame caches are shared by the whole process,
 * so the last test puts them back.
 */
#include <set>

#include "GameHarness.h"
#include "city/City.h"
#include "engine/core/MainThread.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture.h"
#include "progress/Roster.h"
#include "progress/Storage.h"
#include "ui/UIManager.h"

using namespace engine;

namespace {

// Tags of the layer's direct children from 100 to 199, sorted so that the order of the children
// doesn't matter. Duplicates are kept: two heroes with the same tag make the list differ from the
// range a test expects.
std::vector<int> heroTags(const Node& layer) {
    std::vector<int> tags;
    for (const auto& child : layer.getChildren()) {
        if (child->getTag() >= 100 && child->getTag() < 200) {
            tags.push_back(child->getTag());
        }
    }
    std::sort(tags.begin(), tags.end());
    return tags;
}

// Both ends are included, so range(100, 140) holds 41 numbers, one for each hero of the roster.
std::vector<int> range(int from, int to) {
    std::vector<int> out;
    for (int i = from; i <= to; ++i) {
        out.push_back(i);
    }
    return out;
}

// Stores a custom hero put together from parts of five roster heroes, each part given as a roster
// index. It has to run before boot(), since the line-up is built during the set-up.
void useCustomOutfit(SettingsStore& s) {
    s.setBool("freakIsUsed", true);
    s.setInt("FreakBody", 0);        // Samurai
    s.setInt("FreakHead", 16);       // KingKong
    s.setInt("FreakHands", 30);      // StoneGolem
    s.setInt("FreakPants", 22);      // Amfibia
    s.setInt("FreakAccessory", 19);  // Minotaur
    // The custom hero wears only parts of heroes the player owns.
    for (const char* item :
         {"Samurai_id", "KingKong_id", "StoneGolem_id", "Amfibia_id", "Minotaur_id"}) {
        // Wallet items go by the hero's name with "_id" added, while the settings above go by
        // index, so the two lists must name the same heroes.
        Wallet::getInstance().giveItem(item, 1);
    }
}

}  // namespace

using Startup = GameScenario;

TEST_F(Startup, SplashIsTheFirstPictureAndGoesOnceSetUpIsDone) {
    // Built by hand because boot() returns with the heroes already standing, too late to see the
    // splash alone.
    scene = Game::createScene(session);
    Director::getInstance().runWithScene(scene);
    game = dynamic_cast<Game*>(scene->getChildren().front().get());
    for (const char* name : {"splashScreen", "dots", "loading"}) {
        EXPECT_NE(game->getChildByName(name), nullptr) << name;
    }
    EXPECT_TRUE(heroTags(*game).empty());
    waitForSetUp();
    for (const char* name : {"splashScreen", "dots", "loading"}) {
        EXPECT_EQ(game->getChildByName(name), nullptr) << name;
    }
}

TEST_F(Startup, NothingIsBuiltBeforeTheLastSheet) {
    // Hands the sheets to the layer one at a time through loaded(), with no frame run in between,
    // so the moment of the set-up can be pinned to a single call.
    scene = Game::createScene(session);
    Director::getInstance().runWithScene(scene);
    game = dynamic_cast<Game*>(scene->getChildren().front().get());
    // Nine of the ten sheets; GameObjects is held back to be the one that completes the set.
    const std::vector<std::pair<std::string, std::string>> sheets = {
        {"Parts/Parts1.png", "Parts/Parts1.plist"},
        {"Parts/Parts2.png", "Parts/Parts2.plist"},
        {"Parts/Parts3.png", "Parts/Parts3.plist"},
        {"Close/GrayClose1.png", "Close/GrayClose1.plist"},
        {"Close/GrayClose2.png", "Close/GrayClose2.plist"},
        {"Close/YellowClose.png", "Close/YellowClose.plist"},
        {"City/GameObjects2.png", "City/GameObjects2.plist"},
        {"MainMenu/MainMenu.png", "MainMenu/MainMenu.plist"},
        {"MarketWindow/PopUP.png", "MarketWindow/PopUP.plist"}};
    for (const auto& [texture, plist] : sheets) {
        game->loaded(TextureCache::getInstance().addImage(texture), plist);
        EXPECT_FALSE(game->isSetUp()) << plist;
        EXPECT_TRUE(heroTags(*game).empty()) << plist;
        EXPECT_EQ(game->getCity(), nullptr);
        EXPECT_EQ(game->getChildByName("backCity"), nullptr);
    }
    // The set-up happens inside this call: the flag and all 41 heroes are checked straight after
    // it.
    game->loaded(TextureCache::getInstance().addImage("GameObjects/GameObjects.png"),
                 "GameObjects/GameObjects.plist");
    EXPECT_TRUE(game->isSetUp());
    EXPECT_EQ(heroTags(*game), range(100, 140));
}

TEST_F(Startup, AsyncLoadingRegistersEverySheetAndSetsUpOnce) {
    boot();
    for (const char* frame : {"BasicBody.png", "City.png", "Cloud1.png"}) {
        EXPECT_TRUE(SpriteFrameCache::getInstance().hasFrame(frame)) << frame;
    }
    // A second set-up would add its nodes to the layer again, so a steady child count over 30
    // frames shows that there was just one.
    const size_t children = game->getChildrenCount();
    frames(30);
    EXPECT_EQ(game->getChildrenCount(), children);
}

TEST_F(Startup, FreshLaunchLinesUpEveryHeroWithBasicOwnedInTheMiddle) {
    boot();
    EXPECT_EQ(heroTags(*game), range(100, 140));
    ASSERT_EQ(game->getHeroes().size(), 41u);
    EXPECT_EQ(Wallet::getInstance().getItemBalance("Basic_id"), 1);
    // Slot 10 is Basic, the hero a fresh launch selects.
    EXPECT_EQ(game->getCurrentSkin(), 10);
    const Hero& basic = *game->getHeroes()[10];
    EXPECT_TRUE(basic.getOpen());
    EXPECT_FLOAT_EQ(basic.getBody()->getScale(), 2);
    // The design space is 1536 wide, so 768 is its middle. The next slot stands one step of 768
    // further, at 1536, which is the right edge.
    EXPECT_FLOAT_EQ(basic.getPositionHeroX(), 768);
    EXPECT_FLOAT_EQ(basic.getPositionHeroY(), 375);
    EXPECT_EQ(basic.getBody()->getLocalZOrder(), 4);
    // Neighbours half a screen apart, behind, at scale 1.
    const Hero& next = *game->getHeroes()[11];
    EXPECT_FALSE(next.getOpen());
    EXPECT_FLOAT_EQ(next.getPositionHeroX(), 768 * 2);
    EXPECT_FLOAT_EQ(next.getPositionHeroY(), 500);
    // One below the selected hero's 4, so the selected hero is drawn over its neighbours.
    EXPECT_EQ(next.getBody()->getLocalZOrder(), 3);
    EXPECT_NE(next.getBody()->getChildByName("price"), nullptr);
    // Locked star and coin heroes.
    EXPECT_FALSE(game->getHeroes()[9]->getOpen());
    EXPECT_TRUE(game->getHeroes()[9]->getType());
    // The first set-up signs in to the games service.
    EXPECT_TRUE(platform.contains("playGamesSignIn()"));
}

TEST_F(Startup, CustomOutfitStandsAtSlotTenAndTagsStayUnique) {
    useCustomOutfit(*settings);
    // With a custom outfit in use, position 10 means the custom hero and no longer Basic.
    settings->setInt("ScrollerPosition", 10);
    boot();
    // The custom hero is put in at slot 10 and not appended: 41 + 1 = 42 heroes, tags 100 to 141.
    // Basic moves from slot 10 to 11 and the last hero from 40 to 41, and their tags move with
    // them, so that tag minus 100 is still the slot.
    ASSERT_EQ(game->getHeroes().size(), 42u);
    EXPECT_EQ(heroTags(*game), range(100, 141));
    EXPECT_EQ(game->getCurrentSkin(), 10);
    const Hero& custom = *game->getHeroes()[10];
    EXPECT_TRUE(custom.getOpen());
    EXPECT_EQ(custom.getBodyName(), "Samurai");
    EXPECT_EQ(custom.getBody()->getTag(), 110);
    EXPECT_FLOAT_EQ(custom.getPositionHeroX(), 768);
    EXPECT_FLOAT_EQ(custom.getBody()->getScale(), 2);
    // The roster heroes after it moved up one slot.
    EXPECT_EQ(game->getHeroes()[11]->getName(), "Basic");
    EXPECT_EQ(game->getHeroes()[11]->getBody()->getTag(), 111);
    EXPECT_EQ(game->getHeroes()[41]->getName(), "Glamrocker");
    EXPECT_EQ(game->getHeroes()[41]->getBody()->getTag(), 141);
    // Minotaur's accessory is shown; Amfibia's pants sit on Samurai's body.
    EXPECT_FLOAT_EQ(custom.getAccessory()->getScale(), 1);
    EXPECT_FLOAT_EQ(custom.getPants()->getAnchorPoint().y, -0.15f + 0.75f);
}

TEST_F(Startup, StoredPositionOutsideTheLineUpFallsBackToBasic) {
    // The last of the 41 slots is 40, so 77 points at no hero.
    settings->setInt("ScrollerPosition", 77);
    boot();
    EXPECT_EQ(game->getCurrentSkin(), 10);
    EXPECT_FLOAT_EQ(game->getHeroes()[10]->getPositionHeroX(), 768);
}

TEST_F(Startup, StoredCustomPartsOutsideTheRosterDoNotCrash) {
    useCustomOutfit(*settings);
    // One index above the roster and one below zero. They are written after useCustomOutfit(),
    // which would otherwise replace them with valid ones.
    settings->setInt("FreakBody", 4000);
    settings->setInt("FreakAccessory", -3);
    boot();
    const Hero& custom = *game->getHeroes()[10];
    EXPECT_TRUE(custom.getOpen());
    // Which hero's body is used instead is left open; it only has to be one the roster knows.
    EXPECT_TRUE(isRosterIndex(rosterIndexOf(custom.getBodyName())));
}

TEST_F(Startup, SevenCloudsDriftAndWrap) {
    boot();
    ASSERT_EQ(game->getClouds().size(), 7u);
    std::vector<float> before;
    for (const auto& cloud : game->getClouds()) {
        EXPECT_EQ(cloud->getLocalZOrder(), -1);
        // The tag doubles as the cloud's speed in points per frame, its sign giving the direction:
        // a cloud tagged -2 moves two points left in each frame. That is why the tag can be added
        // to the old position below.
        EXPECT_TRUE(cloud->getTag() == 1 || cloud->getTag() == 2 || cloud->getTag() == -1 ||
                    cloud->getTag() == -2);
        before.push_back(cloud->getPositionX());
    }
    frames(1);
    for (size_t i = 0; i < 7; ++i) {
        const auto& cloud = game->getClouds()[i];
        EXPECT_FLOAT_EQ(cloud->getPositionX(), before[i] + static_cast<float>(cloud->getTag()));
    }
    // After long enough every cloud has wrapped at least once and stays near the screen.
    seconds(120);
    // A cloud may go some way past the edges before it wraps. 1536 / 5 is 307.2, so the limits are
    // -614.4 on the left and 2227.2 on the right, each widened by the cloud's own width. At 60
    // frames a second the slowest cloud covers 7200 points in this time, so one that didn't wrap
    // would be far outside.
    for (const auto& cloud : game->getClouds()) {
        EXPECT_GT(cloud->getPositionX(),
                  -0.2f * 1536 - 1536 / 5.0f - cloud->getContentSize().width);
        EXPECT_LT(cloud->getPositionX(),
                  1.25f * 1536 + 1536 / 5.0f + cloud->getContentSize().width);
    }
}

TEST_F(Startup, PowerGlowsAndCrownAreBuiltHidden) {
    boot();
    for (const char* name : {"bluePower", "redPower"}) {
        Node* glow = game->getChildByName(name);
        ASSERT_NE(glow, nullptr) << name;
        EXPECT_EQ(glow->getOpacity(), 0);
        // The glow is invisible but already has its one action running.
        EXPECT_EQ(glow->getNumberOfRunningActions(), 1u);
    }
    Node* left = game->getChildByName("superPowerL");
    Node* right = game->getChildByName("superPowerR");
    ASSERT_NE(left, nullptr);
    ASSERT_NE(right, nullptr);
    // The right half is mirrored by a negative x scale.
    EXPECT_FLOAT_EQ(right->getScaleX(), -1);
    EXPECT_LT(left->getPositionX(), right->getPositionX());
}

TEST_F(Startup, TearingTheSceneDownWhileSheetsLoadIsSafe) {
    scene = Game::createScene(session);
    Director::getInstance().runWithScene(scene);
    // A weak pointer, because a strong one would itself keep the layer alive and the check below
    // could not hold.
    std::weak_ptr<Node> layer = scene->getChildren().front();
    frames(1);  // the ten requests are now in flight
    // The director and the fixture both hold the scene, so both have to let go before the layer
    // can be destroyed. The layer must be gone even with requests in flight, so a request may not
    // own it.
    Director::getInstance().reset();
    scene.reset();
    EXPECT_TRUE(layer.expired());
    // Waits at most 200 times 5 ms, one second, for the loads to finish. No frame is run
    // meanwhile, and the queue is drained by hand further down.
    for (int i = 0; i < 200 && TextureCache::getInstance().getPendingCount() > 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // This counts sprite frames, not heroes. It is taken before the queue is drained, so a
    // completion that still registered its sheet would show as a higher count.
    const size_t heroesBefore = SpriteFrameCache::getInstance().getFrameCount();
    engine::drainMainThreadQueue();  // the completions find no layer and do nothing
    EXPECT_EQ(SpriteFrameCache::getInstance().getFrameCount(), heroesBefore);
}

// Every picture of a run but the smoke and the hero's parts draws from one shared texture
// page, so a frame of play is a handful of draw calls; a sheet grown past what a page takes,
// or a page too full, splits them again.
TEST_F(Startup, ThePicturesOfARunShareOneTexturePage) {
    std::vector<std::string> pictures = {
        "GameObjects/GameObjects.png", "MainMenu/MainMenu.png",
        "City/GameObjects2.png",       "SuperPower/SuperPower.png",
        "Gameplay/BluePower.png",      "Gameplay/RedPower.png",
        "Gameplay/Particle.png",       "Gameplay/particle_texture.png",
        "Gameplay/BlueAttack0001.png", "Gameplay/RedAttack0001.png",
        "City/Background.png",         "City/Background1.png",
        "City/Background2.png",        "City/Background3.png",
        "MainMenu/score (2).png",      "Booster/Flash.png"};
    // The house sheets are taken from the city's own list, so a house added there is checked here
    // too. Comparing rfind at position 0 with 0 is a test for the prefix.
    for (const std::string& sheet : City::sheetTextures()) {
        if (sheet.rfind("Houses/", 0) == 0) {
            pictures.push_back(sheet);
        }
    }
    // Both packs: the full one, and the half-scale one small screens load.
    for (const char* pack : {"", "half"}) {
        SCOPED_TRACE(*pack ? "the half-scale pack" : "the full pack");
        // Both caches are emptied before the pack changes; otherwise pictures kept from the
        // previous pack would be found again under the same names.
        TextureCache::getInstance().removeAll();
        SpriteFrameCache::getInstance().removeAll();
        TextureCache::getInstance().setPicturePack(pack, 2.0f);
        relaunch();
        boot();
        // Starts as null for each pack: the first picture sets the page and the others are
        // compared with it. The two packs needn't share a page with each other.
        const Texture* page = nullptr;
        for (const std::string& name : pictures) {
            const Ptr<Texture> texture = TextureCache::getInstance().addImage(name);
            ASSERT_NE(texture, nullptr) << name;
            // The scale of 2 is passed for both packs, but it is expected to count only when a
            // pack is named: the full pack stays at one point per pixel.
            EXPECT_EQ(texture->getPointsPerPixel(), *pack ? 2.0f : 1.0f) << name;
            ASSERT_NE(texture->getPage(), nullptr) << name << " is drawn on its own";
            if (!page) {
                page = texture->getPage();
            }
            EXPECT_EQ(texture->getPage(), page) << name;
        }
    }
    // The caches outlive this test, so the full pack is put back for tests that run later in the
    // same process.
    TextureCache::getInstance().removeAll();
    SpriteFrameCache::getInstance().removeAll();
    TextureCache::getInstance().setPicturePack("", 1.0f);
}
