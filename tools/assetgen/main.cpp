// assetgen --out DIR [--font-dir DIR] [--review DIR] [--music-kbps N]
// Draws and writes the whole resource pack into DIR. Same bytes on every run.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "tools/assetgen/Assets.h"
#include "tools/assetgen/Canvas.h"
#include "tools/assetgen/Sheet.h"

namespace {

int run(int argc, char** argv) {
    std::string out, review;
    int musicKbps = 96;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string key = argv[i];
        if (key == "--out") {
            out = argv[i + 1];
        } else if (key == "--font-dir") {
            assetgen::setFontDir(argv[i + 1]);
        } else if (key == "--review") {
            review = argv[i + 1];
        } else if (key == "--music-kbps") {
            musicKbps = std::atoi(argv[i + 1]);
        }
    }
    if (out.empty() || musicKbps < 32 || musicKbps > 320) {
        std::fprintf(stderr,
                     "usage: assetgen --out DIR [--font-dir DIR] [--review DIR]"
                     " [--music-kbps 32..320]\n");
        return 2;
    }
    assetgen::Pack pack(out);
    // The same pictures at half scale, for screens of half the design size or less.
    pack.alsoAtHalfScale(out + "/half");

    // The slow jobs first, so that the quick ones fill the gaps.
    std::vector<std::function<void()>> jobs = {
        [&] { assetgen::writeMusic(pack, false, musicKbps); },
        [&] { assetgen::writeMusic(pack, true, musicKbps); },
        [&] { assetgen::writeHeroSheets(pack); },
        [&] { assetgen::writeCity(pack); },
        [&] { assetgen::writeGameplay(pack); },
        [&] { assetgen::writeMenus(pack); },
        [&] { assetgen::writeSounds(pack); },
        [&] { assetgen::writeParticles(pack); },
        [&] { assetgen::writeIcons(pack); },
    };
    std::mutex mutex;
    size_t nextJob = 0;
    std::string failure;
    auto worker = [&] {
        for (;;) {
            std::function<void()> job;
            {
                std::lock_guard<std::mutex> lock(mutex);
                if (nextJob == jobs.size() || !failure.empty()) {
                    return;
                }
                job = jobs[nextJob++];
            }
            try {
                job();
            } catch (const std::exception& e) {
                std::lock_guard<std::mutex> lock(mutex);
                failure = e.what();
            }
        }
    };
    // A thread for each job the machine has a core for; the large pictures' pieces are
    // compressed on helpers of their own (PiecedPng.cpp).
    const size_t threads = std::clamp<size_t>(std::thread::hardware_concurrency(), 2, jobs.size());
    std::vector<std::thread> pool;
    for (size_t t = 0; t < threads; ++t) {
        pool.emplace_back(worker);
    }
    for (std::thread& t : pool) {
        t.join();
    }
    if (!failure.empty()) {
        std::fprintf(stderr, "assetgen: %s\n", failure.c_str());
        return 1;
    }
    assetgen::writeReview(pack, review);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        return run(argc, argv);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "assetgen: %s\n", e.what());
        return 1;
    }
}
