#pragma once
// The real game booted headless in this process for a benchmark (tests/game/HeadlessGame.h:
// the generated resource pack, an in-memory save, fixed clock and seed, recording audio), with
// a headless renderer whose draw batches are built but never rasterised.

#include <unistd.h>

#include <chrono>
#include <memory>
#include <string>

#include "engine/core/Director.h"
#include "engine/platform/gfx/Graphics.h"
#include "services/PlatformServices.h"
#include "tests/game/HeadlessGame.h"

class GameBoot : public HeadlessGame {
public:
    // `platform` is installed as the platform services for the game's lifetime; `name` keeps
    // the writable folders of benchmarks apart.
    GameBoot(PlatformServices& platform, const std::string& name, uint64_t seed) {
        install(platform, "giant-guard-" + name + "-" + std::to_string(::getpid()), seed);
        engine::Director::getInstance().setDisplayStats(false);
        graphics = engine::Graphics::createHeadless(768, 1024);
    }

    ~GameBoot() { uninstall(); }

    // Builds the scene and steps frames until its set-up has run; false when it never did.
    bool start() {
        createScene();
        return game && waitForGameSetUp();
    }

    // One frame of logic and the draw batches it leaves; the two halves' seconds are added to
    // `logic` and `batches`.
    const engine::DrawContext& frame(double& logic, double& batches) {
        const auto begin = std::chrono::steady_clock::now();
        engine::Director::getInstance().mainLoop(kDt);
        const auto middle = std::chrono::steady_clock::now();
        const engine::DrawContext& context = graphics->buildFrame();
        const auto end = std::chrono::steady_clock::now();
        logic += std::chrono::duration<double>(middle - begin).count();
        batches += std::chrono::duration<double>(end - middle).count();
        return context;
    }

    std::unique_ptr<engine::Graphics> graphics;
};
