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
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "SceneCensus.h"
#include "app/Autoplay.h"
#include "engine/render/Texture.h"
#include "progress/Roster.h"
#include "tests/game/GameHarness.h"
#include "tests/reliability/LongForm.h"
#include "ui/UIManager.h"
#include "ui/VideoWindow.h"

using namespace engine;

namespace {

size_t residentKiB() {
    std::ifstream statm("/proc/self/statm");
    size_t pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * static_cast<size_t>(::sysconf(_SC_PAGESIZE)) / 1024;
}

struct Sample {
    size_t kib, textures, nodes, listeners, heroesOwned;
};

size_t heroesOwned() {
    size_t owned = 0;
    for (const RosterEntry& hero : kRoster) {
        owned += Wallet::getInstance().getItemBalance(std::string(hero.name) + "_id") > 0;
    }
    return owned;
}

}  // namespace

class Soak : public GameScenario {
protected:
    // Nodes by their path of names (unnamed steps stay empty), counted.
    std::map<std::string, size_t> namesOnScene() {
        std::map<std::string, size_t> names;
        countPaths(scene.get(), "", names);
        return names;
    }
    static void countPaths(Node* node, const std::string& path,
                           std::map<std::string, size_t>& names) {
        const std::string here = path + "/" + node->getName();
        ++names[here];
        for (const NodePtr& child : node->getChildren()) {
            countPaths(child.get(), here, names);
        }
    }
    std::map<std::string, size_t> namesAtTen, namesAtEnd;

    // One line-up slot a drag, as the carousel test drags, until the free hero is selected.
    void dragToFreeHero() {
        const int free = kFirstFreeHero + (settings->getBool("freakIsUsed", false) ? 1 : 0);
        for (int drags = 0; drags < 45 && game->getCurrentSkin() != free; ++drags) {
            const float direction = game->getCurrentSkin() < free ? -1.0f : 1.0f;
            const float from = 768 - direction * 375;
            touch(TouchPhase::Began, 0, from, 700);
            for (int i = 1; i <= 30; ++i) {
                touch(TouchPhase::Moved, 0, from + direction * 25.0f * static_cast<float>(i), 700);
                frames(1);
            }
            touch(TouchPhase::Ended, 0, from + direction * 750, 700);
            frames(120);
        }
    }
};

TEST_F(Soak, RunAfterRunLeavesMemoryTexturesNodesAndListenersFlat) {
    const long runs = std::max(envNumber("GG_SOAK_RUNS", 15), 12L);
    boot();
    auto player = std::make_unique<Autoplay>(5, false);
    long lastInRun = 0;
    int playerRestarts = 0;
    std::vector<Sample> samples;
    bool wasInGame = false;
    double now = 0;
    const long frameLimit =
        60L * 60 * 10 + runs * 60L * 60 * 4;  // four minutes a run on average at most
    long frame = 0;
    for (; frame < frameLimit && static_cast<long>(samples.size()) < runs; ++frame) {
        player->step(now);
        frames(1);
        now += 1.0 / 60.0;
        const bool inGame = game->getUIManager()->inGame;
        if (inGame) {
            lastInRun = frame;
        }
        // Should the player inside the program lose its way on the main menu (it once stood
        // tapping a locked star hero for ever), after a minute out of a run the line-up is
        // dragged back to the free hero, a run started with it and a fresh player takes over,
        // as a person who puts the phone down and picks it up again; the figures count it.
        if (!inGame && frame - lastInRun > 60L * 60) {
            dragToFreeHero();
            tap(768, 700);  // and a run started with it
            player = std::make_unique<Autoplay>(5 + static_cast<uint64_t>(++playerRestarts), false);
            lastInRun = frame;
        }
        if (wasInGame && !inGame) {
            // A run has ended: what the process holds now, with the menus back.
            frames(120);
            frame += 120;
            now += 2.0;
            samples.push_back({residentKiB(), TextureCache::getInstance().getTextureCount(),
                               reliability::countScene(scene.get()).nodes,
                               Director::getInstance().getEventDispatcher().getListenerCount(),
                               heroesOwned()});
            if (samples.size() == 10 || static_cast<long>(samples.size()) == runs) {
                (samples.size() == 10 ? namesAtTen : namesAtEnd) = namesOnScene();
            }
            platform.clear();  // the fakes' records are the test's, not the game's
            audio.calls.clear();
        }
        wasInGame = inGame;
    }
    const UIManager& ui = *game->getUIManager();
    ASSERT_EQ(static_cast<long>(samples.size()), runs)
        << "the player stopped finishing runs after " << frame << " frames; menu "
        << ui.mainMenuShown << ", run " << ui.inGame << ", pause " << ui.pauseOpen << ", skin menu "
        << ui.skinMenuOpen << ", after death " << ui.afterDeathOpen << ", video offer "
        << ui.videoWindow().isAdOfferOpen() << ", menu input " << ui.menuInputEnabled
        << ", game touch " << ui.gameTouchEnabled << ", engine paused "
        << Director::getInstance().isPaused() << ", prompt "
        << (game->getChildByName("TutorialCloud") != nullptr) << ", coins "
        << Wallet::getInstance().getItemBalance("currency_coin") << ", mission "
        << settings->getInt("Mission", 0);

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
    std::printf(
        "soak: %ld runs, %ld frames, %d player restarts; resident %zu KiB after run 10, %zu at "
        "most after, %zu at the end (%+.2f %%); "
        "textures %zu/%zu, nodes %zu/%zu, listeners %zu/%zu (run 10 / most after), heroes owned "
        "%zu/%zu\n",
        runs, frame, playerRestarts, base.kib, most.kib, last.kib,
        100.0 * (static_cast<double>(last.kib) - static_cast<double>(base.kib)) /
            static_cast<double>(base.kib),
        base.textures, most.textures, base.nodes, most.nodes, base.listeners, most.listeners,
        base.heroesOwned, last.heroesOwned);
    EXPECT_LE(last.kib, base.kib + base.kib / 20)
        << "resident memory grew more than 5 % after run 10";
    EXPECT_LE(most.textures, base.textures);
    // The scene differs a little from one menu to the next (a new badge, a cloud), and a
    // hero the player comes to own is drawn with six more nodes (its shadow and dressed
    // parts) than its locked silhouette; other growth run after run is what a leak looks like.
    std::string grown;
    for (const auto& [name, count] : namesAtEnd) {
        if (count > namesAtTen[name]) {
            grown += " \"" + name + "\" " + std::to_string(namesAtTen[name]) + " -> " +
                     std::to_string(count) + ";";
        }
    }
    EXPECT_LE(last.nodes, base.nodes + 50 + 6 * (last.heroesOwned - base.heroesOwned))
        << "nodes that grew in number:" << grown;
    EXPECT_LE(most.listeners, base.listeners);
}
