// The engine's own loaders read every sheet, particle file and picture of the pack.

#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "PackReading.h"

#ifdef GG_ASSETS_WITH_ENGINE
#include "engine/platform/Files.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture.h"
#endif

namespace {

namespace fs = std::filesystem;

const std::vector<std::string> kSheets = {"Parts/Parts1",
                                          "Parts/Parts2",
                                          "Parts/Parts3",
                                          "Close/GrayClose1",
                                          "Close/GrayClose2",
                                          "Close/YellowClose",
                                          "City/GameObjects2",
                                          "MainMenu/MainMenu",
                                          "MarketWindow/PopUP",
                                          "GameObjects/GameObjects",
                                          "Gameplay/BluePower",
                                          "Gameplay/RedPower",
                                          "SuperPower/SuperPower",
                                          "Booster/Flash",
                                          "MainMenu/Dots",
                                          "Houses/Home1.1",
                                          "Houses/Home1.2",
                                          "Houses/Home2.1",
                                          "Houses/Home2.2",
                                          "Houses/Home3.1",
                                          "Houses/Home3.2",
                                          "City/Smoke1",
                                          "City/Smoke2",
                                          "City/Smoke3",
                                          "City/Smoke4"};

#ifdef GG_ASSETS_WITH_ENGINE
TEST(EngineLoad, SpriteFrameCacheReadsEverySheet) {
    engine::files::setResourceRoot(GG_RESOURCE_DIR);
    auto& cache = engine::SpriteFrameCache::getInstance();
    cache.removeAll();
    size_t expected = 0;
    for (const std::string& sheet : kSheets) {
        EXPECT_TRUE(cache.addSpriteFramesWithFile(sheet + ".plist")) << sheet;
        expected += assets_test::readSheet(sheet).frames.size();
    }
    EXPECT_EQ(cache.getFrameCount(), expected);
    const auto frame = cache.getSpriteFrameByName("SamuraiBody.png");
    ASSERT_NE(frame, nullptr);
    EXPECT_GT(frame->getRect().size.width, 0);
    EXPECT_FALSE(frame->isRotated());
    cache.removeAll();
}

TEST(EngineLoad, ParticleFilesMakeEmittersWithTheirTexture) {
    engine::files::setResourceRoot(GG_RESOURCE_DIR);
    for (const char* file :
         {"Gameplay/particle_textureBA.plist", "Gameplay/particle_textureRA.plist",
          "Gameplay/particle_textureSA.plist"}) {
        const auto system = engine::ParticleSystem::create(file);
        ASSERT_NE(system, nullptr) << file;
        EXPECT_NE(system->getTexture(), nullptr) << file;
        EXPECT_GT(system->getTotalParticles(), 0) << file;
        EXPECT_EQ(system->getDuration(), engine::ParticleSystem::kDurationInfinity) << file;
    }
}

TEST(EngineLoad, TextureCacheDecodesThePicturesLoadedByPath) {
    engine::files::setResourceRoot(GG_RESOURCE_DIR);
    for (const char* file :
         {"MainMenu/score (2).png", "MainMenu/SplashScreen.png", "City/Background1.png",
          "Gameplay/Particle.png", "HeroMenu/Square.png"}) {
        EXPECT_NE(engine::TextureCache::getInstance().addImage(file), nullptr) << file;
    }
}
#endif

// Same bytes on every build: a second run of the generator writes an identical pack.
TEST(Generator, WritesTheSameBytesEveryRun) {
    const fs::path again =
        fs::temp_directory_path() / ("assetgen-again-" + std::to_string(::getpid()));
    fs::remove_all(again);
    const std::string command = std::string("\"") + GG_ASSETGEN + "\" --out \"" + again.string() +
                                "\" --font-dir \"" + GG_SYSTEM_FONT_DIR + "\"";
    ASSERT_EQ(std::system(command.c_str()), 0);
    auto read = [](const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    };
    size_t files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(again)) {
        if (!entry.is_regular_file()) {
            continue;
        }
        const fs::path relative = fs::relative(entry.path(), again);
        EXPECT_TRUE(read(entry.path()) == read(fs::path(GG_RESOURCE_DIR) / relative)) << relative;
        ++files;
    }
    EXPECT_GT(files, 90u);
    fs::remove_all(again);
}

}  // namespace
