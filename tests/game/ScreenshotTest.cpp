#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <set>

#include "GameHarness.h"
#include "PictureProbe.h"
#include "engine/platform/gfx/Graphics.h"
#include "engine/platform/gfx/ImageCodec.h"

using namespace engine;

using picture::worldBox;

class Screenshot : public GameScenario, protected PictureProbe {};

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
    // Its towers stand low behind the giant, their feet under the grass: a small share of the
    // box, but drawn.
    EXPECT_GT(drawnShare(*skyline), 0.04);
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
        const bool behind = std::any_of(panels.begin(), panels.end(),
                                        [&](const Rect& p) { return p.intersectsRect(box); });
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
    const std::string command = std::string("\"") + GG_GAME_BINARY +
                                "\" --headless --seed 7 --frames 90 --data-dir \"" +
                                dataDir.string() + "\" --screenshot \"" + shot + "\" > \"" +
                                (dataDir / "log.txt").string() + "\" 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    const auto image = gfx::decodeImageFile(shot);
    ASSERT_TRUE(image.has_value());
    EXPECT_EQ(image->width, 768);
    EXPECT_EQ(image->height, 1024);
    // Not a blank frame: many distinct colours.
    std::set<uint32_t> colours;
    for (size_t i = 0; i + 3 < image->rgba.size(); i += 4 * 97) {
        colours.insert(static_cast<uint32_t>(image->rgba[i]) << 16 | image->rgba[i + 1] << 8 |
                       image->rgba[i + 2]);
    }
    EXPECT_GT(colours.size(), 50u);
    EXPECT_TRUE(std::filesystem::exists(dataDir / "save.db"));
}
