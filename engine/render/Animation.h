#pragma once
// Frame animations: a list of sprite frames with a delay per frame, played a number of times
// by the Animate action on a Sprite. A named cache keeps animations the game builds once.

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Action.h"
#include "engine/render/SpriteFrame.h"

namespace engine {

class Animation {
public:
    // Frames that are null are skipped (with a log line). `loops` 0 is treated as 1.
    static Ptr<Animation> createWithSpriteFrames(std::vector<Ptr<SpriteFrame>> frames,
                                                 float delayPerFrame, unsigned loops = 1);
    // Looks each name up in the sprite-frame cache; unknown names are skipped, one log line each.
    static Ptr<Animation> createWithFrameNames(const std::vector<std::string>& frameNames,
                                               float delayPerFrame, unsigned loops = 1);

    Animation(std::vector<Ptr<SpriteFrame>> frames, float delayPerFrame, unsigned loops);

    void addSpriteFrame(Ptr<SpriteFrame> frame);
    bool addSpriteFrameWithName(const std::string& frameName);

    const std::vector<Ptr<SpriteFrame>>& getFrames() const { return frames_; }
    float getDelayPerUnit() const { return delay_; }
    void setDelayPerUnit(float delay) { delay_ = delay > 0 ? delay : 0; }
    unsigned getLoops() const { return loops_; }
    void setLoops(unsigned loops) { loops_ = loops > 0 ? loops : 1; }
    // Put the frame the sprite had back when the animation ends.
    void setRestoreOriginalFrame(bool on) { restoreOriginal_ = on; }
    bool getRestoreOriginalFrame() const { return restoreOriginal_; }
    // One pass: frames x delay.
    float getDuration() const { return static_cast<float>(frames_.size()) * delay_; }

private:
    std::vector<Ptr<SpriteFrame>> frames_;
    float delay_;
    unsigned loops_;
    bool restoreOriginal_ = false;
};

class AnimationCache {
public:
    static AnimationCache& getInstance();
    void addAnimation(Ptr<Animation> animation, const std::string& name);
    // nullptr and a log line when no animation has that name.
    Ptr<Animation> getAnimation(const std::string& name) const;
    void removeAnimation(const std::string& name);
    void removeAll();

private:
    AnimationCache() = default;
    std::unordered_map<std::string, Ptr<Animation>> animations_;
};

// Plays an animation on a Sprite target: frame i of a pass shows from i x delay on; the whole
// action lasts loops x frames x delay. On a target that is not a Sprite it does nothing.
class Animate : public FiniteTimeAction {
public:
    explicit Animate(Ptr<Animation> animation);
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    Ptr<Action> clone() const override { return std::make_shared<Animate>(animation_); }
    const Ptr<Animation>& getAnimation() const { return animation_; }

private:
    Ptr<Animation> animation_;
    Ptr<SpriteFrame> original_;
    int lastFrame_ = -1;
};

// nullptr animations give an action that lasts no time and does nothing.
Ptr<FiniteTimeAction> animate(Ptr<Animation> animation);

}  // namespace engine
