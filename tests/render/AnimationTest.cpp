// Frame animations: timing of frames, loops, repeating for ever, and the named cache.

#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "engine/core/Action.h"
#include "engine/render/Animation.h"
#include "engine/render/Sprite.h"

namespace engine::testing {
namespace {

// Four 10 x 10 frames cut from one 40 x 10 strip, also cached as Walk0001.png to Walk0004.png. The
// sprite starts on frames_[3], which most tests leave out of their animation, so a shown() of 3
// there means the starting frame is untouched or restored.
class Animations : public RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        texture_ = Texture::create(solidImage(40, 10, {255, 255, 255, 255}), "strip");
        for (int i = 0; i < 4; ++i) {
            frames_.push_back(SpriteFrame::create(texture_, Rect(10.0f * i, 0, 10, 10)));
            SpriteFrameCache::getInstance().addSpriteFrame(
                frames_.back(), "Walk000" + std::to_string(i + 1) + ".png");
        }
        scene_ = Scene::create();
        sprite_ = Sprite::createWithSpriteFrame(frames_[3]);
        scene_->addChild(sprite_);
        Director::getInstance().runWithScene(scene_);
    }

    // Which of the four frames the sprite shows (-1: another one).
    int shown() const {
        for (size_t i = 0; i < frames_.size(); ++i) {
            if (sprite_->isFrameDisplayed(frames_[i].get())) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }

    // Plays time in fixed steps of dt. The step count is rounded, since a float quotient such as
    // 0.05 / 0.01 may land just under 5 and truncation would then lose a step.
    void advance(float seconds, float dt = 0.01f) {
        const int steps = static_cast<int>(std::lround(seconds / dt));
        for (int i = 0; i < steps; ++i) {
            Director::getInstance().mainLoop(dt);
        }
    }

    Ptr<Texture> texture_;
    std::vector<Ptr<SpriteFrame>> frames_;
    Ptr<Scene> scene_;
    Ptr<Sprite> sprite_;
};

TEST_F(Animations, EachFrameShowsForItsDelay) {
    auto animation = Animation::createWithSpriteFrames({frames_[0], frames_[1], frames_[2]}, 0.1f);
    EXPECT_FLOAT_EQ(animate(animation)->getDuration(), 0.3f);
    sprite_->runAction(animate(animation));
    // The checks fall in the middle of each 0.1 s slot (0.05, 0.15, 0.25), so accumulated float
    // error cannot tip the result into a neighbouring frame.
    advance(0.05f);
    EXPECT_EQ(shown(), 0);
    advance(0.1f);  // 0.15 s
    EXPECT_EQ(shown(), 1);
    advance(0.1f);  // 0.25 s
    EXPECT_EQ(shown(), 2);
    advance(0.1f);  // over: the last frame stays
    EXPECT_EQ(shown(), 2);
    EXPECT_EQ(sprite_->getNumberOfRunningActions(), 0u);
}

TEST_F(Animations, LoopsRepeatThePassInsideOneAction) {
    auto animation = Animation::createWithSpriteFrames({frames_[0], frames_[1]}, 0.1f, 3);
    const auto action = animate(animation);
    EXPECT_FLOAT_EQ(action->getDuration(), 0.6f);
    sprite_->runAction(action);
    advance(0.25f);  // third slot of six: frame 0 of the second pass
    EXPECT_EQ(shown(), 0);
    // 0.35 s is slot 3, and 3 modulo the two frames gives frame 1.
    advance(0.1f);
    EXPECT_EQ(shown(), 1);
    // 0.75 s is past the 0.6 s of three passes, so the action must have ended and left the node.
    advance(0.4f);
    EXPECT_EQ(sprite_->getNumberOfRunningActions(), 0u);
}

TEST_F(Animations, RepeatForeverKeepsCycling) {
    auto animation = Animation::createWithFrameNames(
        {"Walk0001.png", "Walk0002.png", "Walk0003.png", "Walk0004.png"}, 0.05f);
    sprite_->runAction(repeatForever(animate(animation)));
    // One round is 4 x 0.05 = 0.2 s, and the extra 0.125 s falls in the third slot, 0.10 to 0.15.
    // The 112.5 steps may round either way: 1.12 s and 1.13 s both show frame 2.
    advance(0.2f * 5 + 0.125f);  // five rounds and a half of frame 2
    EXPECT_EQ(shown(), 2);
    EXPECT_EQ(sprite_->getNumberOfRunningActions(), 1u);
}

TEST_F(Animations, RestoresTheOriginalFrameWhenAsked) {
    auto animation = Animation::createWithSpriteFrames({frames_[0], frames_[1]}, 0.1f);
    animation->setRestoreOriginalFrame(true);
    sprite_->runAction(animate(animation));
    advance(0.15f);
    EXPECT_EQ(shown(), 1);
    // At 0.25 s the 0.2 s animation is over, and the sprite returns to the frame it had before the
    // action, frames_[3] from SetUp.
    advance(0.1f);
    EXPECT_EQ(shown(), 3);
}

TEST_F(Animations, MissingFramesAreLeftOutAndLogged) {
    auto animation =
        Animation::createWithFrameNames({"Walk0001.png", "Nope0002.png", "Walk0003.png"}, 0.1f);
    // An unknown name leaves no gap: the animation closes up to two frames and plays for 0.2 s
    // instead of 0.3 s.
    EXPECT_EQ(animation->getFrames().size(), 2u);
    EXPECT_EQ(logLinesWith("Nope0002.png"), 1);
    EXPECT_EQ(Animation::createWithSpriteFrames({nullptr, frames_[1]}, 0.1f)->getFrames().size(),
              1u);

    // An empty animation and a target that is no sprite do nothing, and do not fail.
    auto empty = Animation::createWithSpriteFrames({}, 0.1f);
    sprite_->runAction(animate(empty));
    auto plainNode = Node::create();
    scene_->addChild(plainNode);
    plainNode->runAction(animate(animation));
    advance(0.5f);
    // Still the starting frame: the empty animation had nothing to show, and the other one ran on
    // plainNode, not on the sprite.
    EXPECT_EQ(shown(), 3);
}

TEST_F(Animations, CacheFindsAnimationsByName) {
    auto animation = Animation::createWithSpriteFrames({frames_[0]}, 0.1f);
    AnimationCache::getInstance().addAnimation(animation, "wave");
    EXPECT_EQ(AnimationCache::getInstance().getAnimation("wave"), animation);
    EXPECT_EQ(AnimationCache::getInstance().getAnimation("nothing"), nullptr);
    EXPECT_EQ(logLinesWith("nothing"), 1);
}

}  // namespace
}  // namespace engine::testing
