// The main menu on the real game: what it shows, the slides out and back, the settings panel,
// the audio switches shared with the pause menu, the mission skip, the "New" badges, stored
// values out of range, and the menu on screen in both languages.
#include <cstdlib>

#include "MenusFixture.h"
#include "engine/core/Device.h"
#include "engine/core/Log.h"
#include "engine/platform/gfx/Graphics.h"
#include "engine/platform/gfx/ImageCodec.h"
#include "engine/render/Sprite.h"
#include "progress/Roster.h"
#include "progress/Storage.h"
#include "tests/game/PictureProbe.h"
#include "ui/MainMenu.h"
#include "ui/PauseMenu.h"
#include "ui/SkinMenu.h"

using namespace engine;
using picture::worldBox;

// Boots the whole game through MenuScenario, works the main menu by taps and direct calls, and
// reads the outcome from the node tree, the stored settings, the wallet, the recorded platform
// calls and the sounds played. Stored values a test relies on are written before the boot, while
// positions and sound counts to compare against are taken after it, once the menu has settled.
// Slides and input locks run on game time, so the waits between steps are part of each scenario. A
// tap the menu does not take can reach the hero behind and start a run, which is why many tests
// check that inGame stays false.
class MainMenu_ : public MenuScenario {
protected:
    // The panel hangs under "mask", not directly under the game. Its x tells its state: 0 is
    // unfolded, minus its own width is folded.
    Node& settingsPanel() { return *node("mask").getChildByName("substrateSettings"); }
    Node& settingsButton() { return item(ui().mainMenu().mainMenu.get(), "settings"); }
};

TEST_F(MainMenu_, TheBuiltMenuShowsItsPartsAndTakesTaps) {
    bootInMenu();
    for (const char* name :
         {"backgroundMM", "tape", "title", "grass", "mask", "mainMenuBestscore", "scoreText"}) {
        EXPECT_NE(game->getChildByName(name), nullptr) << name;
    }
    for (const char* name : {"splashScreen", "dots", "loading", "TutorialCloud"}) {
        EXPECT_EQ(game->getChildByName(name), nullptr) << name << " is gone";
    }
    Node& tape = node("tape");
    EXPECT_EQ(text(&tape, "missionText"), "Play 1 game");
    // The stored mission counts from zero and the tape from one, so a fresh game with 0 stored
    // reads "Mission 1/200".
    EXPECT_EQ(text(&tape, "missionCount"), "Mission 1/200");
    EXPECT_EQ(tape.getChildByName("bage")->getOpacity(), 0);
    EXPECT_EQ(text(ui().mainMenu().skipButton.get(), "price"), "10");
    EXPECT_EQ(ui().mainMenu().coinsLabel->getString(), "0");
    EXPECT_EQ(text(game, "mainMenuBestscore"), "Best score: 0");
    // A horizontal scale of 0 keeps the node in place but draws nothing of it.
    EXPECT_EQ(ui().mainMenu().scoreAtlas->getScaleX(), 0);
    EXPECT_FALSE(ui().inGame);
}

// Calls boot() directly, because bootInMenu() marks the tutorial as done and the prompt would then
// be absent.
TEST_F(MainMenu_, BeforeTheFirstRunTheTutorialPromptShowsAndTheTapeBadgeDoesNot) {
    boot();
    Node* cloud = game->getChildByName("TutorialCloud");
    ASSERT_NE(cloud, nullptr);
    EXPECT_GT(cloud->getChildrenCount(), 0u) << "the prompt's text";
    EXPECT_EQ(node("tape").getChildByName("bage")->getOpacity(), 0);
}

TEST_F(MainMenu_, CloseAndOpenAreExactInversesAndFoldTheSettingsPanel) {
    bootInMenu();
    std::vector<Node*> moved = {&node("title"), &node("tape"), &node("mainMenuBestscore")};
    for (const char* name : {"settings", "skins", "raitings", "moneyWithCount"}) {
        moved.push_back(&item(ui().mainMenu().mainMenu.get(), name));
    }
    // Positions are saved while the menu stands at rest. They serve twice: every node must have
    // left its own after close() and be back on it after open().
    std::vector<Vec2> home;
    for (Node* n : moved) {
        home.push_back(n->getPosition());
    }

    // The panel is unfolded first so that close() has something to fold; otherwise the folded
    // position checked at the end would prove nothing.
    tapOn(settingsButton());
    seconds(0.4f);
    ASSERT_GE(settingsPanel().getPositionX(), 0) << "the panel unfolded";
    ui().mainMenu().close();
    // Both flags are read before any time passes: close() must shut input at once, not when the
    // slide ends, or a tap during the slide would still count.
    EXPECT_FALSE(ui().mainMenuShown);
    EXPECT_FALSE(ui().menuInputEnabled);
    seconds(0.7f);
    for (size_t i = 0; i < moved.size(); ++i) {
        EXPECT_NE(moved[i]->getPosition(), home[i]) << moved[i]->getName() << " slid away";
    }
    ui().mainMenu().open(true);
    seconds(0.7f);
    for (size_t i = 0; i < moved.size(); ++i) {
        EXPECT_NEAR(moved[i]->getPositionX(), home[i].x, 0.01f) << moved[i]->getName();
        EXPECT_NEAR(moved[i]->getPositionY(), home[i].y, 0.01f) << moved[i]->getName();
    }
    EXPECT_FLOAT_EQ(settingsPanel().getPositionX(), -settingsPanel().getContentSize().width)
        << "folded";
    EXPECT_TRUE(ui().mainMenuShown);
    EXPECT_TRUE(ui().menuInputEnabled);

    // The folded panel's switches take no taps even where they would stand.
    const bool music = settings->getBool("Music", true);
    // Picks the switch that matches the stored setting, since that one is shown at scale 1. The
    // other is scaled to 0, and a tap missing it would prove nothing about the folded panel.
    tapOn(item(ui().mainMenu().settingsMenu.get(), music ? "musicOn" : "musicOff"));
    EXPECT_EQ(settings->getBool("Music", true), music);
}

// The timeline is what matters: taps at about 0, 0.2 and 0.6 seconds. The second falls inside the
// half-second lock and must be lost, the third falls after it and must fold the panel.
TEST_F(MainMenu_, ASecondTapOnSettingsWithinHalfASecondHasNoEffectAtAll) {
    bootInMenu();
    const int clicks = played(kClick);
    tapOn(settingsButton());
    EXPECT_EQ(played(kClick), clicks + 1);
    seconds(0.2f);
    tapOn(settingsButton());  // locked: swallowed, it reaches neither the menu nor the line-up
    EXPECT_EQ(played(kClick), clicks + 1);
    EXPECT_FALSE(ui().inGame) << "the tap went through to the hero behind";
    seconds(0.1f);
    // Read about 0.3 seconds after the first tap, when the unfold is over. Had the second tap been
    // taken, the panel would be on its way back and x would be below 0.
    EXPECT_FLOAT_EQ(settingsPanel().getPositionX(), 0) << "one unfold, not a fold";
    seconds(0.3f);
    tapOn(settingsButton());
    EXPECT_EQ(played(kClick), clicks + 2);
    seconds(0.3f);
    EXPECT_FLOAT_EQ(settingsPanel().getPositionX(), -settingsPanel().getContentSize().width);
    EXPECT_FALSE(ui().inGame);
}

TEST_F(MainMenu_, TheMusicSwitchFlipsThePauseMenusSwitchAndTheStoredSetting) {
    bootInMenu();
    tapOn(settingsButton());
    // The switches take no taps while the panel is folded, so the unfold has to finish before the
    // first one is tapped.
    seconds(0.4f);
    Menu* panel = ui().mainMenu().settingsMenu.get();
    Menu* pause = ui().pauseMenu().pauseMenu.get();
    ASSERT_NE(pause, nullptr);
    // Each switch is a pair of items of which one has scale 1 and the other 0; flipping it swaps
    // the scales and leaves both nodes in the menu.
    EXPECT_EQ(item(panel, "musicOn").getScale(), 1);
    tapOn(item(panel, "musicOn"));
    for (Menu* menu : {panel, pause}) {
        EXPECT_EQ(item(menu, "musicOn").getScale(), 0);
        EXPECT_EQ(item(menu, "musicOff").getScale(), 1);
        EXPECT_EQ(item(menu, "soundsOn").getScale(), 1) << "the sounds stay on";
    }
    // The default passed here is the opposite of the expected value, so a setting that was never
    // written fails the check. The reads of "Sounds" and of the switched-on "Music" below do the
    // same.
    EXPECT_FALSE(settings->getBool("Music", true));
    EXPECT_FALSE(ui().inGame);

    tapOn(item(panel, "soundsOn"));
    EXPECT_EQ(item(pause, "soundsOff").getScale(), 1);
    EXPECT_FALSE(settings->getBool("Sounds", true));
    tapOn(item(panel, "musicOff"));
    EXPECT_EQ(item(pause, "musicOn").getScale(), 1);
    EXPECT_TRUE(settings->getBool("Music", false));
}

TEST_F(MainMenu_, StoredSwitchesShowAtStart) {
    settings->setBool("Music", false);
    bootInMenu();
    for (Menu* menu : {ui().mainMenu().settingsMenu.get(), ui().pauseMenu().pauseMenu.get()}) {
        EXPECT_EQ(item(menu, "musicOn").getScale(), 0);
        EXPECT_EQ(item(menu, "musicOff").getScale(), 1);
        EXPECT_EQ(item(menu, "soundsOn").getScale(), 1);
    }
}

TEST_F(MainMenu_, TheRatingsButtonOpensTheLeaderboard) {
    bootInMenu();
    // Drops the calls recorded during the boot, so the count below belongs to the tap alone.
    platform.clear();
    tapOn(item(ui().mainMenu().mainMenu.get(), "raitings"));
    EXPECT_EQ(platform.callsOf("playGamesShowLeaderboard").size(), 1u);
    EXPECT_FALSE(ui().inGame);
}

// ===== the mission skip =====

struct PriceCase {
    int mission;
    const char* price;
};

// The cases fit one rule: 10 coins, plus 10 for each full twenty in the stored mission plus one,
// up to 100. Stored 18 gives 19, no full twenty, price 10; stored 19 gives 20, price 20; stored
// 178 gives 179, eight twenties, price 90; stored 199 would give 110 and is held at 100.
class SkipPrice : public MenuScenario, public ::testing::WithParamInterface<PriceCase> {};

TEST_P(SkipPrice, TheButtonShowsThePriceOfTheStoredMission) {
    settings->setInt("Mission", GetParam().mission);
    bootInMenu();
    EXPECT_EQ(text(ui().mainMenu().skipButton.get(), "price"), GetParam().price);
}

// Values sit in pairs on both sides of a price step, where an off-by-one in the mission number
// would show, and the last one checks the ceiling.
INSTANTIATE_TEST_SUITE_P(MainMenu, SkipPrice,
                         ::testing::Values(PriceCase{18, "10"}, PriceCase{19, "20"},
                                           PriceCase{178, "90"}, PriceCase{179, "100"},
                                           PriceCase{199, "100"}));

// Stored mission 5 costs 10 coins and the wallet holds 9, so the balance is exactly one short.
TEST_F(MainMenu_, ASkipWithTooFewCoinsChangesNothing) {
    settings->setInt("Mission", 5);
    Wallet::getInstance().giveItem("currency_coin", 9);
    bootInMenu();
    platform.clear();
    const int sounds = played(kMissionComplete);
    tapOn(*ui().mainMenu().skipButton);
    // As long a wait as this would let a successful skip swap the tape's text, so a change that
    // merely came late would be caught too.
    seconds(1.5f);
    EXPECT_EQ(settings->getInt("Mission", -1), 5);
    EXPECT_EQ(coins(), 9);
    EXPECT_EQ(played(kMissionComplete), sounds);
    EXPECT_TRUE(platform.callsOf("gaSendEvent").empty());
    EXPECT_TRUE(ui().menuInputEnabled);
    EXPECT_TRUE(ui().mainMenu().skipButton->isEnabled());
    EXPECT_EQ(text(&node("tape"), "missionCount"), "Mission 6/200");
    EXPECT_FALSE(ui().inGame) << "the tap on the button is the button's";
}

// Stored mission 38 costs 20, so 25 coins leave 5 and the stored mission becomes 39. Payment,
// storage, sound and events happen within the tap, while the tape's text and the next price follow
// during the slide, and input opens last.
TEST_F(MainMenu_, ASkipPaysAdvancesTheTapeAndKeepsInputClosedUntilTheChangeSettles) {
    settings->setInt("Mission", 38);
    ownStarHeroes();
    Wallet::getInstance().giveItem("currency_coin", 25);
    bootInMenu();
    platform.clear();
    const float home = node("tape").getPositionX();
    tapOn(*ui().mainMenu().skipButton);
    EXPECT_EQ(coins(), 5);
    EXPECT_EQ(settings->getInt("Mission", -1), 39);
    EXPECT_EQ(played(kMissionComplete), 1);
    EXPECT_FALSE(ui().mainMenu().skipButton->isEnabled());
    EXPECT_FALSE(ui().menuInputEnabled);
    EXPECT_FALSE(ui().gameTouchEnabled);
    // Compares the whole list, so an extra, missing or reordered call fails. Mission39 is the
    // skipped mission counted from one, which equals the stored value after the skip.
    EXPECT_EQ(platform.calls, (std::vector<std::string>{
                                  "gaSendEvent(Missions, MissionSkip, Mission39, 1)",
                                  "gameAnalyticsLogEvent(MissionSkip:Mission39)",
                                  "flurryLogEventWithParameters(MissionSkip, {Mission39: 1})",
                              }));

    // Half-way the tape is off to the right, still showing the old mission; a tap on the hero
    // starts nothing.
    seconds(0.3f);
    EXPECT_NE(node("tape").getPositionX(), home);
    tap(768, 700);
    frames(1);
    EXPECT_FALSE(ui().inGame);
    seconds(0.4f);
    EXPECT_EQ(text(&node("tape"), "missionCount"), "Mission 40/200");
    // The price follows the new stored mission: 39 plus one makes two full twenties, hence 30.
    EXPECT_EQ(text(ui().mainMenu().skipButton.get(), "price"), "30");
    seconds(1.5f);
    EXPECT_NEAR(node("tape").getPositionX(), home, 0.01f);
    EXPECT_TRUE(ui().mainMenu().skipButton->isEnabled());
    EXPECT_TRUE(ui().menuInputEnabled);
    EXPECT_TRUE(ui().gameTouchEnabled);
    // The same tap that was refused during the change now starts a run, which shows that the
    // closed input stopped it earlier and not a missed position.
    tap(768, 700);
    frames(1);
    EXPECT_TRUE(ui().inGame);
}

// ===== "New" badges =====

TEST_F(MainMenu_, ANewHeroLightsTheSkinsBadgeAndATabBadgePerPart) {
    bootInMenu();
    Node& skinsBadge = *item(ui().mainMenu().mainMenu.get(), "skins").getChildByName("bage");
    EXPECT_EQ(skinsBadge.getOpacity(), 0);
    Wallet::getInstance().giveItem("currency_coin", 100000);
    // A coin hero with an accessory and one without, found from the roster's layout.
    int withAccessory = -1, without = -1;
    for (int i = kFirstFreeHero + 1; i < kRosterSize; ++i) {
        // The reference binds to whichever of the two variables fits this hero, and -1 means still
        // empty. The first hero of each kind is kept and later ones are passed over.
        int& slot = hasAccessory(partLayout(i)) ? withAccessory : without;
        if (slot < 0) {
            slot = i;
        }
    }
    // A hero without an accessory is required; one with an accessory may be absent, and the last
    // part of the test is then skipped.
    ASSERT_GE(without, 0);
    ui().mainMenu().setNew(rosterName(without));
    EXPECT_EQ(skinsBadge.getOpacity(), 255);
    EXPECT_EQ(ui().skinMenu().newAccessories.size(), 0u);
    for (auto* list : {&ui().skinMenu().newHands, &ui().skinMenu().newHeads,
                       &ui().skinMenu().newPants, &ui().skinMenu().newTshirts}) {
        EXPECT_EQ(*list, std::vector<std::string>{rosterName(without)});
    }
    if (Menu* tabs = ui().skinMenu().skinMenuTabs.get()) {
        for (const char* tab : {"hands", "heads", "pants", "tshirts"}) {
            Node* badge = tabs->getChildByName(tab)
                              ? tabs->getChildByName(tab)->getChildByName("bage")
                              : nullptr;
            ASSERT_NE(badge, nullptr) << tab;
            EXPECT_EQ(badge->getOpacity(), 255) << tab;
        }
        Node* accessories = tabs->getChildByName("acsessrize");
        ASSERT_NE(accessories, nullptr);
        EXPECT_EQ(accessories->getChildByName("bage")->getOpacity(), 0) << "four tabs, not five";
    }
    if (withAccessory >= 0) {
        ui().mainMenu().setNew(rosterName(withAccessory));
        // Holds this hero alone, because the hero marked before him has no accessory and left the
        // list empty.
        EXPECT_EQ(ui().skinMenu().newAccessories,
                  std::vector<std::string>{rosterName(withAccessory)});
    }
}

// ===== stored values out of range =====

TEST_F(MainMenu_, ABestScoreStoredOutOfRangeShowsTheNearestSafeValueLoggedOnce) {
    const struct {
        const char* what;
        const char* sql;
    } cases[] = {
        {"negative",
         "INSERT OR REPLACE INTO settings (key, type, value) VALUES ('bestScore', 'int', -40)"},
        {"text",
         "INSERT OR REPLACE INTO settings (key, type, value) VALUES ('bestScore', 'int', 'lots')"},
    };
    for (const auto& c : cases) {
        // Raw SQL gets past the typed setter, which could not put text into a row marked as int.
        ASSERT_TRUE(db->exec(c.sql)) << c.what;
        std::vector<std::string> lines;
        // Set before the boot so that a line logged while the score is first read is caught. The
        // sink refers to the local vector, so it is taken off again before the vector goes out of
        // scope.
        engine::setLogSink([&](const std::string& line) { lines.push_back(line); });
        bootInMenu();
        // Two more rounds of closing and opening give the menu the chance to log the bad value
        // again; the count below must still be 1.
        for (int i = 0; i < 2; ++i) {
            ui().mainMenu().close();
            seconds(0.6f);
            ui().mainMenu().open(true);
            seconds(0.6f);
        }
        engine::setLogSink({});
        EXPECT_EQ(text(game, "mainMenuBestscore"), "Best score: 0") << c.what;
        EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                                [](const std::string& l) {
                                    return l.find("bestScore") != std::string::npos ||
                                           l.find("best score") != std::string::npos;
                                }),
                  1)
            << c.what;
        // Gives the next case a fresh game and storage. After the last case the SetUp() also
        // leaves a live fixture for the framework's own TearDown().
        TearDown();
        SetUp();
    }
}

TEST_F(MainMenu_, ACoinBalanceStoredOutOfRangeShowsTheNearestSafeValue) {
    ASSERT_TRUE(db->exec(
        "INSERT OR REPLACE INTO balances (item_id, balance) VALUES ('currency_coin', -7)"));
    bootInMenu();
    EXPECT_EQ(ui().mainMenu().coinsLabel->getString(), "0");
}

// ===== on screen =====

struct Shape {
    int width, height;
    const char* language;
};

class MainMenuOnScreen : public MenuScenario,
                         protected PictureProbe,
                         public ::testing::WithParamInterface<Shape> {
protected:
    // The device language is global and outlives the test, so it goes back to English or later
    // tests would start in this case's language.
    void TearDown() override {
        MenuScenario::TearDown();
        device::setLanguage("en");
    }
};

TEST_P(MainMenuOnScreen, TheMainElementsStandWholeOnScreenWithTheirTextsOnTheirPlates) {
    const Shape shape = GetParam();
    openWindow(shape.width, shape.height);
    ASSERT_NE(graphics, nullptr);
    device::setLanguage(shape.language);
    // The language has to be set and the manager reset before the boot, because the menu's texts
    // are built during it.
    LanguageManager::resetForTesting();
    settings->setInt("bestScore", 1234);
    Wallet::getInstance().giveItem("currency_coin", 56789);
    bootInMenu();
    keepPicture("MENUS_SCREENSHOT_DIR", "main-menu-" + std::to_string(shape.width) + "x" +
                                            std::to_string(shape.height) + "-" + shape.language +
                                            ".png");

    const Rect screen = {game->getVisibleOrigin(), game->getVisibleSize()};
    // Checks all four edges with half a unit of slack, so rounding in world coordinates does not
    // fail a box that touches the border.
    auto inside = [&](const Rect& box, const Rect& area, const std::string& what) {
        EXPECT_GE(box.getMinX(), area.getMinX() - 0.5f) << what;
        EXPECT_LE(box.getMaxX(), area.getMaxX() + 0.5f) << what;
        EXPECT_GE(box.getMinY(), area.getMinY() - 0.5f) << what;
        EXPECT_LE(box.getMaxY(), area.getMaxY() + 0.5f) << what;
    };
    std::vector<Node*> whole = {&node("title"), &node("mainMenuBestscore"),
                                ui().mainMenu().skipButton.get()};
    for (const char* name : {"settings", "skins", "raitings", "moneyWithCount"}) {
        whole.push_back(&item(ui().mainMenu().mainMenu.get(), name));
    }
    for (Node* n : whole) {
        inside(worldBox(*n), screen, n->getName());
        // A node can have a correct box and still be hidden or covered; the share of drawn pixels
        // catches that.
        EXPECT_GT(drawnShare(*n), 0.15) << n->getName() << " is drawn";
    }
    // Texts on their plates, apart from one another.
    Button& skip = *ui().mainMenu().skipButton;
    const Rect plate = worldBox(skip);
    std::vector<Rect> parts;  // the text, the price and the coin, left to right
    for (const auto& child : skip.getChildren()) {
        const Node* n = child.get();
        // The button's state pictures are its children as well. They form the plate itself, so
        // they are left out and three parts remain.
        if (n == skip.getNormalPicture() || n == skip.getPressedPicture() ||
            n == skip.getDisabledPicture()) {
            continue;
        }
        parts.push_back(worldBox(*child));
        inside(parts.back(), plate, "skip button part " + child->getName());
    }
    EXPECT_EQ(parts.size(), 3u);
    // Written as i + 1 < size because the size is unsigned: with no parts, size - 1 would wrap
    // round, and the count check above does not stop the test.
    for (size_t i = 0; i + 1 < parts.size(); ++i) {
        EXPECT_LE(parts[i].getMaxX(), parts[i + 1].getMinX() + 1)
            << "the skip button's text, price and coin stand apart";
    }
    Node& money = item(ui().mainMenu().mainMenu.get(), "moneyWithCount");
    inside(worldBox(*ui().mainMenu().coinsLabel), worldBox(money), "coin count");
    auto* counter = dynamic_cast<MenuItemImage*>(&money);
    ASSERT_NE(counter, nullptr);
    for (const auto& child : money.getChildren()) {
        // Leaves the sprites that are neither the count nor the item's own background, that is,
        // the coin the digits must not run into.
        if (child.get() != ui().mainMenu().coinsLabel.get() && dynamic_cast<Sprite*>(child.get()) &&
            child.get() != counter->getNormalImage()) {
            EXPECT_LE(worldBox(*ui().mainMenu().coinsLabel).getMaxX(), worldBox(*child).getMinX())
                << "five digits clear the coin";
        }
    }
    EXPECT_EQ(ui().mainMenu().coinsLabel->getString(), "56789");
    Node& tape = node("tape");
    inside(worldBox(*tape.getChildByName("missionText")), worldBox(tape), "mission text");
    EXPECT_EQ(text(game, "mainMenuBestscore"),
              LanguageManager::getInstance().getStringForKey("BestScore") + " 1234");
    EXPECT_GT(drawnShare(*ui().mainMenu().coinsLabel), 0.1) << "the coin count is legible";
}

// Three proportions, 3:4, 3:5 and square, because the visible area and so the room for each
// element changes with them.
INSTANTIATE_TEST_SUITE_P(MainMenu, MainMenuOnScreen,
                         ::testing::Values(Shape{768, 1024, "en"}, Shape{768, 1024, "ru"},
                                           Shape{600, 1000, "ru"}, Shape{1000, 1000, "en"},
                                           Shape{1000, 1000, "ru"}));

// Position 11 puts roster hero 11 in the middle of the line-up, where the tap lands. He is not
// owned yet, so the tap buys him instead of starting a run.
TEST_F(MainMenu_, BuyingAHeroMarksItsPartsNewButTheBasicHeroNever) {
    settings->setInt("ScrollerPosition", 11);  // the first coin hero
    Wallet::getInstance().giveItem("currency_coin", 100000);
    bootInMenu();
    Node& skinsBadge = *item(ui().mainMenu().mainMenu.get(), "skins").getChildByName("bage");
    EXPECT_EQ(skinsBadge.getOpacity(), 0) << "the basic hero given at the first launch is not new";
    EXPECT_TRUE(ui().skinMenu().newHeads.empty());
    tap(768, 700);
    frames(2);
    const std::string bought = rosterName(11);
    // Stops here if the purchase failed, since the badge and the list would then have nothing to
    // show.
    ASSERT_EQ(Wallet::getInstance().getItemBalance(bought + "_id"), 1);
    EXPECT_EQ(skinsBadge.getOpacity(), 255);
    EXPECT_EQ(ui().skinMenu().newHeads, std::vector<std::string>{bought});
}
