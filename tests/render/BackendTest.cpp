// The graphics back-end behind drawing: without one, pictures and fonts fail as bad files do and
// the log says why once; making a renderer installs it again.

#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "engine/platform/gfx/Backend.h"
#include "engine/render/Backend.h"
#include "engine/render/Label.h"
#include "engine/render/ParticleSystem.h"

namespace engine::testing {
namespace {

using RenderBackendTest = RenderFixture;

// Takes the back-end away for one test, and puts it back whatever the test ends with.
struct WithoutBackend {
    WithoutBackend() { installRenderBackend(nullptr); }
    ~WithoutBackend() { gfx::installBackend(); }
};

TEST_F(RenderBackendTest, WithoutOneEveryReadFailsSafeAndOneLineSaysWhy) {
    writePng("Pics/a.png", solidImage(4, 2, {10, 200, 30, 255}));
    const std::string png = *files::readResource("Pics/a.png");
    const WithoutBackend without;
    logLines.clear();

    EXPECT_EQ(TextureCache::getInstance().addImage("Pics/a.png"), nullptr);
    EXPECT_EQ(TextureCache::getInstance().getTextureForKey("Pics/a.png"), nullptr);
    EXPECT_EQ(backend::decodeImageBytes(png, "embedded"), std::nullopt);
    EXPECT_EQ(backend::readPictureSize(png), std::nullopt);
    const Ptr<Label> label = Label::createWithTTF(
        "Giant Guard", std::string(GG_SYSTEM_FONT_DIR) + "/Comfortaa-Bold.ttf", 40);
    ASSERT_NE(label, nullptr);
    EXPECT_FALSE(label->isUsable());
    EXPECT_EQ(logLinesWith("no graphics back-end"), 1);
    EXPECT_EQ(logLinesWith("Pics/a.png"), 1);  // the first thing asked for is named
}

TEST_F(RenderBackendTest, MakingARendererInstallsIt) {
    writePng("Pics/a.png", solidImage(4, 2, {10, 200, 30, 255}));
    const WithoutBackend without;
    const std::unique_ptr<Graphics> graphics = Graphics::createHeadless(8, 8);
    ASSERT_NE(graphics, nullptr);
    EXPECT_EQ(TextureDevice::current(), graphics.get());

    const Ptr<Texture> texture = TextureCache::getInstance().addImage("Pics/a.png");
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->getPixelsWide(), 4);
    EXPECT_EQ(logLinesWith("no graphics back-end"), 0);
}

}  // namespace
}  // namespace engine::testing
