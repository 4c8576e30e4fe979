// Ten minutes of game time autoplayed from a fresh save, on the real game booted in this
// process: every frame's logic and draw-batch building timed one by one.
//
//   AutoplayedTenMinutes   one iteration of 36000 frames at 1/60 s, the player inside the
//                          program at the controls, the desktop platform services simulating
//                          videos and interstitials
//
// Counters: the median, 99th percentile and worst frame (logic + batches, microseconds), the
// worst draw-call count, the runs the bot finished, and the peak resident memory of the
// process (MiB). Run with SDL_VIDEODRIVER=dummy where there is no display.

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <vector>

#include "app/Autoplay.h"
#include "bench/game/GameBoot.h"
#include "services/DesktopPlatformServices.h"
#include "services/DesktopServicesOverlay.h"
#include "ui/UIManager.h"

namespace {

constexpr int kFrames = 36000;

void BM_AutoplayedTenMinutes(benchmark::State& state) {
    for (auto _ : state) {
        const auto services = engine::storage::Database::inMemory();
        DesktopPlatformServices platform(*services);
        DesktopServicesOverlay overlay;
        platform.configure(true, "watched");
        platform.setView(&overlay);
        GameBoot boot(platform, "autoplaybench", 17);
        if (!boot.start()) {
            state.SkipWithError("the game did not set up");
            return;
        }
        Autoplay player(17, true);
        std::vector<double> frames;
        frames.reserve(kFrames);
        int drawCalls = 0;
        int runs = 0;
        bool wasInRun = false;
        double total = 0;
        for (int i = 0; i < kFrames; ++i) {
            player.step(i * GameBoot::kDt);
            double logic = 0, batches = 0;
            const engine::DrawContext& context = boot.frame(logic, batches);
            frames.push_back((logic + batches) * 1e6);
            total += logic + batches;
            drawCalls = std::max(drawCalls, context.getDrawCallCount());
            const bool inRun = boot.game->getUIManager()->inGame;
            runs += wasInRun && !inRun ? 1 : 0;
            wasInRun = inRun;
            // The recording fakes would otherwise grow for ten minutes.
            boot.audio.calls.clear();
        }
        state.SetIterationTime(total);
        std::vector<double> sorted = frames;
        std::sort(sorted.begin(), sorted.end());
        state.counters["medianUs"] = sorted[sorted.size() / 2];
        state.counters["p99Us"] = sorted[sorted.size() * 99 / 100];
        state.counters["worstUs"] = sorted.back();
        state.counters["drawCallsMax"] = drawCalls;
        state.counters["runsEnded"] = runs;
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        state.counters["peakRssMiB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
    }
}
BENCHMARK(BM_AutoplayedTenMinutes)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
BENCHMARK_MAIN();
