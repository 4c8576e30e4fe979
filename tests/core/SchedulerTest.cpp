/*
 * Pins down when delayed steps, actions and per-frame updates run as the fixture steps frames.
 * Each test adds a node to the scene, schedules work on it under a string key and then advances
 * time with frames() or seconds(). The callbacks write to locals by reference, and the counts they
 * leave show which step ran and how often.
 */
#include <gtest/gtest.h>

#include "CoreFixture.h"
#include "engine/core/Action.h"

using namespace engine;

using Scheduling = CoreTest;

TEST_F(Scheduling, PendingStepScheduledAgainKeepsItsTimeAndRunsOnce) {
    auto node = Node::create();
    scene->addChild(node);
    int calls = 0;
    float argument = 0;
    node->scheduleOnce(
        [&](float dt) {
            ++calls;
            argument = dt;
        },
        0.5f, "waitPlay");
    seconds(0.25f);
    // Adding 100 tells the two callbacks apart: a total of 1 means the first was kept. The next
    // quarter second completes 0.5 s from the first call, so a restarted delay would leave the
    // total at 0.
    node->scheduleOnce([&](float) { calls += 100; }, 0.5f, "waitPlay");
    seconds(0.25f);
    EXPECT_EQ(calls, 1);
    EXPECT_NEAR(argument, 0.5f, 1.0f / 60);
    seconds(1);
    EXPECT_EQ(calls, 1);
}

TEST_F(Scheduling, CancelRemovesThePendingStep) {
    auto node = Node::create();
    scene->addChild(node);
    int calls = 0;
    node->scheduleOnce([&](float) { ++calls; }, 0.5f, "waitPlay");
    node->unschedule("waitPlay");
    EXPECT_FALSE(node->isScheduled("waitPlay"));
    // The key is free again after the cancel, and a total of 10 rather than 11 shows that the
    // first step never ran.
    node->scheduleOnce([&](float) { calls += 10; }, 0.1f, "waitPlay");
    seconds(1);
    EXPECT_EQ(calls, 10);
}

TEST_F(Scheduling, ZeroDelayRunsOnTheNextFrame) {
    auto node = Node::create();
    scene->addChild(node);
    int calls = 0;
    node->scheduleOnce([&](float) { ++calls; }, 0, "loadResources");
    EXPECT_EQ(calls, 0);
    frames(1);
    EXPECT_EQ(calls, 1);
}

TEST_F(Scheduling, StepScheduledByAStepWaitsForItsOwnDelay) {
    auto node = Node::create();
    scene->addChild(node);
    int second = 0;
    // Both delays are zero, so the inner step would run in the same frame if newly added steps
    // were picked up at once; it has to wait for the second frame.
    node->scheduleOnce([&](float) { node->scheduleOnce([&](float) { ++second; }, 0, "b"); }, 0,
                       "a");
    frames(1);
    EXPECT_EQ(second, 0);
    frames(1);
    EXPECT_EQ(second, 1);
}

TEST_F(Scheduling, FrameOrderIsActionsThenUpdatesThenSteps) {
    struct Probe : Node {
        std::vector<std::string>* log = nullptr;
        void update(float) override {
            log->push_back("update x=" + std::to_string(int(getPositionX())));
        }
    };
    std::vector<std::string> log;
    auto probe = std::make_shared<Probe>();
    probe->log = &log;
    scene->addChild(probe);
    probe->scheduleUpdate();
    // The move lasts exactly one frame, so update sees x=10 only if actions have run before it.
    probe->runAction(moveBy(1.0f / 60, {10, 0}));
    probe->scheduleOnce([&](float) { log.push_back("step"); }, 0, "s");
    frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"update x=10", "step"}));
}

TEST_F(Scheduling, PausedTargetStopsCountingUntilResumed) {
    auto node = Node::create();
    scene->addChild(node);
    int calls = 0;
    node->scheduleOnce([&](float) { ++calls; }, 0.5f, "s");
    node->pause();
    seconds(1);
    EXPECT_EQ(calls, 0);
    node->resume();
    seconds(0.5f);
    EXPECT_EQ(calls, 1);
}

TEST_F(Scheduling, DirectorPauseStopsEverythingButTouches) {
    auto node = Node::create();
    scene->addChild(node);
    int steps = 0, touches = 0;
    node->scheduleOnce([&](float) { ++steps; }, 0.1f, "s");
    node->runAction(moveBy(0.5f, {100, 0}));
    auto listener = std::make_shared<MultiTouchListener>();
    listener->onTouchesBegan = [&](const std::vector<Touch*>&) { ++touches; };
    Director::getInstance().getEventDispatcher().addListener(listener, node.get());

    Director::getInstance().pause();
    seconds(1);
    Director::getInstance().getEventDispatcher().dispatchTouches(TouchPhase::Began,
                                                                 {{0, {10, 10}}});
    EXPECT_EQ(steps, 0);
    EXPECT_EQ(node->getPositionX(), 0);
    EXPECT_EQ(touches, 1);

    Director::getInstance().resume();
    // Half a second covers the full move and the 0.1 s step, as neither advanced while paused.
    seconds(0.5f);
    EXPECT_EQ(steps, 1);
    EXPECT_NEAR(node->getPositionX(), 100, 1e-3);
}
