// Ten minutes of game time autoplayed on a save file, as the desktop game keeps it: the settings,
// the wallet and the leaderboard in one SQLite file beside its safety copy. Every frame (logic
// and draw batches) is timed on the main thread, so a commit that holds a frame shows as the
// worst frame.
//
// Counters: the median, 99th percentile and worst frame (microseconds), the worst after the first
// second, the frames over 4 ms, and the runs the bot finished; GG_SAVE_BENCH_SHOW=1 lists the
// frames over 4 ms; GG_SAVE_BENCH_MEMORY=1 runs the same game on a save in memory, the floor
// to compare with. GG_SAVE_BENCH_FRAMES sets the frames (default 36000).

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "app/Autoplay.h"
#include "bench/game/GameBoot.h"
#include "services/DesktopPlatformServices.h"
#include "services/DesktopServicesOverlay.h"
#include "ui/UIManager.h"

namespace {

int frameCount() {
    const char* text = std::getenv("GG_SAVE_BENCH_FRAMES");
    const int n = text ? std::atoi(text) : 0;
    return n > 0 ? n : 36000;
}

void BM_AutoplayedOnASaveFile(benchmark::State& state) {
    const int frames = frameCount();
    for (auto _ : state) {
        const auto folder = std::filesystem::temp_directory_path() / ("gg-save-hitch-" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        auto save = std::getenv("GG_SAVE_BENCH_MEMORY")
                        ? engine::storage::Database::inMemory()
                        : std::make_unique<engine::storage::Database>((folder / "save.db").string());
        DesktopPlatformServices platform(*save);
        DesktopServicesOverlay overlay;
        platform.configure(true, "watched");
        platform.setView(&overlay);
        GameBoot boot(platform, "savehitch", 17);
        // The game's settings and wallet on the file, in place of the boot's save in memory.
        boot.settings = std::make_unique<engine::storage::SqliteSettings>(*save);
        engine::services::setSettings(boot.settings.get());
        Wallet::getInstance().useDatabase(save.get());
        HeadlessGame::restartSharedObjects();
        if (!boot.start()) {
            state.SkipWithError("the game did not set up");
            return;
        }
        Autoplay player(17, true);
        std::vector<double> times;
        times.reserve(static_cast<size_t>(frames));
        int runs = 0;
        bool wasInRun = false;
        double total = 0;
        for (int i = 0; i < frames; ++i) {
            player.step(i * GameBoot::kDt);
            double logic = 0, batches = 0;
            boot.frame(logic, batches);
            times.push_back((logic + batches) * 1e6);
            total += logic + batches;
            const bool inRun = boot.game->getUIManager()->inGame;
            runs += wasInRun && !inRun ? 1 : 0;
            wasInRun = inRun;
            boot.audio.calls.clear();
        }
        state.SetIterationTime(total);
        if (std::getenv("GG_SAVE_BENCH_SHOW")) {
            for (size_t i = 0; i < times.size(); ++i) {
                if (times[i] > 4000) {
                    std::fprintf(stderr, "frame %zu: %.0f us\n", i, times[i]);
                }
            }
        }
        std::vector<double> sorted = times;
        std::sort(sorted.begin(), sorted.end());
        state.counters["medianUs"] = sorted[sorted.size() / 2];
        state.counters["p99Us"] = sorted[sorted.size() * 99 / 100];
        state.counters["worstUs"] = sorted.back();
        // The first frame after the set-up draws every menu once: the same with or without a save.
        state.counters["worstAfterFirstSecondUs"] =
            times.size() > 60 ? *std::max_element(times.begin() + 60, times.end()) : 0;
        state.counters["over4ms"] = static_cast<double>(
            std::count_if(sorted.begin(), sorted.end(), [](double us) { return us > 4000; }));
        state.counters["runsEnded"] = runs;
        boot.dropScene();
        Wallet::getInstance().useDatabase(nullptr);
        engine::services::setSettings(nullptr);
        save.reset();
        std::filesystem::remove_all(folder);
    }
}
BENCHMARK(BM_AutoplayedOnASaveFile)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
BENCHMARK_MAIN();
