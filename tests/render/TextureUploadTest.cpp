// Large pictures go to the renderer in bands of rows: the same pixels as one upload, loaded
// only once the last band is in, and safe to let go of halfway.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "RenderFixture.h"
#include "engine/render/Sprite.h"

namespace engine::testing {
namespace {

// Every pixel different; opaque in the top half, every alpha below it.
Image noise(int w, int h) {
    Image image(w, h);
    uint32_t state = 987654321u;
    for (size_t i = 0; i < image.rgba.size(); ++i) {
        state = state * 1664525u + 1013904223u;
        const bool alpha = i % 4 == 3;
        image.rgba[i] = alpha && i / 4 / w < static_cast<size_t>(h / 2)
                            ? 255
                            : static_cast<uint8_t>(state >> 24);
    }
    return image;
}

class TextureUpload : public PixelFixture {
protected:
    void TearDown() override {
        TextureCache::getInstance().setUploadSlices(TextureCache::defaultUploadSlices());
        PixelFixture::TearDown();
    }

    // The texture drawn over the whole view: at its size, then scaled down (filtering reads
    // across the bands' seams and into the edge beyond the last row).
    std::vector<Image> draw(const Ptr<Texture>& texture) {
        return {draw(texture, 1.0f), draw(texture, 0.61f)};
    }
    Image draw(const Ptr<Texture>& texture, float scale) {
        scene_->removeAllChildren();
        auto sprite = Sprite::createWithTexture(texture);
        sprite->setPosition(50, 50);
        sprite->setScale(scale);
        scene_->addChild(sprite);
        return frame();
    }

    // Frames (the completion's count of them included) until `done` turns true, at most `most`.
    int framesUntil(const bool& done, int most) {
        for (int n = 1; n <= most; ++n) {
            drainMainThreadQueue();
            if (done) {
                return n;
            }
        }
        return -1;
    }

    bool waitForDecodes() {
        for (int i = 0; i < 10000 && TextureCache::getInstance().getPendingCount() > 0; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return TextureCache::getInstance().getPendingCount() == 0;
    }
};

TEST_F(TextureUpload, BandsOfAnyHeightGiveThePixelsOfOneUpload) {
    const Image picture = noise(100, 100);
    const Ptr<Texture> whole = Texture::create(picture, "whole");
    ASSERT_TRUE(graphics_->upload(*whole));
    const std::vector<Image> expected = draw(whole);
    for (int x = 0; x < 100; x += 7) {
        for (int y = 0; y < 50; y += 7) {  // the opaque half shows as it is
            ASSERT_EQ(pixelAt(expected[0], x, y), pixelAt(picture, x, y)) << x << "," << y;
        }
    }

    for (const int band : {1, 7, 33, 99, 100, 500}) {
        SCOPED_TRACE("band of " + std::to_string(band) + " rows");
        const Ptr<Texture> banded = Texture::create(picture, "banded");
        int left = 100, calls = 0;
        while (left > 0) {
            const int before = left;
            left = graphics_->uploadRows(*banded, band);
            ASSERT_EQ(left, std::max(before - band, 0));
            ++calls;
        }
        EXPECT_EQ(calls, (100 + band - 1) / band);
        EXPECT_EQ(graphics_->uploadRows(*banded, band), 0);  // nothing more to write
        const std::vector<Image> got = draw(banded);
        EXPECT_EQ(got[0].rgba, expected[0].rgba);
        EXPECT_EQ(got[1].rgba, expected[1].rgba);
    }
}

// A picture drawn before its last band (a synchronous load of the same file, say) has the rest
// written first: never half a picture on screen. Its pixels are let go only after the last band.
TEST_F(TextureUpload, APictureDrawnHalfwayIsWrittenWholeFirst) {
    const Image picture = noise(100, 100);
    writePng("p.png", picture);
    const Ptr<Texture> whole = Texture::create(picture, "whole");
    ASSERT_TRUE(graphics_->upload(*whole));
    const std::vector<Image> expected = draw(whole);

    const Ptr<Texture> banded = Texture::create(picture, "p.png");
    banded->setSourceFile(resource("p.png"));
    EXPECT_EQ(graphics_->uploadRows(*banded, 30), 70);
    EXPECT_EQ(graphics_->uploadRows(*banded, 30), 40);
    EXPECT_TRUE(banded->hasPixels());
    const std::vector<Image> got = draw(banded);
    EXPECT_EQ(got[0].rgba, expected[0].rgba);
    EXPECT_FALSE(banded->hasPixels());  // a picture from a file: read again when needed
    EXPECT_EQ(graphics_->uploadRows(*banded, 30), 0);

    // New pixels halfway (a label's text changed): the next bands start over with them.
    const Ptr<Texture> relabelled = Texture::create(solidImage(100, 100, {9, 9, 9, 255}), "l");
    EXPECT_EQ(graphics_->uploadRows(*relabelled, 60), 40);
    relabelled->setImage(picture);
    EXPECT_EQ(graphics_->uploadRows(*relabelled, 60), 40);
    EXPECT_EQ(graphics_->uploadRows(*relabelled, 60), 0);
    EXPECT_EQ(draw(relabelled)[0].rgba, expected[0].rgba);
}

// Through the cache: a picture larger than a slice goes up one band a frame here, and neither
// it nor a later request completes before its last band; a picture of one slice goes up at
// once.
TEST_F(TextureUpload, ALargePictureLoadsOnlyWithItsLastBandInRequestOrder) {
    const int w = 24, h = 2800, bandRows = 100;  // too tall for the shared pages
    const size_t slice = static_cast<size_t>(w) * 4 * bandRows;
    TextureCache::getInstance().setUploadSlices({slice, slice, std::chrono::seconds(10)});
    writePng("large.png", noise(w, h));
    writePng("small.png", solidImage(w, bandRows, {1, 2, 3, 255}));
    std::vector<std::string> order;
    bool largeDone = false, smallDone = false;
    TextureCache& cache = TextureCache::getInstance();
    cache.addImageAsync("small.png", [&](Ptr<Texture> t) {
        ASSERT_NE(t, nullptr);
        order.push_back("small first");
        smallDone = true;
    });
    ASSERT_TRUE(waitForDecodes());
    EXPECT_EQ(framesUntil(smallDone, 1), 1);  // one slice: no bands
    cache.addImageAsync("large.png", [&](Ptr<Texture> t) {
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->deviceSlot().rowsWritten, h);
        order.push_back("large");
        largeDone = true;
    });
    smallDone = false;
    cache.addImageAsync("small.png", [&](Ptr<Texture> t) {
        EXPECT_NE(t, nullptr);
        order.push_back("small after");
        smallDone = true;
    });
    ASSERT_TRUE(waitForDecodes());
    EXPECT_EQ(cache.getUploadingCount(), 0u);
    drainMainThreadQueue();
    EXPECT_EQ(cache.getUploadingCount(), 1u);
    const Ptr<Texture> texture = cache.getTextureForKey("large.png");
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->deviceSlot().rowsWritten, bandRows);
    EXPECT_EQ(framesUntil(largeDone, 100), h / bandRows - 1);
    EXPECT_TRUE(smallDone);
    EXPECT_EQ(order, (std::vector<std::string>{"small first", "large", "small after"}));
    EXPECT_EQ(cache.getUploadingCount(), 0u);
    // The bands went where they belong: drawn whole, it is the file's picture.
    const Ptr<Texture> direct = Texture::create(*gfx::decodeImageFile(resource("large.png")), "d");
    EXPECT_EQ(draw(texture, 100.0f / h).rgba, draw(direct, 100.0f / h).rgba);

    // Waiting for a headless frame's loads writes every band at once (frames stay the same
    // from run to run).
    largeDone = false;
    cache.removeAll();
    cache.addImageAsync("large.png", [&](Ptr<Texture>) { largeDone = true; });
    ASSERT_TRUE(waitForDecodes());
    cache.uploadArrived();
    EXPECT_EQ(cache.getUploadingCount(), 0u);
    EXPECT_EQ(framesUntil(largeDone, 1), 1);
}

// Let go of halfway: by the cache (everything removed), by the renderer (a new one made), or
// by everyone holding the texture. Nothing is drawn from freed memory, every request still
// completes, and what is drawn afterwards is the whole picture.
TEST_F(TextureUpload, ATextureLetGoOfHalfwayIsSafe) {
    const int w = 24, h = 2800, bandRows = 100;
    const size_t slice = static_cast<size_t>(w) * 4 * bandRows;
    TextureCache::getInstance().setUploadSlices({slice, slice, std::chrono::seconds(10)});
    const Image picture = noise(w, h);
    writePng("large.png", picture);
    TextureCache& cache = TextureCache::getInstance();

    struct Case {
        const char* name;
        std::function<void()> letGo;
    };
    const std::vector<Case> cases = {
        {"the cache removes everything", [&] { cache.removeAll(); }},
        {"a new renderer", [&] { graphics_ = Graphics::createHeadless(100, 100); }},
        {"no renderer at all", [&] { graphics_.reset(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cache.removeAll();
        if (!graphics_) {
            graphics_ = Graphics::createHeadless(100, 100);
        }
        Ptr<Texture> got;
        bool done = false;
        cache.addImageAsync("large.png", [&](Ptr<Texture> t) {
            got = std::move(t);
            done = true;
        });
        ASSERT_TRUE(waitForDecodes());
        drainMainThreadQueue();
        drainMainThreadQueue();
        ASSERT_FALSE(done);
        c.letGo();
        EXPECT_GT(framesUntil(done, 100), 0);
        ASSERT_NE(got, nullptr);
        EXPECT_EQ(cache.getUploadingCount(), 0u);
        if (!graphics_) {
            graphics_ = Graphics::createHeadless(100, 100);
        }
        // Drawn now, it is the picture of the file, whole.
        Image expected;
        {
            const Ptr<Texture> direct = Texture::create(picture, "direct");
            expected = draw(direct, 100.0f / h);
        }
        EXPECT_EQ(draw(got, 100.0f / h).rgba, expected.rgba);
    }

    // Every holder lets go halfway: its device copy goes with it.
    Ptr<Texture> dropped = Texture::create(picture, "dropped");
    EXPECT_GT(graphics_->uploadRows(*dropped, 10), 0);
    const std::weak_ptr<Texture> watch = dropped;
    dropped.reset();
    EXPECT_TRUE(watch.expired());
    EXPECT_FALSE(frame().rgba.empty());
}

}  // namespace
}  // namespace engine::testing
