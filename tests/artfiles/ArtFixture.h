#pragma once
// Hand-written artists' files (fixtures/) copied into a scratch resource root, a small headless
// renderer to draw them, and pictures made at run time for the sheets to point at.

#include <gtest/gtest.h>

#include <zlib.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "../render/RenderFixture.h"
#include "engine/platform/gfx/Graphics.h"

namespace engine::testing {

inline std::string fixtureText(const std::string& name) {
    std::ifstream in(std::string(GG_ARTFILES_FIXTURES) + "/" + name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_FALSE(text.str().empty()) << "fixture " << name;
    return text.str();
}

// A PNG that decodes to a `width` x `height` one-bit grey picture, made small by its zero rows:
// what a header-only size check must catch before the decoder allocates the RGBA pixels.
inline std::string hugePng(uint32_t width, uint32_t height) {
    const auto be32 = [](uint32_t v) {
        const char b[4] = {static_cast<char>(v >> 24), static_cast<char>(v >> 16),
                           static_cast<char>(v >> 8), static_cast<char>(v)};
        return std::string(b, 4);
    };
    const auto chunk = [&](const char* type, const std::string& data) {
        const std::string typed = std::string(type, 4) + data;
        const uLong crc =
            crc32(0, reinterpret_cast<const Bytef*>(typed.data()), static_cast<uInt>(typed.size()));
        return be32(static_cast<uint32_t>(data.size())) + typed + be32(static_cast<uint32_t>(crc));
    };
    const std::string header = be32(width) + be32(height) + std::string("\x01\x00\x00\x00\x00", 5);
    z_stream z{};
    deflateInit(&z, Z_BEST_COMPRESSION);
    const std::string rows(static_cast<size_t>(1 + (width + 7) / 8) * 256, '\0');
    std::string idat;
    char out[1 << 16];
    for (uint32_t done = 0; done < height; done += 256) {
        const uint32_t n = std::min<uint32_t>(256, height - done);
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(rows.data()));
        z.avail_in = static_cast<uInt>(rows.size() / 256 * n);
        const int flush = done + n >= height ? Z_FINISH : Z_NO_FLUSH;
        do {
            z.next_out = reinterpret_cast<Bytef*>(out);
            z.avail_out = sizeof out;
            deflate(&z, flush);
            idat.append(out, sizeof out - z.avail_out);
        } while (z.avail_out == 0);
    }
    deflateEnd(&z);
    return std::string("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", header) + chunk("IDAT", idat) +
           chunk("IEND", "");
}

class ArtFixture : public RenderFixture {
protected:
    void TearDown() override {
        graphics_.reset();
        gfx::setLargestPicture(0, 0);
        RenderFixture::TearDown();
    }

    // The fixture, under the same name in the resource root.
    void copyFixture(const std::string& name) { writeText(name, fixtureText(name)); }

    // A soft round spark, the texture the particle fixtures name.
    void writeSpark() {
        Image image(16, 16);
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 16; ++x) {
                const float dx = (x + 0.5f) / 8 - 1, dy = (y + 0.5f) / 8 - 1;
                const float fall = std::max(0.0f, 1 - std::sqrt(dx * dx + dy * dy));
                uint8_t* p = image.pixel(x, y);
                p[0] = p[1] = p[2] = 255;
                p[3] = static_cast<uint8_t>(std::lround(fall * 255));
            }
        }
        writePng("spark.png", image);
    }

    // Draws `root` once on a `size` x `size` headless surface whose pixels are design points.
    Image draw(const Ptr<Node>& root, int size) {
        graphics_.reset();
        Director::getInstance().setDesignResolution(
            {static_cast<float>(size), static_cast<float>(size)});
        Director::getInstance().setFrameSize({static_cast<float>(size), static_cast<float>(size)});
        graphics_ = Graphics::createHeadless(size, size);
        EXPECT_NE(graphics_, nullptr);
        auto scene = Scene::create();
        scene->addChild(root);
        Director::getInstance().runWithScene(scene);
        graphics_->renderFrame();
        Image image;
        EXPECT_TRUE(graphics_->readPixels(image));
        Director::getInstance().reset();
        return image;
    }

    // Pixels brighter than the black background.
    static int litPixels(const Image& image) {
        int lit = 0;
        for (size_t i = 0; i < image.rgba.size(); i += 4) {
            lit += image.rgba[i] + image.rgba[i + 1] + image.rgba[i + 2] > 30 ? 1 : 0;
        }
        return lit;
    }

    std::unique_ptr<Graphics> graphics_;
};

}  // namespace engine::testing
