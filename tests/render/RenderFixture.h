/*
 * Gives render tests an isolated world and the tools to check drawn pixels. RenderFixture points
 * the process-wide file paths, director, caches, random source and log sink at per-test state,
 * then puts them back in TearDown. PixelFixture runs that set-up first and overrides the sizes
 * with its own before making a renderer and scene; on the way down the renderer goes first. The
 * free functions work on raw RGBA bytes, so tests can build pictures, write them under the
 * resource root, draw them and compare the result.
 */
#pragma once
// Shared test set-up: a scratch resource root and writable directory, pictures written at run
// time, captured log lines, and a clean director, caches and random seed for every test.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/core/Random.h"
#include "engine/core/Services.h"
#include "engine/platform/gfx/Graphics.h"
#include "engine/platform/gfx/ImageCodec.h"
#include "engine/render/Animation.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture.h"

namespace engine::testing {

inline Image solidImage(int w, int h, Color4B c) {
    Image image(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            uint8_t* p = image.pixel(x, y);
            p[0] = c.r;
            p[1] = c.g;
            p[2] = c.b;
            p[3] = c.a;
        }
    }
    return image;
}

// Overwrites rather than blends, alpha included. The far edges are exclusive: x0 = 10 and w = 10
// fill columns 10 to 19. Nothing is clipped here, so the rectangle must lie inside the image.
inline void fillRect(Image& image, int x0, int y0, int w, int h, Color4B c) {
    for (int y = y0; y < y0 + h; ++y) {
        for (int x = x0; x < x0 + w; ++x) {
            uint8_t* p = image.pixel(x, y);
            p[0] = c.r;
            p[1] = c.g;
            p[2] = c.b;
            p[3] = c.a;
        }
    }
}

inline Color4B pixelAt(const Image& image, int x, int y) {
    const uint8_t* p = image.pixel(x, y);
    return {p[0], p[1], p[2], p[3]};
}

// Channels within `tolerance` of each other (filtering and blending round a little).
inline bool near(Color4B a, Color4B b, int tolerance = 6) {
    // The bound is inclusive and applies to each channel alone: by default 200 matches 194 but not
    // 193.
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance && std::abs(a.a - b.a) <= tolerance;
}

class RenderFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // Process id and test name keep test programs running at the same time out of each other's
        // files; anything left under the same name is deleted first.
        root_ = std::filesystem::temp_directory_path() /
                ("gg-render-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_ / "res");
        files::setResourceRoot((root_ / "res").string());
        files::setWritableDir((root_ / "data").string());
        // The sink holds `this`, so TearDown has to replace it before the fixture is destroyed.
        setLogSink([this](const std::string& line) { logLines.push_back(line); });
        Director::getInstance().reset();
        Director::getInstance().setDesignResolution({1536, 2048});
        Director::getInstance().setFrameSize({1536, 2048});
        Director::getInstance().setDisplayStats(false);
        services::random().seed(1234);
        TextureCache::getInstance().removeAll();
        SpriteFrameCache::getInstance().removeAll();
        AnimationCache::getInstance().removeAll();
    }

    void TearDown() override {
        Director::getInstance().reset();
        // Queued callbacks run now, while the log sink and scratch directory still exist, instead
        // of leaking into the next test.
        drainMainThreadQueue();
        // SetUp does not touch the pack settings, so a test that changes them relies on these two
        // calls.
        TextureCache::getInstance().setPicturePack("", 1.0f);
        TextureCache::getInstance().setLowerPack(TextureCache::kHalfScalePack, 2.0f);
        TextureCache::getInstance().removeAll();
        SpriteFrameCache::getInstance().removeAll();
        AnimationCache::getInstance().removeAll();
        setLogSink({});
        std::error_code ec;
        // The error_code overload reports a failed deletion without throwing; the result is
        // ignored.
        std::filesystem::remove_all(root_, ec);
    }

    std::string resource(const std::string& relative) const {
        return (root_ / "res" / relative).string();
    }

    void writePng(const std::string& relative, const Image& image) {
        std::filesystem::create_directories(
            std::filesystem::path(resource(relative)).parent_path());
        // A failed ASSERT leaves only this helper; the calling test carries on.
        ASSERT_TRUE(gfx::writePngFile(image, resource(relative)));
    }

    void writeText(const std::string& relative, const std::string& text) {
        std::filesystem::create_directories(
            std::filesystem::path(resource(relative)).parent_path());
        // The temporary stream closes at the end of the statement, so the file is complete on
        // return.
        std::ofstream(resource(relative), std::ios::binary) << text;
    }

    // Log lines that contain `part`.
    int logLinesWith(const std::string& part) const {
        int n = 0;
        for (const std::string& line : logLines) {
            // Counts lines, not occurrences, over the whole test so far.
            n += line.find(part) != std::string::npos ? 1 : 0;
        }
        return n;
    }

    std::filesystem::path root_;
    std::vector<std::string> logLines;
};

// A headless renderer of 100 x 100 pixels showing 100 x 100 design points (a point is a
// pixel, y flipped), with an empty scene running.
class PixelFixture : public RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        Director::getInstance().setDesignResolution({100, 100});
        Director::getInstance().setFrameSize({100, 100});
        graphics_ = Graphics::createHeadless(100, 100);
        ASSERT_NE(graphics_, nullptr);
        scene_ = Scene::create();
        Director::getInstance().runWithScene(scene_);
    }
    void TearDown() override {
        graphics_.reset();
        RenderFixture::TearDown();
    }

    // Draws a frame and reads it back.
    Image frame() {
        graphics_->renderFrame();
        Image image;
        // EXPECT because ASSERT cannot be used in a function that returns a value.
        EXPECT_TRUE(graphics_->readPixels(image));
        return image;
    }

    // Tests may replace this midway; the running scene stays and is drawn by the new renderer.
    std::unique_ptr<Graphics> graphics_;
    Ptr<Scene> scene_;
};

}  // namespace engine::testing
