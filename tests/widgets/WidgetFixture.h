#pragma once
// A running scene to put widgets in, plain pictures to build them from, and touches sent
// through the Director's dispatcher the way the platform sends them.

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Director.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

namespace engine::testing {

inline Ptr<Sprite> picture(int width, int height) {
    Image image(width, height);
    for (size_t i = 0; i < image.rgba.size(); ++i) {
        image.rgba[i] = 255;
    }
    return Sprite::createWithTexture(Texture::create(std::move(image), "widget-test"));
}

class WidgetTest : public ::testing::Test {
protected:
    void SetUp() override {
        Director& director = Director::getInstance();
        director.reset();
        director.setDesignResolution({1536, 2048});
        director.setFrameSize({768, 1024});
        scene_ = Scene::create();
        director.runWithScene(scene_);

        // What is behind every widget: sees the touches the widgets leave.
        auto behind = std::make_shared<MultiTouchListener>();
        behind->onTouchesBegan = [this](const std::vector<Touch*>& ts) {
            behindBegan_ += ts.size();
        };
        director.getEventDispatcher().addListener(behind, scene_.get());
    }
    void TearDown() override { Director::getInstance().reset(); }

    static void send(TouchPhase phase, Vec2 at, int id = 0) {
        Touch t;
        t.id = id;
        t.location = at;
        Director::getInstance().getEventDispatcher().dispatchTouches(phase, {t});
    }
    static void tap(Vec2 at) {
        send(TouchPhase::Began, at);
        send(TouchPhase::Ended, at);
    }
    // Runs frames of the engine (actions, updates, steps).
    static void frames(int n, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < n; ++i) {
            Director::getInstance().mainLoop(dt);
        }
    }

    Ptr<Scene> scene_;
    size_t behindBegan_ = 0;
};

}  // namespace engine::testing
