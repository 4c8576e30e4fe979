// One frame of the heaviest play, on the real game booted headless with its resource pack:
// game time past 300 s, 30 rocks with trails, 10 shots with trails, six bubbles, the city at
// one life with its townsfolk and the super-power wave in flight.
//
//   HeaviestFrame/30/10   the game's logic for one 1/60 s frame (actions, particles, the update
//                   with its collisions) plus the walk of the scene into draw batches (no
//                   drawing); /120/10 with four times the rocks and /30/5 with half the shots
//                   (ten is as many as can fly), to show the cost grows in step with them
//
// Between frames, untimed, the field is topped up to the same load: rocks and bubbles are kept
// in the upper half and shots, all launched, in the lower half, so every test of the collisions
// runs and none ends the run. Counters: drawCalls and quads of the frame, particles alive, and
// the batching's nanoseconds per quad.
// Run with SDL_VIDEODRIVER=dummy where there is no display.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "bench/game/GameBoot.h"
#include "engine/core/Director.h"
#include "engine/core/Random.h"
#include "engine/core/Services.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Texture.h"
#include "game/Game.h"
#include "game/Playfield.h"
#include "game/Powers.h"
#include "game/RunEnd.h"
#include "services/RecordingPlatformServices.h"
#include "ui/UIManager.h"

namespace {

using namespace engine;

constexpr float kDt = GameBoot::kDt;
constexpr size_t kBubbles = 6;

class HeavyPlay {
public:
    HeavyPlay(size_t rockCount, size_t shotCount)
        : rocks(rockCount), shots(shotCount), boot(platform, "playbench", 2024) {
        for (int step = 1; step <= 8; ++step) {
            boot.settings->setBool("TutorialStep" + std::to_string(step), true);
        }
        Director& director = Director::getInstance();
        if (!boot.start()) {
            return;
        }
        game = boot.game;
        for (int i = 0; i < 40; ++i) {
            director.mainLoop(kDt);
        }
        game->startGame();
        // Past 300 s of play, no rock allowed to land.
        while (game->getGameTime() < 301) {
            director.mainLoop(kDt);
            keepRocksUp();
        }
        // Two lives lost: the city at its last life, townsfolk out.
        game->getRunEnd().takeLive();
        game->getRunEnd().takeLive();
        for (int i = 0; i < 60; ++i) {
            director.mainLoop(kDt);
            topUp();
        }
    }

    bool ready() const {
        return game && game->isSetUp() && game->getUIManager()->inGame &&
               game->getRunEnd().getLives() == 1;
    }

    // The timed part: one frame of logic and the draw batches it leaves.
    const DrawContext& frame(double& logic, double& batches) { return boot.frame(logic, batches); }

    // Back to the same load for the next frame.
    void topUp() {
        Playfield& field = game->getPlayfield();
        Random& random = services::random();
        const float h = game->getVisibleSize().height;
        keepRocksUp();
        while (field.getMeteorits().size() < rocks) {
            field.createMeteorit(game->getGameTime());
            field.getMeteorits().back()->setPositionY(h * (0.65f + 0.35f * random.uniform01()));
        }
        for (auto* bubbles : {&field.getCoins(), &field.getHearts()}) {
            for (const auto& bubble : std::vector<Ptr<Sprite>>(*bubbles)) {
                if (bubble->getPositionY() < 0.8f * h || bubble->getTag() < 0) {
                    bubbles == &field.getCoins() ? field.removeCoin(bubble)
                                                 : field.removeHeart(bubble);
                }
            }
        }
        while (field.getCoins().size() + field.getHearts().size() < kBubbles) {
            const bool heart = field.getHearts().size() < field.getCoins().size();
            field.spawnBubble(heart);
            auto& list = heart ? field.getHearts() : field.getCoins();
            // Out of the wave's reach: a heart it caught would give the city a life back.
            list.back()->setPositionY(h * (0.85f + 0.15f * random.uniform01()));
        }
        // Shots stay in the lower half: there they drop back by a third of the screen and
        // rise again, their trails with them.
        for (const NodePtr& shot : field.getShots()) {
            if (shot->getPositionY() > 0.45f * h) {
                shot->setPositionY(shot->getPositionY() - 0.3f * h);
                if (Node* trail = game->getParticleBatch()->getChildByName(shot->getName())) {
                    trail->setPositionY(trail->getPositionY() - 0.3f * h);
                }
            }
        }
        while (field.getShotCount() < shots) {
            const float x = (++taps % 2) ? 1200.0f : 300.0f;
            auto& events = Director::getInstance().getEventDispatcher();
            events.dispatchTouches(TouchPhase::Began, {Touch(0, {x, 1000})});
            events.dispatchTouches(TouchPhase::Ended, {Touch(0, {x, 1000})});
        }
        // The wave in flight, kept low so that it meets the rocks above it for ever.
        if (!game->getPowers().isWaveFlying()) {
            game->getPowers().release();
        }
        if (Node* wave = game->getChildByName("boosterAttack")) {
            if (wave->getPositionY() > 0.5f * h) {
                wave->setPositionY(0.3f * h);
            }
        }
        // What the fakes record would grow without end.
        boot.audio.calls.clear();
        platform.calls.clear();
    }

    int lives() const { return game->getRunEnd().getLives(); }
    int particles() const {
        return game->getParticleBatch() ? game->getParticleBatch()->getParticleCount() : 0;
    }

private:
    void keepRocksUp() {
        Playfield& field = game->getPlayfield();
        const float h = game->getVisibleSize().height;
        for (const auto& rock : std::vector<Ptr<Sprite>>(field.getMeteorits())) {
            if (rock->getPositionY() < 0.6f * h || rock->getTag() < 0) {
                field.removeMeteorit(rock);
            }
        }
    }

    size_t rocks, shots;
    RecordingPlatformServices platform;
    GameBoot boot;
    Game* game = nullptr;
    int taps = 0;
};

void BM_HeaviestFrame(benchmark::State& state) {
    HeavyPlay play(static_cast<size_t>(state.range(0)), static_cast<size_t>(state.range(1)));
    if (!play.ready()) {
        state.SkipWithError("the run did not reach its heaviest state");
        return;
    }
    int drawCalls = 0, quads = 0, particles = 0;
    double logic = 0, batches = 0;
    for (auto _ : state) {
        const double before = logic + batches;
        const DrawContext& context = play.frame(logic, batches);
        state.SetIterationTime(logic + batches - before);
        drawCalls = std::max(drawCalls, context.getDrawCallCount());
        quads = std::max(quads, context.getQuadCount());
        particles = std::max(particles, play.particles());
        play.topUp();
    }
    if (std::getenv("GG_LIST_BATCHES")) {
        const DrawContext& context = play.frame(logic, batches);
        for (const auto& batch : context.getBatches()) {
            std::fprintf(stderr, "%4d %s %d\n", batch.quadCount,
                         batch.texture ? batch.texture->getKey().c_str() : "-",
                         static_cast<int>(batch.blend));
        }
        // What each shared page holds.
        const TextureAtlas& atlas = TextureCache::getInstance().getAtlas();
        for (size_t p = 0; p < atlas.getPageCount(); ++p) {
            const Texture& page = *atlas.getPage(p);
            std::fprintf(stderr, "%s (%dx%d):", page.getKey().c_str(), page.getPixelsWide(),
                         page.getPixelsHigh());
            for (size_t i = 0; i < page.getPagePictureCount(); ++i) {
                if (const Ptr<Texture> picture = page.getPagePicture(i)) {
                    std::fprintf(stderr, " %s", picture->getKey().c_str());
                }
            }
            std::fprintf(stderr, "\n");
        }
    }
    const double frames = static_cast<double>(state.iterations());
    state.counters["logicUs"] = logic / frames * 1e6;
    state.counters["batchesUs"] = batches / frames * 1e6;
    state.counters["drawCalls"] = drawCalls;
    // The load stays the same: the city at its last life all along.
    state.counters["livesAtEnd"] = play.lives();
    state.counters["quads"] = quads;
    state.counters["batchParticles"] = particles;
    state.counters["batchNsPerQuad"] = quads > 0 ? batches / frames * 1e9 / quads : 0;
}
BENCHMARK(BM_HeaviestFrame)
    ->ArgNames({"rocks", "shots"})
    ->Args({30, 10})
    ->Args({120, 10})
    ->Args({30, 5})
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
