// Particle systems: emission counts over time, the standard file format, position types,
// batching, determinism and bad files.

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

#include "RenderFixture.h"
#include "TextEncoding.h"
#include "engine/render/DrawContext.h"
#include "engine/render/ParticleSystem.h"

namespace engine::testing {
namespace {

class Particles : public RenderFixture {
protected:
    // A gravity-mode system of fixed life with no variance anywhere.
    static Ptr<ParticleSystem> steady(int total, float rate, float life) {
        auto ps = ParticleSystem::createWithTotalParticles(total);
        ps->setEmissionRate(rate);
        ps->setLife(life);
        ps->setStartSize(4);
        return ps;
    }

    static void run(ParticleSystem& ps, float seconds, float dt = 1 / 60.0f) {
        const int steps = static_cast<int>(std::lround(seconds / dt));
        for (int i = 0; i < steps; ++i) {
            ps.advance(dt);
        }
    }

    // Centres of the drawn particles, in design points.
    static std::vector<Vec2> drawnCentres(Node& root) {
        // Shifted so that particles left of or below the origin are on screen too.
        constexpr float kShift = 4000;
        DrawContext context;
        context.begin(Affine{1, 0, 0, 1, kShift, kShift}, {2 * kShift, 2 * kShift});
        context.visit(root);
        std::vector<Vec2> centres;
        const auto& v = context.getVertices();
        for (size_t i = 0; i + 3 < v.size(); i += 4) {
            centres.push_back(
                {(v[i].x + v[i + 2].x) / 2 - kShift, (v[i].y + v[i + 2].y) / 2 - kShift});
        }
        return centres;
    }
};

TEST_F(Particles, CountFollowsRateLifeAndCapacity) {
    struct Case {
        int total;
        float rate, life, seconds;
        int expected;
    };
    const Case cases[] = {
        {100, 20, 1.0f, 0.5f, 10},  // still filling up
        {100, 20, 1.0f, 3.0f, 20},  // steady: a second's worth alive
        {15, 20, 1.0f, 3.0f, 15},   // capped by the total
        {100, 30, 0.25f, 2.0f, 7},  // short lives: 30/s x 0.25 s, rounded down at frame steps
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        auto ps = steady(c.total, c.rate, c.life);
        run(*ps, c.seconds);
        EXPECT_NEAR(ps->getParticleCount(), c.expected, 1);
    }
}

TEST_F(Particles, DurationStopsEmissionAndTheLastParticlesDie) {
    auto ps = steady(100, 20, 1.0f);
    ps->setDuration(0.5f);
    run(*ps, 0.6f);
    EXPECT_FALSE(ps->isActive());
    const int peak = ps->getParticleCount();
    EXPECT_NEAR(peak, 10, 1);
    run(*ps, 1.0f);
    EXPECT_EQ(ps->getParticleCount(), 0);
    ps->resetSystem();
    EXPECT_TRUE(ps->isActive());
    run(*ps, 0.5f);
    EXPECT_NEAR(ps->getParticleCount(), 10, 1);
    ps->stopSystem();
    run(*ps, 0.3f);
    EXPECT_NEAR(ps->getParticleCount(), 10, 1);  // no new ones, none old enough to die
    run(*ps, 0.5f);
    EXPECT_NEAR(ps->getParticleCount(), 4, 1);  // those born in the first 0.3 s are gone
}

TEST_F(Particles, SameSeedSameParticles) {
    std::vector<Vec2> runs[2];
    for (auto& centres : runs) {
        services::random().seed(99);
        auto ps = ParticleSystem::createFlower();
        ps->setPosition(500, 500);
        run(*ps, 1.0f);
        centres = drawnCentres(*ps);
    }
    ASSERT_FALSE(runs[0].empty());
    EXPECT_EQ(runs[0], runs[1]);
}

TEST_F(Particles, FlowerPresetIsTheClassicSwirl) {
    auto ps = ParticleSystem::createFlower();
    EXPECT_EQ(ps->getTotalParticles(), 250);
    EXPECT_EQ(ps->getDuration(), ParticleSystem::kDurationInfinity);
    EXPECT_FLOAT_EQ(ps->getEmissionRate(), 250 / 4.0f);
    EXPECT_TRUE(ps->isBlendAdditive());
    EXPECT_NE(ps->getTexture(), nullptr);
    // The game's trail tweaks: gravity down, short life, no additive blending.
    ps->setGravity({0, -300});
    ps->setLife(0.1f);
    ps->setLifeVar(0);
    ps->setBlendAdditive(false);
    ps->setEmissionRate(100);
    run(*ps, 1.0f);
    EXPECT_NEAR(ps->getParticleCount(), 10, 1);
    EXPECT_FALSE(ps->isBlendAdditive());
}

TEST_F(Particles, GravityPullsAndSpeedPushes) {
    auto ps = steady(1, 60, 5);  // born in the first step, then the system is full
    ps->setGravity({0, -100});
    ps->setSpeed(0);
    run(*ps, 1.0f);
    ASSERT_EQ(ps->getParticleCount(), 1);
    const auto fallen = drawnCentres(*ps);
    ASSERT_EQ(fallen.size(), 1u);
    // y = -g t^2 / 2 with Euler steps: about -50 after one second.
    EXPECT_NEAR(fallen[0].y, -50, 3);
    EXPECT_NEAR(fallen[0].x, 0, 1e-3);
}

TEST_F(Particles, PositionTypesDecideWhatParticlesFollow) {
    struct Case {
        PositionType type;
        float expectedX;  // particle x after the emitter moved from 100 to 300
    };
    for (const Case c : {Case{PositionType::Free, 100}, Case{PositionType::Relative, 100},
                         Case{PositionType::Grouped, 300}}) {
        auto parent = Node::create();
        auto ps = steady(10, 1, 5);
        ps->setPositionType(c.type);
        ps->setPosition(100, 0);
        parent->addChild(ps);
        run(*ps, 1.05f);
        ASSERT_EQ(ps->getParticleCount(), 1);
        ps->setPosition(300, 0);
        EXPECT_NEAR(drawnCentres(*parent)[0].x, c.expectedX, 0.01) << static_cast<int>(c.type);
        // Moving the parent: only Free particles stay put in the scene.
        parent->setPosition(1000, 0);
        const float expectedAfter = c.type == PositionType::Free ? 100 : c.expectedX + 1000;
        EXPECT_NEAR(drawnCentres(*parent)[0].x, expectedAfter, 0.01) << static_cast<int>(c.type);
    }
}

TEST_F(Particles, RadiusModeCirclesTheSource) {
    auto ps = steady(10, 1, 5);
    ps->setEmitterMode(EmitterMode::Radius);
    ps->setStartRadius(50);
    ps->setEndRadius(ParticleSystem::kStartRadiusEqualToEndRadius);
    ps->setRotatePerSecond(90);
    ps->setAngle(0);
    run(*ps, 1.05f);
    ASSERT_EQ(ps->getParticleCount(), 1);
    const Vec2 first = drawnCentres(*ps)[0];
    EXPECT_NEAR(first.length(), 50, 0.5);
    run(*ps, 1.0f);
    const Vec2 later = drawnCentres(*ps)[0];
    EXPECT_NEAR(later.length(), 50, 0.5);
    // A quarter turn: the two positions are perpendicular.
    EXPECT_NEAR(first.x * later.x + first.y * later.y, 0, 60);
}

const char* kParticleKeys =
    "<key>maxParticles</key><integer>40</integer>"
    "<key>duration</key><real>-1</real>"
    "<key>particleLifespan</key><real>0.5</real><key>particleLifespanVariance</key><real>0</real>"
    "<key>angle</key><real>90</real><key>angleVariance</key><real>10</real>"
    "<key>speed</key><real>120</real><key>speedVariance</key><real>5</real>"
    "<key>gravityx</key><real>0</real><key>gravityy</key><real>-50</real>"
    "<key>radialAcceleration</key><real>1</real><key>radialAccelVariance</key><real>2</real>"
    "<key>tangentialAcceleration</key><real>3</real><key>tangentialAccelVariance</key><real>4</"
    "real>"
    "<key>startParticleSize</key><real>32</real><key>startParticleSizeVariance</key><real>2</real>"
    "<key>finishParticleSize</key><real>8</real><key>finishParticleSizeVariance</key><real>1</real>"
    "<key>startColorRed</key><real>0.2</real><key>startColorGreen</key><real>0.4</real>"
    "<key>startColorBlue</key><real>0.9</real><key>startColorAlpha</key><real>0.5</real>"
    "<key>startColorVarianceRed</key><real>0</real><key>startColorVarianceGreen</key><real>0</real>"
    "<key>startColorVarianceBlue</key><real>0</real><key>startColorVarianceAlpha</key><real>0.1</"
    "real>"
    "<key>finishColorRed</key><real>1</real><key>finishColorGreen</key><real>1</real>"
    "<key>finishColorBlue</key><real>1</real><key>finishColorAlpha</key><real>0</real>"
    "<key>emitterType</key><integer>0</integer>"
    "<key>maxRadius</key><real>100</real><key>minRadius</key><real>10</real>"
    "<key>rotatePerSecond</key><real>30</real>"
    "<key>sourcePositionx</key><real>160</real><key>sourcePositiony</key><real>240</real>"
    "<key>sourcePositionVariancex</key><real>7</real><key>sourcePositionVariancey</key><real>3</"
    "real>"
    "<key>rotationStart</key><real>0</real><key>rotationEnd</key><real>90</real>"
    "<key>blendFuncSource</key><integer>770</integer><key>blendFuncDestination</key><integer>1</"
    "integer>";

std::string particlePlist(const std::string& extra) {
    return std::string("<?xml version=\"1.0\"?><plist version=\"1.0\"><dict>") + kParticleKeys +
           extra + "</dict></plist>";
}

TEST_F(Particles, FileGivesEveryStandardKey) {
    writePng("Gameplay/dot.png", solidImage(8, 8, {255, 255, 255, 255}));
    writeText("Gameplay/trail.plist",
              particlePlist("<key>textureFileName</key><string>dot.png</string>"));
    const Ptr<ParticleSystem> ps = ParticleSystem::create("Gameplay/trail.plist");
    ASSERT_NE(ps, nullptr);
    EXPECT_EQ(ps->getTotalParticles(), 40);
    EXPECT_FLOAT_EQ(ps->getLife(), 0.5f);
    EXPECT_FLOAT_EQ(ps->getEmissionRate(), 80);  // total / life
    EXPECT_FLOAT_EQ(ps->getAngle(), 90);
    EXPECT_FLOAT_EQ(ps->getAngleVar(), 10);
    EXPECT_FLOAT_EQ(ps->getSpeed(), 120);
    EXPECT_FLOAT_EQ(ps->getSpeedVar(), 5);
    EXPECT_EQ(ps->getGravity(), Vec2(0, -50));
    EXPECT_FLOAT_EQ(ps->getRadialAccel(), 1);
    EXPECT_FLOAT_EQ(ps->getRadialAccelVar(), 2);
    EXPECT_FLOAT_EQ(ps->getTangentialAccel(), 3);
    EXPECT_FLOAT_EQ(ps->getTangentialAccelVar(), 4);
    EXPECT_FLOAT_EQ(ps->getStartSize(), 32);
    EXPECT_FLOAT_EQ(ps->getStartSizeVar(), 2);
    EXPECT_FLOAT_EQ(ps->getEndSize(), 8);
    EXPECT_FLOAT_EQ(ps->getEndSizeVar(), 1);
    EXPECT_EQ(ps->getStartColor(), (Color4F{0.2f, 0.4f, 0.9f, 0.5f}));
    EXPECT_EQ(ps->getStartColorVar(), (Color4F{0, 0, 0, 0.1f}));
    EXPECT_EQ(ps->getEndColor(), (Color4F{1, 1, 1, 0}));
    EXPECT_EQ(ps->getEmitterMode(), EmitterMode::Gravity);
    EXPECT_FLOAT_EQ(ps->getStartRadius(), 100);
    EXPECT_FLOAT_EQ(ps->getEndRadius(), 10);
    EXPECT_FLOAT_EQ(ps->getRotatePerSecond(), 30);
    EXPECT_EQ(ps->getPosVar(), Vec2(7, 3));
    EXPECT_EQ(ps->getPosition(), Vec2(160, 240));
    EXPECT_FLOAT_EQ(ps->getEndSpin(), 90);
    EXPECT_TRUE(ps->isBlendAdditive());
    EXPECT_EQ(ps->getTexture(), TextureCache::getInstance().getTextureForKey("Gameplay/dot.png"));
    run(*ps, 1.0f);
    EXPECT_NEAR(ps->getParticleCount(), 40, 1);
}

// The page's half-scale pack keeps a picture only under half/ when it has a copy there.
TEST_F(Particles, TextureIsFoundInThePicturePackWithoutARootCopy) {
    writePng("half/Gameplay/dot.png", solidImage(4, 4, {255, 255, 255, 255}));
    writeText("Gameplay/trail.plist",
              particlePlist("<key>textureFileName</key><string>dot.png</string>"));
    TextureCache::getInstance().setPicturePack("half", 2.0f);
    const Ptr<ParticleSystem> ps = ParticleSystem::create("Gameplay/trail.plist");
    ASSERT_NE(ps, nullptr);
    EXPECT_EQ(ps->getTexture(), TextureCache::getInstance().getTextureForKey("Gameplay/dot.png"));
    ASSERT_NE(ps->getTexture(), nullptr);
    EXPECT_EQ(ps->getTexture()->getPointsPerPixel(), 2.0f);
    EXPECT_EQ(logLinesWith("trail.plist"), 0);
}

TEST_F(Particles, EmbeddedCompressedTextureIsUsedWhenNoFileIsThere) {
    writePng("tmp.png", solidImage(4, 2, {10, 200, 30, 255}));
    const std::string png = *files::readResource("tmp.png");
    writeText("embedded.plist",
              particlePlist("<key>textureFileName</key><string>absent.png</string>"
                            "<key>textureImageData</key><string>" +
                            base64(gzipped(png)) + "</string>"));
    const Ptr<ParticleSystem> ps = ParticleSystem::create("embedded.plist");
    ASSERT_NE(ps, nullptr);
    ASSERT_NE(ps->getTexture(), nullptr);
    EXPECT_EQ(ps->getTexture()->getPixelsWide(), 4);
    EXPECT_EQ(pixelAt(ps->getTexture()->getImage(), 1, 1), (Color4B{10, 200, 30, 255}));
}

TEST_F(Particles, BadFilesGiveNoSystemAndNameTheFile) {
    struct Case {
        const char* file;
        std::string text;
    };
    const Case cases[] = {
        {"p-garbage.plist", "{ not xml"},
        {"p-nodict.plist", "<plist><array/></plist>"},
        {"p-nomax.plist", "<plist><dict><key>angle</key><real>1</real></dict></plist>"},
        {"p-badmax.plist",
         "<plist><dict><key>maxParticles</key><integer>-5</integer></dict></plist>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        logLines.clear();
        writeText(c.file, c.text);
        EXPECT_EQ(ParticleSystem::create(c.file), nullptr);
        EXPECT_GE(logLinesWith(c.file), 1);
    }
    logLines.clear();
    EXPECT_EQ(ParticleSystem::create("p-absent.plist"), nullptr);
    EXPECT_GE(logLinesWith("p-absent.plist"), 1);

    // A missing texture is not fatal: a plain dot is drawn and the file is named.
    logLines.clear();
    writeText("p-notex.plist",
              particlePlist("<key>textureFileName</key><string>gone.png</string>"));
    const Ptr<ParticleSystem> ps = ParticleSystem::create("p-notex.plist");
    ASSERT_NE(ps, nullptr);
    EXPECT_NE(ps->getTexture(), nullptr);
    EXPECT_GE(logLinesWith("p-notex.plist"), 1);
}

TEST_F(Particles, BatchDrawsItsSystemsWithItsTextureInOneCall) {
    const Ptr<Texture> texture = Texture::create(solidImage(8, 8, {255, 255, 255, 255}), "batch");
    auto batch = ParticleBatchNode::createWithTexture(texture, 500);
    for (int i = 0; i < 3; ++i) {
        auto ps = steady(50, 20, 2);
        ps->setPosition(100.0f + 100 * i, 100);
        batch->addChild(ps, 0, std::to_string(i));
        run(*ps, 0.5f);
    }
    EXPECT_NEAR(batch->getParticleCount(), 30, 3);
    DrawContext context;
    context.begin(Affine::identity(), {1000, 1000});
    context.visit(*batch);
    EXPECT_EQ(context.getDrawCallCount(), 1);
    EXPECT_EQ(context.getBatches()[0].texture, texture.get());
    EXPECT_EQ(context.getQuadCount(), batch->getParticleCount());

    EXPECT_EQ(ParticleBatchNode::create("Gameplay/none.png", 500), nullptr);
    EXPECT_GE(logLinesWith("Gameplay/none.png"), 1);
}

// The same vertices (positions, texture coordinates and colour bytes to the bit) and the same
// batches in two contexts.
void expectSameQuads(const DrawContext& got, const DrawContext& want) {
    const auto& a = got.getVertices();
    const auto& b = want.getVertices();
    ASSERT_EQ(a.size(), b.size());
    ASSERT_GT(a.size(), 0u);
    for (size_t i = 0; i < a.size(); ++i) {
        // Bit for bit (a NaN equals itself here).
        const auto bits = [](float f) { return std::bit_cast<uint32_t>(f); };
        EXPECT_EQ(bits(a[i].x), bits(b[i].x)) << i;
        EXPECT_EQ(bits(a[i].y), bits(b[i].y)) << i;
        EXPECT_EQ(bits(a[i].u), bits(b[i].u)) << i;
        EXPECT_EQ(bits(a[i].v), bits(b[i].v)) << i;
        EXPECT_EQ((std::array{a[i].r, a[i].g, a[i].b, a[i].a}),
                  (std::array{b[i].r, b[i].g, b[i].b, b[i].a}))
            << i;
    }
    ASSERT_EQ(got.getBatches().size(), want.getBatches().size());
    for (size_t i = 0; i < got.getBatches().size(); ++i) {
        const DrawContext::Batch& x = got.getBatches()[i];
        const DrawContext::Batch& y = want.getBatches()[i];
        EXPECT_EQ(x.texture, y.texture);
        EXPECT_EQ(x.blend, y.blend);
        EXPECT_EQ(x.clip, y.clip);
        EXPECT_EQ(x.firstVertex, y.firstVertex);
        EXPECT_EQ(x.quadCount, y.quadCount);
    }
}

// Views a run may be drawn through: ones that scale and shift (the fast paths), turn (the
// general path) or clip (the clipped path).
struct RunView {
    const char* name;
    Affine designToPixels;
    bool clip;
};
const RunView kRunViews[] = {
    {"identity", Affine::identity(), false},
    {"the game's: half size, y down", Affine{0.5f, 0, 0, -0.5f, 0, 1024}, false},
    {"odd scale and shift", Affine{0.3719f, 0, 0, -0.41f, 13.25f, 977.5f}, false},
    {"mirrored", Affine{-1.7f, 0, 0, 1.3f, 900, -20}, false},
    {"turned", Affine{0.8f, 0.6f, -0.6f, 0.8f, 200, 100}, false},
    {"clipped", Affine{0.5f, 0, 0, -0.5f, 0, 1024}, true},
};

struct Square {
    Vec2 centre;
    float half;
    Color4B color;
};
const Square kSquares[] = {
    {{100, 200}, 10, {255, 128, 0, 255}},
    {{0, 0}, 0.5f, {1, 2, 3, 4}},                      // on the origin
    {{-0.0f, 7.3f}, 3.7f, {9, 9, 9, 9}},               // a negative zero
    {{333.3f, 1.1e-3f}, 1e-4f, {255, 255, 255, 255}},  // under a thousandth of a pixel
    {{50, 50}, 0, {255, 255, 255, 255}},               // no size
    {{-500, 300}, 20, {255, 255, 255, 255}},           // off to the left
    {{700, 2500}, 20, {255, 255, 255, 255}},           // above the top
    {{1535.9f, 2047.9f}, 1, {10, 20, 30, 40}},         // over the far corner
    {{400, 400}, 30, {255, 255, 255, 0}},              // transparent
    {{123.456f, 654.321f}, 17.77f, {200, 100, 50, 25}},
};

// Draws into a fresh context through `view`, the way `add` adds squares to a run begun for
// `expectedQuads`.
template <class Add>
void drawSquares(DrawContext& context, const RunView& view, int expectedQuads, Add add) {
    const Ptr<Texture> texture = Texture::create(solidImage(8, 8, {255, 255, 255, 255}), "sq");
    const Vec2 uvs[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    const Affine space{1, 0, 0, 1, 6.5f, -3};  // the run's own space, as a system's
    context.begin(view.designToPixels, {768, 1024});
    if (view.clip) {
        context.pushClip(Rect{100, 100, 600, 900});
    }
    DrawContext::QuadRun run =
        context.beginQuads(texture.get(), BlendMode::Additive, space, uvs, expectedQuads);
    add(run);
}

// An unturned particle takes the square path through the run; it must leave the same quads,
// batches and culling as the four corners added one by one.
TEST_F(Particles, SquaresDrawAsTheirFourCorners) {
    for (const RunView& view : kRunViews) {
        SCOPED_TRACE(view.name);
        DrawContext bySquare, byCorners;
        drawSquares(bySquare, view, 1000, [](DrawContext::QuadRun& run) {
            for (const Square& q : kSquares) {
                run.addSquare(q.centre, q.half, q.color);
            }
        });
        drawSquares(byCorners, view, 0, [](DrawContext::QuadRun& run) {
            for (const Square& q : kSquares) {
                const Vec2 corners[4] = {
                    q.centre + Vec2{-q.half, -q.half}, q.centre + Vec2{q.half, -q.half},
                    q.centre + Vec2{q.half, q.half}, q.centre + Vec2{-q.half, q.half}};
                run.add(corners, q.color);
            }
        });
        expectSameQuads(bySquare, byCorners);
    }
}

// Four squares at once leave what the chosen ones leave one by one, in their order, whatever
// lanes are chosen; a run begun for more quads than it gets, or fewer, changes nothing.
TEST_F(Particles, SquaresFourAtATimeDrawAsOneByOne) {
    const unsigned laneSets[] = {0xf, 0x5, 0xa, 0x8, 0x1, 0x0, 0x7, 0xe};
    // Numbers no particle is drawn with must still come out as one by one.
    std::vector<Square> squares(std::begin(kSquares), std::end(kSquares));
    squares.push_back({{NAN, 500}, 5, {255, 255, 255, 255}});
    squares.push_back({{600, 600}, INFINITY, {255, 255, 255, 255}});
    ASSERT_EQ(squares.size() % 4, 0u);
    for (const RunView& view : kRunViews) {
        SCOPED_TRACE(view.name);
        DrawContext byFours, byOnes;
        drawSquares(byFours, view, 3, [&](DrawContext::QuadRun& run) {
            for (const unsigned lanes : laneSets) {
                for (size_t first = 0; first < squares.size(); first += 4) {
                    float xs[4], ys[4], halves[4];
                    Color4B colors[4];
                    for (size_t i = 0; i < 4; ++i) {
                        xs[i] = squares[first + i].centre.x;
                        ys[i] = squares[first + i].centre.y;
                        halves[i] = squares[first + i].half;
                        colors[i] = squares[first + i].color;
                    }
                    run.addSquares(xs, ys, halves, colors, lanes);
                }
            }
        });
        drawSquares(byOnes, view, 0, [&](DrawContext::QuadRun& run) {
            for (const unsigned lanes : laneSets) {
                for (size_t first = 0; first < squares.size(); first += 4) {
                    for (size_t i = 0; i < 4; ++i) {
                        if (lanes & (1u << i)) {
                            const Square& q = squares[first + i];
                            run.addSquare(q.centre, q.half, q.color);
                        }
                    }
                }
            }
        });
        expectSameQuads(byFours, byOnes);
    }
}

// Four turned quads at once leave what the chosen ones leave through add one by one, in their
// order, through every view (turned and clipped ones too).
TEST_F(Particles, QuadsFourAtATimeDrawAsOneByOne) {
    const unsigned laneSets[] = {0xf, 0x6, 0x9, 0x4, 0x0, 0xb};
    std::vector<std::array<Vec2, 4>> quads;
    float turn = 0.3f;
    for (const Square& q : kSquares) {
        const float c = std::cos(turn) * q.half, s = std::sin(turn) * q.half;
        quads.push_back({q.centre + Vec2{-c + s, -s - c}, q.centre + Vec2{c + s, s - c},
                         q.centre + Vec2{c - s, s + c}, q.centre + Vec2{-c - s, -s + c}});
        turn += 0.7f;
    }
    quads.push_back({Vec2{NAN, 1}, Vec2{2, 1}, Vec2{2, 2}, Vec2{1, 2}});
    quads.push_back({Vec2{10, 10}, Vec2{INFINITY, 10}, Vec2{20, 20}, Vec2{10, 20}});
    ASSERT_EQ(quads.size() % 4, 0u);
    const auto colorOf = [](size_t i) { return kSquares[i % std::size(kSquares)].color; };
    for (const RunView& view : kRunViews) {
        SCOPED_TRACE(view.name);
        DrawContext byFours, byOnes;
        drawSquares(byFours, view, 2, [&](DrawContext::QuadRun& run) {
            for (const unsigned lanes : laneSets) {
                for (size_t first = 0; first < quads.size(); first += 4) {
                    float xs[4][4], ys[4][4];
                    Color4B colors[4];
                    for (size_t i = 0; i < 4; ++i) {
                        for (size_t k = 0; k < 4; ++k) {
                            xs[k][i] = quads[first + i][k].x;
                            ys[k][i] = quads[first + i][k].y;
                        }
                        colors[i] = colorOf(first + i);
                    }
                    run.addQuads(xs, ys, colors, lanes);
                }
            }
        });
        drawSquares(byOnes, view, 0, [&](DrawContext::QuadRun& run) {
            for (const unsigned lanes : laneSets) {
                for (size_t first = 0; first < quads.size(); first += 4) {
                    for (size_t i = 0; i < 4; ++i) {
                        if (lanes & (1u << i)) {
                            run.add(quads[first + i].data(), colorOf(first + i));
                        }
                    }
                }
            }
        });
        expectSameQuads(byFours, byOnes);
    }
}

// The system steps its particles four at a time; the floats must be those of one particle at a
// time, worked out here as the stepping always did: each particle's life shortened, a dead one's
// place taken by the last one (which is then stepped there), the rest pulled and pushed. Eleven
// particles (not a multiple of four) with lives of their own die and are born again, a third of
// them born with no life at all (as the rocks' trails are), so that several die in one frame;
// every frame's quads are compared to the bit.
TEST_F(Particles, StepsAsOneParticleAtATime) {
    const int total = 11;
    const float rate = 300, life = 0.1f, lifeVar = 0.3f, angle = 90, angleVar = 180;
    const float speed = 60, speedVar = 30, radialAccel = 25, radialVar = 10;
    const float tangentialAccel = -15, tangentialVar = 8;
    const float startSize = 10, startSizeVar = 4, endSize = 3, endSizeVar = 2;
    const Vec2 posVar{30, 20}, gravity{5, -80};
    const Color4F startColor{0.5f, 0.4f, 0.3f, 0.9f}, startVar{0.2f, 0.2f, 0.2f, 0.1f};
    const Color4F endColor{0.1f, 0.9f, 0.5f, 0.2f}, endVar{0.1f, 0.1f, 0.1f, 0.1f};
    auto ps = ParticleSystem::createWithTotalParticles(total);
    ps->setEmissionRate(rate);
    ps->setLife(life);
    ps->setLifeVar(lifeVar);
    ps->setPosVar(posVar);
    ps->setAngle(angle);
    ps->setAngleVar(angleVar);
    ps->setSpeed(speed);
    ps->setSpeedVar(speedVar);
    ps->setGravity(gravity);
    ps->setRadialAccel(radialAccel);
    ps->setRadialAccelVar(radialVar);
    ps->setTangentialAccel(tangentialAccel);
    ps->setTangentialAccelVar(tangentialVar);
    ps->setStartSize(startSize);
    ps->setStartSizeVar(startSizeVar);
    ps->setEndSize(endSize);
    ps->setEndSizeVar(endSizeVar);
    ps->setStartColor(startColor);
    ps->setStartColorVar(startVar);
    ps->setEndColor(endColor);
    ps->setEndColorVar(endVar);

    struct One {
        Vec2 pos, dir;
        Color4F color, delta;
        float size, deltaSize, timeToLive, radial, tangential;
    };
    Random random = services::random();  // the same numbers the system will draw
    const auto spread = [&] { return random.range(-1.0f, 1.0f); };
    const auto varied = [&](const Color4F& base, const Color4F& var) {
        const float r = base.r + var.r * spread();
        const float g = base.g + var.g * spread();
        const float b = base.b + var.b * spread();
        const float a = base.a + var.a * spread();
        const auto unit = [](float v) { return std::clamp(v, 0.0f, 1.0f); };
        return Color4F{unit(r), unit(g), unit(b), unit(a)};
    };
    std::vector<One> ones;
    float counter = 0;
    const float dt = 1 / 60.0f;
    const float kDegToRad = std::numbers::pi_v<float> / 180.0f;
    for (int frame = 0; frame < 45; ++frame) {
        SCOPED_TRACE(frame);
        if (static_cast<int>(ones.size()) < total) {
            counter += dt * rate;
        }
        while (static_cast<int>(ones.size()) < total && counter >= 1.0f - 1e-4f) {
            One p;
            p.timeToLive = std::max(0.0f, life + lifeVar * spread());
            const float x = posVar.x * spread();
            const float y = posVar.y * spread();
            p.pos = {x, y};
            const float lived = std::max(p.timeToLive, 1e-6f);
            const Color4F start = varied(startColor, startVar);
            const Color4F end = varied(endColor, endVar);
            p.color = start;
            p.delta = {(end.r - start.r) / lived, (end.g - start.g) / lived,
                       (end.b - start.b) / lived, (end.a - start.a) / lived};
            const float size0 = std::max(0.0f, startSize + startSizeVar * spread());
            const float size1 = std::max(0.0f, endSize + endSizeVar * spread());
            p.size = size0;
            p.deltaSize = (size1 - size0) / lived;
            spread();  // start and end spin: no variance, always 0
            spread();
            const float a = (angle + angleVar * spread()) * kDegToRad;
            const float v = speed + speedVar * spread();
            p.dir = Vec2{std::cos(a), std::sin(a)} * v;
            p.radial = radialAccel + radialVar * spread();
            p.tangential = tangentialAccel + tangentialVar * spread();
            ones.push_back(p);
            counter -= 1.0f;
        }
        if (static_cast<int>(ones.size()) >= total) {
            counter = std::min(counter, 1.0f);
        }
        size_t i = 0;
        while (i < ones.size()) {
            One& p = ones[i];
            p.timeToLive -= dt;
            if (p.timeToLive <= 0) {
                p = ones.back();
                ones.pop_back();
                continue;
            }
            const float len = p.pos.length();
            const Vec2 radial = len > 0 ? p.pos / len : Vec2{};
            const Vec2 tangential = Vec2{-radial.y, radial.x} * p.tangential;
            const Vec2 accel = radial * p.radial + tangential + gravity;
            p.dir += accel * dt;
            p.pos += p.dir * dt;
            p.color = {p.color.r + p.delta.r * dt, p.color.g + p.delta.g * dt,
                       p.color.b + p.delta.b * dt, p.color.a + p.delta.a * dt};
            p.size = std::max(0.0f, p.size + p.deltaSize * dt);
            ++i;
        }
        ps->advance(dt);
        ASSERT_EQ(ps->getParticleCount(), static_cast<int>(ones.size()));

        const Affine view{1, 0, 0, 1, 500, 500};
        DrawContext drawn, expected;
        drawn.begin(view, {1000, 1000});
        ps->draw(drawn, Affine::identity(), Color4F{});
        expected.begin(view, {1000, 1000});
        const Vec2 uvs[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
        {
            DrawContext::QuadRun run = expected.beginQuads(
                ps->getTexture().get(), ps->getBlendFunc().mode(), Affine::identity(), uvs);
            for (const One& p : ones) {
                const auto byte = [](float c) {
                    return static_cast<uint8_t>(std::clamp(c, 0.0f, 1.0f) * 255.0f + 0.5f);
                };
                run.addSquare(Vec2{0, 0} + p.pos, p.size * 0.5f,
                              {byte(p.color.r), byte(p.color.g), byte(p.color.b), byte(p.color.a)});
            }
        }  // the run ends: its quads counted, its spare room let go
        expectSameQuads(drawn, expected);
    }
}

// Spinning and still particles side by side: a still one is an upright square of its size, a
// spinning one is turned by its rotation, and a still one under a turned parent turns with it.
TEST_F(Particles, StillParticlesAreUprightAndSpinningOnesTurn) {
    struct Case {
        const char* name;
        float spin;          // degrees, clockwise
        float parentAngle;   // degrees the Grouped system's parent is turned
        float expectedTurn;  // degrees the drawn quad's bottom edge is turned, anticlockwise
    };
    for (const Case c :
         {Case{"still", 0, 0, 0}, Case{"spinning", 30, 0, -30},
          Case{"still, turned parent", 0, 45, -45}, Case{"spinning, turned parent", 30, 45, -75}}) {
        SCOPED_TRACE(c.name);
        auto parent = Node::create();
        parent->setRotation(c.parentAngle);
        auto ps = steady(1, 60, 5);
        ps->setPositionType(PositionType::Grouped);
        ps->setStartSpin(c.spin);
        ps->setEndSpin(c.spin);
        ps->setStartSize(40);
        ps->setEndSize(ParticleSystem::kStartSizeEqualToEndSize);
        parent->addChild(ps);
        run(*ps, 0.1f);
        ASSERT_EQ(ps->getParticleCount(), 1);
        DrawContext context;
        context.begin(Affine{1, 0, 0, 1, 500, 500}, {1000, 1000});
        context.visit(*parent);
        const auto& v = context.getVertices();
        ASSERT_EQ(v.size(), 4u);
        const float ex = v[1].x - v[0].x, ey = v[1].y - v[0].y;
        EXPECT_NEAR(std::hypot(ex, ey), 40, 1e-3);
        EXPECT_NEAR(std::atan2(ey, ex) * 180 / std::numbers::pi_v<float>, c.expectedTurn, 1e-3);
        // A square: the next edge is the first turned a quarter anticlockwise.
        EXPECT_NEAR(v[2].x - v[1].x, -ey, 1e-3);
        EXPECT_NEAR(v[2].y - v[1].y, ex, 1e-3);
    }
}

// A particle's bytes are its colour clamped to [0, 1], times the tint, clamped, rounded: the
// same whether the tint lies in [0, 1] (the walk's) or outside it (a caller's own).
TEST_F(Particles, ColourBytesAreTheClampedColourTimesTheTint) {
    const Color4F colour{0.9f, 0.3f, 0.61f, 0.8f};
    const Color4F tints[] = {{1, 1, 1, 1},        {0.5f, 0.25f, 1, 0.75f},
                             {0, 0, 0, 1},        {0.999f, 0.1f, 0.7f, 0.33f},
                             {2, -1, 0.5f, 1.5f}, {1, 1, 1.01f, 1}};
    for (const Color4F& tint : tints) {
        auto ps = steady(1, 60, 5);
        ps->setStartColor(colour);
        ps->setEndColor(colour);
        run(*ps, 0.02f);
        ASSERT_EQ(ps->getParticleCount(), 1);
        DrawContext context;
        context.begin(Affine{1, 0, 0, 1, 500, 500}, {1000, 1000});
        ps->draw(context, Affine::identity(), tint);
        ASSERT_EQ(context.getVertices().size(), 4u);
        const auto byte = [](float v, float t) {
            return static_cast<int>(
                std::lround(std::clamp(std::clamp(v, 0.0f, 1.0f) * t, 0.0f, 1.0f) * 255));
        };
        const DrawContext::Vertex& v = context.getVertices()[0];
        EXPECT_EQ((std::array<int, 4>{v.r, v.g, v.b, v.a}),
                  (std::array<int, 4>{byte(colour.r, tint.r), byte(colour.g, tint.g),
                                      byte(colour.b, tint.b), byte(colour.a, tint.a)}))
            << tint.r << " " << tint.g << " " << tint.b << " " << tint.a;
    }
}

TEST_F(Particles, RunningSystemAdvancesWithTheDirectorAndCanRemoveItself) {
    auto scene = Scene::create();
    auto ps = steady(50, 20, 0.2f);
    ps->setDuration(0.3f);
    ps->setAutoRemoveOnFinish(true);
    scene->addChild(ps);
    Director::getInstance().runWithScene(scene);
    for (int i = 0; i < 12; ++i) {
        Director::getInstance().mainLoop(1 / 60.0f);
    }
    EXPECT_GT(ps->getParticleCount(), 0);
    for (int i = 0; i < 60; ++i) {
        Director::getInstance().mainLoop(1 / 60.0f);
    }
    EXPECT_EQ(ps->getParticleCount(), 0);
    EXPECT_EQ(ps->getParent(), nullptr);
}

}  // namespace
}  // namespace engine::testing
