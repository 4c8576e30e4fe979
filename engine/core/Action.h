#pragma once
// Actions are small values that change a node over time; they compose with sequence, spawn,
// repeat and eases. The engine owns the clock: the action manager steps every running action
// once per frame.
//
// Sections: base classes | interval actions | instant actions | composition | eases | builders

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Node.h"

namespace engine {

// ===== base classes =====
class Action {
public:
    virtual ~Action() = default;

    // Called when the action starts on `target` (and again when a repeat restarts it).
    virtual void startWithTarget(Node* target);
    // Called when the action finishes or is stopped; it lets go of the target.
    virtual void stop();
    // Advances the action by dt seconds.
    virtual void step(float dt) = 0;
    virtual bool isDone() const = 0;
    // A fresh copy that has not started.
    virtual Ptr<Action> clone() const = 0;

    Node* getTarget() const { return target_; }
    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

protected:
    Node* target_ = nullptr;

private:
    int tag_ = kNoTag;
};

// An action with a length. update(t) sets the target to the state at fraction t of it.
class FiniteTimeAction : public Action {
public:
    explicit FiniteTimeAction(float duration) : duration_(duration > 0 ? duration : 0) {}

    float getDuration() const { return duration_; }
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override;
    // t in [0, 1] (eases may pass values outside it).
    virtual void update(float t) = 0;
    float getElapsed() const { return static_cast<float>(elapsed_); }

protected:
    float duration_;
    double elapsed_ = 0;
    bool stepped_ = false;
};

// ===== interval actions =====
class MoveTo : public FiniteTimeAction {
public:
    MoveTo(float duration, Vec2 to) : FiniteTimeAction(duration), to_(to) {}
    void startWithTarget(Node* target) override;
    void update(float t) override;
    Ptr<Action> clone() const override { return std::make_shared<MoveTo>(duration_, to_); }

private:
    Vec2 to_, from_;
};

// Moves by a distance. Several move-bys on one node add up: each follows what others moved.
class MoveBy : public FiniteTimeAction {
public:
    MoveBy(float duration, Vec2 delta) : FiniteTimeAction(duration), delta_(delta) {}
    void startWithTarget(Node* target) override;
    void update(float t) override;
    Ptr<Action> clone() const override { return std::make_shared<MoveBy>(duration_, delta_); }

private:
    Vec2 delta_, start_, previous_;
};

class ScaleTo : public FiniteTimeAction {
public:
    ScaleTo(float duration, float sx, float sy)
        : FiniteTimeAction(duration), endX_(sx), endY_(sy) {}
    void startWithTarget(Node* target) override;
    void update(float t) override;
    Ptr<Action> clone() const override {
        return std::make_shared<ScaleTo>(duration_, endX_, endY_);
    }

protected:
    float endX_, endY_;
    float startX_ = 1, startY_ = 1;
};

// Multiplies the scale the node has when the action starts.
class ScaleBy : public ScaleTo {
public:
    ScaleBy(float duration, float sx, float sy) : ScaleTo(duration, sx, sy), byX_(sx), byY_(sy) {}
    void startWithTarget(Node* target) override;
    Ptr<Action> clone() const override { return std::make_shared<ScaleBy>(duration_, byX_, byY_); }

private:
    float byX_, byY_;
};

// Rotates by an angle in degrees, clockwise; adds up like MoveBy.
class RotateBy : public FiniteTimeAction {
public:
    RotateBy(float duration, float degrees) : FiniteTimeAction(duration), delta_(degrees) {}
    void startWithTarget(Node* target) override;
    void update(float t) override;
    Ptr<Action> clone() const override { return std::make_shared<RotateBy>(duration_, delta_); }

private:
    float delta_, start_ = 0, previous_ = 0;
};

class FadeTo : public FiniteTimeAction {
public:
    FadeTo(float duration, uint8_t opacity) : FiniteTimeAction(duration), to_(opacity) {}
    void startWithTarget(Node* target) override;
    void update(float t) override;
    Ptr<Action> clone() const override { return std::make_shared<FadeTo>(duration_, to_); }

private:
    uint8_t to_, from_ = 255;
};

class TintTo : public FiniteTimeAction {
public:
    TintTo(float duration, Color3B to) : FiniteTimeAction(duration), to_(to) {}
    void startWithTarget(Node* target) override;
    void update(float t) override;
    Ptr<Action> clone() const override { return std::make_shared<TintTo>(duration_, to_); }

private:
    Color3B to_, from_;
};

class DelayTime : public FiniteTimeAction {
public:
    explicit DelayTime(float duration) : FiniteTimeAction(duration) {}
    void update(float) override {}
    Ptr<Action> clone() const override { return std::make_shared<DelayTime>(duration_); }
};

// ===== instant actions =====
class CallFunc : public FiniteTimeAction {
public:
    explicit CallFunc(std::function<void(Node*)> fn) : FiniteTimeAction(0), fn_(std::move(fn)) {}
    void update(float t) override;
    Ptr<Action> clone() const override { return std::make_shared<CallFunc>(fn_); }

private:
    std::function<void(Node*)> fn_;
};

class Place : public FiniteTimeAction {
public:
    explicit Place(Vec2 at) : FiniteTimeAction(0), at_(at) {}
    void update(float t) override;
    Ptr<Action> clone() const override { return std::make_shared<Place>(at_); }

private:
    Vec2 at_;
};

// ===== composition =====
class Sequence : public FiniteTimeAction {
public:
    explicit Sequence(std::vector<Ptr<FiniteTimeAction>> actions);
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    Ptr<Action> clone() const override;

private:
    std::vector<Ptr<FiniteTimeAction>> actions_;
    std::vector<float> ends_;  // end time of each action within the sequence
    size_t current_ = 0;       // first action not yet finished
    bool currentStarted_ = false;
};

class Spawn : public FiniteTimeAction {
public:
    explicit Spawn(std::vector<Ptr<FiniteTimeAction>> actions);
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    Ptr<Action> clone() const override;

private:
    std::vector<Ptr<FiniteTimeAction>> actions_;
    std::vector<bool> finished_;
};

class Repeat : public FiniteTimeAction {
public:
    Repeat(Ptr<FiniteTimeAction> inner, unsigned times);
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    Ptr<Action> clone() const override;

private:
    Ptr<FiniteTimeAction> inner_;
    unsigned times_;
    unsigned done_ = 0;
};

class RepeatForever : public Action {
public:
    explicit RepeatForever(Ptr<FiniteTimeAction> inner) : inner_(std::move(inner)) {}
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    bool isDone() const override { return false; }
    Ptr<Action> clone() const override;

private:
    Ptr<FiniteTimeAction> inner_;
};

// ===== eases: change the pace of an inner action =====
// The inner action sees the time through a curve of one parameter (a rate or a period).
class EaseAction : public FiniteTimeAction {
public:
    using Curve = float (*)(float t, float parameter);
    EaseAction(Ptr<FiniteTimeAction> inner, Curve curve, float parameter);
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    Ptr<Action> clone() const override;

private:
    Ptr<FiniteTimeAction> inner_;
    Curve curve_;
    float parameter_;
};

namespace ease {
// t -> t^(1/rate); a rate below 1 starts slowly.
float out(float t, float rate);
float elasticIn(float t, float period);
float elasticOut(float t, float period);
}  // namespace ease

// ===== builders: the short way to write actions =====
Ptr<FiniteTimeAction> moveTo(float duration, Vec2 to);
Ptr<FiniteTimeAction> moveBy(float duration, Vec2 delta);
Ptr<FiniteTimeAction> scaleTo(float duration, float s);
Ptr<FiniteTimeAction> scaleTo(float duration, float sx, float sy);
Ptr<FiniteTimeAction> scaleBy(float duration, float s);
Ptr<FiniteTimeAction> scaleBy(float duration, float sx, float sy);
Ptr<FiniteTimeAction> rotateBy(float duration, float degrees);
Ptr<FiniteTimeAction> fadeIn(float duration);
Ptr<FiniteTimeAction> fadeOut(float duration);
Ptr<FiniteTimeAction> fadeTo(float duration, uint8_t opacity);
Ptr<FiniteTimeAction> tintTo(float duration, Color3B color);
Ptr<FiniteTimeAction> delay(float duration);
Ptr<FiniteTimeAction> callFunc(std::function<void(Node*)> fn);
Ptr<FiniteTimeAction> callFunc(std::function<void()> fn);
Ptr<FiniteTimeAction> place(Vec2 at);
Ptr<FiniteTimeAction> sequence(std::vector<Ptr<FiniteTimeAction>> actions);
Ptr<FiniteTimeAction> spawn(std::vector<Ptr<FiniteTimeAction>> actions);
Ptr<FiniteTimeAction> repeat(Ptr<FiniteTimeAction> action, unsigned times);
Ptr<Action> repeatForever(Ptr<FiniteTimeAction> action);
Ptr<FiniteTimeAction> easeOut(Ptr<FiniteTimeAction> action, float rate);
Ptr<FiniteTimeAction> easeElasticIn(Ptr<FiniteTimeAction> action, float period = 0.3f);
Ptr<FiniteTimeAction> easeElasticOut(Ptr<FiniteTimeAction> action, float period = 0.3f);

template <class... A>
Ptr<FiniteTimeAction> sequence(Ptr<A>... actions) {
    return sequence(std::vector<Ptr<FiniteTimeAction>>{actions...});
}
template <class... A>
Ptr<FiniteTimeAction> spawn(Ptr<A>... actions) {
    return spawn(std::vector<Ptr<FiniteTimeAction>>{actions...});
}

}  // namespace engine
