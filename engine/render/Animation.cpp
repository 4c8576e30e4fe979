/*
 * Plays lists of sprite frames over time. Animation holds the frames, the delay and the number of
 * loops, and AnimationCache keeps shared animations by name. Animate turns progress t from 0 to 1
 * into a frame index: startWithTarget notes the sprite's frame, update changes the picture as t
 * grows, and stop can put the noted frame back. The Animation is shared, not copied, so a change
 * to its frames reaches an action already playing it.
 */
#include "engine/render/Animation.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"

namespace engine {

// ===== Animation =====

Ptr<Animation> Animation::createWithSpriteFrames(std::vector<Ptr<SpriteFrame>> frames,
                                                 float delayPerFrame, unsigned loops) {
    // Nulls are taken out here because the constructor stores its list unchecked and update hands
    // each entry straight to the sprite.
    const auto nulls = std::erase(frames, nullptr);
    if (nulls > 0) {
        log("Animation: %zu missing frames left out", static_cast<size_t>(nulls));
    }
    return std::make_shared<Animation>(std::move(frames), delayPerFrame, loops);
}

Ptr<Animation> Animation::createWithFrameNames(const std::vector<std::string>& frameNames,
                                               float delayPerFrame, unsigned loops) {
    auto animation =
        std::make_shared<Animation>(std::vector<Ptr<SpriteFrame>>{}, delayPerFrame, loops);
    // The result is ignored on purpose: an unknown name makes the animation shorter and leaves no
    // gap.
    for (const std::string& name : frameNames) {
        animation->addSpriteFrameWithName(name);
    }
    return animation;
}

// A delay that is negative or NaN becomes 0, and loops is at least 1, which keeps the upper bound
// total - 1 in Animate::update from going below 0.
Animation::Animation(std::vector<Ptr<SpriteFrame>> frames, float delayPerFrame, unsigned loops)
    : frames_(std::move(frames)),
      delay_(delayPerFrame > 0 ? delayPerFrame : 0),
      loops_(loops > 0 ? loops : 1) {}

void Animation::addSpriteFrame(Ptr<SpriteFrame> frame) {
    if (frame) {
        frames_.push_back(std::move(frame));
    }
}

bool Animation::addSpriteFrameWithName(const std::string& frameName) {
    Ptr<SpriteFrame> frame = SpriteFrameCache::getInstance().getSpriteFrameByName(frameName);
    if (!frame) {
        return false;
    }
    frames_.push_back(std::move(frame));
    return true;
}

// ===== AnimationCache =====

AnimationCache& AnimationCache::getInstance() {
    static AnimationCache cache;
    return cache;
}

void AnimationCache::addAnimation(Ptr<Animation> animation, const std::string& name) {
    if (!animation) {
        log("AnimationCache: no animation given for \"%s\"", name.c_str());
        return;
    }
    // A name already in use gets the new animation; actions playing the old one keep it alive
    // through their own pointer.
    animations_[name] = std::move(animation);
}

Ptr<Animation> AnimationCache::getAnimation(const std::string& name) const {
    const auto it = animations_.find(name);
    if (it == animations_.end()) {
        log("Animation \"%s\" is not in the animation cache", name.c_str());
        return nullptr;
    }
    return it->second;
}

void AnimationCache::removeAnimation(const std::string& name) {
    animations_.erase(name);
}

void AnimationCache::removeAll() {
    animations_.clear();
}

// ===== Animate =====

namespace {
// The length is worked out once, when the action is made: 3 frames at 0.1 with 2 loops give 0.6.
// Later changes to the animation do not alter it.
float durationOf(const Ptr<Animation>& animation) {
    return animation ? animation->getDuration() * static_cast<float>(animation->getLoops()) : 0;
}
}  // namespace

Animate::Animate(Ptr<Animation> animation)
    : FiniteTimeAction(durationOf(animation)), animation_(std::move(animation)) {}

void Animate::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    // No frame has index -1, so the first update sets a picture even when the action is run again.
    lastFrame_ = -1;
    auto* sprite = dynamic_cast<Sprite*>(target);
    original_ = sprite ? sprite->getSpriteFrame() : nullptr;
}

void Animate::stop() {
    if (animation_ && animation_->getRestoreOriginalFrame() && original_) {
        if (auto* sprite = dynamic_cast<Sprite*>(target_)) {
            sprite->setSpriteFrame(original_);
        }
    }
    FiniteTimeAction::stop();
}

void Animate::update(float t) {
    if (!animation_ || animation_->getFrames().empty()) {
        return;
    }
    auto* sprite = dynamic_cast<Sprite*>(target_);
    if (!sprite) {
        return;
    }
    const auto& frames = animation_->getFrames();
    const int perLoop = static_cast<int>(frames.size());
    // With 4 frames and 2 loops total is 8: t = 0.6 gives 4.8, so index 4, frame 0 of the second
    // pass. At t = 1 the index 8 is clamped to 7, the last frame.
    const int total = perLoop * static_cast<int>(animation_->getLoops());
    // Frame k shows from k x delay; a hair of slack so t = k / total lands on frame k.
    const int shown = std::clamp(
        static_cast<int>(std::floor(t * static_cast<float>(total) + 1e-4f)), 0, total - 1);
    if (shown != lastFrame_) {
        lastFrame_ = shown;
        sprite->setSpriteFrame(frames[static_cast<size_t>(shown % perLoop)]);
    }
}

Ptr<FiniteTimeAction> animate(Ptr<Animation> animation) {
    return std::make_shared<Animate>(std::move(animation));
}

}  // namespace engine
