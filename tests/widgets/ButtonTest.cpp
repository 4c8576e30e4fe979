/*
 * Sends touches at a button in a test scene and checks what its handler hears, what reaches the
 * listener behind it and which picture it shows. The fixture puts one 120 x 60 button at (400,
 * 400) and records each phase in `phases_`, while `behindBegan_` counts touches that the button
 * let through. Most tests compare these two after a tap or a hand-made series of phases. Tests
 * that resize the button or change its state also look at its pictures and title. Frames go into a
 * shared cache by name, so they are removed again at the end.
 */
#include "engine/widgets/Button.h"

#include <filesystem>

#include "WidgetFixture.h"
#include "engine/core/Log.h"
#include "engine/render/Label.h"
#include "engine/render/Scale9Sprite.h"
#include "engine/render/SpriteFrameCache.h"

namespace engine {
namespace {

const char* const kLightFont = "/usr/share/fonts/truetype/comfortaa/Comfortaa-Light.ttf";

class ButtonTest : public testing::WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        // A 120 x 60 frame in the frame cache, as the game's sheets give them.
        auto texture = Texture::create(Image(120, 60), "button-sheet");
        SpriteFrameCache::getInstance().addSpriteFrame(
            SpriteFrame::create(texture, Rect(0, 0, 120, 60)), "TestButton.png");
        button_ = Button::create("TestButton.png", "", "", Button::ImageSource::Frame);
        button_->setPosition(400, 400);  // covers 340-460 x 370-430
        button_->setTouchHandler([this](Button* sender, TouchPhase phase) {
            EXPECT_EQ(sender, button_.get());
            phases_.push_back(phase);
        });
        scene_->addChild(button_);
    }
    void TearDown() override {
        // The frame cache is a singleton, so the frame would otherwise stay there for later tests.
        SpriteFrameCache::getInstance().removeSpriteFrameByName("TestButton.png");
        WidgetTest::TearDown();
    }

    // Holds its own reference, so the button can still be examined after it has left the scene.
    Ptr<Button> button_;
    std::vector<TouchPhase> phases_;
};

using P = TouchPhase;

TEST_F(ButtonTest, PhasesArriveInOrder) {
    send(P::Began, {400, 400});
    EXPECT_TRUE(button_->isHighlighted());
    send(P::Moved, {410, 405});
    send(P::Moved, {420, 410});
    send(P::Ended, {420, 410});
    EXPECT_EQ(phases_, (std::vector<P>{P::Began, P::Moved, P::Moved, P::Ended}));
    EXPECT_FALSE(button_->isHighlighted());
    EXPECT_EQ(behindBegan_, 0u);  // swallowed
}

TEST_F(ButtonTest, EndingOffTheButtonIsCancelled) {
    send(P::Began, {400, 400});
    // x = 700 is far right of the edge at 460. The handler still gets the Moved, but the highlight
    // goes, and lifting the finger there is reported as Cancelled.
    send(P::Moved, {700, 400});
    EXPECT_FALSE(button_->isHighlighted());
    send(P::Ended, {700, 400});
    EXPECT_EQ(phases_, (std::vector<P>{P::Began, P::Moved, P::Cancelled}));

    // A touch cancelled from outside gives the same phase even though the finger never left the
    // button.
    phases_.clear();
    send(P::Began, {400, 400});
    send(P::Cancelled, {400, 400});
    EXPECT_EQ(phases_, (std::vector<P>{P::Began, P::Cancelled}));
}

TEST_F(ButtonTest, DisabledHiddenOrZeroScaledButtonIgnoresTouches) {
    const struct {
        const char* what;
        std::function<void(bool)> hide;
    } cases[] = {
        {"disabled", [&](bool h) { button_->setEnabled(!h); }},
        {"scale 0", [&](bool h) { button_->setScale(h ? 0 : 0.7f); }},
        {"invisible", [&](bool h) { button_->setVisible(!h); }},
    };
    button_->setPosition(40, 40);  // where a scale-0 transform cannot tell inside from outside
    // Each case is tried both ways: while hidden the tap must reach what is behind, and once
    // restored it must reach the button again. The scale case restores 0.7, so the last case runs
    // on a button of 84 x 42, which a tap on its centre still hits.
    for (const auto& c : cases) {
        phases_.clear();
        behindBegan_ = 0;
        c.hide(true);
        tap({40, 40});
        EXPECT_TRUE(phases_.empty()) << c.what;
        EXPECT_EQ(behindBegan_, 1u) << c.what;
        c.hide(false);
        tap({40, 40});
        EXPECT_EQ(phases_, (std::vector<P>{P::Began, P::Ended})) << c.what;
    }
}

TEST_F(ButtonTest, TouchOutsideIsLeftToWhatIsBehind) {
    // Ten units right of the button's edge at 460.
    tap({470, 400});
    EXPECT_TRUE(phases_.empty());
    EXPECT_EQ(behindBegan_, 1u);
}

TEST_F(ButtonTest, NineSliceStretchesThePictureToTheContentSize) {
    EXPECT_EQ(button_->getContentSize(), Size(120, 60));
    button_->setScale9Enabled(true);
    button_->setContentSize({0.67f * 120, 60});
    auto* picture = dynamic_cast<Scale9Sprite*>(button_->getNormalPicture());
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->getContentSize(), Size(0.67f * 120, 60));
    // The nine-slice picture is resized, not scaled, so its corners keep their shape.
    EXPECT_EQ(picture->getScaleX(), 1);
    // The touch area follows: 80.4 wide around x = 400.
    tap({445, 400});
    EXPECT_TRUE(phases_.empty());
    // Half of 80.4 is 40.2, so the button now spans 359.8 to 440.2: 445 misses it and 435 hits,
    // giving Began and Ended.
    tap({435, 400});
    EXPECT_EQ(phases_.size(), 2u);
}

TEST_F(ButtonTest, WithoutNineSliceASetSizeStretchesThePicture) {
    button_->setContentSize({240, 60});
    Node* picture = button_->getNormalPicture();
    EXPECT_EQ(dynamic_cast<Scale9Sprite*>(picture), nullptr);
    // 240 / 120 = 2: without nine-slice the plain picture is scaled to reach the size.
    EXPECT_FLOAT_EQ(picture->getScaleX(), 2);
    EXPECT_FLOAT_EQ(picture->getScaleY(), 1);
}

TEST_F(ButtonTest, TitleSitsInTheMiddleInItsFontAndColour) {
    ASSERT_TRUE(std::filesystem::exists(kLightFont));
    button_->setTitleFontName(kLightFont);
    button_->setTitleFontSize(40);
    button_->setTitleColor(Color3B::black());
    button_->setTitleText("Ok");
    Label* title = button_->getTitleLabel();
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->getString(), "Ok");
    EXPECT_EQ(title->getFontFile(), kLightFont);
    EXPECT_EQ(title->getFontSize(), 40);
    EXPECT_EQ(title->getTextColor(), (Color4B{0, 0, 0, 255}));
    EXPECT_GT(title->getContentSize().width, 0);
    // Half of 120 x 60. After the resize to 80 x 60 below, the title has to move to (40, 30).
    EXPECT_EQ(title->getPosition(), Vec2(60, 30));
    button_->setScale9Enabled(true);
    button_->setContentSize({80, 60});
    EXPECT_EQ(button_->getTitleLabel()->getPosition(), Vec2(40, 30));
    button_->setTitleText("Later");
    EXPECT_EQ(button_->getTitleLabel()->getString(), "Later");
}

TEST_F(ButtonTest, PressedAndDisabledPicturesFollowTheState) {
    auto button = Button::create();
    button->loadTextures("", "", "");  // nothing to show: still safe
    auto sheet = Texture::create(Image(30, 30), "button-states");
    for (const char* name : {"N.png", "P.png", "D.png"}) {
        SpriteFrameCache::getInstance().addSpriteFrame(
            SpriteFrame::create(sheet, Rect(0, 0, 30, 30)), name);
    }
    // Loads over the earlier empty textures, so one button can be given its pictures later.
    button->loadTextures("N.png", "P.png", "D.png", Button::ImageSource::Frame);
    button->setPosition(1000, 1000);
    scene_->addChild(button);
    send(P::Began, {1000, 1000});
    EXPECT_TRUE(button->getPressedPicture()->isVisible());
    EXPECT_FALSE(button->getNormalPicture()->isVisible());
    send(P::Ended, {1000, 1000});
    EXPECT_TRUE(button->getNormalPicture()->isVisible());
    button->setEnabled(false);
    EXPECT_TRUE(button->getDisabledPicture()->isVisible());
    EXPECT_FALSE(button->getNormalPicture()->isVisible());
    // The fixture's TearDown() only removes "TestButton.png", so these three are taken out here.
    for (const char* name : {"N.png", "P.png", "D.png"}) {
        SpriteFrameCache::getInstance().removeSpriteFrameByName(name);
    }
}

// The handler takes the button out of the scene while its own touch is still being delivered. The
// second tap then finds nothing in the way; a count of exactly 1 also shows that the first tap was
// swallowed.
TEST_F(ButtonTest, HandlerMayRemoveTheButton) {
    button_->setTouchHandler([this](Button*, TouchPhase phase) {
        if (phase == P::Ended) {
            button_->removeFromParent();
        }
    });
    tap({400, 400});
    EXPECT_EQ(button_->getParent(), nullptr);
    tap({400, 400});
    EXPECT_EQ(behindBegan_, 1u);
}

}  // namespace
}  // namespace engine
