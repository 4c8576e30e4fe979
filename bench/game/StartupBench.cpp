// From process start to the end of the game's set-up, headless: the real binary is started,
// runs until its set-up has finished (it logs the moment) and ends. Reports the wall time, the
// set-up moment the game measured itself and the peak resident memory.
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

namespace {

struct Run {
    double wallMs = 0;
    double setUpMs = -1;  // as the game logged it
    long peakKiB = 0;
};

Run startGame(const std::filesystem::path& dataDir) {
    const std::filesystem::path log = dataDir / "log.txt";
    const auto begin = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        std::freopen(log.c_str(), "w", stderr);
        std::freopen("/dev/null", "w", stdout);
        const std::string dir = dataDir.string();
        execl(GG_GAME_BINARY, GG_GAME_BINARY, "--headless", "--seed", "1", "--frames", "4",
              "--data-dir", dir.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    Run run;
    run.wallMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count();
    run.peakKiB = usage.ru_maxrss;
    std::ifstream in(log);
    std::stringstream text;
    text << in.rdbuf();
    std::smatch m;
    const std::string all = text.str();
    if (std::regex_search(all, m, std::regex("set up ([0-9]+) ms after start"))) {
        run.setUpMs = std::stod(m[1]);
    }
    return run;
}

void BM_StartToSetUp(benchmark::State& state) {
    const std::filesystem::path dataDir = std::filesystem::temp_directory_path() /
                                          ("giant-guard-startup-" + std::to_string(getpid()));
    double setUp = 0;
    long peak = 0;
    int runs = 0;
    for (auto _ : state) {
        std::filesystem::remove_all(dataDir);  // a first launch every time
        std::filesystem::create_directories(dataDir);
        const Run run = startGame(dataDir);
        if (run.setUpMs < 0) {
            state.SkipWithError("the game did not finish its set-up");
            break;
        }
        state.SetIterationTime(run.wallMs / 1000.0);
        setUp += run.setUpMs;
        peak = std::max(peak, run.peakKiB);
        ++runs;
    }
    if (runs > 0) {
        state.counters["setUpMs"] = setUp / runs;
        state.counters["peakMiB"] = static_cast<double>(peak) / 1024.0;
    }
    std::filesystem::remove_all(dataDir);
}
BENCHMARK(BM_StartToSetUp)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
