#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <set>

#include "GameHarness.h"
#include "engine/platform/gfx/Graphics.h"
#include "engine/platform/gfx/ImageCodec.h"

using namespace engine;

namespace {

// Share of pixels inside `box` (design points) that differ between two frames.
double changedShare(const Image& a, const Image& b, const Rect& box) {
    const Director& d = Director::getInstance();
    const Vec2 topLeft = d.designToFrame({box.getMinX(), box.getMaxY()});
    const Vec2 bottomRight = d.designToFrame({box.getMaxX(), box.getMinY()});
    const int x0 = std::max(0, static_cast<int>(topLeft.x)), y0 = std::max(0, static_cast<int>(topLeft.y));
    const int x1 = std::min(a.width, static_cast<int>(bottomRight.x)), y1 = std::min(a.height, static_cast<int>(bottomRight.y));
    int changed = 0, total = 0;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(a.width) + static_cast<size_t>(x)) * 4;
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

class Screenshot : public GameScenario {
protected:
    Image frame() {
        graphics->renderFrame();
        Image image;
        EXPECT_TRUE(graphics->readPixels(image));
        return image;
    }
    // The share of `node`'s on-screen box that changes when the node is hidden.
    double drawnShare(Node& node) {
        const Image with = frame();
        node.setVisible(false);
        const Image without = frame();
        node.setVisible(true);
        return changedShare(with, without, worldBox(node));
    }
    std::unique_ptr<Graphics> graphics;
};

TEST_F(Screenshot, MainElementsAreDrawnWhereTheSceneSaysTheyAre) {
    graphics = Graphics::createHeadless(768, 1024);
    ASSERT_NE(graphics, nullptr);
    boot();
    seconds(1);
    Hero& basic = *game->getHeroes()[10];
    // The selected hero in the middle, low and large.
    const Rect hero = worldBox(*basic.getBody());
    EXPECT_NEAR(hero.getMidX(), 768, 1);
    EXPECT_GT(hero.size.height, 400);
    EXPECT_GT(drawnShare(*basic.getBody()), 0.3);
    // Its neighbours half a screen to each side, smaller.
    Node* left = game->getChildByTag(109);
    ASSERT_NE(left, nullptr);
    EXPECT_NEAR(worldBox(*left).getMidX(), 0, 200);
    EXPECT_GT(drawnShare(*left), 0.1);
    // The skyline along the bottom.
    Node* skyline = game->getChildByName("backCity");
    const Rect city = worldBox(*skyline);
    EXPECT_NEAR(city.getMinY(), 0, 1);
    EXPECT_GT(city.size.width, 1400);
    EXPECT_GT(drawnShare(*skyline), 0.2);
    // Clouds that are on screen, and not behind the menu's panels, are drawn.
    std::vector<Rect> panels;
    for (const char* name : {"tape", "title", "TutorialCloud", "mainMenuBestscore", "scoreText"}) {
        if (Node* panel = game->getChildByName(name)) {
            panels.push_back(worldBox(*panel));
        }
    }
    int seen = 0;
    for (const auto& cloud : game->getClouds()) {
        const Rect box = worldBox(*cloud);
        const bool behind = std::any_of(panels.begin(), panels.end(), [&](const Rect& p) { return p.intersectsRect(box); });
        if (box.getMinX() > 0 && box.getMaxX() < 1536 && !behind) {
            EXPECT_GT(drawnShare(*cloud), 0.1);
            ++seen;
        }
    }
    EXPECT_GT(seen, 0) << "no cloud in the open sky to look at";
}

TEST_F(Screenshot, TheGameWritesAHeadlessScreenshot) {
    const std::string shot = (dataDir / "shot.png").string();
    std::filesystem::create_directories(dataDir);
    const std::string command = std::string("\"") + GG_GAME_BINARY + "\" --headless --seed 7 --frames 90 --data-dir \"" +
                                dataDir.string() + "\" --screenshot \"" + shot + "\" > \"" + (dataDir / "log.txt").string() +
                                "\" 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    const auto image = gfx::decodeImageFile(shot);
    ASSERT_TRUE(image.has_value());
    EXPECT_EQ(image->width, 768);
    EXPECT_EQ(image->height, 1024);
    // Not a blank frame: many distinct colours.
    std::set<uint32_t> colours;
    for (size_t i = 0; i + 3 < image->rgba.size(); i += 4 * 97) {
        colours.insert(static_cast<uint32_t>(image->rgba[i]) << 16 | image->rgba[i + 1] << 8 | image->rgba[i + 2]);
    }
    EXPECT_GT(colours.size(), 50u);
    EXPECT_TRUE(std::filesystem::exists(dataDir / "save.db"));
}
