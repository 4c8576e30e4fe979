// Ten minutes of game time autoplayed on a save file, as the desktop game keeps it: the settings,
// the wallet and the leaderboard in one SQLite file beside its safety copy. Every frame (logic
// and draw batches) is timed on the main thread, so a commit that holds a frame shows as the
// worst frame.
//
// Counters: the median, 99th percentile and worst frame (microseconds), the worst after the first
// second, the frames over 4 ms, and the runs the bot finished; the worst and the frames over 4 ms
// of the main thread's own CPU time beside them (what a busy machine's preemptions leave out);
// GG_SAVE_BENCH_SHOW=1 lists the frames over 4 ms with their CPU time, waits and preemptions
// (GG_SAVE_BENCH_SHOW=2000: those over 2000 us);
// GG_SAVE_BENCH_PROFILE=N has callgrind count only frame N (run under valgrind --tool=callgrind
// --instr-atstart=no); GG_SAVE_BENCH_MEMORY=1 runs the same game on a save in memory, the floor to
// compare with. GG_SAVE_BENCH_FRAMES sets the frames (default 36000).
//
// BM_CommitOnASaveFile times the commits alone as the game makes them (a coin balance and a
// setting in one transaction), a frame's time apart so that the safety copy's thread runs
// between them: the median and worst commit, and the commits over 1 ms and 4 ms of the clock
// and those that waited (blocked at least once).

#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>
#include <valgrind/callgrind.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <thread>
#include <vector>

#include "app/Autoplay.h"
#include "bench/game/GameBoot.h"
#include "services/DesktopPlatformServices.h"
#include "services/DesktopServicesOverlay.h"
#include "ui/UIManager.h"

namespace {

// The calling thread's CPU time and its context switches: waits (it blocked, on a lock or
// the disk) and preemptions (the scheduler gave its core to another thread).
struct FrameCost {
    double cpuUs = 0;
    long waits = 0, preempted = 0;
};
struct ThreadClock {
    timespec cpu{};
    rusage usage{};
    static ThreadClock now() {
        ThreadClock c;
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &c.cpu);
        getrusage(RUSAGE_THREAD, &c.usage);
        return c;
    }
    FrameCost operator-(const ThreadClock& o) const {
        return {static_cast<double>(cpu.tv_sec - o.cpu.tv_sec) * 1e6 +
                    static_cast<double>(cpu.tv_nsec - o.cpu.tv_nsec) / 1e3,
                usage.ru_nvcsw - o.usage.ru_nvcsw, usage.ru_nivcsw - o.usage.ru_nivcsw};
    }
};

int frameCount() {
    const char* text = std::getenv("GG_SAVE_BENCH_FRAMES");
    const int n = text ? std::atoi(text) : 0;
    return n > 0 ? n : 36000;
}

void BM_AutoplayedOnASaveFile(benchmark::State& state) {
    const int frames = frameCount();
    for (auto _ : state) {
        const auto folder = std::filesystem::temp_directory_path() /
                            ("gg-save-hitch-" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        auto save =
            std::getenv("GG_SAVE_BENCH_MEMORY")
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
        const char* profile = std::getenv("GG_SAVE_BENCH_PROFILE");
        const int profiled = profile ? std::atoi(profile) : -1;
        std::vector<FrameCost> costs;
        costs.reserve(static_cast<size_t>(frames));
        for (int i = 0; i < frames; ++i) {
            player.step(i * GameBoot::kDt);
            double logic = 0, batches = 0;
            const ThreadClock before = ThreadClock::now();
            if (i == profiled) {
                CALLGRIND_START_INSTRUMENTATION;
            }
            boot.frame(logic, batches);
            if (i == profiled) {
                CALLGRIND_STOP_INSTRUMENTATION;
            }
            costs.push_back(ThreadClock::now() - before);
            times.push_back((logic + batches) * 1e6);
            total += logic + batches;
            const bool inRun = boot.game->getUIManager()->inGame;
            runs += wasInRun && !inRun ? 1 : 0;
            wasInRun = inRun;
            boot.audio.calls.clear();
        }
        state.SetIterationTime(total);
        if (const char* show = std::getenv("GG_SAVE_BENCH_SHOW")) {
            const double over = std::atof(show) > 1 ? std::atof(show) : 4000;
            for (size_t i = 0; i < times.size(); ++i) {
                if (times[i] > over || costs[i].cpuUs > over) {
                    std::fprintf(stderr,
                                 "frame %zu: %.0f us, %.0f us of the main thread's CPU, %ld waits, "
                                 "%ld times preempted\n",
                                 i, times[i], costs[i].cpuUs, costs[i].waits, costs[i].preempted);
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
        // What the main thread itself spent: a frame long on the clock but not in CPU was
        // preempted by another process (or waited, which `waits` tells).
        const auto cpuOf = [](const FrameCost& c) { return c.cpuUs; };
        std::vector<double> cpu(costs.size());
        std::transform(costs.begin(), costs.end(), cpu.begin(), cpuOf);
        state.counters["worstCpuUs"] = *std::max_element(cpu.begin(), cpu.end());
        state.counters["worstCpuAfterFirstSecondUs"] =
            cpu.size() > 60 ? *std::max_element(cpu.begin() + 60, cpu.end()) : 0;
        state.counters["over4msCpu"] = static_cast<double>(
            std::count_if(cpu.begin(), cpu.end(), [](double us) { return us > 4000; }));
        state.counters["runsEnded"] = runs;
        boot.dropScene();
        Wallet::getInstance().useDatabase(nullptr);
        engine::services::setSettings(nullptr);
        save.reset();
        std::filesystem::remove_all(folder);
    }
}
void BM_CommitOnASaveFile(benchmark::State& state) {
    constexpr int kCommits = 600;
    for (auto _ : state) {
        const auto folder = std::filesystem::temp_directory_path() /
                            ("gg-save-commit-" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        std::vector<double> times;
        int waited = 0;
        {
            engine::storage::Database save((folder / "save.db").string());
            for (int i = 0; i < kCommits; ++i) {
                const ThreadClock before = ThreadClock::now();
                const auto start = std::chrono::steady_clock::now();
                save.transaction([&] {
                    return save.prepare(
                                   "INSERT OR REPLACE INTO balances (item_id, balance) "
                                   "VALUES ('coins', ?1)")
                               .bind(1, i)
                               .run() &&
                           save.prepare(
                                   "INSERT OR REPLACE INTO settings (key, type, value) "
                                   "VALUES ('mission', 'int', ?1)")
                               .bind(1, i)
                               .run();
                });
                times.push_back(std::chrono::duration<double, std::micro>(
                                    std::chrono::steady_clock::now() - start)
                                    .count());
                waited += (ThreadClock::now() - before).waits > 0 ? 1 : 0;
                std::this_thread::sleep_for(std::chrono::microseconds(2000));
            }
        }
        std::filesystem::remove_all(folder);
        double total = 0;
        for (double t : times) {
            total += t;
        }
        state.SetIterationTime(total / 1e6);
        std::sort(times.begin(), times.end());
        state.counters["commitMedianUs"] = times[times.size() / 2];
        state.counters["commitWorstUs"] = times.back();
        state.counters["commitsOver1ms"] = static_cast<double>(
            std::count_if(times.begin(), times.end(), [](double us) { return us > 1000; }));
        state.counters["commitsOver4ms"] = static_cast<double>(
            std::count_if(times.begin(), times.end(), [](double us) { return us > 4000; }));
        state.counters["commitsThatWaited"] = waited;
    }
}
BENCHMARK(BM_CommitOnASaveFile)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

BENCHMARK(BM_AutoplayedOnASaveFile)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
BENCHMARK_MAIN();
