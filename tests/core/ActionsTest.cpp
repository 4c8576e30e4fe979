/*
 * Runs actions on nodes in a live scene and checks position, scale, colour, opacity and call
 * counts after a set stretch of simulated time. A test attaches a node to the fixture's scene,
 * gives it actions, steps the director with `frames` or `seconds`, and reads the node back. The
 * steps are a sixtieth of a second, so the durations decide on which frame an action ends. The
 * `Eases` tests call the curve functions directly and need no scene.
 */
#include <algorithm>

#include <gtest/gtest.h>

#include "CoreFixture.h"
#include "engine/core/Action.h"

using namespace engine;

using Actions = CoreTest;

TEST_F(Actions, MoveBySequenceEndsExactlyOnTarget) {
    auto node = Node::create();
    scene->addChild(node);
    node->setPosition(100, 200);
    node->runAction(
        sequence(moveBy(0.35f, {0, -2048}), moveBy(0.1f, {0, 102.4f}), moveBy(0.1f, {0, -102.4f})));
    seconds(1.0f);
    EXPECT_FLOAT_EQ(node->getPositionX(), 100);
    EXPECT_FLOAT_EQ(node->getPositionY(), 200 - 2048);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(Actions, SeveralMoveBysOnOneNodeAddUp) {
    auto node = Node::create();
    scene->addChild(node);
    node->runAction(moveBy(0.5f, {30, 0}));
    node->runAction(moveBy(0.25f, {0, 40}));
    node->runAction(repeatForever(sequence(moveBy(0.05f, {0, 5}), moveBy(0.05f, {0, -5}))));
    seconds(0.5f);
    EXPECT_NEAR(node->getPositionX(), 30, 1e-3);
    EXPECT_NEAR(node->getPositionY(), 40, 1e-3);  // the endless wobble is back at its start
}

TEST_F(Actions, WalkingLoopReturnsToItsStartEveryRound) {
    // A closed loop of moves repeated forever must not drift over many rounds.
    auto node = Node::create();
    scene->addChild(node);
    node->setPosition(500, 300);
    node->runAction(repeatForever(
        sequence(moveBy(0.5f, {30, 35}), moveBy(0.46f, {70, -60}), moveBy(0.5f, {-100, 25}))));
    seconds(1.46f * 20);
    EXPECT_NEAR(node->getPositionX(), 500, 0.05);
    EXPECT_NEAR(node->getPositionY(), 300, 0.05);
}

TEST_F(Actions, ScaleByMultipliesPerAxisAndSpawnRunsTogether) {
    auto node = Node::create();
    scene->addChild(node);
    node->setScale(0.5f, 2.0f);
    node->runAction(spawn(scaleBy(0.15f, 100, 1), fadeOut(0.3f)));
    seconds(0.15f);
    EXPECT_FLOAT_EQ(node->getScaleX(), 50);
    EXPECT_FLOAT_EQ(node->getScaleY(), 2);
    EXPECT_GT(node->getOpacity(), 0);
    seconds(0.15f);
    EXPECT_EQ(node->getOpacity(), 0);
}

// One frame must run every instant step up to the delay and nothing behind it. The closing fade
// has zero duration, so it has to reach its end value without dividing by its length.
TEST_F(Actions, InstantActionsInSequenceFireInOrderOnce) {
    auto node = Node::create();
    scene->addChild(node);
    std::vector<int> calls;
    node->runAction(sequence(callFunc([&] { calls.push_back(1); }), place({7, 8}), delay(0.1f),
                             callFunc([&] { calls.push_back(2); }), fadeOut(0)));
    frames(1);
    EXPECT_EQ(calls, std::vector<int>{1});
    EXPECT_EQ(node->getPosition(), Vec2(7, 8));
    EXPECT_EQ(node->getOpacity(), 255);
    seconds(0.2f);
    EXPECT_EQ(calls, (std::vector<int>{1, 2}));
    EXPECT_EQ(node->getOpacity(), 0);
}

// Three rounds take 0.3 s; the remaining 0.7 s would show a fourth call if the repeat did not
// stop.
TEST_F(Actions, RepeatRunsTheInnerActionTheGivenNumberOfTimes) {
    auto node = Node::create();
    scene->addChild(node);
    int calls = 0;
    node->runAction(repeat(sequence(delay(0.1f), callFunc([&] { ++calls; })), 3));
    seconds(1);
    EXPECT_EQ(calls, 3);
}

TEST_F(Actions, TintAndFadeReachTheirTargets) {
    auto node = Node::create();
    scene->addChild(node);
    node->runAction(sequence(tintTo(0.25f, Color3B::red()), tintTo(0.25f, Color3B::white())));
    seconds(0.25f);
    EXPECT_EQ(node->getColor(), Color3B::red());
    seconds(0.25f);
    EXPECT_EQ(node->getColor(), Color3B::white());
}

// The elastic formula alone misses the far end: for period 0.3, `elasticOut` at 1 would give 1 +
// 0.5 / 1024, about 1.0005. The ends therefore need exact values of their own, or eased actions
// would stop beside their targets.
TEST(Eases, AreExactAtTheEnds) {
    for (float rate : {0.1f, 0.65f, 1.0f, 3.0f}) {
        EXPECT_FLOAT_EQ(ease::out(0, rate), 0);
        EXPECT_FLOAT_EQ(ease::out(1, rate), 1);
    }
    for (float period : {0.3f, 0.45f, 1.0f}) {
        EXPECT_FLOAT_EQ(ease::elasticIn(0, period), 0);
        EXPECT_FLOAT_EQ(ease::elasticIn(1, period), 1);
        EXPECT_FLOAT_EQ(ease::elasticOut(0, period), 0);
        EXPECT_FLOAT_EQ(ease::elasticOut(1, period), 1);
    }
}

// The curve is t to the power 1 / rate. At t = 0.5 a rate of 0.1 gives 0.5^10, about 0.001, a rate
// of 0.65 about 0.34, and a rate of 2 about 0.71.
TEST(Eases, EaseOutWithARateBelowOneStartsSlowly) {
    EXPECT_NEAR(ease::out(0.5f, 0.1f), std::pow(0.5f, 10.0f), 1e-6);
    EXPECT_LT(ease::out(0.5f, 0.65f), 0.5f);
    EXPECT_GT(ease::out(0.5f, 2.0f), 0.5f);
}

// With both values at 0.3 the out curve is 2^-3 * sin(270 degrees) + 1 = 0.875, and the in curve
// is about -0.004, so it dips below zero before it rises.
TEST(Eases, ElasticFollowsItsFormulaInside) {
    const float t = 0.3f, p = 0.3f;
    const double in = -std::pow(2.0, 10 * (t - 1)) * std::sin((t - 1 - p / 4) * 2 * M_PI / p);
    const double out = std::pow(2.0, -10 * t) * std::sin((t - p / 4) * 2 * M_PI / p) + 1;
    EXPECT_NEAR(ease::elasticIn(t, p), in, 1e-5);
    EXPECT_NEAR(ease::elasticOut(t, p), out, 1e-5);
}

// The position is compared exactly, so the last step has to land on the target itself and not on a
// rounded neighbour. The two eased actions can share a node because they drive different
// properties.
TEST_F(Actions, EasedMoveEndsOnTarget) {
    auto node = Node::create();
    scene->addChild(node);
    node->runAction(easeOut(moveTo(0.5f, {768, 1000}), 0.65f));
    node->runAction(easeElasticOut(scaleTo(0.5f, 2.0f), 0.3f));
    seconds(0.5f);
    EXPECT_EQ(node->getPosition(), Vec2(768, 1000));
    EXPECT_FLOAT_EQ(node->getScale(), 2.0f);
}

// An elastic-out move or scale swings past its target during the action (a window that
// bounces as it lands) and settles exactly on the target when the action ends.
TEST_F(Actions, ElasticOutMoveAndScaleOvershootThenLandOnTarget) {
    auto mover = Node::create();
    auto scaler = Node::create();
    scene->addChild(mover);
    scene->addChild(scaler);
    mover->setPosition(0, 500);
    scaler->setScale(0);
    mover->runAction(easeElasticOut(moveTo(1.0f, {100, 200}), 0.5f));
    // The delay and the scaling add up to the mover's one second, so the 60 frames below finish
    // both.
    scaler->runAction(sequence(delay(0.5f), easeElasticOut(scaleTo(0.5f, 1.0f), 0.5f)));

    float highestX = 0, lowestY = 500, largestScale = 0;
    for (int frame = 0; frame < 60; ++frame) {
        frames(1);
        highestX = std::max(highestX, mover->getPositionX());
        lowestY = std::min(lowestY, mover->getPositionY());
        largestScale = std::max(largestScale, scaler->getScale());
    }
    // At a quarter of the action the curve stands near 1.18: well past the target.
    EXPECT_GT(highestX, 110);
    // The move goes 300 down from 500, so a curve value of 1.18 puts y near 147.
    EXPECT_LT(lowestY, 180);
    EXPECT_GT(largestScale, 1.1f);

    EXPECT_EQ(mover->getPosition(), Vec2(100, 200));
    EXPECT_EQ(scaler->getScale(), 1.0f);
    EXPECT_EQ(mover->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(scaler->getNumberOfRunningActions(), 0u);
}

// After `node.reset()` the removal inside the callback drops the last lasting owner while the
// node's own sequence is still being stepped. The node must survive until that step returns and be
// destroyed afterwards, which the expired weak pointer proves.
TEST_F(Actions, NodeRemovedByItsOwnCallbackStopsSafely) {
    auto node = Node::create();
    scene->addChild(node);
    std::weak_ptr<Node> watch = node;
    int after = 0;
    node->runAction(sequence(moveBy(0.1f, {10, 0}),
                             callFunc([](Node* n) { n->removeFromParent(); }),
                             callFunc([&] { ++after; })));
    node.reset();  // the scene is the only owner now
    seconds(0.5f);
    EXPECT_TRUE(watch.expired());
    EXPECT_EQ(after, 0);  // the rest of the sequence was stopped with the node
}

// Paused time must not count: half a second paused and half a second running leave the one-second
// move at 50, not 100. The pointer from `runAction` serves as the handle for stopping that one
// action and leaves the rotation running.
TEST_F(Actions, StopPauseAndCount) {
    auto node = Node::create();
    scene->addChild(node);
    Action* move = node->runAction(moveBy(1, {100, 0}));
    node->runAction(rotateBy(1, 90));
    EXPECT_EQ(node->getNumberOfRunningActions(), 2u);
    node->pause();
    seconds(0.5f);
    EXPECT_EQ(node->getPositionX(), 0);
    node->resume();
    seconds(0.5f);
    EXPECT_NEAR(node->getPositionX(), 50, 0.01);
    node->stopAction(move);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    node->stopAllActions();
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

// Both nodes receive the same action object, so start position and elapsed time must be kept per
// run: one goes from 0 to 10, the other from 100 to 110.
TEST_F(Actions, OneActionRunOnTwoNodesKeepsSeparateState) {
    auto a = Node::create();
    auto b = Node::create();
    scene->addChild(a);
    scene->addChild(b);
    b->setPosition(100, 0);
    const auto move = moveBy(0.5f, {10, 0});
    a->runAction(move);
    b->runAction(move);
    seconds(0.5f);
    EXPECT_FLOAT_EQ(a->getPositionX(), 10);
    EXPECT_FLOAT_EQ(b->getPositionX(), 110);
}
