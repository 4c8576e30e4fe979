// Many runs in one process, played by the player inside the program, from a first launch on.
// After every run the resident memory, the textures, the scene's nodes and the input listeners
// are counted: after the first ten runs none of them may keep growing.
//
// GG_SOAK_RUNS sets the number of runs (default 15; the long form plays 1000).
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <vector>

#include "SceneCensus.h"
#include "app/Autoplay.h"
#include "engine/render/Texture.h"
#include "tests/game/GameHarness.h"
#include "ui/UIManager.h"

using namespace engine;

namespace {

long envNumber(const char* name, long fallback) {
    const char* text = std::getenv(name);
    if (!text || !*text) {
        return fallback;
    }
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    return end && *end == '\0' && value > 0 ? value : fallback;
}

size_t residentKiB() {
    std::ifstream statm("/proc/self/statm");
    size_t pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * static_cast<size_t>(::sysconf(_SC_PAGESIZE)) / 1024;
}

struct Sample {
    size_t kib, textures, nodes, listeners;
};

}  // namespace

class Soak : public GameScenario {};

TEST_F(Soak, RunAfterRunLeavesMemoryTexturesNodesAndListenersFlat) {
    const long runs = std::max(envNumber("GG_SOAK_RUNS", 15), 12L);
    boot();
    Autoplay player(5, false);
    std::vector<Sample> samples;
    bool wasInGame = false;
    double now = 0;
    const long frameLimit = runs * 60L * 60 * 10;  // ten minutes of play a run at most
    long frame = 0;
    for (; frame < frameLimit && static_cast<long>(samples.size()) < runs; ++frame) {
        player.step(now);
        frames(1);
        now += 1.0 / 60.0;
        const bool inGame = game->getUIManager()->inGame;
        if (wasInGame && !inGame) {
            // A run has ended: what the process holds now, with the menus back.
            frames(120);
            frame += 120;
            now += 2.0;
            samples.push_back({residentKiB(), TextureCache::getInstance().getTextureCount(),
                               reliability::countScene(scene.get()).nodes,
                               Director::getInstance().getEventDispatcher().getListenerCount()});
            platform.clear();  // the fakes' records are the test's, not the game's
            audio.calls.clear();
        }
        wasInGame = inGame;
    }
    ASSERT_EQ(static_cast<long>(samples.size()), runs) << "the player stopped finishing runs after " << frame << " frames";

    // From the tenth run on: the settled state every later run must come back to.
    const Sample base = samples[9];
    Sample most = base;
    for (size_t i = 10; i < samples.size(); ++i) {
        most.kib = std::max(most.kib, samples[i].kib);
        most.textures = std::max(most.textures, samples[i].textures);
        most.nodes = std::max(most.nodes, samples[i].nodes);
        most.listeners = std::max(most.listeners, samples[i].listeners);
    }
    const Sample& last = samples.back();
    std::printf("soak: %ld runs, %ld frames; resident %zu KiB after run 10, %zu at most after, %zu at the end (%+.2f %%); "
                "textures %zu/%zu, nodes %zu/%zu, listeners %zu/%zu (run 10 / most after)\n",
                runs, frame, base.kib, most.kib, last.kib,
                100.0 * (static_cast<double>(last.kib) - static_cast<double>(base.kib)) / static_cast<double>(base.kib),
                base.textures, most.textures, base.nodes, most.nodes, base.listeners, most.listeners);
    EXPECT_LE(last.kib, base.kib + base.kib / 20) << "resident memory grew more than 5 % after run 10";
    EXPECT_LE(most.textures, base.textures);
    // The scene differs a little from one menu to the next (a new badge, a cloud); growth run
    // after run is what a leak looks like.
    EXPECT_LE(last.nodes, base.nodes + 50);
    EXPECT_LE(most.listeners, base.listeners);
}
