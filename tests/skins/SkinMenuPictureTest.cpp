// What the player sees of the skin menu, rendered headless: the tabs in view, each line's
// tiles with their part drawn inside the tile, at two window shapes. With GG_SHOT_DIR set the
// frames are also written there as PNG files, to look at.
#include <cstdlib>

#include "GameHarness.h"
#include "PictureProbe.h"
#include "engine/platform/gfx/Graphics.h"
#include "engine/platform/gfx/ImageCodec.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/MenuItem.h"
#include "engine/widgets/ScrollView.h"
#include "progress/Roster.h"
#include "ui/SkinMenu.h"
#include "ui/UIManager.h"

using namespace engine;
using picture::worldBox;

namespace {

struct Shape {
    int width, height;
};

}  // namespace

class SkinMenuPicture : public GameScenario,
                        protected PictureProbe,
                        public ::testing::WithParamInterface<Shape> {
protected:
    // The items and the setting are stored before boot(), so the game finds them in place when it
    // starts. Owning the whole roster fills every parts line, which lets one pass check all the
    // tiles.
    void bootOwningEveryHero() {
        openWindow(GetParam().width, GetParam().height);
        ASSERT_NE(graphics, nullptr);
        skipTutorial();
        for (int index = 0; index < kRosterSize; ++index) {
            Wallet::getInstance().giveItem(rosterItemId(index), 1);
        }
        settings->setInt("ScrollerPosition", 10);
        boot();
        frames(40);
        // Bane was just bought: his head is new.
        ui().skinMenu().newHeads = {"Bane"};
        menu().tabs[2]->getChildByName("bage")->setOpacity(255);
    }
    void shoot(const std::string& name) {
        // The window size is part of the name, as in skins-768x1024-menu.png, so the two shapes do
        // not overwrite each other's pictures.
        keepPicture("GG_SHOT_DIR", "skins-" + std::to_string(GetParam().width) + "x" +
                                       std::to_string(GetParam().height) + "-" + name + ".png");
    }
    UIManager& ui() const { return *game->getUIManager(); }
    SkinMenu& menu() const { return ui().skinMenu(); }
    // Taps the centre of the node's box in world coordinates, so the press goes through the game's
    // input and needs the node to be where it is drawn.
    void tapAt(const Node& node) {
        const Rect box = worldBox(node);
        tap(box.getMidX(), box.getMidY());
    }
};

TEST_P(SkinMenuPicture, EveryLineShowsItsPartsInsideTheirTiles) {
    bootOwningEveryHero();
    ui().skinMenu().menuSkinsCallback(nullptr);
    // Gives the menu time to finish opening, since the boxes below are measured at their final
    // places.
    seconds(0.6f);
    ASSERT_TRUE(ui().skinMenuOpen);
    shoot("menu");
    const Rect screen{Director::getInstance().getVisibleOrigin(),
                      Director::getInstance().getVisibleSize()};
    for (MenuItem* tab : menu().tabs) {
        const Rect box = worldBox(*tab);
        // The slack of one unit allows for rounding when the layout is scaled to the window.
        EXPECT_GE(box.getMinX(), screen.getMinX() - 1) << tab->getName();
        EXPECT_LE(box.getMaxX(), screen.getMaxX() + 1) << tab->getName();
        EXPECT_GE(box.getMinY(), screen.getMinY() - 1) << tab->getName();
    }
    for (Node* item : {static_cast<Node*>(menu().dice), static_cast<Node*>(menu().fullBack)}) {
        // These two need only overlap the screen, but more than a fifth of their box must really
        // be drawn.
        EXPECT_TRUE(screen.intersectsRect(worldBox(*item))) << item->getName();
        EXPECT_GT(drawnShare(*item, worldBox(*item)), 0.2) << item->getName();
    }

    // The order must match the category tags, since the same number picks the name, the tab and
    // the back button. Tag 1, the hands, also has its own size limit below.
    const char* names[] = {"accessories", "hands", "heads", "pants", "body"};
    for (int tag = 0; tag < kSkinCategoryCount; ++tag) {
        tapAt(*menu().tabs[static_cast<size_t>(tag)]);
        seconds(0.4f);
        // Stops the test at once if another line is open, since everything after it would measure
        // the wrong tiles.
        ASSERT_EQ(ui().skinMenu().openPartsLine, tag);
        shoot(names[tag]);
        const Rect view = worldBox(*ui().skinMenu().partsLine);
        for (const NodePtr& child : ui().skinMenu().partsLine->getInnerContainer()->getChildren()) {
            auto* tile = dynamic_cast<Button*>(child.get());
            ASSERT_NE(tile, nullptr);
            const Rect tileBox = worldBox(*tile);
            const std::string what = std::string(names[tag]) + " " + tile->getName();
            Node* icon = tile->getChildByTag(kTileIconTag);
            ASSERT_NE(icon, nullptr) << what;
            const Rect iconBox = worldBox(*icon);
            // Large enough to recognise (a hand is half of its pair), and inside its tile: the
            // tallest parts (a wizard's hat) stand out by an eighth of the tile at most.
            const float share = tag == 1 ? 0.07f : 0.15f;
            EXPECT_GT(iconBox.size.width * iconBox.size.height,
                      share * tileBox.size.width * tileBox.size.height)
                << what;
            // On a tile 100 units wide the icon may stand out by 12.5 on each side. The tile's
            // width sets the allowance for the vertical edges as well.
            const float slack = 0.125f * tileBox.size.width;
            EXPECT_GE(iconBox.getMinX(), tileBox.getMinX() - slack) << what;
            EXPECT_LE(iconBox.getMaxX(), tileBox.getMaxX() + slack) << what;
            EXPECT_GE(iconBox.getMinY(), tileBox.getMinY() - slack) << what;
            EXPECT_LE(iconBox.getMaxY(), tileBox.getMaxY() + slack) << what;
            // Tiles that reach past the right edge of the line are scrolled out or cut off, so
            // only their layout is checked and not their pixels.
            if (tileBox.getMaxX() <= view.getMaxX()) {  // in view: drawn
                EXPECT_GE(tileBox.getMinY(), screen.getMinY() - 0.1f * tileBox.size.height) << what;
                EXPECT_GT(drawnShare(*icon, iconBox), 0.15) << what;
            }
        }
        // A tile dresses the custom hero in the middle at once.
        Node* inner = ui().skinMenu().partsLine->getInnerContainer();
        // The second tile is the one tapped, so a line with fewer than two is passed over.
        if (inner->getChildrenCount() > 1) {
            tapAt(*inner->getChildren()[1]);
            frames(1);
            shoot(std::string(names[tag]) + "-dressed");
        }
        // Returns to the row of tabs, which the next round needs in order to tap its own tab.
        tapAt(*menu().backs[static_cast<size_t>(tag)]);
        seconds(0.4f);
    }
    // From here on the frames are only kept as pictures to look at, and no expectation is made
    // about them.
    tapAt(*menu().dice);
    seconds(0.6f);
    shoot("dice");
    backKey();
    seconds(0.6f);
    shoot("closed");
}

// The shapes differ in proportion, about 0.75 and 0.56 wide to high, so the layout is checked in a
// broad and in a narrow window.
INSTANTIATE_TEST_SUITE_P(WindowShapes, SkinMenuPicture,
                         ::testing::Values(Shape{768, 1024}, Shape{600, 1066}),
                         [](const auto& param) {
                             // Names each run after its size, such as 768x1024. GoogleTest accepts
                             // only letters, digits and underscores here, hence the plain x.
                             return std::to_string(param.param.width) + "x" +
                                    std::to_string(param.param.height);
                         });
