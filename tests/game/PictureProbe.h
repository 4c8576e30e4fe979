#pragma once
// Reading what a headless frame shows: where a node stands on screen and how much of a box the
// node really paints (the share of pixels that change when the node is hidden).
//
// A picture test opens a headless window (`openWindow`), boots the game, then asks
// `drawnShare(node)` (the node's own box) or `drawnShare(node, box)` (any box, in design points).
// `keepPicture` writes the frame as a PNG file for a person to look at when a directory is set.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/core/Director.h"
#include "engine/core/Node.h"
#include "engine/platform/gfx/Graphics.h"
#include "engine/platform/gfx/ImageCodec.h"
#include "engine/render/Image.h"

namespace picture {

// The node's content box in world (design) points.
inline engine::Rect worldBox(const engine::Node& node) {
    const engine::Size s = node.getContentSize();
    return node.getNodeToWorldTransform().applyToRect({0, 0, s.width, s.height});
}

// Share of pixels inside `box` (design points) that differ between two frames of one size.
inline double changedShare(const engine::Image& a, const engine::Image& b,
                           const engine::Rect& box) {
    const engine::Director& d = engine::Director::getInstance();
    const engine::Vec2 topLeft = d.designToFrame({box.getMinX(), box.getMaxY()});
    const engine::Vec2 bottomRight = d.designToFrame({box.getMaxX(), box.getMinY()});
    const int x0 = std::max(0, static_cast<int>(topLeft.x));
    const int y0 = std::max(0, static_cast<int>(topLeft.y));
    const int x1 = std::min(a.width, static_cast<int>(bottomRight.x));
    const int y1 = std::min(a.height, static_cast<int>(bottomRight.y));
    int changed = 0, total = 0;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const size_t i =
                (static_cast<size_t>(y) * static_cast<size_t>(a.width) + static_cast<size_t>(x)) *
                4;
            int diff = 0;
            for (int c = 0; c < 3; ++c) {
                diff += std::abs(static_cast<int>(a.rgba[i + c]) - static_cast<int>(b.rgba[i + c]));
            }
            changed += diff > 24 ? 1 : 0;
            ++total;
        }
    }
    return total ? static_cast<double>(changed) / total : 0;
}

}  // namespace picture

// Mixed into a scenario fixture next to the game harness: owns the headless renderer and reads
// its frames.
class PictureProbe {
protected:
    // A headless window of this many pixels, the design space laid out to it. The test checks
    // `graphics` is not null before going on.
    void openWindow(int width, int height) {
        engine::Director::getInstance().setFrameSize(
            {static_cast<float>(width), static_cast<float>(height)});
        graphics = engine::Graphics::createHeadless(width, height);
    }
    // With the environment variable `dirVariable` naming a directory, the frame is written
    // there as `file`.
    void keepPicture(const char* dirVariable, const std::string& file) {
        if (const char* dir = std::getenv(dirVariable)) {
            const std::string path = std::string(dir) + "/" + file;
            EXPECT_TRUE(engine::gfx::writePngFile(frame(), path)) << path;
        }
    }
    // Renders the running scene and reads it back.
    engine::Image frame() {
        graphics->renderFrame();
        engine::Image image;
        EXPECT_TRUE(graphics->readPixels(image));
        return image;
    }
    // The share of `box` that changes when `node` is hidden.
    double drawnShare(engine::Node& node, const engine::Rect& box) {
        const engine::Image with = frame();
        node.setVisible(false);
        const engine::Image without = frame();
        node.setVisible(true);
        return picture::changedShare(with, without, box);
    }
    // The share of the node's own on-screen box that changes when the node is hidden.
    double drawnShare(engine::Node& node) {
        const engine::Image with = frame();
        node.setVisible(false);
        const engine::Image without = frame();
        node.setVisible(true);
        return picture::changedShare(with, without, picture::worldBox(node));
    }

    std::unique_ptr<engine::Graphics> graphics;
};
