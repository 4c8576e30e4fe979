// What the player sees of a run: rocks with their trails, shots as bands with their trails,
// drawn where the scene says they are. GG_PICTURE_DIR=dir keeps the frames as PNG files.
#include <cstdlib>

#include "GameHarness.h"
#include "PictureProbe.h"
#include "engine/platform/gfx/Graphics.h"
#include "engine/render/DrawContext.h"
#include "engine/render/ParticleSystem.h"
#include "game/Playfield.h"
#include "ui/UIManager.h"

using namespace engine;
using picture::worldBox;

struct Window {
    int width, height;
};

class RunPicture : public GameScenario,
                   protected PictureProbe,
                   public ::testing::WithParamInterface<Window> {};

TEST_P(RunPicture, RocksAndShotsAreDrawnWithTheirTrails) {
    const Window window = GetParam();
    openWindow(window.width, window.height);
    ASSERT_NE(graphics, nullptr);
    Director::getInstance().setDisplayStats(false);
    skipTutorial();
    boot();
    frames(40);
    game->startGame();
    Playfield& field = game->getPlayfield();
    // Two rocks coming down and, below them, one blue and one red shot on their way up.
    field.createMeteorit(5);
    field.createMeteorit(5);
    seconds(1.6f);
    tap(300, 1000);
    seconds(0.1f);
    tap(1200, 1000);
    seconds(0.8f);
    keepPicture("GG_PICTURE_DIR", "run-" + std::to_string(window.width) + "x" +
                                      std::to_string(window.height) + ".png");
    const Vec2 origin = game->getVisibleOrigin();
    const Size visible = game->getVisibleSize();

    ASSERT_FALSE(field.getMeteorits().empty());
    for (const auto& rock : field.getMeteorits()) {
        const Rect box = worldBox(*rock);
        if (box.getMaxY() > origin.y + visible.height || box.getMinY() < 300 ||
            box.getMinX() < origin.x || box.getMaxX() > origin.x + visible.width) {
            continue;  // not wholly on screen
        }
        EXPECT_GT(drawnShare(*rock, box), 0.3) << rock->getName() << " is drawn";
        // The trail shows above the rock it follows down.
        Node* trail = rock->getChildByName("paritcles");
        ASSERT_NE(trail, nullptr);
        const Rect above{box.getMinX() - 20, box.getMidY(), box.size.width + 40, box.size.height};
        EXPECT_GT(drawnShare(*trail, above), 0.02) << rock->getName() << "'s trail is seen";
    }
    ASSERT_EQ(field.getShotCount(), 2u);
    for (const auto& shot : field.getShots()) {
        const Rect band = worldBox(*shot);
        EXPECT_GT(band.size.width, visible.width)
            << "shot " << shot->getName() << " widened into a band";
        const Rect onScreen{origin.x, band.getMinY(), visible.width, band.size.height};
        EXPECT_GT(drawnShare(*shot, onScreen), 0.2) << "shot " << shot->getName() << " is drawn";
        // Its trail: particles left below the band as it rises.
        Node* trail = game->getParticleBatch()->getChildByName(shot->getName());
        ASSERT_NE(trail, nullptr);
        const Rect below{origin.x, band.getMinY() - 300, visible.width, 300};
        EXPECT_GT(drawnShare(*trail, below), 0.01)
            << "shot " << shot->getName() << "'s trail is seen";
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, RunPicture,
                         ::testing::Values(Window{768, 1024}, Window{600, 1066},
                                           Window{1024, 1366}),
                         [](const ::testing::TestParamInfo<Window>& shape) {
                             return std::to_string(shape.param.width) + "x" +
                                    std::to_string(shape.param.height);
                         });
