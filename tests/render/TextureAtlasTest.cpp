// Shared pages for small pictures: where pictures go, that they draw exactly as on textures of
// their own and batch together, that they survive a new renderer; and quads cut to a clip
// rectangle instead of carrying it.

#include <gtest/gtest.h>

#include <algorithm>

#include "RenderFixture.h"
#include "engine/platform/gfx/Graphics.h"
#include "engine/render/ClippingNode.h"
#include "engine/render/Sprite.h"

namespace engine::testing {
namespace {

constexpr Color4B kBlack{0, 0, 0, 255};

Ptr<Texture> picture(int w, int h, const std::string& key, float pointsPerPixel = 1) {
    Ptr<Texture> t = Texture::create(solidImage(w, h, {200, 100, 50, 255}), key);
    t->setPointsPerPixel(pointsPerPixel);
    return t;
}

// The box a placed picture takes on its page, border included.
struct Taken {
    int x0, y0, x1, y1;
};
Taken takenBy(const Texture& t) {
    const PageBorder b = t.getPageBorder();
    return {t.getPageX() - b.left, t.getPageY() - b.top, t.getPageX() + t.getPixelsWide() + b.right,
            t.getPageY() + t.getPixelsHigh() + b.bottom};
}

TEST(TextureAtlasPacking, PicturesTakeSeparatePlacesInsideTheirPage) {
    TextureAtlas atlas(256);  // pages of 256 x 256 at one point per pixel
    std::vector<Ptr<Texture>> placed;
    // Mixed sizes in an order that would scatter them: 19 pictures, about 60 % of the page.
    const int sizes[][2] = {{40, 30},  {128, 20}, {10, 100}, {64, 64}, {90, 50}, {33, 77}, {7, 7},
                            {120, 60}, {50, 50},  {16, 128}, {80, 12}, {25, 25}, {60, 90}, {3, 3},
                            {100, 40}, {45, 45},  {1, 1},    {70, 30}, {20, 60}};
    for (const auto& size : sizes) {
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"  // GCC 12's false positive on "literal" + string&&
        placed.push_back(picture(size[0], size[1], "p" + std::to_string(placed.size())));
#pragma GCC diagnostic pop
        ASSERT_TRUE(atlas.place(placed.back())) << size[0] << "x" << size[1];
    }
    ASSERT_EQ(atlas.getPageCount(), 1u);
    for (size_t i = 0; i < placed.size(); ++i) {
        const Texture& t = *placed[i];
        EXPECT_EQ(t.getPage(), atlas.getPage(0).get());
        const Taken a = takenBy(t);
        EXPECT_GE(a.x0, 0);
        EXPECT_GE(a.y0, 0);
        EXPECT_LE(a.x1, 256);
        EXPECT_LE(a.y1, 256);
        // Opaque edges: a border of one pixel, except against the page's left and top edge.
        const PageBorder b = t.getPageBorder();
        EXPECT_EQ(b.left, t.getPageX() == 0 ? 0 : 1);
        EXPECT_EQ(b.top, t.getPageY() == 0 ? 0 : 1);
        EXPECT_EQ(b.right, 1);
        EXPECT_EQ(b.bottom, 1);
        for (size_t j = 0; j < i; ++j) {
            const Taken o = takenBy(*placed[j]);
            const bool apart = a.x1 <= o.x0 || o.x1 <= a.x0 || a.y1 <= o.y0 || o.y1 <= a.y0;
            EXPECT_TRUE(apart) << "pictures " << i << " and " << j << " overlap";
        }
        // Its texture coordinates land on its own pixels of the page.
        const Vec2 far = t.toPageUV({1, 1});
        EXPECT_FLOAT_EQ(far.x * 256, static_cast<float>(t.getPageX() + t.getPixelsWide()));
        EXPECT_FLOAT_EQ(far.y * 256, static_cast<float>(t.getPageY() + t.getPixelsHigh()));
    }
}

TEST(TextureAtlasPacking, WhatGoesOntoWhichPage) {
    TextureAtlas atlas(256);
    struct Case {
        const char* what;
        int w, h;
        float pointsPerPixel;
        bool placed;
    };
    const Case cases[] = {
        {"five eighths of the page's side, a sixth of its area", 160, 68, 1, true},
        {"wider than five eighths of the page", 161, 8, 1, false},
        {"more than a sixth of the page's area", 160, 69, 1, false},
        {"a half-scale picture on its own page of 128", 80, 34, 2, true},
        {"too large for the half-scale page", 81, 8, 2, false},
    };
    for (const Case& c : cases) {
        const Ptr<Texture> t = picture(c.w, c.h, c.what, c.pointsPerPixel);
        EXPECT_EQ(atlas.place(t), c.placed) << c.what;
        EXPECT_EQ(t->getPage() != nullptr, c.placed) << c.what;
    }
    ASSERT_EQ(atlas.getPageCount(), 2u);
    EXPECT_EQ(atlas.getPage(1)->getPixelsWide(), 128);

    // Sampled by nearest pixel: drawn on its own; and a picture that turns so leaves its page.
    const Ptr<Texture> sharp = picture(8, 8, "sharp");
    sharp->setAntiAliased(false);
    EXPECT_FALSE(atlas.place(sharp));
    const Ptr<Texture> later = picture(8, 8, "later");
    ASSERT_TRUE(atlas.place(later));
    later->setAntiAliased(false);
    EXPECT_EQ(later->getPage(), nullptr);

    // A full page: the next picture starts another.
    TextureAtlas small(64);
    std::vector<Ptr<Texture>> pictures;
    for (int i = 0; i < 6; ++i) {
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"  // GCC 12's false positive on "literal" + string&&
        pictures.push_back(picture(22, 22, "q" + std::to_string(i)));
#pragma GCC diagnostic pop
        ASSERT_TRUE(small.place(pictures.back()));
    }
    EXPECT_EQ(small.getPageCount(), 2u);
    EXPECT_NE(pictures.front()->getPage(), pictures.back()->getPage());
}

TEST(TextureAtlasPacking, ABatchGoesTallestFirstWhateverOrderItArrivedIn) {
    const auto layout = [](bool reversed) {
        TextureAtlas atlas(256);
        std::vector<Ptr<Texture>> batch;
        const int sizes[][2] = {{100, 62}, {30, 100}, {100, 62}, {64, 20}, {100, 62}, {8, 8}};
        for (const auto& size : sizes) {
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"  // GCC 12's false positive on "literal" + string&&
            batch.push_back(Texture::create(solidImage(size[0], size[1], {0, 0, 0, 0}),
                                            "r" + std::to_string(batch.size())));
#pragma GCC diagnostic pop
        }
        std::vector<Ptr<Texture>> arrived = batch;
        if (reversed) {
            std::reverse(arrived.begin(), arrived.end());
        }
        atlas.placeAll(arrived);
        std::vector<std::pair<int, int>> places;
        for (const Ptr<Texture>& t : batch) {
            EXPECT_NE(t->getPage(), nullptr);
            places.emplace_back(t->getPageX(), t->getPageY());
        }
        EXPECT_EQ(atlas.getPageCount(), 1u);
        return places;
    };
    const auto first = layout(false);
    EXPECT_EQ(first, layout(true));
    EXPECT_EQ(first[1], (std::pair<int, int>{0, 0}));  // the tallest, at the corner
    // Clear edges (all transparent here): no border, the next one right beside it.
    EXPECT_EQ(first[0], (std::pair<int, int>{30, 0}));
}

// Room kept for pictures still to come: the places placeAll would give a batch, whatever order
// they were asked for in, each with a border on every side away from the page's edges; a
// picture goes into its room only at its own size.
TEST(TextureAtlasPacking, RoomKeptForPicturesToComePacksTallestFirst) {
    const int sizes[][2] = {{100, 62}, {30, 100}, {100, 62}, {64, 20}, {100, 62}, {8, 8}};
    const auto rooms = [&sizes](bool reversed) {
        TextureAtlas atlas(256);
        std::vector<TextureAtlas::Wanted> wanted;
        const char* names[] = {"r0", "r1", "r2", "r3", "r4", "r5"};
        for (size_t i = 0; i < std::size(sizes); ++i) {
            wanted.push_back({names[i], sizes[i][0], sizes[i][1], 1});
        }
        if (reversed) {
            std::reverse(wanted.begin(), wanted.end());
        }
        wanted.push_back({"too large", 200, 200, 1});
        std::vector<TextureAtlas::Room> kept = atlas.reserveAll(wanted);
        std::sort(kept.begin(), kept.end(),
                  [](const auto& a, const auto& b) { return a.key < b.key; });
        EXPECT_EQ(atlas.getPageCount(), 1u);
        return kept;
    };
    const std::vector<TextureAtlas::Room> kept = rooms(false);
    ASSERT_EQ(kept.size(), 6u);  // none for the picture too large for a page
    const std::vector<TextureAtlas::Room> again = rooms(true);
    for (size_t i = 0; i < kept.size(); ++i) {
        SCOPED_TRACE(kept[i].key);
        EXPECT_EQ(kept[i].x, again[i].x);
        EXPECT_EQ(kept[i].y, again[i].y);
    }
    // The tallest at the corner, with no border against the page's edges.
    EXPECT_EQ(kept[1].x, 0);
    EXPECT_EQ(kept[1].y, 0);
    EXPECT_EQ(kept[1].border.left + kept[1].border.top, 0);
    EXPECT_EQ(kept[1].border.right + kept[1].border.bottom, 2);
    int lowest = 0;
    for (size_t i = 0; i < kept.size(); ++i) {
        const TextureAtlas::Room& a = kept[i];
        lowest = std::max(lowest, a.y + a.height + a.border.bottom);
        for (size_t j = i + 1; j < kept.size(); ++j) {
            const TextureAtlas::Room& b = kept[j];
            const bool apart = a.x + a.width + a.border.right <= b.x - b.border.left ||
                               b.x + b.width + b.border.right <= a.x - a.border.left ||
                               a.y + a.height + a.border.bottom <= b.y - b.border.top ||
                               b.y + b.height + b.border.bottom <= a.y - a.border.top;
            EXPECT_TRUE(apart) << a.key << " and " << b.key;
        }
    }
    // The page's copy is to be made as tall as the rooms reach.
    EXPECT_EQ(kept[0].page->getPageRowsUsed(), lowest);

    const Ptr<Texture> wrongSize = picture(100, 61, "r0");
    EXPECT_FALSE(TextureAtlas::placeInto(wrongSize, kept[0]));
    EXPECT_EQ(wrongSize->getPage(), nullptr);
    const Ptr<Texture> arrived = picture(100, 62, "r0");
    ASSERT_TRUE(TextureAtlas::placeInto(arrived, kept[0]));
    EXPECT_EQ(arrived->getPage(), kept[0].page.get());
    EXPECT_EQ(arrived->getPageX(), kept[0].x);
    EXPECT_EQ(arrived->getPageY(), kept[0].y);
}

class AtlasDrawing : public PixelFixture {
protected:
    // A picture with a different colour in each pixel, opaque to its edges.
    static Image checker(int w, int h, int seed) {
        Image image(w, h);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                uint8_t* p = image.pixel(x, y);
                p[0] = static_cast<uint8_t>(40 * x + seed * 70);
                p[1] = static_cast<uint8_t>(60 * y + seed * 30);
                p[2] = static_cast<uint8_t>((x + y) % 2 ? 230 : 20);
                p[3] = 255;
            }
        }
        return image;
    }

    // Three small pictures read from files (so onto a page).
    std::vector<Ptr<Texture>> threeFromFiles() {
        std::vector<Ptr<Texture>> shared;
        for (int i = 0; i < 3; ++i) {
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"  // GCC 12's false positive on "literal" + string&&
            writePng("p" + std::to_string(i) + ".png", checker(5, 4, i));
            shared.push_back(
                TextureCache::getInstance().addImage("p" + std::to_string(i) + ".png"));
#pragma GCC diagnostic pop
        }
        return shared;
    }

    // The scene: three small pictures, one stretched twenty times across (its edge pixels
    // filtered over many screen pixels), one turned, one at a fraction of a pixel.
    void build(const std::vector<Ptr<Texture>>& textures) {
        scene_->removeAllChildren();
        const Vec2 places[3] = {{50, 80}, {30, 40}, {72.4f, 35.7f}};
        for (size_t i = 0; i < textures.size(); ++i) {
            auto s = Sprite::createWithTexture(textures[i]);
            s->setPosition(places[i]);
            if (i == 0) {
                s->setScale(20, 3);
            } else if (i == 1) {
                s->setScale(4);
                s->setRotation(30);
            } else {
                s->setScale(3.3f);
            }
            scene_->addChild(s);
        }
    }
};

TEST_F(AtlasDrawing, SmallPicturesDrawFromOnePageExactlyAsOnTheirOwn) {
    std::vector<Ptr<Texture>> own;
    std::vector<Ptr<Texture>> shared;
    for (int i = 0; i < 3; ++i) {
        const Image image = checker(4 + i, 3 + i, i);
        writePng("pictures/p" + std::to_string(i) + ".png", image);
        own.push_back(Texture::create(image, "own" + std::to_string(i)));
        shared.push_back(
            TextureCache::getInstance().addImage("pictures/p" + std::to_string(i) + ".png"));
        ASSERT_NE(shared.back(), nullptr);
        ASSERT_NE(shared.back()->getPage(), nullptr);
        EXPECT_EQ(own.back()->getPage(), nullptr);  // made in code: drawn on its own
    }

    build(own);
    const Image alone = frame();
    EXPECT_EQ(graphics_->getLastFrameStats().drawCalls, 3);
    build(shared);
    const Image paged = frame();
    EXPECT_EQ(graphics_->getLastFrameStats().drawCalls, 1);

    int off = 0;
    for (int y = 0; y < 100; ++y) {
        for (int x = 0; x < 100; ++x) {
            off += near(pixelAt(alone, x, y), pixelAt(paged, x, y), 2) ? 0 : 1;
        }
    }
    EXPECT_EQ(off, 0);
    // The stretched picture reaches its last column's colour at its right edge.
    EXPECT_TRUE(near(pixelAt(paged, 88, 20), pixelAt(alone, 88, 20), 2));
    EXPECT_NE(pixelAt(paged, 88, 20), kBlack);
}

TEST_F(AtlasDrawing, APictureIsWrittenWithItsEdgeRepeatedRoundIt) {
    // A first picture at the page's corner, so the second has neighbours on every side.
    writePng("corner.png", checker(30, 30, 0));
    writePng("p.png", checker(6, 5, 2));
    ASSERT_NE(TextureCache::getInstance().addImage("corner.png"), nullptr);
    const Ptr<Texture> p = TextureCache::getInstance().addImage("p.png");
    ASSERT_NE(p, nullptr);
    const Texture* page = p->getPage();
    ASSERT_NE(page, nullptr);
    const int x0 = p->getPageX(), y0 = p->getPageY();
    ASSERT_GT(x0 + y0, 0);
    const PageBorder b = p->getPageBorder();
    ASSERT_EQ(x0 > 0 ? 1 : 0, b.left);
    ASSERT_EQ(y0 > 0 ? 1 : 0, b.top);
    // The page itself drawn at one pixel a pixel, its pixel (x0 - 1, y0 - 1) on screen pixel
    // (10, 10).
    const Ptr<Texture> shared = TextureCache::getInstance().getAtlas().getPage(0);
    auto whole = Sprite::createWithTexture(shared);
    whole->setAnchorPoint({0, 1});
    whole->setPosition(static_cast<float>(10 - (x0 - 1)), static_cast<float>(90 + (y0 - 1)));
    scene_->addChild(whole);
    const Image shown = frame();
    const Image own = checker(6, 5, 2);
    for (int y = -1; y <= 5; ++y) {
        for (int x = -1; x <= 6; ++x) {
            const bool border = x < 0 || y < 0 || x == 6 || y == 5;
            if (border && ((x < 0 && !b.left) || (y < 0 && !b.top))) {
                continue;  // against the page's edge: no border there
            }
            const Color4B want = pixelAt(own, std::clamp(x, 0, 5), std::clamp(y, 0, 4));
            ASSERT_EQ(pixelAt(shown, 11 + x, 11 + y), want) << x << "," << y;
        }
    }
}

TEST_F(AtlasDrawing, ARendererMadeLaterGetsThePicturesAgainFromTheirFiles) {
    const std::vector<Ptr<Texture>> shared = threeFromFiles();
    build(shared);
    const Image before = frame();
    EXPECT_FALSE(shared[0]->hasPixels());  // written onto the page, then let go

    graphics_.reset();
    graphics_ = Graphics::createHeadless(100, 100);
    ASSERT_NE(graphics_, nullptr);
    const Image after = frame();
    for (int y = 0; y < 100; ++y) {
        for (int x = 0; x < 100; ++x) {
            ASSERT_EQ(pixelAt(before, x, y), pixelAt(after, x, y)) << x << "," << y;
        }
    }
    EXPECT_EQ(logLinesWith("no pixels left"), 0);
}

// The software renderer keeps only a page's used rows; a picture placed further down makes its
// copy taller, and what was written before must come along, since those pictures' pixels were
// let go.
TEST_F(AtlasDrawing, APageGrowingDownwardKeepsItsPicturesAndDrawsTheNewOneAsOnItsOwn) {
    const std::vector<Ptr<Texture>> shared = threeFromFiles();
    build(shared);
    const Image before = frame();
    ASSERT_FALSE(shared[0]->hasPixels());

    // Taller than the first sixteenth of the page: the page's copy has to grow to hold it.
    const Image tallImage = checker(3, 700, 1);
    writePng("tall.png", tallImage);
    const Ptr<Texture> tall = TextureCache::getInstance().addImage("tall.png");
    ASSERT_NE(tall, nullptr);
    ASSERT_EQ(tall->getPage(), shared[0]->getPage());
    ASSERT_GT(tall->getPageY() + tall->getPixelsHigh(), tall->getPage()->getPixelsHigh() / 16);
    auto tallSprite = Sprite::createWithTexture(tall);
    tallSprite->setScale(4, 0.1f);
    tallSprite->setPosition(80, 60);
    scene_->addChild(tallSprite);
    const Image grown = frame();
    EXPECT_EQ(graphics_->getLastFrameStats().drawCalls, 1);

    build(shared);
    const Ptr<Texture> own = Texture::create(tallImage, "own tall");
    auto ownSprite = Sprite::createWithTexture(own);
    ownSprite->setScale(4, 0.1f);
    ownSprite->setPosition(80, 60);
    scene_->addChild(ownSprite);
    const Image alone = frame();
    int moved = 0, off = 0;
    for (int y = 0; y < 100; ++y) {
        for (int x = 0; x < 100; ++x) {
            const bool underTall = x >= 73 && x <= 87 && y >= 2 && y <= 78;
            moved += !underTall && pixelAt(before, x, y) != pixelAt(grown, x, y) ? 1 : 0;
            off += near(pixelAt(alone, x, y), pixelAt(grown, x, y), 2) ? 0 : 1;
        }
    }
    EXPECT_EQ(moved, 0);
    EXPECT_EQ(off, 0);
    EXPECT_NE(pixelAt(grown, 80, 40), kBlack);
    EXPECT_EQ(logLinesWith("no pixels left"), 0);
}

TEST_F(AtlasDrawing, AQuadSquareToTheScreenIsCutToItsClipAndBatchesWithWhatCameBefore) {
    const Ptr<Texture> texture = Texture::create(checker(10, 10, 1), "checker");
    auto outside = Sprite::createWithTexture(texture);
    outside->setPosition(15, 15);
    scene_->addChild(outside);
    // The clip: 40 x 40 points round (60, 60), pixels 40..80 x 20..60; the sprite (10 x 10,
    // pixels 73..83 x 18..28) reaches out of it to the right and at the top.
    auto stencil = Sprite::createWithTexture(Texture::create(solidImage(40, 40, kBlack)));
    auto clip = ClippingNode::create(stencil);
    clip->setPosition(60, 60);
    auto inside = Sprite::createWithTexture(texture);
    inside->setPosition(18, 17);
    clip->addChild(inside);
    scene_->addChild(clip);

    const DrawContext& context = graphics_->buildFrame();
    ASSERT_EQ(context.getDrawCallCount(), 1);
    EXPECT_TRUE(context.getBatches()[0].clip.none());
    const DrawContext::Vertex* cut = &context.getVertices()[4];
    float minX = 100, maxX = 0, minY = 100, maxU = 0, minV = 1;
    for (int i = 0; i < 4; ++i) {
        minX = std::min(minX, cut[i].x);
        maxX = std::max(maxX, cut[i].x);
        minY = std::min(minY, cut[i].y);
        maxU = std::max(maxU, cut[i].u);
        minV = std::min(minV, cut[i].v);
    }
    EXPECT_FLOAT_EQ(minX, 73);
    EXPECT_FLOAT_EQ(maxX, 80);       // the clip's right edge
    EXPECT_FLOAT_EQ(minY, 20);       // and its top (y down)
    EXPECT_NEAR(maxU, 0.7f, 1e-5f);  // seven of the ten columns
    EXPECT_NEAR(minV, 0.2f, 1e-5f);  // the top two rows cut away

    // Drawn, the cut sprite shows what the whole sprite shows there, and nothing outside.
    const Image clipped = frame();
    clip->removeChild(inside.get());
    inside->setPosition(78, 77);
    scene_->addChild(inside);
    const Image whole = frame();
    for (int y = 0; y < 100; ++y) {
        for (int x = 30; x < 100; ++x) {
            const bool inClip = x >= 40 && x < 80 && y >= 20 && y < 60;
            if (inClip) {
                const Color4B a = pixelAt(clipped, x, y), b = pixelAt(whole, x, y);
                ASSERT_TRUE(near(a, b, 2))
                    << x << "," << y << ": " << int(a.r) << "," << int(a.g) << "," << int(a.b)
                    << " vs " << int(b.r) << "," << int(b.g) << "," << int(b.b);
            } else {
                ASSERT_EQ(pixelAt(clipped, x, y), kBlack) << x << "," << y;
            }
        }
    }

    // Turned, it keeps the clip rectangle (a batch of its own).
    scene_->removeChild(inside.get());
    inside->setPosition(18, 17);
    inside->setRotation(10);
    clip->addChild(inside);
    const DrawContext& turned = graphics_->buildFrame();
    ASSERT_EQ(turned.getDrawCallCount(), 2);
    EXPECT_FALSE(turned.getBatches()[1].clip.none());
}

}  // namespace
}  // namespace engine::testing
