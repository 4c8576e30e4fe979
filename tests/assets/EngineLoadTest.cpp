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
#include "engine/core/Files.h"
#include "engine/platform/gfx/ImageCodec.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture.h"
#endif

namespace {

namespace fs = std::filesystem;

// Reads the generated pack through the engine's caches and decoders, then runs the generator again
// and compares its output with the pack byte for byte. The loading tests are built only when
// GG_ASSETS_WITH_ENGINE is defined, while the generator test needs no engine code. Each loading
// test that uses the caches first sets the resource root, so it can run alone. The frame cache is
// shared by the whole process, so the sheet tests empty it before and after use.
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
    // The expected total comes from the test's own sheet reader, so the engine's parser is checked
    // against a second one.
    size_t expected = 0;
    for (const std::string& sheet : kSheets) {
        EXPECT_TRUE(cache.addSpriteFramesWithFile(sheet + ".plist")) << sheet;
        expected += assets_test::readSheet(sheet).frames.size();
    }
    // The total is added up sheet by sheet, so a frame name used in two sheets would count twice,
    // while the cache finds frames by name.
    EXPECT_EQ(cache.getFrameCount(), expected);
    const auto frame = cache.getSpriteFrameByName("SamuraiBody.png");
    ASSERT_NE(frame, nullptr);
    EXPECT_GT(frame->getRect().size.width, 0);
    EXPECT_FALSE(frame->isRotated());
    // Frames left behind would be found by later tests in the same process.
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
        // These effects run without end, so a finite duration in any of the files fails here.
        EXPECT_EQ(system->getDuration(), engine::ParticleSystem::kDurationInfinity) << file;
    }
}

TEST(EngineLoad, TextureCacheDecodesThePicturesLoadedByPath) {
    engine::files::setResourceRoot(GG_RESOURCE_DIR);
    // The first path has a space and brackets in it, which must reach the file system unchanged.
    for (const char* file :
         {"MainMenu/score (2).png", "MainMenu/SplashScreen.png", "City/Background1.png",
          "Gameplay/Particle.png", "HeroMenu/Square.png"}) {
        EXPECT_NE(engine::TextureCache::getInstance().addImage(file), nullptr) << file;
    }
}

// The four smoke lists, each loaded by its own name, draw from one texture; the full-size
// pictures read it from the half-scale pack, and its frames keep their size in points.
TEST(EngineLoad, SmokeColumnsDrawFromOneTexture) {
    engine::files::setResourceRoot(GG_RESOURCE_DIR);
    auto& cache = engine::SpriteFrameCache::getInstance();
    cache.removeAll();
    // A list that fails to load ends the test here, since the lookups below need frames from them.
    for (int k = 1; k <= 4; ++k) {
        ASSERT_TRUE(cache.addSpriteFramesWithFile("City/Smoke" + std::to_string(k) + ".plist"));
    }
    const auto first = cache.getSpriteFrameByName("Smoke10002.png");
    ASSERT_NE(first, nullptr);
    // The texture is filed under the full-size path, although its pixels are read from the
    // half-scale pack. The comparison is of pointers: one shared object, not an equal copy.
    EXPECT_EQ(first->getTexture(),
              engine::TextureCache::getInstance().getTextureForKey("City/Smoke.png"));
    // Two points per pixel: a size of 200 x 520 points corresponds to 100 x 260 pixels of the
    // half-scale picture.
    EXPECT_EQ(first->getTexture()->getPointsPerPixel(), 2.0f);
    EXPECT_EQ(first->getOriginalSize().width, 200);
    EXPECT_EQ(first->getOriginalSize().height, 520);
    for (const char* name : {"Smoke20027.png", "Smoke30059.png", "Smoke40001.png"}) {
        const auto frame = cache.getSpriteFrameByName(name);
        ASSERT_NE(frame, nullptr) << name;
        EXPECT_EQ(frame->getTexture(), first->getTexture()) << name;
    }
    cache.removeAll();
}

// Each digit stands inside its own cell of the score map, five cells to a row: ink round the
// cell's middle, a clear rim, so no digit shows a sliver of its neighbour, in both packs.
TEST(EngineLoad, ScoreDigitsStayInTheirCells) {
    // The second number scales the cell size, so one set of measurements serves both packs.
    for (const auto& [file, pixelsPerCellPoint] :
         {std::pair<const char*, double>{"MainMenu/score (2).png", 1.0},
          std::pair<const char*, double>{"half/MainMenu/score (2).png", 0.5}}) {
        const std::optional<engine::Image> map =
            engine::gfx::decodeImageFile(assets_test::resource(file));
        ASSERT_TRUE(map) << file;
        // A cell is 247 x 352 pixels in the full pack and 123.5 x 176 in the half one; the
        // fraction is why the sizes are doubles.
        const double cw = 247 * pixelsPerCellPoint, ch = 352 * pixelsPerCellPoint;
        // Checked before any pixel is read, because the loops below index straight into the
        // picture: five cells need 1235 pixels, or 617 at half scale.
        ASSERT_GE(map->width, static_cast<int>(5 * cw)) << file;
        ASSERT_GE(map->height, static_cast<int>(2 * ch)) << file;
        for (int cell = 0; cell < 10; ++cell) {
            SCOPED_TRACE(std::string(file) + ", digit " + std::to_string(cell));
            // Column from the remainder, row from whole-number division: cell 7 is column 2 of row
            // 1, so in the full pack it starts at (494, 352).
            const double x0 = (cell % 5) * cw, y0 = (cell / 5) * ch;
            int ink = 0, rim = 0;
            // Start and end are truncated alike, so neighbouring cells neither overlap nor leave a
            // gap: at half scale cell 0 covers columns 0 to 122 and cell 1 covers 123 to 246.
            for (int y = static_cast<int>(y0); y < static_cast<int>(y0 + ch); ++y) {
                for (int x = static_cast<int>(x0); x < static_cast<int>(x0 + cw); ++x) {
                    // Alpha of 16 or less out of 255 counts as clear, so a faint smoothed edge is
                    // not taken for ink.
                    const bool seen = map->pixel(x, y)[3] > 16;
                    // The rim is about two pixels on each side: in the full pack's cell 0, columns
                    // 0, 1, 245 and 246.
                    const bool edge =
                        x < x0 + 2 || x >= x0 + cw - 2 || y < y0 + 2 || y >= y0 + ch - 2;
                    rim += edge && seen;
                    ink += !edge && seen;
                }
            }
            EXPECT_EQ(rim, 0);
            // A digit must cover more than a tenth of its cell, 8694.4 pixels in the full pack and
            // 2173.6 in the half one, so an empty cell cannot pass on its clear rim alone.
            EXPECT_GT(ink, cw * ch / 10);
        }
    }
}
#endif

// Same bytes on every build: a second run of the generator writes an identical pack.
TEST(Generator, WritesTheSameBytesEveryRun) {
    // The process id keeps test runs going on at the same time out of each other's folder.
    const fs::path again =
        fs::temp_directory_path() / ("assetgen-again-" + std::to_string(::getpid()));
    // Process ids are reused, and files left from an older run would be compared as if they had
    // just been written.
    fs::remove_all(again);
    // The quotes keep paths with spaces in one piece when the shell splits the command.
    const std::string command = std::string("\"") + GG_ASSETGEN + "\" --out \"" + again.string() +
                                "\" --font-dir \"" + GG_SYSTEM_FONT_DIR + "\"";
    ASSERT_EQ(std::system(command.c_str()), 0);
    // Binary mode keeps the bytes as they are. A file that cannot be opened reads as empty, so a
    // missing counterpart differs from any file with content.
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
        // Compared inside EXPECT_TRUE so that a failure prints the path and not the contents of
        // two binary files.
        EXPECT_TRUE(read(entry.path()) == read(fs::path(GG_RESOURCE_DIR) / relative)) << relative;
        ++files;
    }
    // Without a lower bound, a generator that wrote nothing would pass, since the loop would have
    // nothing to compare.
    EXPECT_GT(files, 90u);
    // The smoke columns' one-column pictures are no longer written: their lists share a page,
    // which only the half-scale pack keeps (the full-size pictures read it from there).
    EXPECT_FALSE(fs::exists(again / "City/Smoke.png"));
    EXPECT_FALSE(fs::exists(again / "City/Smoke1.plist"));
    EXPECT_TRUE(fs::is_regular_file(again / "half/City/Smoke.png"));
    EXPECT_TRUE(fs::is_regular_file(again / "half/City/Smoke1.plist"));
    // The old single-column pictures must be absent from both scales.
    for (int k = 1; k <= 4; ++k) {
        const std::string old = "City/Smoke" + std::to_string(k) + ".png";
        EXPECT_FALSE(fs::exists(again / old)) << old;
        EXPECT_FALSE(fs::exists(again / "half" / old)) << "half/" << old;
    }
    fs::remove_all(again);
}

}  // namespace
