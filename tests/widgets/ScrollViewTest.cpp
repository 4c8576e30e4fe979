#include "engine/widgets/ScrollView.h"

#include "WidgetFixture.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/widgets/Button.h"

namespace engine {
namespace {

using P = TouchPhase;

// A 600 x 200 view at (100, 500) onto a line of ten 200 x 200 tiles (2000 wide).
class ScrollViewTest : public testing::WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        auto sheet = Texture::create(Image(200, 200), "scroll-tiles");
        SpriteFrameCache::getInstance().addSpriteFrame(
            SpriteFrame::create(sheet, Rect(0, 0, 200, 200)), "Tile.png");
        view_ = ScrollView::create();
        view_->setContentSize({600, 200});
        view_->setPosition(100, 500);
        view_->setInnerContainerSize({2000, 200});
        for (int slot = 0; slot < 10; ++slot) {
            auto tile = Button::create("Tile.png", "Tile.png", "", Button::ImageSource::Frame);
            tile->setAnchorPoint({0, 0});
            tile->setPosition(slot * 200.0f, 0);
            tile->setTouchHandler([this](Button* b, TouchPhase phase) {
                if (phase == P::Ended) {
                    tapped_.push_back(b->getTag());
                }
                phases_.push_back(phase);
            });
            view_->addChild(tile, 0, slot);
        }
        scene_->addChild(view_);
    }
    void TearDown() override {
        SpriteFrameCache::getInstance().removeSpriteFrameByName("Tile.png");
        WidgetTest::TearDown();
    }
    // A finger down at `from`, moved in `steps` equal moves of `dx` each a frame apart, lifted.
    void drag(Vec2 from, float dx, int steps) {
        send(P::Began, from);
        Vec2 at = from;
        for (int i = 0; i < steps; ++i) {
            frames(1);
            at.x += dx;
            send(P::Moved, at);
        }
        send(P::Ended, at);
    }

    Ptr<ScrollView> view_;
    std::vector<int> tapped_;
    std::vector<TouchPhase> phases_;
};

TEST_F(ScrollViewTest, StillTapReachesTheButton) {
    tap({150, 600});  // slot 0
    tap({550, 600});  // slot 2
    EXPECT_EQ(tapped_, (std::vector<int>{0, 2}));
    EXPECT_EQ(view_->getScrollOffset(), 0);
    // A finger that trembles less than the drag threshold is still a tap.
    send(P::Began, {350, 600});
    send(P::Moved, {358, 604});
    send(P::Ended, {358, 604});
    EXPECT_EQ(tapped_, (std::vector<int>{0, 2, 1}));
}

TEST_F(ScrollViewTest, DragMovesTheContentAndDoesNotTapItsButtons) {
    drag({550, 600}, -30, 10);  // 300 points to the left, starting on slot 2
    EXPECT_TRUE(tapped_.empty());
    EXPECT_EQ(phases_.front(), P::Began);
    EXPECT_EQ(phases_.back(), P::Cancelled);
    // The drag starts once past the threshold (20): the content follows from there.
    EXPECT_NEAR(view_->getScrollOffset(), -270, 0.5f);
    EXPECT_EQ(behindBegan_, 0u);
}

TEST_F(ScrollViewTest, ReleasedDragGlidesThenStops) {
    drag({650, 600}, -40, 5);
    const float released = view_->getScrollOffset();
    EXPECT_TRUE(view_->isMoving());
    frames(30);
    const float later = view_->getScrollOffset();
    EXPECT_LT(later, released - 50);  // kept going the same way
    frames(600);
    EXPECT_FALSE(view_->isMoving());
    const float rest = view_->getScrollOffset();
    frames(10);
    EXPECT_EQ(view_->getScrollOffset(), rest);
    EXPECT_GE(rest, view_->getMinOffset());
    EXPECT_LE(rest, 0);
}

TEST_F(ScrollViewTest, FingerThatStopsBeforeLiftingDoesNotGlide) {
    drag({650, 600}, -40, 5);
    view_->jumpToOffset(-300);
    send(P::Began, {650, 600});
    for (int i = 0; i < 3; ++i) {
        frames(1);
        send(P::Moved, {650 - 40.0f * (i + 1), 600});
    }
    frames(20);  // a third of a second standing still
    send(P::Ended, {530, 600});
    EXPECT_FALSE(view_->isMoving());
}

TEST_F(ScrollViewTest, PulledPastAnEndItBouncesBack) {
    drag({300, 600}, 30, 8);  // pull right, past the left end
    EXPECT_GT(view_->getScrollOffset(), 0);
    EXPECT_LT(view_->getScrollOffset(), 150);  // the finger went 210 past the threshold: resistance
    frames(60);
    EXPECT_EQ(view_->getScrollOffset(), 0);

    view_->jumpToRight();
    EXPECT_EQ(view_->getScrollOffset(), -1400);
    drag({300, 600}, -30, 8);
    EXPECT_LT(view_->getScrollOffset(), -1400);
    frames(60);
    EXPECT_EQ(view_->getScrollOffset(), -1400);
}

TEST_F(ScrollViewTest, AFlingIntoAnEndComesBackToIt) {
    view_->jumpToOffset(-1200);
    drag({650, 600}, -80, 4);
    frames(240);
    EXPECT_FALSE(view_->isMoving());
    EXPECT_EQ(view_->getScrollOffset(), -1400);
}

TEST_F(ScrollViewTest, WithoutBounceItStopsAtTheEnds) {
    view_->setBounceEnabled(false);
    drag({300, 600}, 30, 8);
    EXPECT_EQ(view_->getScrollOffset(), 0);
    view_->jumpToOffset(-1300);
    drag({650, 600}, -80, 4);
    frames(240);
    EXPECT_EQ(view_->getScrollOffset(), -1400);
}

TEST_F(ScrollViewTest, TilesScrolledOutOfTheViewCannotBeTapped) {
    tap({750, 600});  // slot 3 lies at 700-900 in the container, beyond the view's right edge
    EXPECT_TRUE(tapped_.empty());
    view_->jumpToOffset(-400);
    tap({750, 600});  // now slot 5 shows there... but x = 750 is still outside the view
    EXPECT_TRUE(tapped_.empty());
    tap({650, 600});  // 650 - 100 + 400 = 950: slot 4
    EXPECT_EQ(tapped_, (std::vector<int>{4}));
}

TEST_F(ScrollViewTest, ContentCallsReachTheInnerContainer) {
    Node* inner = view_->getInnerContainer();
    EXPECT_EQ(inner->getChildrenCount(), 10u);
    EXPECT_EQ(view_->getChildByTag(3), inner->getChildByTag(3));
    ASSERT_NE(view_->getChildByTag<Button>(3), nullptr);
    view_->jumpToOffset(-200);
    EXPECT_EQ(view_->getChildByTag(3)->convertToWorldSpace({0, 0}), Vec2(100 + 600 - 200, 500));
    view_->removeAllChildren();
    EXPECT_EQ(inner->getChildrenCount(), 0u);
    EXPECT_EQ(inner->getParent(), view_.get());  // the container itself stays
}

TEST_F(ScrollViewTest, DraggingOnTheViewItselfScrolls) {
    view_->removeAllChildren();  // nothing to tap: the view's own touches
    drag({300, 600}, -20, 5);
    EXPECT_NEAR(view_->getScrollOffset(), -100, 0.5f);
    EXPECT_EQ(behindBegan_, 0u);
    tap({900, 600});  // outside the view
    EXPECT_EQ(behindBegan_, 1u);
}

TEST_F(ScrollViewTest, InnerContainerIsNeverSmallerThanTheView) {
    view_->setInnerContainerSize({100, 50});
    EXPECT_EQ(view_->getInnerContainerSize(), Size(600, 200));
    EXPECT_EQ(view_->getMinOffset(), 0);
    drag({300, 600}, -30, 5);
    frames(60);
    EXPECT_EQ(view_->getScrollOffset(), 0);
}

TEST_F(ScrollViewTest, HiddenViewTakesNoTouches) {
    view_->setScale(0);
    tap({150, 600});
    EXPECT_TRUE(tapped_.empty());
    EXPECT_EQ(behindBegan_, 1u);
}

}  // namespace
}  // namespace engine
