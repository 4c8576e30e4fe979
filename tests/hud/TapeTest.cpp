// What the HUD writes into nodes the other screens build: the mission tape, the coin counter,
// the full-screen flash, and the shared helpers. A small layer stands in for those screens
// with the nodes under their names, so each case shows what the HUD itself does.
#include "GameHarness.h"
#include "engine/core/Device.h"
#include "engine/core/Log.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/MenuItem.h"
#include "engine/widgets/ScrollView.h"
#include "progress/MissionTable.h"
#include "progress/Missions.h"
#include "progress/Storage.h"
#include "ui/Hud.h"
#include "ui/MainMenu.h"
#include "ui/SkinMenu.h"
#include "ui/UIManager.h"

using namespace engine;

// The fixture builds a UIManager on a bare layer and hangs up just the nodes the HUD writes to.
// The names given to addChild are the contract: the HUD has to find its targets under them, and
// the helpers below read the result back through the same names.
class Tape : public GameScenario {
protected:
    void SetUp() override {
        GameScenario::SetUp();
        scene = Scene::create();
        layer = Layer::create();
        scene->addChild(layer);
        Director::getInstance().runWithScene(scene);
        ui = std::make_unique<UIManager>(layer.get(), heroes, currentSkin);
        missions = std::make_unique<Missions>();
        // The manager gets a plain pointer while the fixture keeps ownership, so missions has to
        // outlive ui. TearDown and the order of the members both see to that.
        ui->missions = missions.get();

        auto tapeNode = Sprite::create();
        tapeNode->setPosition(768, 1300);
        layer->addChild(tapeNode, 0, "tape");
        tape = tapeNode.get();
        auto bar = Sprite::create();
        // With the anchor on the left edge, scaling in x makes the bar grow to the right from its
        // start instead of from its middle in both directions.
        bar->setAnchorPoint({0, 0.5f});
        tape->addChild(bar, 0, "progressBar");
        for (const char* name : {"missionText", "missionProgress", "missionCount"}) {
            tape->addChild(Label::createWithTTF("", "fonts/Comfortaa-Bold.ttf", 40), 0, name);
        }
        auto badge = Sprite::create();
        // The badge starts invisible, so an opacity of 255 later proves that changing the mission
        // showed it.
        badge->setOpacity(0);
        tape->addChild(badge, 0, "bage");
        // The button is reachable in two ways, as the menu's member and as the tape's child
        // "skipMission". Both refer to the same object, so a price written through either is the
        // one price() reads.
        ui->mainMenu().skipButton = Button::create();
        tape->addChild(ui->mainMenu().skipButton, 0, "skipMission");
        ui->mainMenu().skipButton->addChild(
            Label::createWithTTF("", "fonts/Comfortaa-Light.ttf", 40), 0, "price");

        // The starting text differs from each balance the tests set, so a label that was not
        // written cannot pass by chance.
        ui->mainMenu().coinsLabel = Label::createWithTTF("10000", "fonts/Comfortaa-Light.ttf", 40);
        layer->addChild(ui->mainMenu().coinsLabel, 0, "coins");
        auto flash = Sprite::create();
        flash->setOpacity(0);
        layer->addChild(flash, 7, "flash");
    }
    void TearDown() override {
        // The manager goes first because it was built with a plain pointer to the layer, then the
        // layer, and the base fixture last, in the reverse order of SetUp.
        ui.reset();
        layer.reset();
        GameScenario::TearDown();
    }

    std::string text(const char* name) { return tape->getChildByName<Label>(name)->getString(); }
    std::string price() {
        return ui->mainMenu().skipButton->getChildByName<Label>("price")->getString();
    }
    float barScale() { return tape->getChildByName("progressBar")->getScaleX(); }
    Node& flash() { return *layer->getChildByName("flash"); }
    // Log lines with `word` in them while `body` runs.
    template <class F>
    int logged(const std::string& word, F body) {
        // The sink holds references to this vector and to word, so it is removed before they go
        // out of scope. Only lines logged while body runs are counted.
        std::vector<std::string> lines;
        engine::setLogSink([&](const std::string& line) { lines.push_back(line); });
        body();
        engine::setLogSink({});
        return static_cast<int>(
            std::count_if(lines.begin(), lines.end(),
                          [&](const std::string& l) { return l.find(word) != std::string::npos; }));
    }

    Ptr<Layer> layer;
    std::vector<std::shared_ptr<Hero>> heroes;
    int currentSkin = 0;
    std::unique_ptr<Missions> missions;
    std::unique_ptr<UIManager> ui;
    Node* tape = nullptr;
};

// ===== progress of the current mission =====

struct ProgressCase {
    // -1 while the mission is still going, otherwise the number of the mission just done. It must
    // turn up unchanged in pendingMission.
    int result;
    float counter;
    int count;
    // The counter divided by the count, and 0 where the progress is unreadable.
    float scale;
    const char* shown;
};

class TapeProgress : public Tape, public ::testing::WithParamInterface<ProgressCase> {};

TEST_P(TapeProgress, ShowsTheCounterOverTheCount) {
    const ProgressCase c = GetParam();
    // For a seconds mission at 26.6 of 60 the bar gets the exact fraction, about 0.443, while the
    // text shows 27/60. A count of 0 gives scale 0 and "0/0" although the counter is 4, and a
    // counter of -3 is shown as 0.
    ui->hud().setMission(c.result, c.counter, c.count);
    EXPECT_EQ(ui->pendingMission, c.result);
    EXPECT_NEAR(barScale(), c.scale, 1e-5f);
    EXPECT_EQ(text("missionProgress"), c.shown);
}

INSTANTIATE_TEST_SUITE_P(
    Hud, TapeProgress,
    ::testing::Values(ProgressCase{-1, 3, 10, 0.3f, "3/10"},
                      // a seconds mission: whole seconds shown
                      ProgressCase{-1, 26.6f, 60, 26.6f / 60, "27/60"},
                      // past the count: the bar grows beyond its slot, the numbers as they are
                      ProgressCase{-1, 15, 10, 1.5f, "15/10"},
                      // a mission just done: the tape changes when the menu opens
                      ProgressCase{7, 0, 5, 0, "0/5"},
                      // unreadable progress: nothing shown, never a division by zero
                      ProgressCase{-1, 4, 0, 0, "0/0"}, ProgressCase{-1, -3, 10, 0, "0/10"}));

TEST_F(Tape, UnreadableProgressIsLoggedOnce) {
    EXPECT_EQ(logged("mission",
                     [&] {
                         // One call has a count of zero and the other a negative counter. Both
                         // kinds of bad input share one log line.
                         ui->hud().setMission(-1, 4, 0);
                         ui->hud().setMission(-1, -2, 10);
                     }),
              1);
}

// ===== the next mission =====

struct MissionCase {
    int stored;     // the mission number in the settings
    int shownAs;    // the mission the tape names
    int price;      // the skip price shown
    bool finished;  // every mission done
};

class TapeChange : public Tape, public ::testing::WithParamInterface<MissionCase> {};

TEST_P(TapeChange, ShowsTheNewMissionFromItsStart) {
    const MissionCase c = GetParam();
    Storage::getInstance().setMission(c.stored);
    ui->pendingMission = c.stored;
    // The flag starts false, and pendingMission holds a mission number, so the last two checks can
    // only pass if changeMission itself settles the menu and clears the pending mission to -1.
    ui->mainMenuSettled = false;
    ui->hud().setMission(c.stored, 8, 9);  // the old mission's progress still on the tape
    ui->hud().changeMission();

    LanguageManager& texts = LanguageManager::getInstance();
    // The target count comes from the mission table, so the expected text follows the table when a
    // mission is retuned. Missions are numbered from 0 but shown from 1: mission 18 reads 19/200.
    const int count = kMissionTable[static_cast<size_t>(c.shownAs)].getCount();
    EXPECT_EQ(text("missionText"), texts.getStringForKey("Mission" + std::to_string(c.shownAs)));
    EXPECT_EQ(text("missionCount"),
              texts.getStringForKey("Missions") + " " + std::to_string(c.shownAs + 1) + "/200");
    EXPECT_EQ(price(), std::to_string(c.price));
    // A new mission starts at 0 with an empty bar, which also proves the old 8/9 is gone. After
    // the last mission the tape shows the full count and a bar at scale 1.
    const int done = c.finished ? count : 0;
    EXPECT_EQ(text("missionProgress"), std::to_string(done) + "/" + std::to_string(count));
    EXPECT_FLOAT_EQ(barScale(), c.finished ? 1.0f : 0.0f);
    EXPECT_EQ(tape->getChildByName("bage")->getOpacity(), 255);
    EXPECT_EQ(ui->pendingMission, -1);
    EXPECT_TRUE(ui->mainMenuSettled);
}

// The cases sit on both sides of each edge: the skip price is still 10 at mission 18 and becomes
// 20 at 19. A stored 201 lies beyond the last mission, so the tape falls back to 200 and marks it
// done.
INSTANTIATE_TEST_SUITE_P(
    Hud, TapeChange,
    ::testing::Values(MissionCase{0, 0, 10, false}, MissionCase{1, 1, 10, false},
                      MissionCase{18, 18, 10, false}, MissionCase{19, 19, 20, false},
                      MissionCase{199, 199, 100, false}, MissionCase{200, 200, 100, false},
                      // after the last one the tape keeps showing it, done
                      MissionCase{201, 200, 100, true}));

TEST_F(Tape, TheFirstMissionReadsOneOfTwoHundredInRussianToo) {
    // The language manager is reset after each change of language so that it loads its texts
    // again. The word is read while Russian is active, and English is restored before the checks
    // so that later tests start from it.
    engine::device::setLanguage("ru");
    LanguageManager::resetForTesting();
    Storage::getInstance().setMission(0);
    ui->hud().changeMission();
    const std::string word = LanguageManager::getInstance().getStringForKey("Missions");
    engine::device::setLanguage("en");
    LanguageManager::resetForTesting();
    EXPECT_NE(word, "Mission");
    EXPECT_EQ(text("missionCount"), word + " 1/200");
}

// ===== the shake =====

TEST_F(Tape, AShakeEndsWhereTheTapeStarted) {
    const Vec2 start = tape->getPosition();
    const float w = ui->getVisibleSize().width;
    ui->hud().shakeMissions();
    frames(6);  // the first move: right by a twentieth of the width
    // On a view 1536 wide the first move is 76.8 to the right. Checking it shows that the tape
    // really moves, since a shake that did nothing would also end where it started.
    EXPECT_NEAR(tape->getPositionX(), start.x + w / 20, 0.5f);
    frames(3);
    // The tape is away from its place at this moment. A second shake that took the current
    // position as its home would leave the tape shifted for good.
    ui->hud().shakeMissions();  // a second tap while shaking
    seconds(1.2f);
    EXPECT_NEAR(tape->getPositionX(), start.x, 0.01f);
    EXPECT_FLOAT_EQ(tape->getPositionY(), start.y);
}

// ===== coins =====

TEST_F(Tape, CoinsShowTheBalanceAndANegativeOneAsZero) {
    ui->hud().setCoins(1234);
    EXPECT_EQ(ui->mainMenu().coinsLabel->getString(), "1234");
    ui->hud().setCoins(0);
    EXPECT_EQ(ui->mainMenu().coinsLabel->getString(), "0");
    EXPECT_EQ(logged("coin",
                     [&] {
                         // Two different negative balances are set inside one count, so the second
                         // must pass without a log line of its own. The label still reads 0 after
                         // both.
                         ui->hud().setCoins(-7);
                         ui->hud().setCoins(-8);
                     }),
              1);
    EXPECT_EQ(ui->mainMenu().coinsLabel->getString(), "0");
}

// ===== the full-screen flash =====

TEST_F(Tape, TheScreenFlashFadesInThenOut) {
    ui->hud().flashAllScreen(0.3f);
    // The time passed in covers one direction only: 0.3 seconds up to full opacity, then another
    // 0.3 back down to 0.
    seconds(0.3f);
    EXPECT_EQ(flash().getOpacity(), 255);
    seconds(0.3f);
    EXPECT_EQ(flash().getOpacity(), 0);
}

TEST_F(Tape, ASecondFlashTakesOverFromTheFirst) {
    ui->hud().flashAllScreen(0.3f);
    // The first flash takes 0.3 seconds to come in, so at 0.4 it is a third of the way out. If its
    // fade kept running beside the second flash, the opacity would not reach 255 a quarter of a
    // second later. The last wait checks that nothing lights the screen again.
    seconds(0.4f);  // fading out
    ui->hud().flashAllScreen(0.25f);
    seconds(0.25f);
    EXPECT_EQ(flash().getOpacity(), 255);
    seconds(0.25f);
    EXPECT_EQ(flash().getOpacity(), 0);
    seconds(0.5f);
    EXPECT_EQ(flash().getOpacity(), 0);
}

// ===== shared helpers =====

TEST_F(Tape, HideSpriteParksANodeAboveTheScreen) {
    auto popUp = Sprite::create();
    layer->addChild(popUp);
    ui->hideSprite(popUp.get());
    EXPECT_FLOAT_EQ(popUp->getPositionX(), 0.5f * ui->getVisibleSize().width);
    EXPECT_FLOAT_EQ(popUp->getPositionY(), 2 * ui->getVisibleSize().height);
    // A null node is accepted and does nothing, so callers may pass a pop-up that has not been
    // built.
    ui->hideSprite(nullptr);
}

TEST_F(Tape, EnableButtonEnablesTheSkipButtonAndMenuItemsAndOpensInput) {
    auto item = MenuItem::create();
    item->setEnabled(false);
    // Input is closed before each call, so the flag proves that this very call opened it. The same
    // method takes a menu item and then a button, two different node types.
    ui->menuInputEnabled = false;
    ui->enableButton(item.get());
    EXPECT_TRUE(item->isEnabled());
    EXPECT_TRUE(ui->menuInputEnabled);

    ui->mainMenu().skipButton->setEnabled(false);
    ui->menuInputEnabled = false;
    ui->enableButton(ui->mainMenu().skipButton.get());
    EXPECT_TRUE(ui->mainMenu().skipButton->isEnabled());
    EXPECT_TRUE(ui->menuInputEnabled);
}

TEST_F(Tape, TheEndOfAPartsLineCloseTakesTheLineOffTheLayer) {
    ui->skinMenu().partsLine = ScrollView::create();
    layer->addChild(ui->skinMenu().partsLine, 4);
    // The count is taken with the line already on the layer, so one less afterwards means that
    // exactly this child was removed. The pointer is cleared too, which lets the second call find
    // nothing to do and leave the count alone.
    const size_t before = layer->getChildrenCount();
    ui->skinMenu().actionFinished();
    EXPECT_EQ(layer->getChildrenCount(), before - 1);
    EXPECT_EQ(ui->skinMenu().partsLine, nullptr);
    ui->skinMenu().actionFinished();  // nothing left to remove
    EXPECT_EQ(layer->getChildrenCount(), before - 1);
}
