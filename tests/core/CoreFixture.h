/*
 * Gives engine tests simulated time: they step the shared director by hand, and it is reset before
 * and after each test.
 */
#pragma once

#include <gtest/gtest.h>

#include "engine/core/Director.h"
#include "engine/core/Node.h"

// Each test gets a running scene of its own and a clean director.
class CoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Director::getInstance().reset();
        scene = engine::Scene::create();
        engine::Director::getInstance().runWithScene(scene);
    }
    void TearDown() override { engine::Director::getInstance().reset(); }

    void frames(int n, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < n; ++i) {
            engine::Director::getInstance().mainLoop(dt);
        }
    }
    // Rounds to the nearest whole frame, so 0.1 s is 6 frames even if the float division lands
    // just under.
    void seconds(float s, float dt = 1.0f / 60.0f) { frames(static_cast<int>(s / dt + 0.5f), dt); }

    engine::Ptr<engine::Scene> scene;
};
