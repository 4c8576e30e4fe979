/*
 * Sends made-up touches at a Menu holding one 100 x 100 picture item and checks who acts on them.
 * For each test the fixture builds a new scene with that menu in it; the item's callback counts
 * its calls and notes its sender, while a listener behind the widgets counts the touches that
 * reach it. A test alters the item or the menu, sends whole taps or single phases, then compares
 * the two counts. Together they tell an activated touch, a swallowed one and one that passed
 * through apart.
 */
#include "engine/widgets/Menu.h"

#include "WidgetFixture.h"

namespace engine {
namespace {

class MenuTest : public testing::WidgetTest {
protected:
    void SetUp() override {
        // Must come first: it makes the scene that the menu is added to below.
        WidgetTest::SetUp();
        menu_ = Menu::create();
        // A 100 x 100 item centred at (300, 300): it covers 250-350 on both axes.
        item_ = MenuItemImage::create(testing::picture(100, 100), testing::picture(100, 100),
                                      nullptr, [this](Node* sender) {
                                          ++activations_;
                                          lastSender_ = sender;
                                      });
        item_->setPosition(300, 300);
        menu_->addItem(item_);
        scene_->addChild(menu_, 1);
    }

    // Held here as well as by the scene, so a test can take the menu out of its parent and still
    // use it.
    Ptr<Menu> menu_;
    Ptr<MenuItemImage> item_;
    int activations_ = 0;
    Node* lastSender_ = nullptr;
};

TEST_F(MenuTest, ItemActsOnlyWhenTheTouchThatBeganOnItEndsOnIt) {
    // The item spans 250-350, so `edge` is one point inside its right and lower limits, and `off`
    // is 150 points past its right side.
    const Vec2 on{300, 300}, edge{349, 251}, off{500, 300};
    const struct {
        const char* what;
        std::vector<std::pair<TouchPhase, Vec2>> touch;
        int activations;
    } cases[] = {
        {"tap on it", {{TouchPhase::Began, on}, {TouchPhase::Ended, on}}, 1},
        {"tap at its edge", {{TouchPhase::Began, edge}, {TouchPhase::Ended, edge}}, 1},
        {"slide off",
         {{TouchPhase::Began, on}, {TouchPhase::Moved, off}, {TouchPhase::Ended, off}},
         0},
        {"off and back",
         {{TouchPhase::Began, on},
          {TouchPhase::Moved, off},
          {TouchPhase::Moved, on},
          {TouchPhase::Ended, on}},
         1},
        {"slide on",
         {{TouchPhase::Began, off}, {TouchPhase::Moved, on}, {TouchPhase::Ended, on}},
         0},
        {"cancelled", {{TouchPhase::Began, on}, {TouchPhase::Cancelled, on}}, 0},
    };
    for (const auto& c : cases) {
        // The cases share one item, so the count restarts for each; every case also finishes its
        // touch with Ended or Cancelled, leaving nothing held for the next.
        activations_ = 0;
        for (const auto& [phase, at] : c.touch) {
            send(phase, at);
        }
        EXPECT_EQ(activations_, c.activations) << c.what;
        EXPECT_FALSE(item_->isSelected()) << c.what;
    }
    // Not cleared between cases: it still holds the sender from the last case that activated,
    // which has to be the item itself.
    EXPECT_EQ(lastSender_, item_.get());
}

TEST_F(MenuTest, EndingOnAnotherItemActivatesNeither) {
    int other = 0;
    auto second = MenuItemImage::create(testing::picture(100, 100), nullptr, nullptr,
                                        [&](Node*) { ++other; });
    // Covers 450-550 across, so x = 500 is on this item and clear of the first one.
    second->setPosition(500, 300);
    menu_->addItem(second);
    // The touch belongs to the item it began on. Sliding to the second one neither hands it over
    // nor leaves the first one active.
    send(TouchPhase::Began, {300, 300});
    send(TouchPhase::Moved, {500, 300});
    send(TouchPhase::Ended, {500, 300});
    EXPECT_EQ(activations_, 0);
    EXPECT_EQ(other, 0);
}

TEST_F(MenuTest, SelectedPictureShowsOnlyWhileTheFingerIsOnTheItem) {
    Node* normal = item_->getNormalImage();
    Node* selected = item_->getSelectedImage();
    EXPECT_TRUE(normal->isVisible());
    EXPECT_FALSE(selected->isVisible());
    send(TouchPhase::Began, {300, 300});
    EXPECT_FALSE(normal->isVisible());
    EXPECT_TRUE(selected->isVisible());
    // 250 points beyond the item's right side: the pictures swap back during the move, before the
    // finger lifts.
    send(TouchPhase::Moved, {600, 300});
    EXPECT_TRUE(normal->isVisible());
    EXPECT_FALSE(selected->isVisible());
    send(TouchPhase::Ended, {600, 300});
}

TEST_F(MenuTest, MenuSwallowsTouchesOnItsItemsOnly) {
    tap({300, 300});
    EXPECT_EQ(behindBegan_, 0u);
    tap({800, 800});  // no item there: the game behind gets it
    EXPECT_EQ(behindBegan_, 1u);
    EXPECT_EQ(activations_, 1);
}

TEST_F(MenuTest, DisabledOrHiddenItemsIgnoreTouches) {
    const struct {
        const char* what;
        std::function<void()> hide;
        std::function<void()> show;
    } cases[] = {
        {"item disabled", [&] { item_->setEnabled(false); }, [&] { item_->setEnabled(true); }},
        {"menu disabled", [&] { menu_->setEnabled(false); }, [&] { menu_->setEnabled(true); }},
        {"item at scale 0", [&] { item_->setScale(0); }, [&] { item_->setScale(1); }},
        {"menu at scale 0", [&] { menu_->setScale(0); }, [&] { menu_->setScale(1); }},
        {"item invisible", [&] { item_->setVisible(false); }, [&] { item_->setVisible(true); }},
        {"parent invisible", [&] { scene_->setVisible(false); }, [&] { scene_->setVisible(true); }},
    };
    // Near the origin, where a scale-0 transform has no inverse to tell inside from outside.
    item_->setPosition(60, 60);
    // The cases run on the same item and menu, so each `show` has to undo its `hide` completely or
    // the later cases would fail too.
    for (const auto& c : cases) {
        activations_ = 0;
        behindBegan_ = 0;
        c.hide();
        tap({60, 60});
        EXPECT_EQ(activations_, 0) << c.what;
        // A std::string, so that the comparisons below look at the text and not at pointer values.
        const std::string what = c.what;
        if (what == "item disabled") {
            // A locked button keeps the tap: nothing behind it may act on it.
            EXPECT_EQ(behindBegan_, 0u) << c.what << ": the touch is swallowed";
        } else if (what != "parent invisible") {
            EXPECT_EQ(behindBegan_, 1u) << c.what << ": the touch goes on to what is behind";
        }
        // The tap that follows counts from the 0 checked above, so exactly 1 shows that the item
        // recovered and that the ignored tap was not kept for later.
        c.show();
        tap({60, 60});
        EXPECT_EQ(activations_, 1) << c.what << ": works again";
    }
}

TEST_F(MenuTest, DisabledWhileHeldDoesNotActivate) {
    send(TouchPhase::Began, {300, 300});
    // Being enabled when the touch began is not enough: the state at release counts too.
    item_->setEnabled(false);
    send(TouchPhase::Ended, {300, 300});
    EXPECT_EQ(activations_, 0);
}

TEST_F(MenuTest, TransparentItemsStillTakeTaps) {
    // Unlike setVisible(false), opacity 0 only changes how the item looks; it can still be hit.
    item_->setOpacity(0);
    tap({300, 300});
    EXPECT_EQ(activations_, 1);
}

TEST_F(MenuTest, MirroredAndScaledItemsAreHitWhereTheyAreDrawn) {
    item_->setScale(-0.5f, 0.5f);  // 50 x 50, mirrored: 275-325
    tap({320, 320});
    EXPECT_EQ(activations_, 1);
    // Inside the unscaled 250-350 but past the scaled edge at 325, so the count stays at 1.
    tap({340, 300});
    EXPECT_EQ(activations_, 1);
    menu_->setPosition(1000, 0);  // items move with their menu
    // The item's 300 plus the menu's 1000.
    tap({1300, 300});
    EXPECT_EQ(activations_, 2);
}

TEST_F(MenuTest, OverlappingItemsGiveTheTouchToTheOneInFrontThatShows) {
    int front = 0;
    auto on = MenuItemImage::create(testing::picture(100, 100), nullptr, nullptr,
                                    [&](Node*) { ++front; });
    on->setPosition(300, 300);
    // Same place and same order as the first item, but added later, which puts it in front.
    menu_->addItem(on);
    tap({300, 300});
    EXPECT_EQ(front, 1);
    EXPECT_EQ(activations_, 0);
    on->setScale(0);  // the on/off switches: the hidden one of the pair lets the other take it
    tap({300, 300});
    EXPECT_EQ(activations_, 1);
}

TEST_F(MenuTest, CallbackMayRemoveTheMenu) {
    // The menu goes away while its own touch is still being dispatched. This callback replaces the
    // counting one, so activations_ plays no part here.
    item_->setCallback([this](Node*) { menu_->removeFromParent(); });
    tap({300, 300});
    EXPECT_EQ(menu_->getParent(), nullptr);
    tap({300, 300});  // gone: the touch goes behind
    EXPECT_EQ(behindBegan_, 1u);
}

TEST_F(MenuTest, ItemWithoutCallbackSwallowsQuietly) {
    // Only a picture is given. The touch must still be taken, although there is nothing to call.
    auto counter = MenuItemImage::create(testing::picture(100, 100));
    counter->setPosition(800, 800);
    menu_->addItem(counter);
    tap({800, 800});
    EXPECT_EQ(behindBegan_, 0u);
}

TEST_F(MenuTest, ItemFadesWithItsPictures) {
    item_->setOpacity(128);
    EXPECT_EQ(item_->getNormalImage()->getDisplayedOpacity(), 128);
    EXPECT_EQ(item_->getContentSize(), Size(100, 100));
}

TEST_F(MenuTest, MissingPicturesGiveAnEmptyItemNotACrash) {
    auto item = MenuItemImage::createWithFrames("NoSuchFrame.png", "", [](Node*) {});
    ASSERT_TRUE(item);
    EXPECT_EQ(item->getContentSize(), Size(0, 0));
    menu_->addItem(item);
    // Nothing is expected of this tap except that dispatching it to an item without pictures or
    // size gets through.
    tap({0, 0});
    auto fromFile = MenuItemImage::createWithFiles("no/such/file.png");
    ASSERT_TRUE(fromFile);
    EXPECT_EQ(fromFile->getNormalImage(), nullptr);
}

TEST_F(MenuTest, MenuReaddedAfterRemovalListensAgain) {
    menu_->removeFromParent();  // with clean-up: its listener goes
    scene_->addChild(menu_);
    tap({300, 300});
    EXPECT_EQ(activations_, 1);
    // Without clean-up this time; added back, the menu has to answer just the same, taking the
    // running count from 1 to 2.
    menu_->removeFromParent(false);
    scene_->addChild(menu_);
    tap({300, 300});
    EXPECT_EQ(activations_, 2);
}

}  // namespace
}  // namespace engine
