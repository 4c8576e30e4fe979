// What a player waits for and what the machine pays, measured on the real program:
//
//   StartToMenu/all, StartToMenu/2cores
//       process start to the end of the game's set-up (the main menu exists and takes taps), as
//       the game logs it, and the peak resident memory; a fresh data directory every launch;
//       "2cores" pins the process to the first two cores before it starts
//   MenuFrameCpu, PlayFrameCpu
//       headless CPU per frame (all threads) on the main menu, and with the built-in player
//       playing runs: two launches of different lengths, the difference over the extra frames
//   WindowFrameCpu, WindowSoftwareFrameCpu
//       in a window (needs a display, e.g. Xvfb, whose GL is Mesa's software one) on the GPU
//       path, and on SDL's software renderer: CPU of the main thread per frame, sampled from
//       /proc between two moments of one launch, and the frame rate
//
// Every figure is the median of 9 launches (the counters). The program measured is this build's
// giant-guard; GG_BASELINE=/path/to/another/giant-guard measures that one too, in the same run,
// reported under the same names with "Baseline" in front. GG_PACK=half|full|auto passes --pack
// to both (a baseline that does not know it gets none).
#include <benchmark/benchmark.h>

#include <sched.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
constexpr int kLaunches = 9;

struct Program {
    std::string binary;
    bool baseline = false;
};

struct Launch {
    double wallMs = 0;
    double setUpMs = -1;  // as the game logged it
    double cpuMs = 0;     // all threads, user + system
    long peakKiB = 0;
};

double median(std::vector<double> values) {
    if (values.empty()) {
        return 0;
    }
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

std::string readAll(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

fs::path freshDataDir() {
    const fs::path dir = fs::temp_directory_path() / ("giant-guard-launch-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

std::vector<std::string> packArguments(const Program& program) {
    const char* pack = std::getenv("GG_PACK");
    if (!pack || !*pack || program.baseline) {
        return {};
    }
    return {"--pack", pack};
}

// Starts the program with `args`; in the child, pins it to two cores when asked.
pid_t spawn(const Program& program, const std::vector<std::string>& args, const fs::path& log,
            bool twoCores) {
    const pid_t pid = fork();
    if (pid == 0) {
        if (twoCores) {
            cpu_set_t set;
            CPU_ZERO(&set);
            CPU_SET(0, &set);
            CPU_SET(1, &set);
            sched_setaffinity(0, sizeof set, &set);
        }
        std::freopen(log.c_str(), "w", stderr);
        std::freopen("/dev/null", "w", stdout);
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(program.binary.c_str()));
        for (const std::string& a : args) {
            argv.push_back(const_cast<char*>(a.c_str()));
        }
        argv.push_back(nullptr);
        execv(program.binary.c_str(), argv.data());
        _exit(127);
    }
    return pid;
}

Launch runToEnd(const Program& program, std::vector<std::string> args, bool twoCores) {
    const fs::path dataDir = freshDataDir();
    const fs::path log = dataDir / "log.txt";
    args.insert(args.end(), {"--data-dir", dataDir.string()});
    for (const std::string& a : packArguments(program)) {
        args.push_back(a);
    }
    const auto begin = std::chrono::steady_clock::now();
    const pid_t pid = spawn(program, args, log, twoCores);
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    Launch launch;
    launch.wallMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count();
    launch.peakKiB = usage.ru_maxrss;
    const auto ms = [](const timeval& t) { return t.tv_sec * 1000.0 + t.tv_usec / 1000.0; };
    launch.cpuMs = ms(usage.ru_utime) + ms(usage.ru_stime);
    std::smatch m;
    const std::string all = readAll(log);
    if (std::regex_search(all, m, std::regex("set up ([0-9]+) ms after start"))) {
        launch.setUpMs = std::stod(m[1]);
    }
    fs::remove_all(dataDir);
    return launch;
}

const std::vector<std::string> kHeadless = {"--headless", "--seed", "1", "--stats", "off"};

void startToMenu(benchmark::State& state, const Program& program, bool twoCores) {
    std::vector<double> setUp, wall, peak;
    for (auto _ : state) {
        for (int i = 0; i < kLaunches; ++i) {
            std::vector<std::string> args = kHeadless;
            args.insert(args.end(), {"--frames", "4"});
            const Launch launch = runToEnd(program, args, twoCores);
            if (launch.setUpMs < 0) {
                state.SkipWithError("the game did not finish its set-up");
                return;
            }
            setUp.push_back(launch.setUpMs);
            wall.push_back(launch.wallMs);
            peak.push_back(launch.peakKiB / 1024.0);
        }
        state.SetIterationTime(median(setUp) / 1000.0);
    }
    state.counters["setUpMs"] = median(setUp);
    state.counters["wallMs"] = median(wall);
    state.counters["peakMiB"] = median(peak);
    state.counters["peakMiBMax"] = *std::max_element(peak.begin(), peak.end());
}

// CPU per frame: the same launch twice, `extra` frames apart.
void frameCpu(benchmark::State& state, const Program& program, std::vector<std::string> more,
              int frames, int extra) {
    std::vector<double> perFrame;
    for (auto _ : state) {
        for (int i = 0; i < kLaunches; ++i) {
            std::vector<std::string> shortRun = kHeadless, longRun = kHeadless;
            shortRun.insert(shortRun.end(), more.begin(), more.end());
            longRun.insert(longRun.end(), more.begin(), more.end());
            shortRun.insert(shortRun.end(), {"--frames", std::to_string(frames)});
            longRun.insert(longRun.end(), {"--frames", std::to_string(frames + extra)});
            const Launch a = runToEnd(program, shortRun, false);
            const Launch b = runToEnd(program, longRun, false);
            perFrame.push_back((b.cpuMs - a.cpuMs) / extra);
        }
        state.SetIterationTime(median(perFrame) / 1000.0);
    }
    state.counters["cpuMsPerFrame"] = median(perFrame);
}

// Time one thread has run on a CPU, in ms (the scheduler's nanosecond count).
double threadCpuMs(pid_t pid, pid_t tid) {
    const std::string stat =
        readAll("/proc/" + std::to_string(pid) + "/task/" + std::to_string(tid) + "/schedstat");
    if (stat.empty()) {
        return -1;
    }
    return std::stod(stat.substr(0, stat.find(' '))) / 1e6;
}

// The frame rate of the whole launch, from the line the program writes when it ends; 60 (the
// window's frame interval) when it wrote none.
double framesPerSecond(const fs::path& log) {
    std::smatch m;
    const std::string all = readAll(log);
    if (std::regex_search(all, m, std::regex("ended after ([0-9]+) frames, ([0-9.]+) s")) &&
        std::stod(m[2]) > 0) {
        return std::stod(m[1]) / std::stod(m[2]);
    }
    return 60.0;
}

// `software`: SDL's software renderer in the window (a machine without a GPU).
void windowFrameCpu(benchmark::State& state, const Program& program, bool software) {
    if (!std::getenv("DISPLAY")) {
        state.SkipWithError("no DISPLAY (run under xvfb-run)");
        return;
    }
    std::vector<double> perFrame, fps;
    for (auto _ : state) {
        for (int i = 0; i < kLaunches; ++i) {
            const fs::path dataDir = freshDataDir();
            std::vector<std::string> args = {"--seed", "1", "--stats", "off", "--data-dir",
                                             dataDir.string()};
            for (const std::string& a : packArguments(program)) {
                args.push_back(a);
            }
            if (software) {
                ::setenv("SDL_RENDER_DRIVER", "software", 1);
            }
            const pid_t pid = spawn(program, args, dataDir / "log.txt", false);
            ::unsetenv("SDL_RENDER_DRIVER");
            // Past the set-up and the menu's entrance.
            std::this_thread::sleep_for(std::chrono::seconds(3));
            const double cpu0 = threadCpuMs(pid, pid);
            const auto t0 = std::chrono::steady_clock::now();
            std::this_thread::sleep_for(std::chrono::seconds(4));
            const double cpu1 = threadCpuMs(pid, pid);
            const double seconds =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
            kill(pid, SIGTERM);
            int status = 0;
            waitpid(pid, &status, 0);
            const double rate = framesPerSecond(dataDir / "log.txt");
            fs::remove_all(dataDir);
            if (cpu0 < 0 || cpu1 < 0) {
                state.SkipWithError("the program ended early");
                return;
            }
            perFrame.push_back((cpu1 - cpu0) / (rate * seconds));
            fps.push_back(rate);
        }
        state.SetIterationTime(median(perFrame) / 1000.0);
    }
    state.counters["mainThreadMsPerFrame"] = median(perFrame);
    state.counters["fps"] = median(fps);
}

void registerAll(const Program& program) {
    const std::string prefix = program.baseline ? "Baseline" : "";
    benchmark::RegisterBenchmark((prefix + "StartToMenu/all").c_str(),
                                 [program](benchmark::State& s) { startToMenu(s, program, false); })
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
    benchmark::RegisterBenchmark((prefix + "StartToMenu/2cores").c_str(),
                                 [program](benchmark::State& s) { startToMenu(s, program, true); })
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
    benchmark::RegisterBenchmark(
        (prefix + "MenuFrameCpu").c_str(),
        [program](benchmark::State& s) { frameCpu(s, program, {}, 120, 600); })
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
    benchmark::RegisterBenchmark(
        (prefix + "PlayFrameCpu").c_str(),
        [program](benchmark::State& s) { frameCpu(s, program, {"--autoplay"}, 900, 1200); })
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
    benchmark::RegisterBenchmark(
        (prefix + "WindowFrameCpu").c_str(),
        [program](benchmark::State& s) { windowFrameCpu(s, program, false); })
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
    benchmark::RegisterBenchmark(
        (prefix + "WindowSoftwareFrameCpu").c_str(),
        [program](benchmark::State& s) { windowFrameCpu(s, program, true); })
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
}

}  // namespace

int main(int argc, char** argv) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    registerAll({GG_GAME_BINARY, false});
    if (const char* baseline = std::getenv("GG_BASELINE"); baseline && *baseline) {
        registerAll({baseline, true});
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
