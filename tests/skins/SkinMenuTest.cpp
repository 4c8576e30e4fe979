// The skin menu on the real game: opening and closing, the parts lines, the tiles and the dice
// dressing the custom hero, the "New" badges, the back key and the outfit after a restart.
#include <algorithm>

#include "GameHarness.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/MenuItem.h"
#include "engine/widgets/ScrollView.h"
#include "hero/CustomHero.h"
#include "progress/Roster.h"
#include "progress/Storage.h"
#include "ui/MainMenu.h"
#include "ui/SkinMenu.h"
#include "ui/UIManager.h"

using namespace engine;

namespace {

// The tags of the parts lines. They index menu().tabs and menu().backs and are compared with
// openPartsLine, which is -1 while no line is up, so their order must stay the order of the menu's
// own tabs.
constexpr int kAccessories = 0, kHands = 1, kHeads = 2, kPants = 3, kBody = 4;

// Reads the saved outfit straight from the settings, past the hero, in Outfit's field order: body,
// head, hands, pants, accessory. So Outfit{11, 12, 11, 11, 11} means head 12 and everything else
// from 11. A key that was never written reads as -1.
Outfit storedKeys(SettingsStore& s) {
    return {s.getInt("FreakBody", -1), s.getInt("FreakHead", -1), s.getInt("FreakHands", -1),
            s.getInt("FreakPants", -1), s.getInt("FreakAccessory", -1)};
}

}  // namespace

// Plays the menu through screen taps, keys and elapsed time. The accessors go through `game` on
// each call and keep nothing, so they stay right after the hero list grows or the game is launched
// again. Positions are in a space 1536 wide, with its middle at 768.
class SkinMenuScenario : public GameScenario {
protected:
    UIManager& ui() const { return *game->getUIManager(); }
    SkinMenu& menu() const { return ui().skinMenu(); }
    std::vector<std::shared_ptr<Hero>>& heroes() const { return game->getHeroes(); }
    // Slot 10 is the custom hero only once one exists. Before the first tile tap or dice throw,
    // and without freakIsUsed in the save, Basic stands there.
    Hero& custom() const { return *heroes()[10]; }
    // Tabs and tiles are as tall as each other; at 768 x 1024 the tabs are drawn unscaled.
    float tabHeight() const { return menu().tabs[0]->getContentSize().height; }

    // Takes roster indices, not slots in heroes(). The two differ by one from 10 upwards once the
    // custom hero is in the list: roster 11 then stands in slot 12.
    void own(std::initializer_list<int> indices) {
        for (const int index : indices) {
            Wallet::getInstance().giveItem(rosterItemId(index), 1);
        }
    }

    // The selection is written before boot() so that the game starts on it. `slot` counts the
    // custom hero when the save already has one. The 40 frames let the start settle before the
    // first tap.
    void bootAt(int slot) {
        skipTutorial();
        settings->setInt("ScrollerPosition", slot);
        boot();
        frames(40);
    }

    // The main menu's skins button.
    void openMenu() {
        MenuItem* skins = ui().mainMenu().mainMenu
                              ? ui().mainMenu().mainMenu->getChildByName<MenuItem>("skins")
                              : nullptr;
        // Calls the button's callback instead of tapping it, and passes null when there is no main
        // menu or no such button. The wait after it covers the slide of the tabs.
        ui().skinMenu().menuSkinsCallback(skins);
        seconds(0.6f);
        // A failed ASSERT leaves only this helper, not the test that called it. The same goes for
        // the other helpers, which is also why they return void.
        ASSERT_TRUE(ui().skinMenuOpen);
    }

    // Half the content size is the centre in the node's own coordinates. The conversion then
    // applies its parents, so the point is also right for a tile inside a scrolled container.
    static Vec2 centreOf(const Node& node) {
        const Size size = node.getContentSize();
        return node.convertToWorldSpace({0.5f * size.width, 0.5f * size.height});
    }
    // The tap goes to a point on the screen, not to the node, so the node must already have slid
    // into view. That is why the helpers below wait after each step.
    void tapNode(const Node& node) {
        const Vec2 at = centreOf(node);
        tap(at.x, at.y);
    }

    // Needs the menu open and no line up, because the tabs leave the view while a line is shown.
    // The wait covers the slide, after which both the tag and the scroll view are checked.
    void openLine(int tag) {
        tapNode(*menu().tabs[static_cast<size_t>(tag)]);
        seconds(0.4f);
        ASSERT_EQ(ui().skinMenu().openPartsLine, tag);
        ASSERT_NE(ui().skinMenu().partsLine, nullptr);
    }
    // Taps the arrow that belongs to this line. The state is back at -1 after this wait, but the
    // tests that count scroll views wait longer before they count.
    void closeLine(int tag) {
        tapNode(*menu().backs[static_cast<size_t>(tag)]);
        seconds(0.4f);
        ASSERT_EQ(ui().skinMenu().openPartsLine, -1);
    }

    // Tiles of the open line from left to right. They are sorted by x so that the indices in the
    // tests do not hang on the order of the children, and children that are not buttons are
    // skipped. Call it only while a line is up, since partsLine is used unchecked.
    std::vector<Button*> tiles() const {
        std::vector<Button*> out;
        for (const NodePtr& child : ui().skinMenu().partsLine->getInnerContainer()->getChildren()) {
            if (auto* tile = dynamic_cast<Button*>(child.get())) {
                out.push_back(tile);
            }
        }
        std::sort(out.begin(), out.end(), [](const Button* a, const Button* b) {
            return a->getPositionX() < b->getPositionX();
        });
        return out;
    }
    std::vector<std::string> tileNames() const {
        std::vector<std::string> names;
        for (const Button* tile : tiles()) {
            names.push_back(tile->getName());
        }
        return names;
    }
    // Looks the tile up afresh and taps its centre without scrolling to it, so it has to be in
    // view. One frame is enough for the outfit to change. A missing tile fails the test instead of
    // passing unnoticed.
    void tapTile(const std::string& name) {
        for (Button* tile : tiles()) {
            if (tile->getName() == name) {
                tapNode(*tile);
                frames(1);
                return;
            }
        }
        FAIL() << "no tile " << name;
    }
    // This tile is known by its tag, kNoAccessory, and not by a name as the others are.
    void tapNoAccessoryTile() {
        for (Button* tile : tiles()) {
            if (tile->getTag() == kNoAccessory) {
                tapNode(*tile);
                frames(1);
                return;
            }
        }
        FAIL() << "no no-accessory tile";
    }

    // Counts only direct children of the game layer. Zero shows that a closed line's view was
    // really taken away, and one that no second line was stacked on the first.
    int scrollViewsOnTheLayer() const {
        return static_cast<int>(std::count_if(
            game->getChildren().begin(), game->getChildren().end(),
            [](const NodePtr& n) { return dynamic_cast<ScrollView*>(n.get()) != nullptr; }));
    }

    // A second launch on the same save.
    void restart() {
        // Unlike bootAt() this writes no selection, so the game comes up with whatever the last
        // session stored. Tests fetch the heroes again afterwards instead of keeping earlier
        // pointers.
        relaunch();
        boot();
        frames(40);
    }
};

// ===== opening and closing =====

TEST_F(SkinMenuScenario, OpeningSlidesTheTabsUpAndTheArrowBackClosesIt) {
    bootAt(10);
    for (const MenuItem* tab : menu().tabs) {
        EXPECT_LT(tab->getPositionY(), 0) << tab->getName();
    }
    // Drops what the start reported, so the screen events checked below can only come from opening
    // the menu.
    platform.clear();
    openMenu();
    // An open tab sits half its height above zero and a closed one half its height below, a travel
    // of one full height. Across, the centres run from 153.5 to 1381.5, so five tabs of 307 fill
    // 1535 of the 1536.
    for (int tag = 0; tag < 5; ++tag) {
        const MenuItem& tab = *menu().tabs[static_cast<size_t>(tag)];
        EXPECT_NEAR(tab.getPositionY(), 0.5f * tabHeight(), 0.5f) << tab.getName();
        EXPECT_NEAR(tab.getPositionX(), (tag + 0.5f) * 307, 0.5f) << tab.getName();
    }
    // The dice ends at 1536 + 200 - 360 = 1376, inside the right edge.
    EXPECT_NEAR(menu().dice->getPositionX(), 1536 + 200 - 1.8f * 200, 0.5f);
    EXPECT_GT(menu().fullBack->getPositionX(), 0);
    EXPECT_TRUE(platform.contains("gaSetScreenName(SkinMenu)"));
    EXPECT_TRUE(platform.contains("flurryLogEvent(SkinMenu)"));
    EXPECT_TRUE(platform.contains("gameAnalyticsLogEvent(Screen:SkinMenu)"));
    // The selected hero stands in the middle, raised.
    EXPECT_NEAR(heroes()[10]->getPositionHeroY(), 500, 0.5f);

    tapNode(*menu().fullBack);
    seconds(0.6f);
    EXPECT_FALSE(ui().skinMenuOpen);
    for (const MenuItem* tab : menu().tabs) {
        EXPECT_NEAR(tab->getPositionY(), -0.5f * tabHeight(), 0.5f) << tab->getName();
    }
    EXPECT_LT(menu().fullBack->getPositionX(), 0);
    EXPECT_NEAR(heroes()[10]->getPositionHeroY(), 375, 0.5f);
}

// Slot 3 is a star hero and nothing was given to the player, so the callback must do nothing. A
// coin hero that is not owned is treated differently: there the menu opens and starts from Basic.
TEST_F(SkinMenuScenario, AStarHeroNotOwnedKeepsTheMenuShut) {
    bootAt(3);
    ui().skinMenu().menuSkinsCallback(nullptr);
    seconds(0.6f);
    EXPECT_FALSE(ui().skinMenuOpen);
}

TEST_F(SkinMenuScenario, EachLineReportsItsScreenAndOpensOneAtATime) {
    bootAt(10);
    openMenu();
    // Listed in the order of the tags, since the loop uses the tag as the index.
    const char* screens[] = {"SkinAccessories", "SkinHands", "SkinHead", "SkinPants", "SkinBody"};
    for (int tag = 0; tag < 5; ++tag) {
        // Cleared on each round, or a report from an earlier line could satisfy the check.
        platform.clear();
        openLine(tag);
        EXPECT_TRUE(platform.contains(std::string("gaSetScreenName(") + screens[tag] + ")"));
        EXPECT_TRUE(platform.contains(std::string("flurryLogEvent(") + screens[tag] + ")"));
        EXPECT_TRUE(
            platform.contains(std::string("gameAnalyticsLogEvent(Screen:") + screens[tag] + ")"));
        // The tabs are out of view while the line is up.
        EXPECT_LT(menu().tabs[0]->getPositionY(), 0);
        closeLine(tag);
        EXPECT_NEAR(menu().tabs[0]->getPositionY(), 0.5f * tabHeight(), 0.5f);
    }
    seconds(0.5f);
    EXPECT_EQ(scrollViewsOnTheLayer(), 0);
}

TEST_F(SkinMenuScenario, ASecondTabTapWhileTheLineSlidesInIsIgnored) {
    bootAt(10);
    openMenu();
    tapNode(*menu().tabs[kHeads]);
    // After three frames the first line is still on its way in, which is the moment when a second
    // one could slip through.
    frames(3);
    tapNode(*menu().tabs[kHands]);
    // The tap above may miss a tab that is already moving. Calling the callback directly makes
    // sure the menu itself turns the second request down.
    ui().skinMenu().skinCallback(menu().tabs[kPants]);
    seconds(0.4f);
    EXPECT_EQ(ui().skinMenu().openPartsLine, kHeads);
    EXPECT_EQ(scrollViewsOnTheLayer(), 1);
    closeLine(kHeads);
    seconds(0.5f);
    // Raised once, lowered once: the tabs are back in view.
    EXPECT_NEAR(menu().tabs[0]->getPositionY(), 0.5f * tabHeight(), 0.5f);
    EXPECT_EQ(scrollViewsOnTheLayer(), 0);
}

// The back key peels off one level at a time: the first press brings the tabs back with the menu
// still open, the second closes the menu.
TEST_F(SkinMenuScenario, BackKeyClosesTheLineThenTheMenu) {
    bootAt(10);
    openMenu();
    openLine(kPants);
    backKey();
    seconds(0.4f);
    EXPECT_EQ(ui().skinMenu().openPartsLine, -1);
    EXPECT_TRUE(ui().skinMenuOpen);
    EXPECT_NEAR(menu().tabs[0]->getPositionY(), 0.5f * tabHeight(), 0.5f);
    backKey();
    seconds(0.6f);
    EXPECT_FALSE(ui().skinMenuOpen);
    EXPECT_NEAR(menu().tabs[0]->getPositionY(), -0.5f * tabHeight(), 0.5f);
    EXPECT_EQ(scrollViewsOnTheLayer(), 0);
}

TEST_F(SkinMenuScenario, ATapOnTheBackgroundClosesTheLineAndTheMenu) {
    bootAt(10);
    openMenu();
    openLine(kHands);
    // One tap on the background ends both levels, where the back key needs two presses.
    tap(768, 1300);
    seconds(0.6f);
    EXPECT_EQ(ui().skinMenu().openPartsLine, -1);
    EXPECT_FALSE(ui().skinMenuOpen);
    EXPECT_NEAR(menu().tabs[0]->getPositionY(), -0.5f * tabHeight(), 0.5f);
    EXPECT_EQ(scrollViewsOnTheLayer(), 0);
}

// ===== the lines =====

TEST_F(SkinMenuScenario, OnlyBasicOwnedGivesOneBodyTileEachAndOnlyTheNoAccessoryTile) {
    bootAt(10);
    openMenu();
    // Basic can be used without being given by own(). The accessory line is left out of this loop
    // because Basic lends no accessory and that line holds a different tile.
    for (const int tag : {kHands, kHeads, kPants, kBody}) {
        openLine(tag);
        EXPECT_EQ(tileNames(), std::vector<std::string>{"Basic"}) << tag;
        // A short line is as wide as the view.
        EXPECT_FLOAT_EQ(ui().skinMenu().partsLine->getInnerContainerSize().width, 1536 - 307)
            << tag;
        closeLine(tag);
    }
    openLine(kAccessories);
    ASSERT_EQ(tiles().size(), 1u);
    EXPECT_EQ(tiles()[0]->getTag(), kNoAccessory);
    // The odd spelling is the node's name in the game, as are "acsessrize" and "bage" below. The
    // lookup is by exact name, so a corrected spelling here would find nothing.
    EXPECT_NE(tiles()[0]->getChildByName("noAcsessrize"), nullptr);
}

TEST_F(SkinMenuScenario, SamuraiLendsOnlyItsAccessory) {
    own({0});
    bootAt(10);
    openMenu();
    openLine(kAccessories);
    ASSERT_EQ(tiles().size(), 2u);
    // The no-accessory tile comes after the accessories, at the right end of the line.
    EXPECT_EQ(tiles()[0]->getName(), "Samurai");
    EXPECT_EQ(tiles()[1]->getTag(), kNoAccessory);
    const Node* icon = tiles()[0]->getChildByTag(10);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->getName(), "acsessrize");
    EXPECT_FLOAT_EQ(icon->getScale(), 0.6f);
    closeLine(kAccessories);
    // Owning Samurai adds a tile to the accessory line only; the heads still offer Basic alone.
    openLine(kHeads);
    EXPECT_EQ(tileNames(), std::vector<std::string>{"Basic"});
}

TEST_F(SkinMenuScenario, HandTilesShowBothHandsAndLinesScrollWithTheFinger) {
    own({11, 12, 13, 14, 15, 16, 17});
    bootAt(10);
    openMenu();
    openLine(kHands);
    // The seven heroes given above and Basic, which needs no purchase.
    ASSERT_EQ(tiles().size(), 8u);
    const Button& basic = *tiles()[0];
    EXPECT_NE(basic.getChildByName("hand"), nullptr);
    // A button's children include the pictures for its normal, pressed and disabled states.
    // Leaving these out counts the icons alone, which a lookup by the name "hand" could not do, as
    // it returns a single node.
    const auto icons = std::count_if(
        basic.getChildren().begin(), basic.getChildren().end(), [&](const NodePtr& n) {
            return n.get() != basic.getNormalPicture() && n.get() != basic.getPressedPicture() &&
                   n.get() != basic.getDisabledPicture();
        });
    EXPECT_EQ(icons, 2);  // the left and the right hand
    // With eight tiles the width comes from the tiles and no longer from the view, as it does for
    // a short line.
    EXPECT_FLOAT_EQ(ui().skinMenu().partsLine->getInnerContainerSize().width, 8.275f * tabHeight());
    // A drag to the left shows the far end; let go past the end and it bounces back.
    const Vec2 start = centreOf(*tiles()[3]);
    touch(TouchPhase::Began, 0, start.x, start.y);
    // Forty steps of 60 make 2400 to the left, and the finger is lifted at that same point, so the
    // release adds no jump. The offset falls as the line moves left, so a value below
    // getMinOffset() is past the far end.
    for (int i = 1; i <= 40; ++i) {
        touch(TouchPhase::Moved, 0, start.x - 60.0f * i, start.y);
        frames(1);
    }
    touch(TouchPhase::Ended, 0, start.x - 2400, start.y);
    EXPECT_LT(ui().skinMenu().partsLine->getScrollOffset(),
              ui().skinMenu().partsLine->getMinOffset());
    seconds(1.5f);
    EXPECT_NEAR(ui().skinMenu().partsLine->getScrollOffset(),
                ui().skinMenu().partsLine->getMinOffset(), 1);
    // The drag dressed nothing and closed nothing.
    EXPECT_TRUE(ui().skinMenuOpen);
    // The drag began on a tile. Had it counted as a tap, the custom hero would exist and this flag
    // would be set.
    EXPECT_FALSE(settings->getBool("freakIsUsed", false));
}

// ===== the custom hero =====

TEST_F(SkinMenuScenario, TheFirstTileTapCreatesTheCustomHeroAndShiftsTheLineUp) {
    bootAt(10);
    ASSERT_EQ(heroes().size(), 41u);
    // Kept to compare identity later: Basic must be the same object moved to slot 11, not a new
    // one built there.
    Hero* basic = heroes()[10].get();
    openMenu();
    openLine(kHeads);
    tapTile("Basic");

    ASSERT_EQ(heroes().size(), 42u);
    EXPECT_TRUE(settings->getBool("freakIsUsed", false));
    EXPECT_EQ(heroes()[11].get(), basic);
    // A body's tag is its slot plus 100, so the insertion has to renumber every hero from slot 10
    // on. Basic, for one, goes from 110 to 111.
    for (size_t slot = 0; slot < heroes().size(); ++slot) {
        EXPECT_EQ(heroes()[slot]->getBody()->getTag(), static_cast<int>(slot) + 100) << slot;
    }
    EXPECT_EQ(game->getCurrentSkin(), 10);
    EXPECT_FLOAT_EQ(custom().getBody()->getScale(), 2);
    // The tap belonged to the tile: the menu and its line stay open.
    EXPECT_TRUE(ui().skinMenuOpen);
    EXPECT_EQ(ui().skinMenu().openPartsLine, kHeads);
    // Every part is stored, not only the tapped one.
    EXPECT_EQ(storedKeys(*settings), (Outfit{10, 10, 10, 10, kNoAccessory}));

    // A later tap must change the existing custom hero. A second insertion would give 43 heroes
    // and push the others up again.
    Hero* first = &custom();
    tapTile("Basic");
    EXPECT_EQ(heroes().size(), 42u);
    EXPECT_EQ(&custom(), first);
}

TEST_F(SkinMenuScenario, AHeadTileOnAnotherOwnedHeroCopiesThatOutfitWithTheTappedHead) {
    own({11, 12});
    // With the flag and the outfit saved before the start, the custom hero is already in the list
    // when the game comes up, so slot 12 holds roster index 11.
    settings->setBool("freakIsUsed", true);
    storeOutfit(outfitOf(10));
    bootAt(12);  // Neanderthal, one slot up behind the custom hero
    ASSERT_EQ(heroes()[12]->getName(), "Neanderthal");
    openMenu();
    openLine(kHeads);
    tapTile("Punk");
    // The outfit starts as a copy of Neanderthal, 11 throughout with his accessory, and only the
    // head is replaced by Punk's 12. The outfit saved before, all from Basic, is not the base.
    EXPECT_EQ(storedKeys(*settings), (Outfit{11, 12, 11, 11, 11}));
    EXPECT_EQ(custom().getBodyName(), "Neanderthal");
    EXPECT_FLOAT_EQ(custom().getAccessory()->getScale(), 1);
    EXPECT_EQ(game->getCurrentSkin(), 10);
    EXPECT_EQ(heroes().size(), 42u);

    // The selection comes back to the custom hero when the menu closes.
    backKey();
    seconds(0.4f);
    backKey();
    seconds(0.6f);
    EXPECT_EQ(game->getCurrentSkin(), 10);
    EXPECT_NEAR(custom().getPositionHeroX(), 768, 0.5f);
}

TEST_F(SkinMenuScenario, PantsSitOnTheCustomBodysTuck) {
    own({11, 16});  // KingKong's body tucks pants at 0.75, Neanderthal's at 0.9
    bootAt(10);
    openMenu();
    openLine(kBody);
    tapTile("KingKong");
    EXPECT_EQ(custom().getBodyName(), "KingKong");
    closeLine(kBody);
    openLine(kPants);
    tapTile("Neanderthal");
    // The anchor comes from the body that is worn, 0.75 for KingKong, and not from the hero who
    // lent the pants, whose own body would give 0.9.
    EXPECT_FLOAT_EQ(custom().getPants()->getAnchorPoint().y, 0.75f);
    EXPECT_EQ(storedKeys(*settings), (Outfit{16, 10, 10, 11, kNoAccessory}));
}

TEST_F(SkinMenuScenario, TheWornPartsTileIsMarked) {
    own({11});
    bootAt(10);
    openMenu();
    openLine(kHeads);
    ASSERT_EQ(tileNames(), (std::vector<std::string>{"Basic", "Neanderthal"}));
    // Fetches the tile on each call, so the checks after the tap do not depend on the old button
    // still being there. White is the tint of a part that is not worn.
    const auto tint = [this](size_t i) { return tiles()[i]->getNormalPicture()->getColor(); };
    // Basic's head counts as worn even before a custom hero exists, because Basic is the selected
    // hero.
    EXPECT_NE(tint(0), Color3B::white());
    EXPECT_EQ(tint(1), Color3B::white());
    tapTile("Neanderthal");
    EXPECT_EQ(tint(0), Color3B::white());
    EXPECT_NE(tint(1), Color3B::white());
}

TEST_F(SkinMenuScenario, AccessoryTileAndNoAccessoryTileShowAndHideIt) {
    own({0});
    bootAt(10);
    openMenu();
    openLine(kAccessories);
    tapTile("Samurai");
    // The accessory node stays on the hero and is shown or hidden by its scale, 1 or 0.
    EXPECT_FLOAT_EQ(custom().getAccessory()->getScale(), 1);
    // Zero is Samurai's roster index and a real choice, so it must not be taken for "no
    // accessory", which has a value of its own.
    EXPECT_EQ(settings->getInt("FreakAccessory", -1), 0);
    tapNoAccessoryTile();
    EXPECT_FLOAT_EQ(custom().getAccessory()->getScale(), 0);
    EXPECT_EQ(settings->getInt("FreakAccessory", -1), kNoAccessory);
}

TEST_F(SkinMenuScenario, OpenedOnACoinHeroNotOwnedTheFirstTapStartsFromBasic) {
    bootAt(15);  // Mongol, not owned
    ui().skinMenu().menuSkinsCallback(nullptr);
    // Waits longer than openMenu() does, because the selection also has to travel from Mongol to
    // slot 10 before the hero there stands at 768.
    seconds(2.0f);
    ASSERT_TRUE(ui().skinMenuOpen);
    EXPECT_TRUE(ui().skinMenu().showCustomOnClose);
    EXPECT_NEAR(heroes()[10]->getPositionHeroX(), 768, 0.5f);
    openLine(kHeads);
    tapTile("Basic");
    EXPECT_EQ(custom().getBodyName(), "Basic");
    // None of Mongol's parts may get in, although the menu was opened on him.
    EXPECT_EQ(storedKeys(*settings), (Outfit{10, 10, 10, 10, kNoAccessory}));
}

// ===== the dice =====

TEST_F(SkinMenuScenario, TheDiceWithOnlyBasicDressesAllAsBasicWithoutAccessory) {
    // A dice throw can be the first thing to create the custom hero, just as a tile tap can. With
    // Basic alone there is one choice for each part and no accessory to draw.
    bootAt(10);
    openMenu();
    tapNode(*menu().dice);
    frames(1);
    ASSERT_EQ(heroes().size(), 42u);
    EXPECT_TRUE(settings->getBool("freakIsUsed", false));
    EXPECT_EQ(storedKeys(*settings), (Outfit{10, 10, 10, 10, kNoAccessory}));
    EXPECT_EQ(custom().getBodyName(), "Basic");
    EXPECT_FLOAT_EQ(custom().getAccessory()->getScale(), 0);
    EXPECT_EQ(game->getCurrentSkin(), 10);
    EXPECT_TRUE(ui().skinMenuOpen);
}

TEST_F(SkinMenuScenario, TheDiceDrawsOnlyOwnedPartsAndShowsTheDrawnAccessory) {
    own({0, 11, 19, 38});
    bootAt(10);
    openMenu();
    // Basic's 10 is in the set although own() did not give it.
    const std::set<int> owned = {0, 10, 11, 19, 38};
    // The draw is random, so the test checks rules that hold for any result and throws twelve
    // times to make a wrong draw more likely to show.
    for (int throwNumber = 0; throwNumber < 12; ++throwNumber) {
        tapNode(*menu().dice);
        frames(1);
        const Outfit outfit = storedKeys(*settings);
        for (const int part : {outfit.body, outfit.head, outfit.hands, outfit.pants}) {
            EXPECT_TRUE(owned.count(part)) << part;
        }
        EXPECT_TRUE(outfit.accessory == kNoAccessory || owned.count(outfit.accessory))
            << outfit.accessory;
        // Ties the two sides together: the hero on screen must wear what was just saved, with the
        // accessory shown exactly when one was drawn.
        EXPECT_EQ(custom().getBodyName(), rosterName(outfit.body));
        EXPECT_FLOAT_EQ(custom().getAccessory()->getScale(),
                        outfit.accessory == kNoAccessory ? 0.0f : 1.0f);
    }
}

// ===== "New" badges =====

TEST_F(SkinMenuScenario, ANewBadgeAndItsListClearOnlyWhenTheLineCloses) {
    own({11});
    bootAt(10);
    // Puts a new head in place by hand, after the start: the list holds hero names, and the tab's
    // badge is made visible through its opacity.
    ui().skinMenu().newHeads = {"Neanderthal"};
    Node* tabBadge = menu().tabs[kHeads]->getChildByName("bage");
    ASSERT_NE(tabBadge, nullptr);
    tabBadge->setOpacity(255);
    openMenu();
    openLine(kHeads);
    EXPECT_EQ(tiles()[0]->getChildByName("bage"), nullptr);
    EXPECT_NE(tiles()[1]->getChildByName("bage"), nullptr);
    // Opening the line must not use up the news, or the badges would be gone before the player had
    // looked at the tiles.
    EXPECT_EQ(ui().skinMenu().newHeads, std::vector<std::string>{"Neanderthal"});
    EXPECT_EQ(tabBadge->getOpacity(), 255);
    closeLine(kHeads);
    EXPECT_TRUE(ui().skinMenu().newHeads.empty());
    // The badge is made transparent and stays a child of the tab, so the pointer fetched before
    // the menu opened can still be read.
    EXPECT_EQ(tabBadge->getOpacity(), 0);
}

// ===== across launches =====

TEST_F(SkinMenuScenario, TheOutfitIsBackAfterARestart) {
    own({0, 16, 27});
    bootAt(10);
    openMenu();
    openLine(kBody);
    tapTile("KingKong");
    closeLine(kBody);
    openLine(kHeads);
    tapTile("Gandalf");
    closeLine(kHeads);
    openLine(kAccessories);
    tapTile("Samurai");
    const Outfit dressed = storedKeys(*settings);
    // Body from KingKong (16), head from Gandalf (27), accessory from Samurai (0); hands and pants
    // stay Basic's 10.
    EXPECT_EQ(dressed, (Outfit{16, 27, 10, 10, 0}));
    // Copied as a number before the restart. None of the five stored keys holds it, so the next
    // launch has to work it out again from the body.
    const float pantsAnchor = custom().getPants()->getAnchorPoint().y;

    restart();
    ASSERT_EQ(heroes().size(), 42u);
    EXPECT_EQ(custom().getBodyName(), "KingKong");
    EXPECT_FLOAT_EQ(custom().getAccessory()->getScale(), 1);
    EXPECT_FLOAT_EQ(custom().getPants()->getAnchorPoint().y, pantsAnchor);
    EXPECT_EQ(storedKeys(*settings), dressed);
    for (size_t slot = 0; slot < heroes().size(); ++slot) {
        EXPECT_EQ(heroes()[slot]->getBody()->getTag(), static_cast<int>(slot) + 100) << slot;
    }
}

TEST_F(SkinMenuScenario, TheStoredSelectionKeepsItsHeroWhenTheCustomHeroArrives) {
    own({15});
    bootAt(15);  // Mongol
    openMenu();
    openLine(kHeads);
    tapTile("Mongol");
    // The custom hero takes slot 10 and Mongol moves from 15 to 16, so the stored number has to
    // move too. Left at 15, the next launch would select the hero before him.
    EXPECT_EQ(settings->getInt("ScrollerPosition", -1), 16);
    restart();
    EXPECT_EQ(game->getCurrentSkin(), 16);
    EXPECT_EQ(game->currentHero().getName(), "Mongol");
}

TEST_F(SkinMenuScenario, AStoredOutfitOfHeroesNotOwnedIsWornAsBasicAndTheMenuOpens) {
    settings->setBool("freakIsUsed", true);
    storeOutfit({25, 10, 10, 10, 19});  // KhalDrogo's body and Minotaur's accessory, neither owned
    // Must come after storeOutfit(), which writes the head as well. The roster has 41 heroes, so
    // 99 names none of them.
    settings->setInt("FreakHead", 99);
    bootAt(10);
    // A part that cannot be worn falls back to Basic's and the accessory to none, so a bad save
    // still gives a complete hero and a menu that opens.
    EXPECT_EQ(custom().getBodyName(), "Basic");
    EXPECT_FLOAT_EQ(custom().getAccessory()->getScale(), 0);
    openMenu();
    openLine(kBody);
    EXPECT_EQ(tileNames(), std::vector<std::string>{"Basic"});
}
