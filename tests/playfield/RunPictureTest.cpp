// What the player sees of a run: rocks with their trails, shots as bands with their trails,
// drawn where the scene says they are. GG_PICTURE_DIR=dir keeps the frames as PNG files.
#include <cstdlib>

#include "GameHarness.h"
#include "engine/platform/gfx/Graphics.h"
#include "engine/render/DrawContext.h"
#include "engine/render/ParticleSystem.h"
#include "game/Playfield.h"
#include "ui/UIManager.h"

using namespace engine;

namespace {

// Share of pixels inside `box` (design points) that differ between two frames.
double changedShare(const Image& a, const Image& b, const Rect& box) {
    const Director& d = Director::getInstance();
    const Vec2 topLeft = d.designToFrame({box.getMinX(), box.getMaxY()});
    const Vec2 bottomRight = d.designToFrame({box.getMaxX(), box.getMinY()});
    const int x0 = std::max(0, static_cast<int>(topLeft.x)),
              y0 = std::max(0, static_cast<int>(topLeft.y));
    const int x1 = std::min(a.width, static_cast<int>(bottomRight.x));
    const int y1 = std::min(a.height, static_cast<int>(bottomRight.y));
    int changed = 0, total = 0;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const size_t i =
                (static_cast<size_t>(y) * static_cast<size_t>(a.width) + static_cast<size_t>(x)) *
                4;
            int diff = 0;
            for (int c = 0; c < 3; ++c) {
                diff += std::abs(static_cast<int>(a.rgba[i + c]) - static_cast<int>(b.rgba[i + c]));
            }
            changed += diff > 24 ? 1 : 0;
            ++total;
        }
    }
    return total ? static_cast<double>(changed) / total : 0;
}

Rect worldBox(const Node& node) {
    const Size s = node.getContentSize();
    return node.getNodeToWorldTransform().applyToRect({0, 0, s.width, s.height});
}

}  // namespace

struct Window {
    int width, height;
};

class RunPicture : public GameScenario, public ::testing::WithParamInterface<Window> {
protected:
    Image frame() {
        graphics->renderFrame();
        Image image;
        EXPECT_TRUE(graphics->readPixels(image));
        return image;
    }
    // The share of `box` that changes when `node` is hidden.
    double drawnShare(Node& node, const Rect& box) {
        const Image with = frame();
        node.setVisible(false);
        const Image without = frame();
        node.setVisible(true);
        return changedShare(with, without, box);
    }
    void keep(const std::string& name) {
        if (const char* dir = std::getenv("GG_PICTURE_DIR")) {
            graphics->renderFrame();
            graphics->writePng(std::string(dir) + "/" + name);
        }
    }
    std::unique_ptr<Graphics> graphics;
};

TEST_P(RunPicture, RocksAndShotsAreDrawnWithTheirTrails) {
    const Window window = GetParam();
    Director::getInstance().setFrameSize(
        {static_cast<float>(window.width), static_cast<float>(window.height)});
    graphics = Graphics::createHeadless(window.width, window.height);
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
    keep("run-" + std::to_string(window.width) + "x" + std::to_string(window.height) + ".png");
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
