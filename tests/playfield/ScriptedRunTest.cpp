// The game program itself, headless, played by a script: a tap on the middle hero starts a
// run, taps on both halves fire, and the screenshot shows the two bands and the HUD's hearts.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/platform/gfx/ImageCodec.h"
#include "engine/platform/storage/Database.h"
#include "engine/platform/storage/SqliteSettings.h"

namespace {

struct Pixel {
    int r, g, b;
};

Pixel at(const engine::Image& image, int x, int y) {
    const size_t i =
        (static_cast<size_t>(y) * static_cast<size_t>(image.width) + static_cast<size_t>(x)) * 4;
    return {image.rgba[i], image.rgba[i + 1], image.rgba[i + 2]};
}

// Nearly every pixel of row y matches its left-most one.
bool uniformRow(const engine::Image& image, int y) {
    const Pixel ref = at(image, 2, y);
    int same = 0;
    for (int x = 0; x < image.width; ++x) {
        const Pixel p = at(image, x, y);
        same +=
            std::abs(p.r - ref.r) < 16 && std::abs(p.g - ref.g) < 16 && std::abs(p.b - ref.b) < 16
                ? 1
                : 0;
    }
    return same > image.width * 9 / 10;
}

// A band spans the screen in one colour where, before the shot, the row held the city: the
// lowest image row (largest y) in [from, to) that is one colour passing `colour` in `after`
// and was not one colour in `before`; -1 when there is none.
template <class Colour>
int bandRow(const engine::Image& before, const engine::Image& after, int from, int to,
            Colour colour) {
    for (int y = to - 1; y >= from; --y) {
        if (colour(at(after, 2, y)) && uniformRow(after, y) && !uniformRow(before, y)) {
            return y;
        }
    }
    return -1;
}

}  // namespace

TEST(ScriptedRun, ATapStartsARunAndTapsOnBothHalvesFireBandsUnderTheHud) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                      ("giant-guard-scripted-run-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    {
        // A player who has finished the tutorial.
        engine::storage::Database db((dir / "save.db").string());
        engine::storage::SqliteSettings settings(db);
        for (int step = 1; step <= 8; ++step) {
            settings.setBool("TutorialStep" + std::to_string(step), true);
        }
    }
    const std::filesystem::path script = dir / "run.txt";
    std::ofstream(script) << "wait 1.5\n"
                             "tap 768 700\n"
                             "wait 1.0\n"
                             "screenshot "
                          << (dir / "before.png").string()
                          << "\n"
                             "tap 300 1000\n"
                             "wait 0.05\n"
                             "tap 1200 1000\n"
                             "wait 0.6\n"
                             "screenshot "
                          << (dir / "run.png").string() << "\n";
    const std::string command = std::string("\"") + GG_GAME_BINARY +
                                "\" --headless --seed 5 --stats off --data-dir \"" + dir.string() +
                                "\" --script \"" + script.string() + "\" > \"" +
                                (dir / "log.txt").string() + "\" 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    const auto before = engine::gfx::decodeImageFile((dir / "before.png").string());
    const auto image = engine::gfx::decodeImageFile((dir / "run.png").string());
    ASSERT_TRUE(before.has_value());
    ASSERT_TRUE(image.has_value());
    ASSERT_EQ(image->width, 768);
    ASSERT_EQ(image->height, 1024);

    // Both shots have widened into bands across the whole width, in the lower part of the
    // screen, the blue one (fired first) above the red one.
    const int red = bandRow(*before, *image, 300, 1000,
                            [](Pixel p) { return p.r > 150 && p.g < 100 && p.b < 100; });
    const int blue =
        bandRow(*before, *image, 300, 1000, [](Pixel p) { return p.b > 200 && p.b > p.r + 40; });
    ASSERT_GT(red, 0) << "no red band";
    ASSERT_GT(blue, 0) << "no blue band";
    EXPECT_LT(blue, red);
    EXPECT_GT(red, 1024 / 3);

    // The HUD's hearts in the top-left corner: strongly red pixels there, none of the bands'.
    int heartPixels = 0;
    for (int y = 20; y < 100; ++y) {
        for (int x = 30; x < 200; ++x) {
            const Pixel p = at(*image, x, y);
            heartPixels += p.r > 200 && p.g < 110 && p.b < 130 ? 1 : 0;
        }
    }
    EXPECT_GT(heartPixels, 300) << "three hearts at the top left";
    std::filesystem::remove_all(dir);
}
