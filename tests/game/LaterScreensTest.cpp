// The screens other than the main menu and the HUD are built after the menu is up: one in each
// frame after its first, at once when something asks for one sooner, and exactly as they would
// have been built with the set-up.
#include <cmath>
#include <cstdio>

#include "GameHarness.h"
#include "engine/render/Texture.h"
#include "ui/AfterDeathMenu.h"
#include "ui/PauseMenu.h"
#include "ui/SkinMenu.h"
#include "ui/UIManager.h"
#include "ui/VideoWindow.h"

using namespace engine;

namespace {

// Every node of the tree in draw order, one line each: depth, name, z-order, tag, position,
// scale, opacity and visibility.
void describe(const Node& node, int depth, std::vector<std::string>& out) {
    char line[256];
    std::snprintf(line, sizeof line, "%d %s z%d t%d (%.1f, %.1f) x%.3f/%.3f o%d %s", depth,
                  node.getName().c_str(), node.getLocalZOrder(), node.getTag(), node.getPositionX(),
                  node.getPositionY(), node.getScaleX(), node.getScaleY(), node.getOpacity(),
                  node.isVisible() ? "shown" : "hidden");
    out.emplace_back(line);
    for (const NodePtr& child : node.getChildren()) {
        describe(*child, depth + 1, out);
    }
}

std::vector<std::string> drawOrder(const Node& root) {
    std::vector<std::string> out;
    describe(root, 0, out);
    return out;
}

}  // namespace

class LaterScreens : public GameScenario {
protected:
    // Which of the later screens have their nodes, in the order the game builds them (the
    // after-death menu in two frames: its ribbon, then its buttons).
    std::vector<bool> built() const {
        const UIManager& ui = *game->getUIManager();
        return {ui.pauseMenu().pauseMenu != nullptr,
                game->getChildByName("AfterDieTape") != nullptr,
                ui.afterDeathMenu().afterDeathMenu != nullptr,
                ui.skinMenu().skinMenuTabs != nullptr,
                ui.videoWindow().adWindowMenu != nullptr,
                game->getChildByName("rateWindow") != nullptr,
                ui.pauseMenu().quitNotice() != nullptr};
    }
    static std::vector<bool> firstBuilt(size_t count) {
        std::vector<bool> out(7, false);
        std::fill_n(out.begin(), count, true);
        return out;
    }
};

TEST_F(LaterScreens, ComeOneAFrameAfterTheMenusFirstAndAreClosedUntilThen) {
    boot(false);
    UIManager& ui = *game->getUIManager();
    EXPECT_EQ(built(), firstBuilt(0));
    EXPECT_TRUE(ui.hasWaitingScreens());
    // The main menu and the HUD are there with the set-up.
    for (const char* name : {"backgroundMM", "tape", "grass", "substrateScore", "substrateLifes"}) {
        EXPECT_NE(game->getChildByName(name), nullptr) << name;
    }
    // The gate reads a screen not built yet as closed.
    EXPECT_EQ(ui.topScreen(), UIManager::Screen::MainMenu);
    EXPECT_FALSE(ui.isModalUp());
    for (UIManager::Screen screen :
         {UIManager::Screen::Pause, UIManager::Screen::AfterDeath, UIManager::Screen::SkinMenu,
          UIManager::Screen::VideoWindow, UIManager::Screen::RatePopUp, UIManager::Screen::Run}) {
        EXPECT_FALSE(ui.acceptsTap(screen)) << static_cast<int>(screen);
    }
    for (size_t frame = 1; frame <= 7; ++frame) {
        frames(1);
        EXPECT_EQ(built(), firstBuilt(frame)) << "frame " << frame;
    }
    // Last, the texts of the services' overlays (none in this process's recording services).
    EXPECT_TRUE(ui.hasWaitingScreens());
    frames(1);
    EXPECT_FALSE(ui.hasWaitingScreens());
}

TEST_F(LaterScreens, StandAsTheyWouldHaveStoodBuiltWithTheSetUp) {
    // The first launch shows the tutorial's prompt (drawn at the skin menu's z-order) and
    // builds the powers after the menus: ties the later screens must keep their place in.
    boot(true);
    frames(30);
    const std::vector<std::string> together = drawOrder(*scene);

    uninstall();
    install(platform, "giant-guard-test-later-" + std::to_string(::getpid()), 1234);
    session = {};
    boot(false);
    frames(30);
    EXPECT_FALSE(game->getUIManager()->hasWaitingScreens());
    const std::vector<std::string> later = drawOrder(*scene);
    ASSERT_EQ(later.size(), together.size());
    for (size_t i = 0; i < later.size(); ++i) {
        ASSERT_EQ(later[i], together[i]) << "node " << i << " of the tree in draw order";
    }
}

TEST_F(LaterScreens, TheSetUpAndTheLaterScreensDecodeNoPictureInAFrame) {
    // Only the splash reads its pictures on the spot; everything after it was requested with
    // the sheets and decoded beside them.
    createScene();
    ASSERT_NE(game, nullptr);
    const size_t beforeSetUp = TextureCache::getInstance().getSynchronousDecodeCount();
    waitForSetUp(false);
    frames(30);
    ASSERT_FALSE(game->getUIManager()->hasWaitingScreens());
    EXPECT_EQ(TextureCache::getInstance().getSynchronousDecodeCount(), beforeSetUp);
}

TEST_F(LaterScreens, TheBackKeyInTheMenusFirstFrameShowsTheQuitNotice) {
    boot(false);
    backKey();
    const Node* quit = game->getUIManager()->pauseMenu().quitNotice();
    ASSERT_NE(quit, nullptr);
    EXPECT_EQ(game->getChildByName("QuitPopUp"), quit);
    const Vec2 o = Director::getInstance().getVisibleOrigin();
    const Size v = Director::getInstance().getVisibleSize();
    EXPECT_NEAR(quit->getPositionY(), o.y + v.height / 6, 0.5f);
    // The frames carry on with the screens still waiting.
    frames(7);
    EXPECT_EQ(built(), firstBuilt(7));
}

TEST_F(LaterScreens, AHeroGivenBeforeTheSkinMenuIsBuiltMarksItsPartsNew) {
    boot(false);
    Wallet::getInstance().giveItem("Samurai_id", 1);
    const SkinMenu& skins = std::as_const(*game->getUIManager()).skinMenu();
    ASSERT_NE(skins.skinMenuTabs, nullptr);
    for (const char* tab : {"hands", "heads", "pants", "tshirts"}) {
        const Node* item = skins.skinMenuTabs->getChildByName(tab);
        ASSERT_NE(item, nullptr) << tab;
        ASSERT_NE(item->getChildByName("bage"), nullptr) << tab;
        EXPECT_EQ(item->getChildByName("bage")->getOpacity(), 255) << tab;
    }
    EXPECT_EQ(skins.newHands, std::vector<std::string>{"Samurai"});
}
