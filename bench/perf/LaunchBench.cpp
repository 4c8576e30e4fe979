// What a player waits for and what the machine pays, measured on the real program:
//
//   StartToMenu/all, StartToMenu/2cores, StartToMenu/full
//       process start to the end of the game's set-up (the main menu exists and takes taps), as
//       the game logs it, the CPU of the whole start-up (all threads) and the peak resident
//       memory (30 frames: every screen built); a fresh data directory every launch; "2cores" pins
//       the process to the first two cores it may use before it starts; "full" is the full pack in
//       a 1536 x 2048 window
//   MenuFrameCpu, PlayFrameCpu
//       headless CPU per frame (all threads) on the main menu, and with the built-in player
//       playing runs: two launches of different lengths, the difference over the extra frames
//   WindowFrameCpu, WindowSoftwareFrameCpu, WindowGlFrameCpu, WindowGlPlayFrameCpu
//       in a window (needs a display, e.g. Xvfb, whose GL is Mesa's software one) as the game
//       chooses its renderer, on SDL's software renderer forced, and on SDL's OpenGL renderer
//       forced (what a window with a GPU runs; with a software GL driver its main thread still
//       does the driver's side of every call, so its main-thread figure bounds a GPU window's):
//       CPU per frame of all the process's threads (a software GL driver draws on threads of
//       its own) and of the main thread alone, sampled from /proc between two moments of one
//       launch, and the frame rate; WindowGlPlayFrameCpu is the GL window with the built-in
//       player playing runs
//
// Every figure is the median of 9 launches (the counters). The program measured is this build's
// giant-guard; GG_BASELINE=/path/to/another/giant-guard measures that one too, launch for launch
// in turn with this one (the machine's speed drifts too much for two runs one after the other):
// its figures are reported beside these with "base" in front, and their ratio (this / base)
// with "Ratio" after. More baselines, separated by ':', are measured in the same turn and
// reported as "base2", "base3"... GG_PACK=half|full|auto passes --pack to all.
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
#include <functional>
#include <map>
#include <optional>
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
    std::string help;  // what its --help prints: the options it knows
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
    const fs::path dir =
        fs::temp_directory_path() / ("giant-guard-launch-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

// What a program prints on stdout for `args` (its --help).
std::string outputOf(const std::string& binary, const std::string& args) {
    std::string text;
    if (FILE* pipe = popen(("'" + binary + "' " + args + " 2>/dev/null").c_str(), "r")) {
        char buffer[4096];
        for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
            text.append(buffer, n);
        }
        pclose(pipe);
    }
    return text;
}

bool knows(const Program& program, const std::string& option) {
    return program.help.find(option + " ") != std::string::npos;
}

// The options a launch adds for the pack; those the program does not know are left out (an
// older baseline).
std::vector<std::string> packArguments(const Program& program, std::vector<std::string> more = {}) {
    if (const char* pack = std::getenv("GG_PACK"); pack && *pack) {
        more.insert(more.end(), {"--pack", pack});
    }
    std::vector<std::string> known;
    for (size_t i = 0; i + 1 < more.size(); i += 2) {
        if (knows(program, more[i])) {
            known.insert(known.end(), {more[i], more[i + 1]});
        }
    }
    return known;
}

// Starts the program with `args`; in the child, pins it to two of its cores when asked.
pid_t spawn(const Program& program, const std::vector<std::string>& args, const fs::path& log,
            bool twoCores) {
    const pid_t pid = fork();
    if (pid == 0) {
        if (twoCores) {
            cpu_set_t allowed, set;
            CPU_ZERO(&set);
            sched_getaffinity(0, sizeof allowed, &allowed);
            for (int cpu = 0, taken = 0; cpu < CPU_SETSIZE && taken < 2; ++cpu) {
                if (CPU_ISSET(cpu, &allowed)) {
                    CPU_SET(cpu, &set);
                    ++taken;
                }
            }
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

// One launch's figures by name; a benchmark reports the median of each.
using Sample = std::map<std::string, double>;
using Measure = std::function<std::optional<Sample>(const Program&)>;

// Runs `measure` kLaunches times on each program, in turn (the first program alternates), and
// reports the medians; with a baseline also its medians ("base" in front) and the ratios.
void interleaved(benchmark::State& state, const std::vector<Program>& programs,
                 const Measure& measure, const std::string& headline) {
    std::vector<std::map<std::string, std::vector<double>>> values(programs.size());
    for (auto _ : state) {
        for (int i = 0; i < kLaunches; ++i) {
            for (size_t k = 0; k < programs.size(); ++k) {
                const size_t p = (k + static_cast<size_t>(i)) % programs.size();
                const std::optional<Sample> sample = measure(programs[p]);
                if (!sample) {
                    state.SkipWithError(("no figures from " + programs[p].binary).c_str());
                    return;
                }
                for (const auto& [name, value] : *sample) {
                    values[p][name].push_back(value);
                }
            }
        }
        state.SetIterationTime(median(values[0][headline]) / 1000.0);
    }
    for (const auto& [name, list] : values[0]) {
        state.counters[name] = median(list);
    }
    for (size_t k = 1; k < programs.size(); ++k) {
        const std::string prefix = k == 1 ? "base" : "base" + std::to_string(k);
        for (const auto& [name, list] : values[k]) {
            const double base = median(list);
            state.counters[prefix + name] = base;
            if (base > 0) {
                state.counters[name + (k == 1 ? "" : std::to_string(k)) + "Ratio"] =
                    state.counters[name] / base;
            }
        }
    }
}

std::optional<Sample> startUp(const Program& program, bool twoCores,
                              std::vector<std::string> more) {
    std::vector<std::string> args = kHeadless;
    // Past the set-up and the frames that build the screens after the menu's first, so that
    // the peak holds them all.
    args.insert(args.end(), {"--frames", "30"});
    for (const std::string& a : packArguments(program, std::move(more))) {
        args.push_back(a);
    }
    const Launch launch = runToEnd(program, args, twoCores);
    if (launch.setUpMs < 0) {
        return std::nullopt;  // the game did not finish its set-up
    }
    return Sample{{"setUpMs", launch.setUpMs},
                  {"wallMs", launch.wallMs},
                  {"cpuMs", launch.cpuMs},
                  {"peakMiB", launch.peakKiB / 1024.0}};
}

// CPU per frame: the same launch twice, `extra` frames apart.
std::optional<Sample> frameCpu(const Program& program, std::vector<std::string> more, int frames,
                               int extra) {
    for (const std::string& a : packArguments(program)) {
        more.push_back(a);
    }
    std::vector<std::string> shortRun = kHeadless, longRun = kHeadless;
    shortRun.insert(shortRun.end(), more.begin(), more.end());
    longRun.insert(longRun.end(), more.begin(), more.end());
    shortRun.insert(shortRun.end(), {"--frames", std::to_string(frames)});
    longRun.insert(longRun.end(), {"--frames", std::to_string(frames + extra)});
    const Launch a = runToEnd(program, shortRun, false);
    const Launch b = runToEnd(program, longRun, false);
    return Sample{{"cpuMsPerFrame", (b.cpuMs - a.cpuMs) / extra}};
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

// User and system time of the whole process so far, in ms: every thread, ended ones too.
double processCpuMs(pid_t pid) {
    const std::string stat = readAll("/proc/" + std::to_string(pid) + "/stat");
    const size_t close = stat.rfind(')');  // the name may hold spaces
    if (close == std::string::npos) {
        return -1;
    }
    std::istringstream fields(stat.substr(close + 2));
    std::string field;
    double utime = 0, stime = 0;
    for (int i = 3; fields >> field; ++i) {  // fields are numbered from 1; state is the 3rd
        if (i == 14) {
            utime = std::stod(field);
        } else if (i == 15) {
            stime = std::stod(field);
            break;
        }
    }
    return (utime + stime) * 1000.0 / static_cast<double>(sysconf(_SC_CLK_TCK));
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

// `driver`: the SDL render driver forced for this launch ("software": a machine without a GPU;
// "opengl": the GPU path), or empty for the game's own choice.
// `extra`: more arguments (e.g. "--autoplay" for frames of a run).
std::optional<Sample> windowFrameCpu(const Program& program, const std::string& driver,
                                     const std::vector<std::string>& extra = {}) {
    const fs::path dataDir = freshDataDir();
    std::vector<std::string> args = {"--seed", "1",          "--stats",
                                     "off",    "--data-dir", dataDir.string()};
    args.insert(args.end(), extra.begin(), extra.end());
    for (const std::string& a : packArguments(program)) {
        args.push_back(a);
    }
    if (!driver.empty()) {
        ::setenv("SDL_RENDER_DRIVER", driver.c_str(), 1);
    }
    const pid_t pid = spawn(program, args, dataDir / "log.txt", false);
    ::unsetenv("SDL_RENDER_DRIVER");
    // Past the set-up and the menu's entrance.
    std::this_thread::sleep_for(std::chrono::seconds(3));
    const double main0 = threadCpuMs(pid, pid), all0 = processCpuMs(pid);
    const auto t0 = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(std::chrono::seconds(4));
    const double main1 = threadCpuMs(pid, pid), all1 = processCpuMs(pid);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
    const double rate = framesPerSecond(dataDir / "log.txt");
    fs::remove_all(dataDir);
    if (main0 < 0 || main1 < 0 || all0 < 0 || all1 < 0) {
        return std::nullopt;  // the program ended early
    }
    const double frames = rate * seconds;
    return Sample{{"allThreadsMsPerFrame", (all1 - all0) / frames},
                  {"mainThreadMsPerFrame", (main1 - main0) / frames},
                  {"fps", rate}};
}

void add(const std::string& name, const std::vector<Program>& programs, Measure measure,
         const std::string& headline, bool needsDisplay = false) {
    benchmark::RegisterBenchmark(name.c_str(),
                                 [=](benchmark::State& s) {
                                     if (needsDisplay && !std::getenv("DISPLAY")) {
                                         s.SkipWithError("no DISPLAY (run under xvfb-run)");
                                         return;
                                     }
                                     interleaved(s, programs, measure, headline);
                                 })
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
}

void registerAll(const std::vector<Program>& programs) {
    add(
        "StartToMenu/all", programs, [](const Program& p) { return startUp(p, false, {}); },
        "setUpMs");
    add(
        "StartToMenu/2cores", programs, [](const Program& p) { return startUp(p, true, {}); },
        "setUpMs");
    add(
        "StartToMenu/full", programs,
        [](const Program& p) {
            return startUp(p, false, {"--window", "1536x2048", "--pack", "full"});
        },
        "setUpMs");
    add(
        "MenuFrameCpu", programs, [](const Program& p) { return frameCpu(p, {}, 120, 600); },
        "cpuMsPerFrame");
    add(
        "PlayFrameCpu", programs,
        [](const Program& p) { return frameCpu(p, {"--autoplay"}, 900, 1200); }, "cpuMsPerFrame");
    add(
        "WindowFrameCpu", programs, [](const Program& p) { return windowFrameCpu(p, ""); },
        "allThreadsMsPerFrame", true);
    add(
        "WindowSoftwareFrameCpu", programs,
        [](const Program& p) { return windowFrameCpu(p, "software"); }, "allThreadsMsPerFrame",
        true);
    add(
        "WindowGlFrameCpu", programs, [](const Program& p) { return windowFrameCpu(p, "opengl"); },
        "mainThreadMsPerFrame", true);
    add(
        "WindowGlPlayFrameCpu", programs,
        [](const Program& p) { return windowFrameCpu(p, "opengl", {"--autoplay"}); },
        "mainThreadMsPerFrame", true);
}

}  // namespace

int main(int argc, char** argv) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    std::vector<Program> programs = {{GG_GAME_BINARY, outputOf(GG_GAME_BINARY, "--help")}};
    if (const char* baselines = std::getenv("GG_BASELINE"); baselines && *baselines) {
        std::stringstream list(baselines);
        for (std::string baseline; std::getline(list, baseline, ':');) {
            if (!baseline.empty()) {
                programs.push_back({baseline, outputOf(baseline, "--help")});
            }
        }
    }
    registerAll(programs);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
