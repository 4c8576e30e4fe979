/*
 * Changes nodes over time: a finite action turns the seconds it is given into a fraction from 0 to
 * 1 and applies that fraction in update. Sequences, spawns, repeats and eases are actions too;
 * they translate their own fraction for the actions inside them and start, update and stop those
 * themselves. The order is startWithTarget, then steps or updates, then stop, which clears
 * target_; the composites test target_ in their loops to notice that a child's effect has ended
 * them. Progress lives in the action object, so one object serves one node at a time and clone
 * gives a fresh one.
 */
#include "engine/core/Action.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <numbers>

namespace engine {
namespace {

// Works in floats so that a falling value does not wrap, then rounds to the nearest: 0 to 255 at
// 0.5 is 127.5 and gives 128.
uint8_t lerpByte(uint8_t from, uint8_t to, float t) {
    const float v = static_cast<float>(from) + (static_cast<float>(to) - from) * t;
    return static_cast<uint8_t>(std::clamp(std::lround(v), 0L, 255L));
}

}  // namespace

// ===== base classes =====

void Action::startWithTarget(Node* target) {
    target_ = target;
}

void Action::stop() {
    // A null target is the sign that the action is no longer running.
    target_ = nullptr;
}

void FiniteTimeAction::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    // Clearing the clock lets the same object run again, which the repeating actions depend on.
    elapsed_ = 0;
    stepped_ = false;
}

void FiniteTimeAction::step(float dt) {
    if (duration_ <= 0) {
        // A zero-length action takes effect in its first step and only there; later steps do
        // nothing until it is started again.
        if (!stepped_) {
            stepped_ = true;
            update(1.0f);
        }
        return;
    }
    stepped_ = true;
    elapsed_ += dt;
    // Once isDone says so, the fraction is exactly 1, even if the sum fell just short: 0.4999995
    // of 0.5 seconds would otherwise give 0.999999 and miss the exact landing in MoveTo and
    // ScaleTo.
    update(isDone() ? 1.0f : static_cast<float>(std::clamp(elapsed_ / duration_, 0.0, 1.0)));
}

// A zero-length action counts as done only after it has been stepped, so its effect cannot be
// skipped.
bool FiniteTimeAction::isDone() const {
    // The tolerance absorbs float frame steps that sum to a hair under the duration.
    return duration_ <= 0 ? stepped_ : elapsed_ >= static_cast<double>(duration_) - 1e-6;
}

// ===== interval actions =====

void MoveTo::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    // Read at the start and not when the action is built, so a move later in a sequence sets out
    // from where the earlier ones left the node.
    from_ = target->getPosition();
}

void MoveTo::update(float t) {
    // Exactly 1 is the end of the action: land on the target without rounding. An ease may
    // pass values above 1 before that (an elastic overshoot), which carry the node past it.
    if (t == 1.0f) {
        target_->setPosition(to_);
        return;
    }
    target_->setPosition(from_ + (to_ - from_) * t);
}

void MoveBy::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    start_ = previous_ = target->getPosition();
}

void MoveBy::update(float t) {
    // Follow whatever else moved the node since our last step, so several moves add up.
    const Vec2 current = target_->getPosition();
    // Shifts the origin by whatever others did. From 0 with a delta of 100, half way is 50; if
    // something else pushes the node to 60, the origin becomes 10 and the move ends at 110.
    start_ += current - previous_;
    const Vec2 next = start_ + delta_ * t;
    target_->setPosition(next);
    previous_ = next;
}

void ScaleTo::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
}

void ScaleTo::update(float t) {
    // As MoveTo: only the end lands exactly; an eased value above 1 overshoots.
    if (t == 1.0f) {
        target_->setScale(endX_, endY_);
        return;
    }
    target_->setScale(startX_ + (endX_ - startX_) * t, startY_ + (endY_ - startY_) * t);
}

void ScaleBy::startWithTarget(Node* target) {
    // The base reads the current scale first, since the end is a multiple of it: 1.5 by 2 ends at
    // 3. A second run multiplies again from there.
    ScaleTo::startWithTarget(target);
    endX_ = startX_ * byX_;
    endY_ = startY_ * byY_;
}

void RotateBy::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    start_ = previous_ = target->getRotation();
}

void RotateBy::update(float t) {
    const float current = target_->getRotation();
    // The same correction as in MoveBy, so turns that run together add up.
    start_ += current - previous_;
    const float next = start_ + delta_ * t;
    target_->setRotation(next);
    previous_ = next;
}

void FadeTo::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    from_ = target->getOpacity();
}

void FadeTo::update(float t) {
    // Unlike a move, a fade cannot overshoot: an eased fraction outside 0 to 1 is held at the
    // nearer end.
    target_->setOpacity(lerpByte(from_, to_, std::clamp(t, 0.0f, 1.0f)));
}

void TintTo::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    from_ = target->getColor();
}

void TintTo::update(float t) {
    // Held to the range for each channel, as in FadeTo.
    const float c = std::clamp(t, 0.0f, 1.0f);
    target_->setColor(
        {lerpByte(from_.r, to_.r, c), lerpByte(from_.g, to_.g, c), lerpByte(from_.b, to_.b, c)});
}

// ===== instant actions =====

void CallFunc::update(float) {
    if (fn_) {
        fn_(target_);
    }
}

// Ignores the fraction: any update puts the node straight at its place.
void Place::update(float) {
    target_->setPosition(at_);
}

// ===== composition =====

Sequence::Sequence(std::vector<Ptr<FiniteTimeAction>> actions)
    : FiniteTimeAction(0), actions_(std::move(actions)) {
    // Empty entries go here, once, so the loops below need no null test.
    std::erase(actions_, nullptr);
    float total = 0;
    for (const auto& a : actions_) {
        total += a->getDuration();
        // Running totals: durations 0.5, 0 and 1 give ends of 0.5, 0.5 and 1.5.
        ends_.push_back(total);
    }
    duration_ = total;
}

void Sequence::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    // The first child is not started yet. update starts each one when its turn comes, so it reads
    // the state its predecessor left.
    current_ = 0;
    currentStarted_ = false;
}

void Sequence::update(float t) {
    // Every action that ends at or before `now` finishes exactly (update(1)) in order; the one
    // that holds `now` gets its local fraction. Zero-length actions fire when reached.
    const float now = t * duration_;
    // Judged by t and not by `now`, because rounding in the product could leave the last end just
    // out of reach. An eased value above 1 finishes the sequence as well.
    const bool finishing = t >= 1.0f;
    while (current_ < actions_.size() && target_) {
        FiniteTimeAction& action = *actions_[current_];
        const float begin = ends_[current_] - action.getDuration();
        // An ease may swing back to before this child begins. The child then waits, and those
        // already finished are not undone.
        if (!finishing && now < begin) {
            break;
        }
        if (!currentStarted_) {
            action.startWithTarget(target_);
            currentStarted_ = true;
        }
        const bool ends = finishing || now >= ends_[current_];
        if (!ends) {
            // With durations 0.5 and 1, t = 0.5 gives now = 0.75: the first child has finished and
            // the second gets (0.75 - 0.5) / 1 = 0.25.
            action.update(action.getDuration() > 0 ? (now - begin) / action.getDuration() : 1.0f);
            break;
        }
        // Keep ourselves and the action alive: its update may remove the target.
        const Ptr<FiniteTimeAction> hold = actions_[current_];
        hold->update(1.0f);
        hold->stop();
        ++current_;
        currentStarted_ = false;
    }
}

void Sequence::stop() {
    // Only the child whose turn it is can be running: earlier ones were stopped as they finished
    // and later ones have not started.
    if (current_ < actions_.size() && currentStarted_) {
        actions_[current_]->stop();
    }
    FiniteTimeAction::stop();
}

Ptr<Action> Sequence::clone() const {
    std::vector<Ptr<FiniteTimeAction>> copies;
    for (const auto& a : actions_) {
        // Children are cloned as well, since a shared child would mix the progress of two runs.
        // The copy begins from the start, whatever this one has reached.
        copies.push_back(std::static_pointer_cast<FiniteTimeAction>(a->clone()));
    }
    return std::make_shared<Sequence>(std::move(copies));
}

Spawn::Spawn(std::vector<Ptr<FiniteTimeAction>> actions)
    : FiniteTimeAction(0), actions_(std::move(actions)) {
    std::erase(actions_, nullptr);
    for (const auto& a : actions_) {
        // Lasts as long as its longest child.
        duration_ = std::max(duration_, a->getDuration());
    }
}

void Spawn::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    finished_.assign(actions_.size(), false);
    for (const auto& a : actions_) {
        // The children all start together, so each reads the same initial state of the node.
        a->startWithTarget(target);
    }
}

void Spawn::update(float t) {
    const float now = t * duration_;
    for (size_t i = 0; i < actions_.size() && target_; ++i) {
        if (finished_[i]) {
            continue;
        }
        const Ptr<FiniteTimeAction> action = actions_[i];
        const float d = action->getDuration();
        // Shorter children finish early: with durations 1 and 2, t = 0.5 gives now = 1, so the
        // first is complete and the second half way.
        const float local = (d > 0) ? std::min(now / d, 1.0f) : 1.0f;
        // At the end every remaining child gets exactly 1, whatever the division rounded to.
        const float fraction = t >= 1.0f ? 1.0f : local;
        action->update(fraction);
        if (fraction >= 1.0f) {
            // A finished child is skipped from now on, so it gets its final update once and
            // Spawn::stop does not stop it again.
            finished_[i] = true;
            action->stop();
        }
    }
}

void Spawn::stop() {
    for (size_t i = 0; i < actions_.size(); ++i) {
        if (!finished_[i]) {
            actions_[i]->stop();
        }
    }
    FiniteTimeAction::stop();
}

Ptr<Action> Spawn::clone() const {
    std::vector<Ptr<FiniteTimeAction>> copies;
    for (const auto& a : actions_) {
        copies.push_back(std::static_pointer_cast<FiniteTimeAction>(a->clone()));
    }
    return std::make_shared<Spawn>(std::move(copies));
}

// The base is initialised before the members, so the duration is read while `inner` still holds
// the action, before it is moved into inner_.
Repeat::Repeat(Ptr<FiniteTimeAction> inner, unsigned times)
    : FiniteTimeAction(inner ? inner->getDuration() * static_cast<float>(times) : 0),
      inner_(std::move(inner)),
      times_(times) {}

void Repeat::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    done_ = 0;
    if (inner_ && times_ > 0) {
        inner_->startWithTarget(target);
    }
}

void Repeat::update(float t) {
    if (!inner_ || times_ == 0) {
        return;
    }
    const float progress = t * static_cast<float>(times_);  // repetitions completed, fractional
    const Ptr<FiniteTimeAction> hold = inner_;
    // A loop, because one long frame may complete several rounds. With 3 rounds and t = 0.5 the
    // progress is 1.5: one round is finished here and the next gets 0.5 below. A zero-length
    // action runs all its rounds in a single update.
    while (target_ && done_ < times_ && (t >= 1.0f || progress >= static_cast<float>(done_ + 1))) {
        hold->update(1.0f);
        hold->stop();
        ++done_;
        // Restarting makes a relative action set out from where the last round ended. After the
        // last round it stays stopped.
        if (done_ < times_) {
            hold->startWithTarget(target_);
        }
    }
    if (target_ && done_ < times_) {
        hold->update(progress - static_cast<float>(done_));
    }
}

void Repeat::stop() {
    // After the last round the inner action has already been stopped.
    if (inner_ && done_ < times_) {
        inner_->stop();
    }
    FiniteTimeAction::stop();
}

Ptr<Action> Repeat::clone() const {
    return std::make_shared<Repeat>(
        inner_ ? std::static_pointer_cast<FiniteTimeAction>(inner_->clone()) : nullptr, times_);
}

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    if (inner_) {
        inner_->startWithTarget(target);
    }
}

void RepeatForever::step(float dt) {
    if (!inner_) {
        return;
    }
    const Ptr<FiniteTimeAction> hold = inner_;
    const float duration = hold->getDuration();
    // Goes through the inner action's step and not its update, so the inner action keeps its own
    // time.
    hold->step(dt);
    // Carry the time past the end into the next round, so loops do not drift.
    int rounds = 0;
    // At most 64 restarts a frame, so a very short loop cannot hold up a long frame; time still
    // left stays in the inner action's clock for the next one.
    while (target_ && hold->isDone() && rounds++ < 64) {
        // Read before the restart, which sets the clock back to 0. A 0.3 second loop that has
        // reached 0.35 carries 0.05 into the next round.
        const float over = duration > 0 ? hold->getElapsed() - duration : 0;
        hold->stop();
        hold->startWithTarget(target_);
        if (duration <= 0) {
            break;  // a zero-length loop runs once a frame
        }
        // The tolerance in isDone can end a round slightly early, which makes this zero or
        // negative; then there is nothing to carry.
        if (over <= 0) {
            break;
        }
        hold->step(over);
    }
}

void RepeatForever::stop() {
    if (inner_) {
        inner_->stop();
    }
    Action::stop();
}

Ptr<Action> RepeatForever::clone() const {
    return std::make_shared<RepeatForever>(
        inner_ ? std::static_pointer_cast<FiniteTimeAction>(inner_->clone()) : nullptr);
}

// ===== eases =====

EaseAction::EaseAction(Ptr<FiniteTimeAction> inner, Curve curve, float parameter)
    : FiniteTimeAction(inner ? inner->getDuration() : 0),
      inner_(std::move(inner)),
      curve_(curve),
      parameter_(parameter) {}

void EaseAction::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    if (inner_) {
        inner_->startWithTarget(target);
    }
}

void EaseAction::update(float t) {
    if (inner_ && target_) {
        // Only the fraction is reshaped; the inner action's own clock does not run. A curve has to
        // give exactly 1 at the end for an inner move to land on its target.
        inner_->update(curve_(t, parameter_));
    }
}

Ptr<Action> EaseAction::clone() const {
    return std::make_shared<EaseAction>(
        inner_ ? std::static_pointer_cast<FiniteTimeAction>(inner_->clone()) : nullptr, curve_,
        parameter_);
}

void EaseAction::stop() {
    if (inner_) {
        inner_->stop();
    }
    FiniteTimeAction::stop();
}

namespace ease {

// Raises t to 1 / rate. A rate above 1 starts fast (rate 2 turns 0.25 into 0.5); a rate below 1
// starts slowly instead. Zero or less leaves the movement even and avoids dividing by zero.
float out(float t, float rate) {
    if (rate <= 0) {
        return t;
    }
    return std::pow(t, 1.0f / rate);
}

float elasticIn(float t, float period) {
    // The ends are returned exactly, without the rounding of the sine.
    if (t <= 0 || t >= 1) {
        return t <= 0 ? 0.0f : 1.0f;
    }
    const double p = period;
    const double s = t - 1.0;
    // A swing that grows towards the end and passes below 0 on the way: with a period of 0.3, t =
    // 0.9 gives -0.25, which carries a move behind its start. The period must not be 0.
    return static_cast<float>(-std::pow(2.0, 10.0 * s) *
                              std::sin((s - p / 4.0) * 2.0 * std::numbers::pi / p));
}

float elasticOut(float t, float period) {
    if (t <= 0 || t >= 1) {
        return t <= 0 ? 0.0f : 1.0f;
    }
    const double p = period;
    // The mirror image: the swing comes first and dies away around 1. With a period of 0.3, t =
    // 0.1 gives 1.25, a quarter past the target. The shift by p / 4 makes the formula meet 0 at
    // the start.
    return static_cast<float>(
        std::pow(2.0, -10.0 * t) * std::sin((t - p / 4.0) * 2.0 * std::numbers::pi / p) + 1.0);
}

}  // namespace ease

// ===== builders =====

Ptr<FiniteTimeAction> moveTo(float d, Vec2 to) {
    return std::make_shared<MoveTo>(d, to);
}
Ptr<FiniteTimeAction> moveBy(float d, Vec2 delta) {
    return std::make_shared<MoveBy>(d, delta);
}
Ptr<FiniteTimeAction> scaleTo(float d, float s) {
    return std::make_shared<ScaleTo>(d, s, s);
}
Ptr<FiniteTimeAction> scaleTo(float d, float sx, float sy) {
    return std::make_shared<ScaleTo>(d, sx, sy);
}
Ptr<FiniteTimeAction> scaleBy(float d, float s) {
    return std::make_shared<ScaleBy>(d, s, s);
}
Ptr<FiniteTimeAction> scaleBy(float d, float sx, float sy) {
    return std::make_shared<ScaleBy>(d, sx, sy);
}
Ptr<FiniteTimeAction> rotateBy(float d, float degrees) {
    return std::make_shared<RotateBy>(d, degrees);
}
Ptr<FiniteTimeAction> fadeIn(float d) {
    // Fades from the opacity the node has when the action starts, so a half-faded node does not
    // jump back to 0 first.
    return std::make_shared<FadeTo>(d, 255);
}
Ptr<FiniteTimeAction> fadeOut(float d) {
    return std::make_shared<FadeTo>(d, 0);
}
Ptr<FiniteTimeAction> fadeTo(float d, uint8_t opacity) {
    return std::make_shared<FadeTo>(d, opacity);
}
Ptr<FiniteTimeAction> tintTo(float d, Color3B color) {
    return std::make_shared<TintTo>(d, color);
}
Ptr<FiniteTimeAction> delay(float d) {
    return std::make_shared<DelayTime>(d);
}
Ptr<FiniteTimeAction> callFunc(std::function<void(Node*)> fn) {
    return std::make_shared<CallFunc>(std::move(fn));
}
Ptr<FiniteTimeAction> callFunc(std::function<void()> fn) {
    // Wraps the function in one that takes the node and ignores it, so both forms share CallFunc.
    return std::make_shared<CallFunc>([fn = std::move(fn)](Node*) { fn(); });
}
Ptr<FiniteTimeAction> place(Vec2 at) {
    return std::make_shared<Place>(at);
}
Ptr<FiniteTimeAction> sequence(std::vector<Ptr<FiniteTimeAction>> actions) {
    return std::make_shared<Sequence>(std::move(actions));
}
Ptr<FiniteTimeAction> spawn(std::vector<Ptr<FiniteTimeAction>> actions) {
    return std::make_shared<Spawn>(std::move(actions));
}
Ptr<FiniteTimeAction> repeat(Ptr<FiniteTimeAction> action, unsigned times) {
    return std::make_shared<Repeat>(std::move(action), times);
}
Ptr<Action> repeatForever(Ptr<FiniteTimeAction> action) {
    // Has no end, so it is returned as a plain Action and cannot be put inside a sequence, spawn
    // or ease, which take finite ones.
    return std::make_shared<RepeatForever>(std::move(action));
}
Ptr<FiniteTimeAction> easeOut(Ptr<FiniteTimeAction> action, float rate) {
    // The rate travels with the action and reaches the curve on every update.
    return std::make_shared<EaseAction>(std::move(action), ease::out, rate);
}
Ptr<FiniteTimeAction> easeElasticIn(Ptr<FiniteTimeAction> action, float period) {
    return std::make_shared<EaseAction>(std::move(action), ease::elasticIn, period);
}
Ptr<FiniteTimeAction> easeElasticOut(Ptr<FiniteTimeAction> action, float period) {
    return std::make_shared<EaseAction>(std::move(action), ease::elasticOut, period);
}

}  // namespace engine
